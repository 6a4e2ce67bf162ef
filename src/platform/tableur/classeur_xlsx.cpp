/*
 * Builds a spreadsheet workbook with libxlsxwriter inside a temporary folder of its own. The
 * workbook holds the main data sheet with its chart, the information sheet, and one data sheet per
 * earlier table. After the workbook is closed, the finished file's bytes are read back and handed
 * to ecritFichierSur for the destination path. The C-locale guard lives through the whole of
 * ecrit, so every number libxlsxwriter prints uses a point. Progress runs from 0 to 0.6 over the
 * main data rows, then reaches 0.6 before closing, 0.9 after closing and 1.0 once written. The
 * temporary folder and everything in it go away when ecrit returns, whether it succeeds or fails.
 */
#include "platform/tableur/classeur_xlsx.h"

#include <locale.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A private folder removed with everything in it when done.
class TdossierTemporaire {
 public:
  // mkdtemp replaces the six X characters and creates the folder with mode 0700. It needs a
  // writable, null-terminated buffer, hence the vector copy.
  explicit TdossierTemporaire(const std::string& parent) {
    std::string modele = parent + "/vyk2-classeur-XXXXXX";
    std::vector<char> nom(modele.begin(), modele.end());
    nom.push_back('\0');
    // On failure chemin stays empty and errno is kept, for the caller's message.
    if (::mkdtemp(nom.data())) chemin = nom.data();
    else erreur = errno;
  }
  ~TdossierTemporaire() {
    std::error_code e;
    // The error_code form of remove_all does not throw from the destructor. A failed removal is
    // ignored.
    if (!chemin.empty()) fs::remove_all(chemin, e);
  }
  std::string chemin;
  int erreur = 0;
};

// libxlsxwriter writes its numbers with printf, which follows the locale:
// under a French one the workbook held "1,73" where a point is required,
// and no spreadsheet could open it. This thread writes in the C locale
// while the guard lives, whatever the program's.
class TlocaleC {
 public:
  TlocaleC() : c_(::newlocale(LC_ALL_MASK, "C", locale_t(nullptr))) {
    // uselocale affects only the calling thread and returns the previous locale, which the
    // destructor restores. If newlocale fails, nothing changes and the destructor does nothing.
    if (c_) avant_ = ::uselocale(c_);
  }
  ~TlocaleC() {
    if (!c_) return;
    ::uselocale(avant_);
    ::freelocale(c_);
  }
  TlocaleC(const TlocaleC&) = delete;
  TlocaleC& operator=(const TlocaleC&) = delete;

 private:
  locale_t c_;
  locale_t avant_ = LC_GLOBAL_LOCALE;
};

