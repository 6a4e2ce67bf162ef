/*
 * Builds the bytes of the companion program's ".qv3" data files and the name of the automatic
 * backup. Tfichier8bits accumulates the text: it opens with the header line, adds CR LF after each
 * line, and each section writes its marker, count and name before its lines. Text fields go
 * through cellule8bits, with the Greek mapping only for names, units, meanings and comments.
 * octetsSauvegarde writes one descriptive block per quantity and a single values section with a
 * row per point. octetsPlusieursPages describes slot 1 and the first paged channel, then repeats a
 * comment and values section per page. nomSauvegarde formats day and month names in a locale made
 * for the call.
 */
#include "core/exchange/fichier_donnees.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/texte_echange.h"

namespace {

using echange::cellule8bits;

// The file as it is built: bytes already in the file's code page.
class Tfichier8bits {
 public:
  // Every file built begins with enteteFichierDonnees, so any section can only follow it.
  Tfichier8bits() { ligne(enteteFichierDonnees); }
  void ligne(std::string_view octets) {
    texte.append(octets);
    texte += "\r\n";
  }
  // A name, unit, meaning or comment: Greek letters as one-byte codes.
  void ligneGrecque(std::string_view utf8) { ligne(cellule8bits(utf8, true)); }
  // A section header is marker, count, space, name: section(valeurs, 120, "VALEUR VAR") gives
  // "&120 VALEUR VAR" then CR LF. The count has to match the lines written after it.
  void section(char marque, std::size_t nombre, std::string_view nom) {
    texte += marque;
    texte += std::to_string(nombre);
    texte += ' ';
    ligne(nom);
  }
  std::string texte;
};

constexpr char descriptive = '\xA3';  // "£" in Windows-1252
constexpr char valeurs = '&';

// Declared with a count of 2 for its two lines: the fixed "EXTERNE" and the running program's
// path, converted without the Greek mapping.
void acquisition(Tfichier8bits& f, const TinfosEchange& infos) {
  f.section(descriptive, 2, "ACQUISITION");
  f.ligne("EXTERNE");
  f.ligne(cellule8bits(infos.cheminProgramme, false));
}

// The constant of page p as written: the typed text without blanks, or "0"
// when that does not read as a number.
std::string constanteDePage(const TconstantePage& page, std::size_t p) {
  // Pages are numbered from 1, so p = 1 reads GridEdit[0]. A p of 0 or past the grid's end is read
  // as an empty cell, which writes "0".
  std::string t = p >= 1 && p <= page.GridEdit.size() ? page.GridEdit[p - 1] : std::string();
  enleveBlancs(t);
  if (t.empty() || lireNombre(t) == valeurAbsente) return "0";
  return cellule8bits(t, false);
}

// The name in the locale's own code, in UTF-8.
std::string enUtf8(const std::string& texte, locale_t loc) {
  // A null code set, UTF-8 and ANSI_X3.4-1968 need no conversion. Any failure below also returns
  // the input unchanged, so the name may then stay in the locale's own bytes.
  const char* code = nl_langinfo_l(CODESET, loc);
  if (!code || std::strcmp(code, "UTF-8") == 0 || std::strcmp(code, "ANSI_X3.4-1968") == 0)
    return texte;
  iconv_t cd = iconv_open("UTF-8", code);
  if (cd == iconv_t(-1)) return texte;
  // A copy, because iconv advances a non-const input pointer.
  std::string entree = texte;
  // Each code point takes at most four bytes in UTF-8, so four bytes per input byte plus a margin
  // lets the single iconv call hold the whole name.
  std::vector<char> sortie(entree.size() * 4 + 8);
  char* in = entree.data();
  std::size_t resteIn = entree.size();
  char* out = sortie.data();
  std::size_t resteOut = sortie.size();
  const std::size_t n = iconv(cd, &in, &resteIn, &out, &resteOut);
  iconv_close(cd);
  if (n == std::size_t(-1)) return texte;
  return std::string(sortie.data(), std::size_t(out - sortie.data()));
}

std::string nomLocal(const char* format, const std::tm& heure, locale_t loc) {
  char tampon[64];
  // strftime_l returns 0 when the text does not fit the 64-byte buffer, and that gives an empty
  // name.
  const std::size_t n = strftime_l(tampon, sizeof tampon, format, &heure, loc);
  std::string r = enUtf8(std::string(tampon, n), loc);
  // A name is never a path.
  for (char& c : r)
    if (c == '/') c = '-';
  return r;
}

}  // namespace

