/*
 * Builds the tab-separated transfer text from the acquisition set without changing it. Ttable
 * accumulates lines ended by the chosen line end. Its entetes writes three header lines (names,
 * units, meanings), and its valeurs writes one line per point, each cell followed by a TAB.
 * tableTransfert chooses its columns from the acquisition mode and the info flags, then may append
 * blocsTavelmor's sections: page constant, curve settings and markers. colonnesAjoutees and
 * lignesAjoutees reuse the same writers for partial updates.
 */
#include "core/exchange/table_transfert.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/texte_echange.h"

namespace {

using echange::absente;
using echange::cellule;

// A channel column, or the point-number column.
struct Tcolonne {
  // voie supplies the header texts, and valeurs is the column echange::valeur reads at each point.
  const Tvoie* voie;
  const double* valeurs;
  bool numero = false;  // names line "num"
  bool sansUnite = false;  // empty unit and meaning cells
};

class Ttable {
 public:
  explicit Ttable(const char* finLigne) : fin_(finLigne) {}
  void ligne(std::string_view t) {
    texte += t;
    texte += fin_;
  }
  void cellule(std::string_view t) {
    texte += echange::cellule(t);
    texte += '\t';
  }
  void finDeLigne() { texte += fin_; }
  // Names, units and meanings of the columns.
  void entetes(const std::vector<Tcolonne>& colonnes, const std::string& nomNumero) {
    for (const Tcolonne& c : colonnes) cellule(c.numero ? nomNumero : c.voie->nom);
    finDeLigne();
    for (const Tcolonne& c : colonnes) cellule(c.sansUnite ? std::string() : c.voie->nomUnite());
    finDeLigne();
    for (const Tcolonne& c : colonnes) cellule(c.sansUnite ? std::string() : c.voie->signif);
    finDeLigne();
  }
  // The values of points debut..fin; with `saute`, a point where one of
  // the `temoins` is missing gives no line.
  void valeurs(const std::vector<Tcolonne>& colonnes, std::int32_t debut, std::int32_t fin,
               bool saute, const std::vector<const double*>& temoins) {
    // An empty range writes nothing, such as fin = -1 when no point is shown. It also keeps the
    // reserve below from receiving a negative count turned unsigned.
    if (fin < debut) return;
    texte.reserve(texte.size() + std::size_t(fin - debut + 1) * (colonnes.size() * 11 + 2));
    for (std::int32_t k = debut; k <= fin; ++k) {
      if (saute) {
        bool manque = false;
        // A row is dropped as soon as any of the temoins is absent at k. Whether that channel is
        // among the columns plays no part in the test.
        for (const double* t : temoins) manque = manque || absente(echange::valeur(t, k));
        if (manque) continue;
      }
      for (const Tcolonne& c : colonnes) {
        ajouteEchange(texte, echange::valeur(c.valeurs, k));
        texte += '\t';
      }
      texte += fin_;
    }
  }
  std::string texte;

 private:
  const char* fin_;
};

Tcolonne colonne(const TgrapheVYK& g, int s) {
  // The slot's channel is dereferenced, so s must name an existing channel.
  const Tvoie* v = g.voie(s);
  return {v, echange::valeurs(*v)};
}

std::vector<const double*> temoinsActifs(const TgrapheVYK& g) {
  std::vector<const double*> t;
  for (int s : echange::slotsActifs(g)) t.push_back(echange::valeurs(*g.voie(s)));
  return t;
}

char binaire(bool b) { return b ? '1' : '0'; }

// The companion program's blocks: page constant, graph settings, markers.
void blocsTavelmor(Ttable& t, const TgrapheVYK& g, const TinfosEchange& infos,
                   const TconstantePage& page) {
  // The constant block needs a constant name in the infos and a dialog value that, blanks removed,
  // reads as a number. It is an empty line, then name, unit and value on their own lines.
  std::string valeur = page.ValeurEdit;
  enleveBlancs(valeur);
  if (!infos.nomConstante.empty() && lireNombre(valeur) != valeurAbsente) {
    t.ligne("");
    t.ligne(cellule(infos.nomConstante));
    t.ligne(cellule(infos.uniteConstante));
    t.ligne(cellule(valeur));
  }

  // Curves are the active slots 2..slotDernier except the abscissa slot. Their count m sizes every
  // per-curve section, and NOMX repeats the abscissa name once per curve, as an empty cell when
  // that slot has no channel.
  std::vector<const Tvoie*> courbes;
  for (int s = 2; s <= slotDernier; ++s)
    if (const Tvoie* c = g.voie(s); c && c->active && s != g.voieAbscisse) courbes.push_back(c);
  const Tvoie* abscisse = g.voie(g.voieAbscisse);
  const std::string m = std::to_string(courbes.size());
  auto section = [&](const std::string& nombre, std::string_view nom) {
    t.ligne("&" + nombre + " " + std::string(nom));
  };
  section(m, "NOMX");
  for (std::size_t i = 0; i < courbes.size(); ++i) t.ligne(cellule(abscisse ? abscisse->nom : ""));
  section(m, "NOMY");
  for (const Tvoie* c : courbes) t.ligne(cellule(c->nom));
  section("1", "LOGX");
  t.ligne(std::string(1, binaire(abscisse && abscisse->axeLog)));
  section("1", "AnalLogique");
  t.ligne(std::string(1, binaire(g.courbesSeparees)));
  section("1", "DIMPOINT");
  t.ligne(std::to_string(g.dimPoint));
  section("1", "GRILLE");
  t.ligne(std::string(1, binaire(g.avecGrille)));
  section(m, "LOGY");
  for (const Tvoie* c : courbes) t.ligne(std::string(1, binaire(c->axeLog)));
  section(m, "COULEUR");
  for (const Tvoie* c : courbes) t.ligne(std::to_string(c->couleur));
  section(m, "MOTIF");
  for (const Tvoie* c : courbes) t.ligne(std::to_string(int(c->Motif)));
  // One style code is shared by all curves: trSpiro gives "4", then trLigne with trPoint gives
  // "3", trLigne alone "2", anything else "1".
  const char* style = g.Trace.contient(trSpiro)                               ? "4"
                      : g.Trace.contient(trLigne) && g.Trace.contient(trPoint) ? "3"
                      : g.Trace.contient(trLigne)                             ? "2"
                                                                              : "1";
  section(m, "LIGNE");
  for (std::size_t i = 0; i < courbes.size(); ++i) t.ligne(style);

  // Without markers no REPERE section is written. Each marker line is its value in exchange
  // format, a TAB, then its text.
  if (g.ListeRepere.empty()) return;
  section(std::to_string(g.ListeRepere.size()), "REPERE");
  for (const TrepereDessin& r : g.ListeRepere)
    t.ligne(formatEchange(r.Valeur) + "\t" + cellule(r.texte));
}

}  // namespace

