// The CSV file, the clipboard's HTML table and the workbook opened by
// LibreOffice Calc under a French and an English locale: every value lands
// in a number cell, the headers keep their Greek letters, a missing value
// is an empty cell. What LibreOffice read is saved again as a workbook and
// read with openpyxl.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "core/exchange/table_transfert.h"
#include "core/tableur/formats_tableur.h"
#include "core/tableur/table_tableur.h"
#include "exchange/banc_echange.h"
#include "platform/tableur/classeur_xlsx.h"

namespace {

using ::testing::ElementsAre;

constexpr int nbre = 200;

std::string sortie(const std::string& commande, int& statut) {
  std::string texte;
  FILE* p = ::popen((commande + " 2>&1").c_str(), "r");
  if (!p) {
    statut = -1;
    return texte;
  }
  char tampon[4096];
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) texte.append(tampon, n);
  const int s = ::pclose(p);
  statut = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  return texte;
}

void ecrit(const std::string& chemin, const std::string& octets) {
  std::ofstream(chemin, std::ios::binary) << octets;
}

// What openpyxl found in a workbook's first sheet.
struct Feuille {
  std::vector<std::string> entetes;
  int nombres = 0, textes = 0, vides = 0;
  std::map<std::string, std::string> valeurs;  // cell -> value
  int graphes = 0;
};

Feuille lit(const std::string& chemin) {
  int statut = 0;
  const std::string t =
      sortie(std::string(VYK2_PYTHON) + " " + VYK2_LIT_CLASSEUR + " '" + chemin + "'", statut);
  EXPECT_EQ(statut, 0) << t;
  Feuille f;
  for (const std::string& l : banc::lignes(t, "\n")) {
    const auto c = banc::lignes(l, "\t");
    if (c[0] == "graphe") ++f.graphes;
    if (c[0] != "cellule" || c.size() < 3) continue;
    const std::string valeur = c.size() > 3 ? c[3] : "";
    f.valeurs[c[1]] = valeur;
    if (c[1].size() >= 2 && c[1].substr(1) == "1" && std::isalpha(c[1][0])) {
      f.entetes.push_back(valeur);
      continue;
    }
    if (valeur.empty()) ++f.vides;
    else if (c[2] == "n") ++f.nombres;
    else ++f.textes;
  }
  return f;
}

struct LibreOffice : banc::Echange {
  LibreOffice() {
    std::vector<double> t, theta, u;
    for (int k = 0; k < nbre; ++k) {
      t.push_back(k * 0.001);
      theta.push_back(30 * std::sin(k * 0.05) - 0.02105713);
      u.push_back(k == 7 ? valeurAbsente : k * 12345.678);
    }
    voie(1, "t", "s", "Temps", t);
    voie(6, "θ", "°", "Angle", theta);
    voie(7, "ΔU", "V", "Écart", u);
    profil = "file://" + dossier + "/profil";
  }
  // One LibreOffice run under `locale` converting `fichiers` (in the
  // scratch folder) to workbooks in `sortieDossier`.
  void convertit(const std::string& locale, const std::string& filtre,
                 const std::vector<std::string>& fichiers, const std::string& sortieDossier) {
    std::string c = "cd '" + dossier + "' && HOME='" + dossier + "' LANG=" + locale + " LC_ALL=" +
                    locale + " LANGUAGE= '" + VYK2_SOFFICE + "' -env:UserInstallation=" + profil +
                    " --headless --norestore";
    if (!filtre.empty()) c += " '--infilter=" + filtre + "'";
    c += " --convert-to xlsx --outdir '" + sortieDossier + "'";
    for (const auto& f : fichiers) c += " '" + f + "'";
    int statut = 0;
    const std::string t = sortie(c, statut);
    EXPECT_EQ(statut, 0) << t;
  }
  void verifie(const Feuille& f, const std::vector<std::string>& entetes) {
    EXPECT_EQ(f.entetes, entetes);
    EXPECT_EQ(f.nombres, 3 * nbre - 1);
    EXPECT_EQ(f.textes, 0);
    EXPECT_EQ(f.vides, 1);
    EXPECT_EQ(f.valeurs.at("C9"), "");
    EXPECT_EQ(std::stod(f.valeurs.at("A3")), 0.001);
    // Written with 7 significant digits in the texts, whole in the workbook.
    EXPECT_NEAR(std::stod(f.valeurs.at("C201")), 199 * 12345.678, 0.1);
  }
  std::string profil;
};

TEST_F(LibreOffice, CsvHtmlAndWorkbookOpenAsNumbersInFrenchAndEnglish) {
  const TinfosEchange& infos_ = infos;
  if (std::string(VYK2_SOFFICE).empty() || std::string(VYK2_SOFFICE).find("NOTFOUND") != std::string::npos)
    GTEST_SKIP() << "LibreOffice absent (scripts/setup-deps installs it)";
  const TtableTableur t = tableTableur(*g);
  ecrit(dossier + "/fr.csv", csvTableur(t, ','));
  ecrit(dossier + "/en.csv", csvTableur(t, '.'));
  ecrit(dossier + "/presse-papiers.html", htmlTableur(t, ','));
  TinfosClasseur infos;
  infos.titre = "Pendule θ";
  ASSERT_TRUE(TclasseurXlsx(dossier).ecrit(classeurTableur(*g, infos), dossier + "/classeur.xlsx").ok);

  // As a teacher opens them: the French Calc with ";" fields, the English
  // one with ",", the character set and the language the system's.
  convertit("fr_FR.UTF-8", "CSV:59,34,76,1,,0", {"fr.csv"}, "fr");
  convertit("fr_FR.UTF-8", "HTML (StarCalc)", {"presse-papiers.html"}, "fr");
  convertit("fr_FR.UTF-8", "", {"classeur.xlsx"}, "fr");
  convertit("C.UTF-8", "CSV:44,34,76,1,,0", {"en.csv"}, "en");
  // The companion program's tab-separated table, as it stands: the reason
  // for the rest (its decimal points read as text in French).
  ecrit(dossier + "/table-tabulations.csv", tableTransfert(*g, infos_, page, TformeTable{}));
  convertit("fr_FR.UTF-8", "CSV:9,34,76,1,,0", {"table-tabulations.csv"}, "fr");

  const std::vector<std::string> entetes = {"'t (s)'", "'θ (°)'", "'ΔU (V)'"};
  {
    SCOPED_TRACE("CSV, français");
    verifie(lit(dossier + "/fr/fr.xlsx"), entetes);
  }
  {
    SCOPED_TRACE("CSV, anglais");
    verifie(lit(dossier + "/en/en.xlsx"), entetes);
  }
  {
    SCOPED_TRACE("HTML du presse-papiers, français");
    verifie(lit(dossier + "/fr/presse-papiers.xlsx"), entetes);
  }
  {
    SCOPED_TRACE("classeur, français");
    const Feuille f = lit(dossier + "/fr/classeur.xlsx");
    verifie(f, entetes);
    EXPECT_EQ(f.graphes, 1);
  }
  {
    SCOPED_TRACE("table à tabulations, français");
    const Feuille f = lit(dossier + "/fr/table-tabulations.xlsx");
    EXPECT_GT(f.textes, nbre);
  }
}

}  // namespace
