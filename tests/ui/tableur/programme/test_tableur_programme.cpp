// The program under Xvfb in a French locale, as a teacher uses it: a
// sweep, then the workbook (by its shortcut), the CSV format of
// "Enregistrer données" and "Copier données" (its HTML flavour read from
// the X clipboard); LibreOffice Calc, French too, reads all three as
// numbers.
#include <gtest/gtest.h>

#include "ui/acquisition/programme/banc_programme.h"

namespace programme {
namespace {

class TableurProgramme : public AcquisitionProgramme {
 protected:
  void SetUp() override {
    AcquisitionProgramme::SetUp();
    if (IsSkipped()) return;
    for (const char* v : {"LANG", "LC_ALL"}) env.insert(v, "fr_FR.UTF-8");
    env.remove("LANGUAGE");
  }
  // The save dialog titled `titre` gets `nom` typed and confirmed; true
  // once the program says it wrote `ecrit`.
  bool enregistre(const QString& titre, const QString& nom, const QString& ecrit) {
    const QString dialogue = QString::fromUtf8("données: dialogue ") + titre;
    if (!attends([&] { return lignes(trace).contains(dialogue); })) return false;
    if (!attends([&] { return xdotool({"search", "--onlyvisible", "--name", titre}); })) return false;
    return xdotool({"search", "--onlyvisible", "--name", titre, "windowfocus", "--sync", "%1"}) &&
           xdotool({"type", "--delay", "20", nom}) && xdotool({"key", "Return"}) &&
           attends([&] { return lignes(trace).contains(QString::fromUtf8("données: écrit ") + ecrit); });
  }
  QByteArray sortie(const QString& programme, const QStringList& args, int* statut = nullptr,
                    const QProcessEnvironment& e = {}) {
    QProcess p;
    p.setProcessEnvironment(e.isEmpty() ? env : e);
    p.start(programme, args);
    p.waitForFinished(60000);
    if (statut) *statut = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAllStandardOutput() + p.readAllStandardError();
  }
  // LibreOffice, French, converts `fichier` to a workbook in `dossier`.
  void convertit(const QString& fichier, const QString& filtre, const QString& dossier) {
    QStringList a{"-env:UserInstallation=file://" + tmp.filePath("profil"), "--headless",
                  "--norestore"};
    if (!filtre.isEmpty()) a << "--infilter=" + filtre;
    a << "--convert-to" << "xlsx" << "--outdir" << tmp.filePath(dossier) << fichier;
    int statut = -1;
    const QByteArray t = sortie(VYK2_SOFFICE, a, &statut);
    EXPECT_EQ(statut, 0) << t.toStdString();
  }
  // Cells of the first sheet as openpyxl reads them: type -> count.
  std::map<QString, int> types(const QString& classeur) {
    int statut = -1;
    const QByteArray t = sortie(VYK2_PYTHON, {VYK2_LIT_CLASSEUR, classeur}, &statut);
    EXPECT_EQ(statut, 0) << t.toStdString();
    std::map<QString, int> n;
    for (const QString& l : QString::fromUtf8(t).split('\n'))
      if (l.startsWith("cellule\t") && !l.section('\t', 3).isEmpty()) ++n[l.section('\t', 2, 2)];
    return n;
  }
};

TEST_F(TableurProgramme, TheThreeExportsOpenAsNumbersInAFrenchSpreadsheet) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=2"}));
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 128 points"); }))
      << lignes(trace).join(" | ").toStdString();

  const QString classeur = tmp.filePath("home/balayage");
  ASSERT_TRUE(touches({"ctrl+shift+e"}));
  ASSERT_TRUE(enregistre(QString::fromUtf8("Exporter vers un tableur\u2026"), classeur,
                         classeur + ".xlsx"))
      << lignes(trace).join(" | ").toStdString();

  const QString csv = tmp.filePath("home/balayage.csv");
  ASSERT_TRUE(commandeDepuisLaFin(3));  // "Enregistrer données"
  ASSERT_TRUE(enregistre(QString::fromUtf8("Enregistrer données"), csv, csv))
      << lignes(trace).join(" | ").toStdString();

  ASSERT_TRUE(commandeDepuisLaFin(2));  // "Copier données"
  ASSERT_TRUE(attends([&] { return lignes(trace).filter("données: presse-papiers").size() == 1; }))
      << lignes(trace).join(" | ").toStdString();
  QByteArray html;
  ASSERT_TRUE(attends([&] {
    html = sortie("xclip", {"-o", "-selection", "clipboard", "-t", "text/html"});
    return html.contains("</table>");
  })) << html.left(300).toStdString();
  // The text the companion program reads is still offered as it was.
  const QByteArray texte = sortie("xclip", {"-o", "-selection", "clipboard"});
  EXPECT_TRUE(texte.contains("Acquisition par Brixo VYK-2")) << texte.left(200).toStdString();
  const QString presse = ecritFichier("presse-papiers.html", html);

  // The French program wrote French numbers where text carries them.
  QFile fichierCsv(csv);
  ASSERT_TRUE(fichierCsv.open(QIODevice::ReadOnly));
  const QByteArray c = fichierCsv.readAll();
  ASSERT_TRUE(c.startsWith("\xEF\xBB\xBF")) << c.left(60).toStdString();
  EXPECT_TRUE(c.contains(";0,")) << c.left(120).toStdString();

  env.insert("HOME", tmp.filePath("home"));
  convertit(classeur + ".xlsx", "", "calc-classeur");
  convertit(csv, "CSV:59,34,76,1,,0", "calc-csv");
  convertit(presse, "HTML (StarCalc)", "calc-html");
  for (const char* f : {"calc-classeur/balayage.xlsx", "calc-csv/balayage.xlsx",
                        "calc-html/presse-papiers.xlsx"}) {
    SCOPED_TRACE(f);
    const auto n = types(tmp.filePath(f));
    EXPECT_EQ(n.count("n") ? n.at("n") : 0, 3 * 128);
    EXPECT_EQ(n.count("s") ? n.at("s") : 0, 3);  // the header row
  }
}

}  // namespace
}  // namespace programme
