// The table for spreadsheets, its CSV and HTML texts, and the workbook
// read back by openpyxl.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <clocale>
#include <cstdio>
#include <limits>
#include <map>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/tableur/formats_tableur.h"
#include "core/tableur/table_tableur.h"
#include "exchange/banc_echange.h"
#include "platform/tableur/classeur_xlsx.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Values that are not finite, fed to the voltage channel beside valeurAbsente, so the tests can
// check that both kinds come out as empty cells.
constexpr double nan_ = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_ = std::numeric_limits<double>::infinity();

struct Tableur : banc::Echange {
  // Time, θ in degrees, a voltage with a missing value and two values that
  // are not finite, and the computed channel.
  void experience() {
    // Four points half a second apart: the CSV rows read 0, 0.5, 1 and 1.5 for time.
    temps(4, 0.5);
    voie(6, "θ", "°", "Angle du pendule", {1.5, -2.25, 1e-5, 12345678});
    // The first three voltages are a missing value, NaN and infinity, each expected as an empty
    // cell; only the fourth, 3, is a number.
    voie(7, "U", "V", "Tension", {valeurAbsente, nan_, inf_, 3});
    // An empty description: the workbook test expects no cell comment on this column's header, D1.
    voie(11, "ΔU", "V", "", {0, 1, 2, 3});
  }
};

TEST_F(Tableur, OneHeaderRowAbscissaFirstMissingAndNonFiniteValuesEmpty) {
  experience();
  // Slot 6 as abscissa moves θ to the first column and time to the second, ahead of the other
  // channels.
  g->voieAbscisse = 6;
  const TtableTableur t = tableTableur(*g);
  std::vector<std::string> entetes;
  for (const auto& c : t.colonnes) entetes.push_back(c.entete());
  EXPECT_THAT(entetes, ElementsAre("θ (°)", "t (s)", "U (V)", "ΔU (V)"));
  ASSERT_EQ(t.lignes, 4);
  // valeur takes the column, then the row: column 0 is now θ, so row 1 gives -2.25; column 1 is
  // time, so row 3 gives 1.5.
  EXPECT_EQ(t.valeur(0, 1), -2.25);
  EXPECT_EQ(t.valeur(1, 3), 1.5);
  // Missing, NaN and infinite all read as no value, not as 0.
  for (int k = 0; k < 3; ++k) EXPECT_FALSE(t.valeur(2, k)) << k;
  EXPECT_EQ(t.valeur(2, 3), 3.0);
  // Values to the 7 digits of the other exports.
  g->voie(6)->vecteurAff[0] = 1.1663818359375;
  // 1.1663818359375 kept to 7 significant digits is 1.166382.
  EXPECT_EQ(tableTableur(*g).valeur(0, 0), 1.166382);
  // A name with a line break stays one cell; a unit left empty adds nothing.
  g->voie(7)->nom = "U\ncharge";
  // With the unit empty the header has no parentheses, and the line break becomes a space.
  g->voie(7)->setNomUnite("");
  EXPECT_EQ(tableTableur(*g).colonnes[2].entete(), "U charge");
}

TEST_F(Tableur, CsvInTheUsersNumberFormat) {
  experience();
  const std::string fr = csvTableur(tableTableur(*g), ',');
  // Three fixed bytes lead the text; they are stripped before the rows are split on CRLF.
  EXPECT_EQ(fr.substr(0, 3), "\xEF\xBB\xBF");
  const auto l = banc::lignes(fr.substr(3), "\r\n");
  // With a decimal comma the fields are split by ";": the three voltages that are not numbers
  // leave empty fields, 1e-5 is written 1E-05 and 12345678 becomes 1,234568E07 with 7 digits.
  EXPECT_THAT(l, ElementsAre("t (s);θ (°);U (V);ΔU (V)", "0;1,5;;0", "0,5;-2,25;;1",
                             "1;1E-05;;2", "1,5;1,234568E07;3;3"));
  const auto en = banc::lignes(csvTableur(tableTableur(*g), '.').substr(3), "\r\n");
  EXPECT_EQ(en[0], "t (s),θ (°),U (V),ΔU (V)");
  EXPECT_EQ(en[4], "1.5,1.234568E07,3,3");
  // The field separator always differs from the decimal mark.
  EXPECT_EQ(separateurChamps(','), ';');
  EXPECT_EQ(separateurChamps('.'), ',');
}