// Characters of UTF-8 text, for the column widths.
std::size_t largeur(const std::string& s) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so each character counts
  // once: "Unité" is 6 bytes but width 5.
  return std::size_t(std::count_if(s.begin(), s.end(),
                                   [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

lxw_datetime dateDe(TDateHeure t) {
  const std::time_t s = std::chrono::system_clock::to_time_t(t);
  std::tm h{};
  localtime_r(&s, &h);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets. The fields are local time, as
  // localtime_r gives them.
  return {h.tm_year + 1900, h.tm_mon + 1, h.tm_mday, h.tm_hour, h.tm_min, double(h.tm_sec)};
}

TresultatEcriture echecClasseur(const std::string& chemin, lxw_error e) {
  // The number shown is libxlsxwriter's lxw_error, not an errno value, so the error field stays 0.
  return {false, 0, "Le classeur n'a pas pu être construit (erreur n° " + std::to_string(int(e)) + ")",
          chemin};
}

// The header row (meanings as its comments), then the numbers.
void feuilleDonnees(lxw_workbook* wb, lxw_worksheet* ws, const TtableTableur& t,
                    const std::function<void(double)>& progression) {
  // Each call adds a new format to the workbook, so every data sheet gets its own bold, wrapping
  // header format.
  lxw_format* gras = workbook_add_format(wb);
  format_set_bold(gras);
  format_set_text_wrap(gras);
  for (std::size_t col = 0; col < t.colonnes.size(); ++col) {
    const TcolonneTableur& tc = t.colonnes[col];
    const lxw_col_t x = lxw_col_t(col);
    const std::string entete = tc.entete();
    worksheet_write_string(ws, 0, x, entete.c_str(), gras);
    if (!tc.signif.empty()) worksheet_write_comment(ws, 0, x, tc.signif.c_str());
    // Wide enough for the header and for a number of 7 digits with sign,
    // point and exponent.
    worksheet_set_column(ws, x, x, double(std::max<std::size_t>(largeur(entete), 12) + 2), nullptr);
  }
  // Freezes everything above row 1, so the header row stays in view while scrolling.
  worksheet_freeze_panes(ws, 1, 0);
  const std::int32_t pas = 4096;
  // Data rows start at sheet row 1, under the header.
  for (std::int32_t k = 0; k < t.lignes; ++k) {
    for (std::size_t col = 0; col < t.colonnes.size(); ++col)
      if (const auto v = t.valeur(col, k)) worksheet_write_number(ws, lxw_row_t(k + 1), lxw_col_t(col), *v, nullptr);
    // Reports only every 4096 rows, scaled to 0..0.6. For example, row 8192 of 16384 reports 0.3.
    // Inside the loop lignes is at least 1, so the division is defined.
    if (progression && k % pas == 0) progression(0.6 * k / t.lignes);
  }
}

void graphe(lxw_workbook* wb, lxw_worksheet* ws, const TclasseurTableur& c) {
  const TtableTableur& t = c.table;
  // A chart needs the abscissa column, at least one curve column and at least one row.
  if (t.colonnes.size() < 2 || t.lignes < 1) return;
  lxw_chart* chart = workbook_add_chart(wb, LXW_CHART_SCATTER_STRAIGHT);
  const char* feuille = c.feuilleDonnees.c_str();
  // Column 0 gives the abscissa of every series. Each other column becomes one series over rows
  // 1..lignes, named by its header cell in row 0.
  for (std::size_t col = 1; col < t.colonnes.size(); ++col) {
    lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
    chart_series_set_categories(s, feuille, 1, 0, lxw_row_t(t.lignes), 0);
    chart_series_set_values(s, feuille, 1, lxw_col_t(col), lxw_row_t(t.lignes), lxw_col_t(col));
    chart_series_set_name_range(s, feuille, 0, lxw_col_t(col));
  }
  chart_title_set_name(chart, c.titreGraphe.c_str());
  chart_axis_set_name(chart->x_axis, c.titreX.c_str());
  chart_axis_set_name(chart->y_axis, c.titreY.c_str());
  // The abscissa's numbers under the plot, not on the zero line, and the
  // axis over the recorded span as the program's graph shows it.
  chart_axis_set_label_position(chart->x_axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
  // Finds the abscissa's smallest and largest values, skipping missing ones.
  double mini = 0, maxi = 0;
  bool vu = false;
  for (std::int32_t k = 0; k < t.lignes; ++k)
    if (const auto x = t.valeur(0, k)) {
      mini = vu ? std::min(mini, *x) : *x;
      maxi = vu ? std::max(maxi, *x) : *x;
      vu = true;
    }
  // Bounds are set only for a span of positive width. With a single distinct x, or none at all,
  // the spreadsheet's automatic scaling stays. For example, x values from 0 to 10 fix the axis at
  // 0..10.
  if (vu && maxi > mini) {
    chart_axis_set_min(chart->x_axis, mini);
    chart_axis_set_max(chart->x_axis, maxi);
  }
  chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
  lxw_chart_options o{};
  o.x_offset = 10;
  o.y_offset = 10;
  o.x_scale = 1.6;
  o.y_scale = 1.6;
  // libxlsxwriter's option structures take char*. c.titreGraphe lives until ecrit returns, after
  // workbook_close.
  o.description = const_cast<char*>(c.titreGraphe.c_str());
  // The chart sits at row 1, one empty column to the right of the data, scaled 1.6 both ways.
  worksheet_insert_chart_opt(ws, 1, lxw_col_t(t.colonnes.size() + 1), chart, &o);
}

void feuilleExperience(lxw_workbook* wb, lxw_worksheet* ws, const TclasseurTableur& c) {
  lxw_format* gras = workbook_add_format(wb);
  format_set_bold(gras);
  lxw_format* date = workbook_add_format(wb);
  format_set_num_format(date, "dd/mm/yyyy hh:mm:ss");
  format_set_align(date, LXW_ALIGN_LEFT);
  // Layout: one row per information line, an empty row, the heading row
  // "Grandeur/Unité/Signification", then one row per data column.
  lxw_row_t r = 0;
  std::size_t large = 10;
  for (const TligneInfo& l : c.infos) {
    worksheet_write_string(ws, r, 0, l.libelle.c_str(), gras);
    large = std::max(large, largeur(l.libelle));
    // A date line shows the recording's start, c.debut, rather than a value of its own. Otherwise
    // a line is a number if it has one, else text.
    if (l.date) {
      lxw_datetime d = dateDe(c.debut);
      worksheet_write_datetime(ws, r, 1, &d, date);
    } else if (l.nombre) {
      worksheet_write_number(ws, r, 1, *l.nombre, nullptr);
    } else {
      worksheet_write_string(ws, r, 1, l.texte.c_str(), nullptr);
    }
    ++r;
  }
  ++r;
  const char* titres[3] = {"Grandeur", "Unité", "Signification"};
  for (lxw_col_t x = 0; x < 3; ++x) worksheet_write_string(ws, r, x, titres[x], gras);
  // The first column is at least 10 wide and as wide as the widest label. The other two start at
  // 20 and 30 and widen to their longest text.
  std::size_t larges[3] = {large, 20, 30};
  for (const TcolonneTableur& col : c.table.colonnes) {
    ++r;
    const std::string* textes[3] = {&col.nom, &col.unite, &col.signif};
    for (lxw_col_t x = 0; x < 3; ++x) {
      worksheet_write_string(ws, r, x, textes[x]->c_str(), nullptr);
      larges[x] = std::max(larges[x], largeur(*textes[x]));
    }
  }
  // Adds 2 to each width as margin.
  for (lxw_col_t x = 0; x < 3; ++x) worksheet_set_column(ws, x, x, double(larges[x] + 2), nullptr);
}

}  // namespace

// An empty argument takes TMPDIR when it is set and non-empty, else /tmp.
TclasseurXlsx::TclasseurXlsx(std::string dossierTemporaire) : dossier_(std::move(dossierTemporaire)) {
  if (dossier_.empty()) {
    const char* t = std::getenv("TMPDIR");
    dossier_ = t && *t ? t : "/tmp";
  }
}

TresultatEcriture TclasseurXlsx::ecrit(const TclasseurTableur& c, const std::string& chemin,
                                       const std::function<void(double)>& progression) {
  // Declared first so the C locale covers every libxlsxwriter call below, including
  // workbook_close, which writes the sheets out.
  const TlocaleC c_locale;
  TdossierTemporaire tmp(dossier_);
  // The errno from mkdtemp becomes the result's error code and message.
  if (tmp.chemin.empty()) return {false, tmp.erreur, messageErreurFichier(tmp.erreur), chemin};
  const std::string fichier = tmp.chemin + "/classeur.xlsx";
  lxw_workbook_options options{};
  // libxlsxwriter's own scratch files go into the same private folder, so they are removed with
  // it.
  options.tmpdir = const_cast<char*>(tmp.chemin.c_str());
  options.use_zip64 = LXW_FALSE;
  // Rows go to the file as they are written; the chart then carries no copy
  // of the values (spreadsheets read them from the sheet), which would
  // triple the file and the time to compress it.
  options.constant_memory = LXW_TRUE;
  lxw_workbook* wb = workbook_new_opt(fichier.c_str(), &options);
  // A null workbook carries no error code of its own, so a memory failure is reported.
  if (!wb) return echecClasseur(chemin, LXW_ERROR_MEMORY_MALLOC_FAILED);
  lxw_worksheet* donnees = workbook_add_worksheet(wb, c.feuilleDonnees.c_str());
  lxw_worksheet* experience = workbook_add_worksheet(wb, c.feuilleExperience.c_str());
  // A null sheet means libxlsxwriter refused that name. The workbook is closed before returning.
  if (!donnees || !experience) {
    workbook_close(wb);
    return echecClasseur(chemin, LXW_ERROR_INVALID_SHEETNAME_CHARACTER);
  }
  feuilleDonnees(wb, donnees, c.table, progression);
  graphe(wb, donnees, c);
  feuilleExperience(wb, experience, c);
  // Each earlier table gets a sheet with the same layout but no chart and no progress reports.
  for (const TfeuilleTableur& f : c.precedents) {
    lxw_worksheet* ws = workbook_add_worksheet(wb, f.nom.c_str());
    if (!ws) {
      workbook_close(wb);
      return echecClasseur(chemin, LXW_ERROR_INVALID_SHEETNAME_CHARACTER);
    }
    feuilleDonnees(wb, ws, f.table, {});
  }
  lxw_doc_properties p{};
  p.title = const_cast<char*>(c.titreGraphe.c_str());
  p.comments = const_cast<char*>("VYK2");
  workbook_set_properties(wb, &p);
  if (progression) progression(0.6);
  // Errors in assembling and writing the file surface here, not in the calls above.
  const lxw_error e = workbook_close(wb);
  if (e != LXW_NO_ERROR) return echecClasseur(chemin, e);
  if (progression) progression(0.9);
  // Reads the whole file into memory. Any read failure other than reaching the end is reported as
  // EIO.
  std::ifstream f(fichier, std::ios::binary);
  std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!f.good() && !f.eof()) return {false, EIO, messageErreurFichier(EIO), chemin};
  // The result of ecritFichierSur is returned as it is, without a further check.
  TresultatEcriture r = ecritFichierSur(chemin, octets);
  if (progression) progression(1.0);
  return r;
}