// The date column counts in n like each slot: with a date and 3 active slots, every descriptive
// section declares 4 lines. The date's kind line is "0" and its unit and meaning lines are empty.
std::string octetsSauvegarde(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut) {
  const std::int32_t N = echange::nbrePoints(g);
  if (N < minimumPointsFichier) return {};
  const bool date = echange::avecDate(g);
  const std::vector<int> slots = echange::slotsActifs(g);
  const std::size_t n = slots.size() + (date ? 1 : 0);

  Tfichier8bits f;
  f.section(descriptive, n, "NOM VAR");
  if (date) f.ligne("Date");
  for (int s : slots) f.ligneGrecque(g.voie(s)->nom);
  f.section(descriptive, n, "GENRE VAR");
  for (std::size_t i = 0; i < n; ++i) f.ligne("0");
  f.section(descriptive, n, "UNITE VAR");
  if (date) f.ligne("");
  for (int s : slots) f.ligneGrecque(g.voie(s)->nomUnite());
  f.section(descriptive, n, "SIGNIF VAR");
  if (date) f.ligne("");
  for (int s : slots) f.ligneGrecque(g.voie(s)->signif);
  acquisition(f, infos);
  f.section(descriptive, 1, "PAGE COMMENT");
  f.ligneGrecque(infos.commentaire);
  f.section(valeurs, std::size_t(N), "VALEUR VAR");

  std::vector<const double*> colonnes;
  for (int s : slots) colonnes.push_back(echange::valeurs(*g.voie(s)));
  std::string& t = f.texte;
  t.reserve(t.size() + std::size_t(N) * (colonnes.size() * 11 + (date ? 21 : 0) + 2));
  // Gives the date text of point k counted from debut; it is read only when the date column is on.
  echange::TdatesPoints dates(g, debut);
  // Rows are appended straight to the text rather than through ligne. Every cell, the date
  // included, is followed by one space, so a row with a date and two slots reads "date v1 v2 "
  // then CR LF.
  for (std::int32_t k = 0; k < N; ++k) {
    if (date) {
      t += cellule8bits(dates.texte(k), false);
      t += ' ';
    }
    for (const double* c : colonnes) {
      ajouteEchange(t, echange::valeur(c, k));
      t += ' ';
    }
    t += "\r\n";
  }
  return std::move(f.texte);
}

std::string octetsPlusieursPages(const TgrapheVYK& g, const TinfosEchange& infos,
                                 const TconstantePage& page) {
  const std::int32_t N = echange::nbrePoints(g);
  if (N < minimumPointsFichier) return {};
  // Each active slot of 2..slotDernier is one page. Only the first page's channel is named in the
  // descriptive sections; the later pages differ only in their values.
  std::vector<int> pages;
  for (int s = 2; s <= slotDernier; ++s)
    if (const Tvoie* v = g.voie(s); v && v->active) pages.push_back(s);
  if (pages.empty()) return {};
  const bool constante = !page.NomEdit.empty();
  const Tvoie& temps = *g.voie(1);
  const Tvoie& premiere = *g.voie(pages.front());

  Tfichier8bits f;
  f.section(descriptive, 2, "NOM VAR");
  f.ligneGrecque(temps.nom);
  f.ligneGrecque(premiere.nom);
  f.section(descriptive, 2, "GENRE VAR");
  f.ligne("0");
  f.ligne("0");
  f.section(descriptive, 2, "UNITE VAR");
  f.ligneGrecque(temps.nomUnite());
  f.ligneGrecque(premiere.nomUnite());
  f.section(descriptive, 2, "SIGNIF VAR");
  f.ligneGrecque(temps.signif);
  f.ligneGrecque(premiere.signif);
  // The constant's descriptive sections, and each page's VALEUR CONST line, are written only when
  // the dialog's NomEdit is non-empty.
  if (constante) {
    f.section(descriptive, 1, "NOM CONST");
    f.ligne(cellule8bits(page.NomEdit, false));
    f.section(descriptive, 1, "SIGNIF CONST");
    f.ligne(cellule8bits(page.SignifEdit, false));
    f.section(descriptive, 1, "UNITE CONST");
    f.ligne(cellule8bits(page.UniteEdit, false));
  }
  acquisition(f, infos);

  // x, slot 1's values, is the first column of every page, and y is replaced per page. Each row
  // reads "x y " then CR LF.
  const double* x = echange::valeurs(temps);
  std::string& t = f.texte;
  for (std::size_t p = 1; p <= pages.size(); ++p) {
    f.section(descriptive, 1, "PAGE COMMENT");
    f.ligneGrecque(infos.commentaire);
    f.section(valeurs, std::size_t(N), "VALEUR VAR");
    const double* y = echange::valeurs(*g.voie(pages[p - 1]));
    for (std::int32_t k = 0; k < N; ++k) {
      ajouteEchange(t, echange::valeur(x, k));
      t += ' ';
      ajouteEchange(t, echange::valeur(y, k));
      t += " \r\n";
    }
    if (constante) {
      f.section(valeurs, 1, "VALEUR CONST");
      f.ligne(constanteDePage(page, p));
    }
  }
  return std::move(f.texte);
}

// An empty locale asks newlocale for the environment's. A name it rejects falls back to "C", and
// if that fails too both names stay "?". Hours and minutes are not padded, so 9:05 gives "9h5".
std::string nomSauvegarde(const std::tm& heure, const std::string& locale) {
  locale_t loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, locale.c_str(), locale_t(nullptr));
  if (loc == locale_t(nullptr)) loc = newlocale(LC_TIME_MASK | LC_CTYPE_MASK, "C", locale_t(nullptr));
  std::string jour = "?", mois = "?";
  if (loc != locale_t(nullptr)) {
    jour = nomLocal("%a", heure, loc);
    mois = nomLocal("%b", heure, loc);
    freelocale(loc);
  }
  return "VYK2_" + jour + " " + std::to_string(heure.tm_mday) + " " + mois + " " +
         std::to_string(heure.tm_hour) + "h" + std::to_string(heure.tm_min) + ".qv3";
}
