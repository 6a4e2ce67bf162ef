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


// Input 10 calibrated from its box as U = 2 x its voltage, then the
// computed channel offered in the options and defined in its dialog as
// P = U*V2, all from the keyboard: recorded, shown live and copied as
// columns t, U, V2, P.
TEST_F(DonneesProgramme, VoieCalculeeDefinieEnregistreeEtCopiee) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=constant:off=1.5", "--input", "11=constant:off=2"}));
  QProcess x;
  x.setProcessEnvironment(env);
  x.start("xdotool", {"getwindowgeometry", "--shell", fenetre});
  x.waitForFinished(5000);
  int largeur = 0;
  for (const QString& l : QString::fromUtf8(x.readAllStandardOutput()).split('\n'))
    if (l.startsWith("WIDTH=")) largeur = l.mid(6).toInt();
  ASSERT_GT(largeur, 400);
  const auto clavier = [&](const QString& titre, const QStringList& k) {
    return xdotool({"search", "--sync", "--onlyvisible", "--name", titre, "windowfocus", "--sync"}) &&
           xdotool(QStringList{"key", "--delay", "120"} + k);
  };
  // The first box: V1 on EAD0. Symbol U, range ±1 V, then calibrated:
  // 0 at 0 V, 2 per volt.
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("voie 6: V1 (EAD0)"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"mousemove", "--window", fenetre, QString::number(largeur - 81), "87", "click", "1"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("dialogue voie 6: ouvert"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"key", "--delay", "120", "ctrl+a", "U", "alt+l", "Home", "Down", "Down", "Down"}));
  ASSERT_TRUE(xdotool({"key", "alt+p"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("dialogue voie: avec capteurs ou étalonnage")); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"key", "--delay", "120", "alt+o", "ctrl+a", "0", "Tab", "ctrl+a", "2", "Tab", "alt+a"}));
  ASSERT_TRUE(attends([&] { return !lignes(trace).filter("dialogue voie 6: U(EAD0)").isEmpty(); }))
      << lignes(trace).join(" | ").toStdString();

  // "Options" in the tool bar; "Voies optionnelles" (Alt+N), its first line
  // "Voie calculée" checked with the space bar, then OK.
  ASSERT_TRUE(xdotool({"mousemove", "--window", fenetre, "277", "23", "click", "1"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("options: dialogue ouvert"); }))
      << lignes(trace).join(" | ").toStdString();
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
                      {"P", "Tab", "W", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "U", "asterisk", "V", "2", "alt+a"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("voie calculée: U*V2")); }))
      << lignes(trace).join(" | ").toStdString();
  // The boxes: U in its calibration, P live: 2 x 1.5 V times 2 V.
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("voie 11: P(Calcul)"); }))
      << lignes(trace).join(" | ").toStdString();
  EXPECT_FALSE(lignes(trace).filter("voie 6: U (EAD0)").isEmpty()) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] {
    const QStringList v = lignes(trace).filter("valeur 11: ");
    return !v.isEmpty() && v.last() == "valeur 11: 6.00 W";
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
  // t, U, V2 and P, each cell followed by a TAB.
  EXPECT_EQ(l[3].count('\t'), 4) << l[3].toStdString();
  EXPECT_TRUE(l[3].contains("U") && l[3].contains("V2") && l[3].contains("P")) << l[3].toStdString();
  for (int k : {6, 6 + 127}) {
    const QStringList c = l[k].split('\t');
    ASSERT_EQ(c.size(), 5) << l[k].toStdString();
    EXPECT_NEAR(c[3].toDouble(), c[1].toDouble() * c[2].toDouble(), 0.02) << l[k].toStdString();
    EXPECT_NEAR(c[1].toDouble(), 3.0, 0.02) << l[k].toStdString();
    EXPECT_NEAR(c[3].toDouble(), 6.0, 0.05) << l[k].toStdString();
  }
}

}  // namespace