TEST_F(Tableur, CsvQuotesTheHeadersThatNeedIt) {
  temps(1, 1);
  voie(6, "a;b", "\"x\"", "", {1});
  voie(7, "c,d", "", "", {2});
  const auto fr = banc::lignes(csvTableur(tableTableur(*g), ',').substr(3), "\r\n");
  // A header holding the field separator or a quote is quoted, inner quotes doubled; "c,d" needs
  // quotes only in the English text, where "," splits fields.
  EXPECT_EQ(fr[0], "t (s);\"a;b (\"\"x\"\")\";c,d");
  const auto en = banc::lignes(csvTableur(tableTableur(*g), '.').substr(3), "\r\n");
  EXPECT_EQ(en[0], "t (s),\"a;b (\"\"x\"\")\",\"c,d\"");
}

TEST_F(Tableur, HtmlTableGivesEachNumberWithAPointAndShowsItInTheUsersFormat) {
  experience();
  g->voie(6)->nom = "<θ & co>";
  const std::string h = htmlTableur(tableTableur(*g), ',');
  EXPECT_THAT(h, HasSubstr("<th>&lt;θ &amp; co&gt; (°)</th>"));
  // sdval and x:num carry the number with a point for the spreadsheet to read, while the text
  // shown uses the user's comma.
  EXPECT_THAT(h, HasSubstr("<td sdval=\"-2.25\" sdnum=\"1033;0;General\" x:num=\"-2.25\">-2,25</td>"));
  EXPECT_THAT(h, HasSubstr("<tr><td sdval=\"0\" sdnum=\"1033;0;General\" x:num=\"0\">0</td>"));
  // The missing, NaN and infinite voltages: empty cells, rows kept.
  // html, head, body, table, the header row, 4 rows, the three ends.
  EXPECT_EQ(std::count(h.begin(), h.end(), '\n'), 4 + 1 + 4 + 3);
  std::size_t vides = 0;
  // The search restarts one past each hit, counting every "<td></td>".
  for (std::size_t p = 0; (p = h.find("<td></td>", p)) != std::string::npos; ++p) ++vides;
  EXPECT_EQ(vides, 3u);
  // Neither NaN nor infinity may leak into the table as text.
  EXPECT_THAT(h, Not(HasSubstr("nan")));
  EXPECT_THAT(h, Not(HasSubstr("inf")));
}

TEST(NomFeuille, NamesSpreadsheetsRefuseAreMadeValid) {
  const std::string long40(40, 'x');
  const std::map<std::string, std::string> cas = {
      {"Pendule", "Pendule"},
      {"TP [1/2] : chute*?", "TP  1 2    chute"},
      {"'cité'", "cité"},
      {"  ", "Feuille"},
      {"", "Feuille"},
      {"history", "Feuille"},
      {"Ligne\nsuite", "Ligne suite"},
      {long40, std::string(31, 'x')},
      {"ééééééééééééééééééééééééééééééééééé", "ééééééééééééééééééééééééééééééé"},
  };
  // Brackets, "/", ":", "*" and "?" become spaces and trailing ones go; outer quotes are removed;
  // blank, empty and "history" give "Feuille"; names are cut to 31 characters, the é case counting
  // characters, not bytes.
  for (const auto& [nom, attendu] : cas) EXPECT_EQ(nomFeuilleValide(nom, {}), attendu) << nom;
  // Spreadsheets compare sheet names without case.
  EXPECT_EQ(nomFeuilleValide("Expérience", {"EXPéRIENCE"}), "Expérience (2)");
  EXPECT_EQ(nomFeuilleValide("Données", {"données"}), "Données (2)");
  // Cut to 27 characters so that 27 + " (2)" still fits in 31.
  EXPECT_EQ(nomFeuilleValide(long40, {std::string(31, 'x')}), std::string(27, 'x') + " (2)");
}

// --- the workbook ---

struct Lecture {
  // Lines printed by the reader script, each a tag and tab-separated fields.
  std::vector<std::string> lignes;
  std::map<std::string, std::pair<std::string, std::string>> cellules;  // type, value
  // The lines whose first field is exactly `debut`, that field and its tab removed.
  std::vector<std::string> avec(const std::string& debut) const {
    std::vector<std::string> r;
    for (const auto& l : lignes)
      if (l.rfind(debut + "\t", 0) == 0) r.push_back(l.substr(debut.size() + 1));
    return r;
  }
};

