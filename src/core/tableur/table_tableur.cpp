/*
 * Builds the spreadsheet form of a graph's recording. tableTableur lists the abscissa channel,
 * falling back to slot 1, and then every other active slot. balayagesPrecedents rebuilds that same
 * slot list for each stored earlier sweep, reusing the current table's headers and pointing at
 * that sweep's values. nomFeuilleValide cleans sheet names and removes duplicates. classeurTableur
 * calls it for the data sheet, then the information sheet, then the earlier sweeps, so each name
 * is checked against all the names before it. It also fills the information lines and the chart
 * titles from the table's headers.
 */
#include "core/tableur/table_tableur.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/texte_echange.h"

namespace {

// Each text goes through echange::cellule; the column keeps only the pointer that echange::valeurs
// gives, not a copy of the values.
TcolonneTableur colonne(const Tvoie& v) {
  return {echange::cellule(v.nom), echange::cellule(v.nomUnite()), echange::cellule(v.signif),
          echange::valeurs(v)};
}

// Only A to Z are lowered; the bytes of accented letters are left as they are, so name comparisons
// ignore case for ASCII letters only.
std::string minuscules(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Characters (code points) of valid UTF-8 text.
std::size_t longueur(const std::string& s) {
  // Counts every byte that is not a continuation byte (10xxxxxx), which is one per character: "é"
  // is two bytes and counts 1.
  return std::size_t(std::count_if(s.begin(), s.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The first n characters of valid UTF-8 text.
std::string debut(const std::string& s, std::size_t n) {
  std::size_t i = 0, vus = 0;
  // Stops at the lead byte of character n+1, so a multibyte sequence is never split. Example:
  // "été" with n = 2 stops at byte 3 and gives "ét". When n is at least the length, i reaches the
  // end and the whole text is returned.
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (vus == n) break;
      ++vus;
    }
  }
  return s.substr(0, i);
}

// Tells whether the name is already used by a sheet, ignoring ASCII case.
bool pris(const std::string& nom, const std::vector<std::string>& noms) {
  const std::string m = minuscules(nom);
  return std::any_of(noms.begin(), noms.end(), [&](const std::string& n) { return minuscules(n) == m; });
}

// A text line: its number stays empty, so the line holds text.
void ligne(std::vector<TligneInfo>& l, std::string libelle, std::string texte) {
  l.push_back({std::move(libelle), std::move(texte), std::nullopt});
}

// A number line: its text stays empty.
void nombre(std::vector<TligneInfo>& l, std::string libelle, double v) {
  l.push_back({std::move(libelle), "", v});
}

}  // namespace

std::string TcolonneTableur::entete() const {
  return unite.empty() ? nom : nom + " (" + unite + ")";
}

// Returns nothing for values echange::absente marks as missing and for NaN or infinity.
std::optional<double> TtableTableur::valeur(std::size_t c, std::int32_t k) const {
  const double v = echange::valeur(colonnes[c].valeurs, k);
  if (echange::absente(v) || !std::isfinite(v)) return std::nullopt;
  // The 7 digits of the other exports: a converted code's binary tail
  // ("1,166381835938") is no measurement, and every export says the same.
  char texte[tailleTexteGeneral];
  const std::size_t n = ecritEchange(texte, v);
  double arrondie = v;
  // Reads back the text just written, so the cell holds exactly the digits of the text exports. If
  // parsing fails, the unrounded v is kept.
  std::from_chars(texte, texte + n, arrondie);
  return arrondie;
}

TtableTableur tableTableur(const TgrapheVYK& g) {
  TtableTableur t;
  t.lignes = echange::nbrePoints(g);
  // Slot 1 stands for the abscissa when the graph's abscissa slot holds no channel.
  const int a = g.voie(g.voieAbscisse) ? int(g.voieAbscisse) : 1;
  t.colonnes.push_back(colonne(*g.voie(a)));
  // The abscissa is skipped here so that it appears only once, as column 0.
  for (int s : echange::slotsActifs(g))
    if (s != a) t.colonnes.push_back(colonne(*g.voie(s)));
  return t;
}

std::vector<TtableTableur> balayagesPrecedents(const TgrapheVYK& g) {
  std::vector<TtableTableur> pages;
  // Earlier sweeps exist only with afterglow in time acquisition; otherwise the list is empty.
  if (!g.remanence || g.ModeAcq != AcqTemps) return pages;
  // The slots are listed in the same order as tableTableur's columns, so slots[i] matches
  // actuel.colonnes[i]. Changing one order requires changing the other.
  const TtableTableur actuel = tableTableur(g);
  const int a = g.voie(g.voieAbscisse) ? int(g.voieAbscisse) : 1;
  std::vector<int> slots{a};
  for (int s : echange::slotsActifs(g))
    if (s != a) slots.push_back(s);
  // The count is limited to the size of the page ring.
  const int nbre = std::clamp(int(g.nbrePages), 0, nbrePagesMax - 1);
  for (int j = 0; j < nbre; ++j) {
    // The ring of pages 1..15, the latest at premierePage.
    int p = g.premierePage - j;
    // Walks backwards from the latest page and wraps below 1. For example, premierePage 2 and j 3
    // give −1, which becomes −1 + (nbrePagesMax − 1).
    if (p < 1) p += nbrePagesMax - 1;
    // Without its abscissa a sweep's values mean nothing.
    if (!g.voie(a)->oldVecteur[std::size_t(p)].alloue()) continue;
    TtableTableur t;
    // A negative count gives 0 rows; a count above maxPointsBalayage is capped at it.
    t.lignes = std::clamp(g.oldNbre[std::size_t(p)], 0, std::int32_t(maxPointsBalayage));
    for (std::size_t i = 0; i < slots.size(); ++i) {
      const double* v = g.voie(slots[i])->oldVecteur[std::size_t(p)].donnees();
      // A channel with no vector for this page gets no column. Its header still comes from index
      // i, so later columns keep the right names.
      if (!v) continue;
      TcolonneTableur c = actuel.colonnes[i];
      c.valeurs = v;
      t.colonnes.push_back(std::move(c));
    }
    // Pages with no rows are left out, so the numbering in classeurTableur counts only the kept
    // pages.
    if (t.lignes > 0) pages.push_back(std::move(t));
  }
  return pages;
}

std::string nomFeuilleValide(const std::string& nom, const std::vector<std::string>& noms,
                             const std::string& parDefaut) {
  std::string n;
  for (char c : echange::cellule(nom)) {
    if (std::string_view(":\\/?*[]").find(c) != std::string_view::npos) c = ' ';
    n += c;
  }
  // Blanks and apostrophes at either end: a quoted reference cannot hold them.
  const auto bord = [](char c) { return c == ' ' || c == '\''; };
  while (!n.empty() && bord(n.back())) n.pop_back();
  std::size_t d = 0;
  while (d < n.size() && bord(n[d])) ++d;
  // The cut at 31 characters may expose a blank or apostrophe at the end, hence the second trim.
  n = debut(n.substr(d), 31);
  while (!n.empty() && bord(n.back())) n.pop_back();
  // parDefaut is used as given, without the cleaning above.
  if (n.empty() || minuscules(n) == "history") n = parDefaut;
  if (!pris(n, noms)) return n;
  // Tries " (2)", " (3)" and so on, and returns the first free one. The base is shortened so that
  // base plus suffix stays within 31 characters: for k = 2 the suffix is 4 characters and the base
  // is cut to 27.
  for (int k = 2;; ++k) {
    const std::string suffixe = " (" + std::to_string(k) + ")";
    const std::string v = debut(n, 31 - longueur(suffixe)) + suffixe;
    if (!pris(v, noms)) return v;
  }
}

TclasseurTableur classeurTableur(const TgrapheVYK& g, const TinfosClasseur& infos) {
  TclasseurTableur c;
  c.table = tableTableur(g);
  c.feuilleDonnees = nomFeuilleValide(infos.titre, {}, "Données");
  // Checked against the data sheet's name: a title "Expérience" leaves this sheet as "Expérience
  // (2)".
  c.feuilleExperience = nomFeuilleValide("Expérience", {c.feuilleDonnees});
  std::vector<std::string> feuilles{c.feuilleDonnees, c.feuilleExperience};
  int numero = 0;
  // Numbered from 1, latest first. Each name is checked against every sheet named before it.
  for (TtableTableur& t : balayagesPrecedents(g)) {
    const std::string nom =
        nomFeuilleValide("Balayage précédent " + std::to_string(++numero), feuilles);
    feuilles.push_back(nom);
    c.precedents.push_back({nom, std::move(t)});
  }
  c.debut = infos.debut;

  auto& l = c.infos;
  ligne(l, "Configuration", echange::cellule(infos.titre));
  // A date line: 0.0 is only a placeholder number, and the date itself is c.debut.
  l.push_back({"Début de l'acquisition", "", 0.0, true});
  const TbaseDeTemps* b = g.baseDeTemps;
  // Duration and interval are given only in time acquisition with a time base.
  if (g.ModeAcq == AcqTemps && b) {
    nombre(l, "Durée du balayage (s)", b->DureeBalayage());
    nombre(l, "Intervalle d'échantillonnage (s)", b->Deltat);
  }
  nombre(l, "Nombre de points", c.table.lignes);
  std::string declenchement = descriptionSynchro(g.ModeSynchro).nom;
  // The trigger channel is named only for the edge and level modes, and only when the slot holds a
  // channel.
  if (g.ModeSynchro == S_front || g.ModeSynchro == S_seuil)
    if (const Tvoie* v = g.voie(g.voieSynchro())) declenchement += " sur " + echange::cellule(v->nom);
  ligne(l, "Déclenchement", declenchement);
  ligne(l, "Commentaire", echange::cellule(infos.commentaire));
  // The constant line appears only when the constant has a name. The unit is added when there is
  // one.
  if (!infos.nomConstante.empty()) {
    std::string constante = infos.nomConstante + " = " + infos.valeurConstante;
    if (!infos.uniteConstante.empty()) constante += " " + infos.uniteConstante;
    ligne(l, "Constante", echange::cellule(constante));
  }

  c.titreGraphe = infos.titre.empty() ? std::string("Acquisition") : echange::cellule(infos.titre);
  if (!c.table.colonnes.empty()) c.titreX = c.table.colonnes.front().entete();
  // The ordinates: their names, then their units when they share one.
  std::string noms, unite;
  bool memeUnite = true;
  // Starts at 1 to skip the abscissa and compares each ordinate's unit with the first one's. For
  // example, U1 (V) and U2 (V) give "U1, U2 (V)", while V and A give "U1 (V), U2 (A)". With no
  // ordinates titreY stays empty.
  for (std::size_t i = 1; i < c.table.colonnes.size(); ++i) {
    const TcolonneTableur& col = c.table.colonnes[i];
    noms += (i > 1 ? ", " : "") + col.nom;
    if (i == 1) unite = col.unite;
    else memeUnite = memeUnite && col.unite == unite;
  }
  c.titreY = memeUnite && !unite.empty() ? noms + " (" + unite + ")" : noms;
  if (!memeUnite) {
    c.titreY.clear();
    for (std::size_t i = 1; i < c.table.colonnes.size(); ++i)
      c.titreY += (i > 1 ? ", " : "") + c.table.colonnes[i].entete();
  }
  return c;
}
