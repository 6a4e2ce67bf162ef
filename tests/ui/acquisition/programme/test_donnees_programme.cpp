// The data commands of the real program under a private X server: a sweep
// copied with "Copier données" is read back from the X clipboard by another
// program, and "Sauver données (XML)" writes through the file dialog a file
// that an independent XML reader accepts.
#include "banc_programme.h"

namespace {

using namespace programme;

class DonneesProgramme : public AcquisitionProgramme {
 protected:
  void SetUp() override {
    AcquisitionProgramme::SetUp();
    if (IsSkipped()) return;
    for (const char* outil : {"xclip", "xmllint"})
      ASSERT_FALSE(QStandardPaths::findExecutable(outil).isEmpty())
          << outil << " is missing: run scripts/setup-deps";
  }
  void balayage() {
    ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=2"}));
    ASSERT_TRUE(touches({"space"}));
    ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 128 points"); }))
        << lignes(trace).join(" | ").toStdString();
  }
  // The file menu opens under the "Fichier" button (the first of the tool
  // bar); the data commands are counted up from its end: the first Up
  // selects "Quitter".
  bool commandeDepuisLaFin(int montees) {
    const qsizetype avant = lignes(trace).count(QString::fromUtf8("données: menu Fichier"));
    if (!xdotool({"mousemove", "--window", fenetre, "28", "25", "click", "1"})) return false;
    if (!attends([&] {
          return lignes(trace).count(QString::fromUtf8("données: menu Fichier")) > avant;
        }))
      return false;
    QStringList k{"key", "--delay", "150"};
    for (int i = 0; i <= montees; ++i) k << "Up";
    return xdotool(k << "Return");
  }
  QString sortie(const QString& programme, const QStringList& args, int* statut = nullptr) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(programme, args);
    p.waitForFinished(10000);
    if (statut) *statut = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
  }
};

TEST_F(DonneesProgramme, CopiedSweepReadFromTheClipboardByAnotherProgram) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_TRUE(commandeDepuisLaFin(2));  // "Copier données"
  ASSERT_TRUE(attends([&] { return lignes(trace).filter("données: presse-papiers").size() == 1; }))
      << lignes(trace).join(" | ").toStdString();
  QString texte;
  ASSERT_TRUE(attends([&] {
    texte = sortie("xclip", {"-o", "-selection", "clipboard"});
    return texte.count('\n') >= 6 + 128;
  })) << texte.toStdString();
  const QStringList l = texte.split('\n');
  EXPECT_EQ(l[0], vyk2);
  EXPECT_EQ(l[1], "Acquisition par Brixo VYK-2");
  // Time and the two inputs, each cell followed by a TAB.
  EXPECT_EQ(l[3].count('\t'), 3) << l[3].toStdString();
  EXPECT_TRUE(l[3].endsWith('\t'));
  EXPECT_EQ(l.size(), 6 + 128 + 1);
  for (int k : {6, 6 + 127}) {
    const QStringList cellules = l[k].split('\t');
    ASSERT_EQ(cellules.size(), 4) << l[k].toStdString();
    bool nombre = false;
    cellules[0].toDouble(&nombre);
    EXPECT_TRUE(nombre) << l[k].toStdString();
  }
  EXPECT_TRUE(l[6].startsWith("0\t"));
}

TEST_F(DonneesProgramme, XmlSavedThroughTheFileDialog) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_TRUE(commandeDepuisLaFin(1));  // "Sauver données (XML)"
  ASSERT_TRUE(attends([&] {
    return lignes(trace).contains(QString::fromUtf8("données: dialogue Sauver données (XML)"));
  })) << lignes(trace).join(" | ").toStdString();
  // The dialog's name field has the focus; the extension comes by default.
  const QString nom = tmp.filePath("balayage");
  ASSERT_TRUE(attends([&] {
    return xdotool({"search", "--onlyvisible", "--name", "XML"});
  }));
  ASSERT_TRUE(xdotool({"search", "--onlyvisible", "--name", "XML", "windowfocus", "--sync", "%1"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", nom}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(attends([&] {
    return lignes(trace).contains(QString::fromUtf8("données: écrit ") + nom + ".xml");
  })) << lignes(trace).join(" | ").toStdString();
  int statut = -1;
  const QString xmllint = sortie("xmllint", {"--noout", nom + ".xml"}, &statut);
  EXPECT_EQ(statut, 0) << xmllint.toStdString();
  EXPECT_EQ(sortie("xmllint", {"--xpath", "count(//VARIABLE/Page/Valeur)", nom + ".xml"}).trimmed(),
            "384");
}

}  // namespace