// Runs the reader script with its errors merged into the text; if the process cannot start, an
// empty Lecture is returned.
Lecture litClasseur(const std::string& chemin) {
  Lecture r;
  const std::string commande =
      std::string(VYK2_PYTHON) + " " + VYK2_LIT_CLASSEUR + " '" + chemin + "' 2>&1";
  FILE* p = ::popen(commande.c_str(), "r");
  if (!p) return r;
  std::string texte;
  char tampon[4096];
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) texte.append(tampon, n);
  const int statut = ::pclose(p);
  // A failing script fails the test with its output, yet whatever it printed is still parsed.
  EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << texte;
  r.lignes = banc::lignes(texte, "\n");
  for (const std::string& c : r.avec("cellule")) {
    const auto champs = banc::lignes(c, "\t");
    // Cells keyed by reference, holding the type and the value, the value empty when the script
    // gave none.
    if (champs.size() >= 2)
      r.cellules[champs[0]] = {champs[1], champs.size() > 2 ? champs[2] : std::string()};
  }
  return r;
}

TinfosClasseur infosPendule() {
  TinfosClasseur i;
  // The brackets make the sheet name differ from the title.
  i.titre = "Pendule [TP 3]";
  i.commentaire = "Oscillations libres";
  i.nomConstante = "L";
  i.uniteConstante = "m";
  i.valeurConstante = "0.5";
  return i;
}

TEST_F(Tableur, WorkbookReadBackHasNumberCellsHeadersCommentsChartAndInformation) {
  experience();
  const TclasseurTableur c = classeurTableur(*g, infosPendule());
  // "[" and "]" become spaces and the trailing one is dropped: "Pendule [TP 3]" gives "Pendule  TP
  // 3".
  EXPECT_EQ(c.feuilleDonnees, "Pendule  TP 3");
  const std::string chemin = dossier + "/pendule.xlsx";
  std::vector<double> etapes;
  const TresultatEcriture r =
      TclasseurXlsx(dossier).ecrit(c, chemin, [&](double f) { etapes.push_back(f); });
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_FALSE(etapes.empty());
  EXPECT_EQ(etapes.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(etapes.begin(), etapes.end()));
  // Nothing left behind but the workbook.
  EXPECT_THAT(fichiers(), ElementsAre("pendule.xlsx"));

  const Lecture l = litClasseur(chemin);
  ASSERT_THAT(l.avec("feuilles"), ElementsAre("Pendule  TP 3\tExpérience"));
  // Five rows, the header and four points, by four columns.
  EXPECT_THAT(l.avec("taille"), ElementsAre("5\t4"));
  using P = std::pair<std::string, std::string>;
  EXPECT_EQ(l.cellules.at("A1"), P("s", "'t (s)'"));
  EXPECT_EQ(l.cellules.at("B1"), P("s", "'θ (°)'"));
  EXPECT_EQ(l.cellules.at("D1"), P("s", "'ΔU (V)'"));
  EXPECT_EQ(l.cellules.at("A3"), P("n", "0.5"));
  EXPECT_EQ(l.cellules.at("B3"), P("n", "-2.25"));
  EXPECT_EQ(l.cellules.at("B4"), P("n", "1e-05"));
  // 12345678 kept to 7 significant digits is 12345680.
  EXPECT_EQ(l.cellules.at("B5"), P("n", "12345680"));  // 7 digits
  for (const char* vide : {"C2", "C3", "C4"}) EXPECT_EQ(l.cellules.at(vide).second, "") << vide;
  EXPECT_EQ(l.cellules.at("C5"), P("n", "3"));
  // Only three comments: ΔU has an empty description.
  EXPECT_THAT(l.avec("commentaire"), ElementsAre("A1\tTemps", "B1\tAngle du pendule", "C1\tTension"));
  for (const std::string& w : l.avec("largeur")) EXPECT_GE(std::stod(w.substr(w.find('\t') + 1)), 12.0) << w;
  // The frame freezes the header row.
  EXPECT_THAT(l.avec("gel"), ElementsAre("A2"));
  ASSERT_THAT(l.avec("graphe"),
              ElementsAre("ScatterChart\t3\tt (s)\tθ (°), U (V), ΔU (V)"));
  // Each ordinate column is a series against the times in A2:A5, named by its header; the sheet
  // name is quoted because it holds spaces.
  EXPECT_THAT(l.avec("serie"),
              ElementsAre("'Pendule  TP 3'!$A$2:$A$5\t'Pendule  TP 3'!$B$2:$B$5\t'Pendule  TP 3'!$B$1",
                          "'Pendule  TP 3'!$A$2:$A$5\t'Pendule  TP 3'!$C$2:$C$5\t'Pendule  TP 3'!$C$1",
                          "'Pendule  TP 3'!$A$2:$A$5\t'Pendule  TP 3'!$D$2:$D$5\t'Pendule  TP 3'!$D$1"));
  const auto info = l.avec("info");
  EXPECT_THAT(info, testing::Contains("s:Configuration\ts:Pendule [TP 3]"));
  EXPECT_THAT(info, testing::Contains("s:Nombre de points\tn:4"));
  EXPECT_THAT(info, testing::Contains("s:Durée du balayage (s)\tn:1"));
  EXPECT_THAT(info, testing::Contains("s:Déclenchement\ts:Barre d'espace"));
  EXPECT_THAT(info, testing::Contains("s:Commentaire\ts:Oscillations libres"));
  EXPECT_THAT(info, testing::Contains("s:Constante\ts:L = 0.5 m"));
  EXPECT_THAT(info, testing::Contains("s:θ\ts:°\ts:Angle du pendule"));
  bool date = false;
  // The start of the acquisition must be a date cell, tagged "d:", whatever its value.
  for (const auto& i : info) date = date || i.rfind("s:Début de l'acquisition\td:", 0) == 0;
  EXPECT_TRUE(date);
}