bool numerosDePoints(const TgrapheVYK& g, const TinfosEchange& infos) {
  return g.ModeAcq == AcqPoint && infos.sauveNum && !g.voie(5)->active && !infos.surFront;
}

std::string tableTransfert(const TgrapheVYK& g, const TinfosEchange& infos,
                           const TconstantePage& page, const TformeTable& forme) {
  Ttable t(forme.finLigne);
  if (forme.pressePapiers) {
    t.ligne(cellule(infos.cheminProgramme));
    // A transfer to a new page writes an empty line where the title would stand.
    t.ligne(infos.destination == dtNouvellePage ? "" : titreTable);
    t.ligne(cellule(infos.commentaire));
  }

  const bool point = g.ModeAcq == AcqPoint;
  const bool frequence = g.voie(5)->active;
  // In point-by-point mode without the order kept, frequency or sur Front, the table is simply the
  // active slots in order. Otherwise slot a comes first: 3 in keyboard mode, 5 in point-by-point
  // with slot 5 active, else 1. The loop below skips s == a, so it is never repeated.
  const bool plate = point && !infos.sauveNum && !frequence && !infos.surFront;
  std::vector<Tcolonne> colonnes;
  if (plate) {
    for (int s : echange::slotsActifs(g)) colonnes.push_back(colonne(g, s));
  } else {
    const int a = g.ModeAcq == AcqClavier ? 3 : point && frequence ? 5 : 1;
    Tcolonne premiere = colonne(g, a);
    // In point-by-point without frequency, slot 1's unit and meaning cells are empty. Its name
    // becomes "num" unless sur Front is on, which keeps slot 1's own name.
    if (point && !frequence) {
      premiere.sansUnite = true;
      premiere.numero = !infos.surFront;
    }
    colonnes.push_back(premiere);
    for (int s : echange::slotsActifs(g))
      if (s != a) colonnes.push_back(colonne(g, s));
  }
  t.entetes(colonnes, "num");
  // With no point shown, fin is -1 and only the headers are written.
  t.valeurs(colonnes, 0, echange::nbrePoints(g) - 1, true, temoinsActifs(g));
  if (forme.versTavelmor) blocsTavelmor(t, g, infos, page);
  return std::move(t.texte);
}

std::string colonnesAjoutees(const TgrapheVYK& g, const char* finLigne) {
  Ttable t(finLigne);
  t.ligne("");
  std::vector<Tcolonne> colonnes;
  // Every slot of 6..slotDernier is dereferenced, so each must exist.
  for (int s = 6; s <= slotDernier; ++s)
    if (g.voie(s)->active) colonnes.push_back(colonne(g, s));
  t.entetes(colonnes, "");
  t.valeurs(colonnes, 0, echange::nbrePoints(g) - 1, false, {});
  return std::move(t.texte);
}

std::string lignesAjoutees(const TgrapheVYK& g, std::int32_t debut, std::int32_t fin,
                           const char* finLigne) {
  Ttable t(finLigne);
  std::vector<Tcolonne> colonnes;
  for (int s : echange::slotsActifs(g)) colonnes.push_back(colonne(g, s));
  t.entetes(colonnes, "");
  // The range is clamped to the shown points. With 60 points, debut 40 and fin 99 give rows
  // 40..59, minus those with a missing value.
  t.valeurs(colonnes, std::max(debut, 0), std::min(fin, echange::nbrePoints(g) - 1), true,
            temoinsActifs(g));
  return std::move(t.texte);
}
