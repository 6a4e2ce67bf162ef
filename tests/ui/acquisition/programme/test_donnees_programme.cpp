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


// The computed channel offered in the options and defined in its dialog,
// from the keyboard: recorded, shown live and copied like a measured one.
TEST_F(DonneesProgramme, VoieCalculeeDefinieEnregistreeEtCopiee) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=constant:off=2", "--input", "11=constant:off=1.5"}));
  QProcess x;
  x.setProcessEnvironment(env);
  x.start("xdotool", {"getwindowgeometry", "--shell", fenetre});
  x.waitForFinished(5000);
  int largeur = 0;
  for (const QString& l : QString::fromUtf8(x.readAllStandardOutput()).split('\n'))
    if (l.startsWith("WIDTH=")) largeur = l.mid(6).toInt();
  ASSERT_GT(largeur, 400);
  // "Options" in the tool bar; "Voies optionnelles" (Alt+N), its first line
  // "Voie calculée" checked with the space bar, then OK.
  ASSERT_TRUE(xdotool({"mousemove", "--window", fenetre, "277", "23", "click", "1"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("options: dialogue ouvert"); }))
      << lignes(trace).join(" | ").toStdString();
  const auto clavier = [&](const QString& titre, const QStringList& k) {
    return xdotool({"search", "--sync", "--onlyvisible", "--name", titre, "windowfocus", "--sync"}) &&
           xdotool(QStringList{"key", "--delay", "120"} + k);
  };
  ASSERT_TRUE(clavier("^Options", {"alt+n", "space", "Return"}));
  ASSERT_TRUE(attends([&] { return !lignes(trace).filter("options: appliquées").isEmpty(); }))
      << lignes(trace).join(" | ").toStdString();
  // Its box, at the top of the channel panel.
  ASSERT_TRUE(attends([&] {
    xdotool({"mousemove", "--window", fenetre, QString::number(largeur - 80), "83", "click", "1"});
    return attends([&] { return lignes(trace).contains(QString::fromUtf8("voie calculée: dialogue ouvert")); },
                   1000);
  })) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(clavier(QString::fromUtf8("Grandeur calculée"),
                      {"P", "Tab", "W", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "V", "1", "asterisk", "V", "2",
                       "alt+a"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("voie calculée: V1*V2")); }))
      << lignes(trace).join(" | ").toStdString();
  // Live: 2 V times 1.5 V.
  ASSERT_TRUE(attends([&] {
    const QStringList v = lignes(trace).filter("valeur 11: ");
    return !v.isEmpty() && v.last() == "valeur 11: 3.00 W";
  })) << lignes(trace).filter("valeur").join(" | ").toStdString();

  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 128 points"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(commandeDepuisLaFin(2));  // "Copier données"
  QString texte;
  ASSERT_TRUE(attends([&] {
    texte = sortie("xclip", {"-o", "-selection", "clipboard"});
    return texte.count('\n') >= 6 + 128;
  })) << texte.toStdString();
  const QStringList l = texte.split('\n');
  // t, V1, V2 and P, each cell followed by a TAB.
  EXPECT_EQ(l[3].count('\t'), 4) << l[3].toStdString();
  EXPECT_TRUE(l[3].contains("P")) << l[3].toStdString();
  for (int k : {6, 6 + 127}) {
    const QStringList c = l[k].split('\t');
    ASSERT_EQ(c.size(), 5) << l[k].toStdString();
    EXPECT_NEAR(c[3].toDouble(), c[1].toDouble() * c[2].toDouble(), 0.02) << l[k].toStdString();
    EXPECT_NEAR(c[3].toDouble(), 3.0, 0.05) << l[k].toStdString();
  }
}

}  // namespace