// The program runs in the user's locale; a French one writes "1,5" with
// printf, which the workbook's XML must never hold.
TEST_F(Tableur, WorkbookNumbersKeepTheirPointUnderAFrenchLocale) {
  experience();
  // The current locale is kept so it can be put back.
  const char* avant = std::setlocale(LC_ALL, nullptr);
  const std::string ancienne = avant ? avant : "C";
  ASSERT_TRUE(std::setlocale(LC_ALL, "fr_FR.UTF-8")) << "locale fr_FR.UTF-8 absente (scripts/setup-deps)";
  char texte[16];
  // Checks that this locale really writes a decimal comma before the workbook is written.
  std::snprintf(texte, sizeof texte, "%g", 1.5);
  EXPECT_STREQ(texte, "1,5");  // the locale is the one that broke the files
  const std::string chemin = dossier + "/fr.xlsx";
  const TresultatEcriture r = TclasseurXlsx(dossier).ecrit(classeurTableur(*g, {}), chemin);
  std::snprintf(texte, sizeof texte, "%g", 1.5);
  EXPECT_STREQ(texte, "1,5");  // and the program's locale is left as it was
  // Restored before the assertions below, so an early return on failure does not leave later tests
  // in the French locale.
  std::setlocale(LC_ALL, ancienne.c_str());
  ASSERT_TRUE(r.ok) << r.message;
  const Lecture l = litClasseur(chemin);
  EXPECT_EQ(l.cellules.at("A3"), std::make_pair(std::string("n"), std::string("0.5")));
  EXPECT_EQ(l.cellules.at("B3"), std::make_pair(std::string("n"), std::string("-2.25")));
  for (const std::string& w : l.avec("largeur")) EXPECT_GE(std::stod(w.substr(w.find('\t') + 1)), 12.0) << w;
}

// With the afterglow, the earlier sweeps the graph shows faded come as
// sheets of their own after the information, the latest first; a channel
// switched on since has no column in them.
TEST_F(Tableur, EarlierSweepsOfTheAfterglowAsSheetsOfTheirOwn) {
  // A sweep of 8 points, the fewest the interface records.
  temps(8, 0.5);
  voie(6, "θ", "°", "Angle du pendule", {1.5, -2.25, 1e-5, 12345678, 0, 0, 0, 0});
  voie(7, "U", "V", "Tension", {valeurAbsente, nan_, inf_, 3, 3, 3, 3, 3});
  voie(11, "ΔU", "V", "", {0, 1, 2, 3, 4, 5, 6, 7});
  // Eight points, the count the saved sweeps are recorded with.
  g->fixeNbreInter(8);
  g->remanence = true;
  // With nothing saved yet, the afterglow gives no earlier sheet.
  EXPECT_TRUE(classeurTableur(*g, {}).precedents.empty());
  g->SauvePage();  // the first sweep, kept as the second starts
  // A new first value after each save tells the sweeps apart: 200 on screen, 100 in the latest
  // saved, 1.5 in the oldest.
  g->voie(6)->vecteurAff[0] = 100;
  g->SauvePage();  // the second, kept as the third starts
  g->voie(6)->vecteurAff[0] = 200;
  // Switched on after both saves, W adds a fifth column to the current table only.
  voie(8, "W", "J", "", {7, 7, 7, 7, 7, 7, 7, 7});
  const TclasseurTableur c = classeurTableur(*g, infosPendule());
  ASSERT_EQ(c.precedents.size(), 2u);
  EXPECT_EQ(c.precedents[0].nom, "Balayage précédent 1");
  EXPECT_EQ(c.precedents[1].nom, "Balayage précédent 2");
  EXPECT_EQ(c.table.valeur(1, 0), 200.0);
  EXPECT_EQ(c.precedents[0].table.valeur(1, 0), 100.0);
  EXPECT_EQ(c.precedents[1].table.valeur(1, 0), 1.5);
  EXPECT_EQ(c.table.colonnes.size(), 5u);
  for (const auto& p : c.precedents) {
    ASSERT_EQ(p.table.colonnes.size(), 4u);
    EXPECT_EQ(p.table.colonnes[0].entete(), "t (s)");
    EXPECT_EQ(p.table.lignes, 8);
    // Column U, row 0: the missing value stays missing in saved sweeps.
    EXPECT_FALSE(p.table.valeur(2, 0));  // missing then too
  }
  const std::string chemin = dossier + "/remanence.xlsx";
  ASSERT_TRUE(TclasseurXlsx(dossier).ecrit(c, chemin).ok);
  EXPECT_THAT(litClasseur(chemin).avec("feuilles"),
              ElementsAre("Pendule  TP 3\tExpérience\tBalayage précédent 1\tBalayage précédent 2"));
  // Outside the afterglow, only the sweep on screen.
  g->remanence = false;
  EXPECT_TRUE(classeurTableur(*g, {}).precedents.empty());
}

TEST_F(Tableur, SameUnitAxisTitleAndNoChartWithoutOrdinates) {
  temps(3, 1);
  voie(6, "U1", "V", "", {1, 2, 3});
  voie(7, "U2", "V", "", {3, 2, 1});
  // Both ordinates in V share one axis title with the unit once; with no title the data sheet is
  // "Données".
  EXPECT_EQ(classeurTableur(*g, {}).titreY, "U1, U2 (V)");
  EXPECT_EQ(classeurTableur(*g, {}).feuilleDonnees, "Données");
  // With every ordinate off only time is left, so no chart is written.
  for (int s : {6, 7}) g->voie(s)->active = false;
  const std::string chemin = dossier + "/temps.xlsx";
  ASSERT_TRUE(TclasseurXlsx(dossier).ecrit(classeurTableur(*g, {}), chemin).ok);
  EXPECT_TRUE(litClasseur(chemin).avec("graphe").empty());
}

TEST_F(Tableur, FailedWorkbookWriteLeavesNoFileAndKeepsTheOldOne) {
  experience();
  const TclasseurTableur c = classeurTableur(*g, {});
  // A folder that does not exist.
  const TresultatEcriture r = TclasseurXlsx(dossier).ecrit(c, dossier + "/absent/a.xlsx");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Dossier introuvable");
  // A name that is a folder's: the folder stays.
  banc::fs::create_directory(dossier + "/b.xlsx");
  const TresultatEcriture d = TclasseurXlsx(dossier).ecrit(c, dossier + "/b.xlsx");
  EXPECT_FALSE(d.ok);
  EXPECT_EQ(d.message, "Ce nom est celui d'un dossier");
  EXPECT_TRUE(banc::fs::is_directory(dossier + "/b.xlsx"));
  // No room for the temporary files: said in French, the old file intact.
  std::FILE* f = std::fopen((dossier + "/c.xlsx").c_str(), "w");
  std::fputs("ancien", f);
  std::fclose(f);
  // A scratch folder that does not exist fails the write before the existing c.xlsx is touched.
  const TresultatEcriture t = TclasseurXlsx(dossier + "/absent").ecrit(c, dossier + "/c.xlsx");
  EXPECT_FALSE(t.ok);
  EXPECT_EQ(t.message, "Dossier introuvable");
  EXPECT_EQ(banc::lit(dossier + "/c.xlsx"), "ancien");
  // No temporary file is left behind, only the folder and the old workbook.
  EXPECT_THAT(fichiers(), ElementsAre("b.xlsx", "c.xlsx"));
}

}  // namespace
