// Configuration files with the real programs: a file on the command line
// sets the sweep and the trigger; a setting changed, saved through the
// dialogs from the keyboard and opened again comes back.
#include <QElapsedTimer>
#include <QFile>

#include "banc_programme.h"

namespace {

using namespace programme;

// As the Windows program writes it: 0.2 s, 500 points, inputs 10 and 2,
// threshold trigger at code 150.
const QByteArray fichierPendule =
    "[Acquisition]\r\nMode=1\r\n[Generation]\r\nPUX2=0\r\n"
    "[Synchro]\r\nMode=1\r\nSeuil=150\r\nMontant=1\r\nMonocoup=1\r\nModeSeuil=0\r\n"
    "[Balayage]\r\nDur\xE9" "e=0,2\r\nNombre=500\r\n"
    "[V1]\r\nNom=x\r\nActive=1\r\nNumeroBrixo=10\r\n[V2]\r\nNom=y\r\nActive=1\r\nNumeroBrixo=2\r\n"
    "[V3]\r\nActive=0\r\n[V4]\r\nActive=0\r\n[V5]\r\nActive=0\r\n";

class ConfigProgramme : public AcquisitionProgramme {
 protected:
  // The last sweep programming line and the launch that followed it, from
  // index `depuis` of the journal.
  bool lancement(qsizetype depuis, QString& wpe, QString& depart) {
    const QStringList c = commandes(journal);
    for (qsizetype i = depuis; i < c.size(); ++i) {
      if (c[i].startsWith("WPE ")) {
        wpe = c[i];
        depart.clear();
      } else if (!wpe.isEmpty() && depart.isEmpty() && c[i].startsWith("WGOA")) {
        depart = c[i];
      }
    }
    return !wpe.isEmpty() && !depart.isEmpty();
  }
  // Focuses the window whose title is `titre` (a dialog just opened).
  bool fenetreDialogue(const QString& titre) {
    return xdotool({"search", "--sync", "--onlyvisible", "--name", titre, "windowfocus", "--sync"});
  }
  bool trace(const QString& ligne) { return lignes(AcquisitionProgramme::trace).contains(ligne); }
  int compteTrace(const QString& ligne) {
    return int(lignes(AcquisitionProgramme::trace).count(ligne));
  }
};

TEST_F(ConfigProgramme, LeFichierRegleLeBalayageEtSEnregistreAuClavier) {
  const QString pendule = tmp.filePath("pendule.VY2");
  {
    QFile f(pendule);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(fichierPendule);
  }
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "11=sine:amp=3,off=0,freq=20", "--input",
                                   "10=sine:amp=2,off=0,freq=5"},
                                  {pendule}));
  // Armed at once with the file's sweep: 500 points of 400 µs, the
  // threshold launch at code 150 on the fast input 11, recorded first.
  QString wpe, depart;
  ASSERT_TRUE(attends([&] { return lancement(0, wpe, depart); }))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_EQ(wpe.toStdString(), "WPE 3 500 400 1 11 2 10");
  EXPECT_EQ(depart.toStdString(), "WGOAR 150 M 0");
  // Single shot: after the sweep, the space bar launches the same again.
  ASSERT_TRUE(attends([&] { return trace("statut 0: Acquisition terminée"); }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lancement(avant, wpe, depart); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  EXPECT_EQ(wpe.toStdString(), "WPE 3 500 400 1 11 2 10");
  EXPECT_EQ(depart.toStdString(), "WGOAR 150 M 0");
  ASSERT_TRUE(attends([&] { return compteTrace("statut 0: Acquisition terminée") >= 2; }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();

  // 250 points instead, typed in "N points".
  ASSERT_TRUE(touches({"alt+n", "ctrl+a", "2", "5", "0", "Return"}));
  // Saved with Ctrl+S: the file's name, then the protocol's title.
  const QString copie = tmp.filePath("copie");
  ASSERT_TRUE(touches({"ctrl+s"}));
  ASSERT_TRUE(attends([&] { return trace("dialogue fichier: enregistrer"); }));
  ASSERT_TRUE(fenetreDialogue("Enregistrer Config."));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", copie}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(attends([&] { return trace("protocole: ouvert"); }));
  ASSERT_TRUE(fenetreDialogue(QString::fromUtf8("Renseignements généraux sur le protocole")));
  ASSERT_TRUE(xdotool({"key", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", "Pendule"}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(attends([&] { return trace(QString::fromUtf8("configuration: enregistrée")); }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  QFile enregistre(copie + ".VY2");
  ASSERT_TRUE(enregistre.open(QIODevice::ReadOnly));
  const QByteArray contenu = enregistre.readAll();
  EXPECT_TRUE(contenu.contains("Titre=Pendule\r\n"));
  EXPECT_TRUE(contenu.contains("Nombre=250\r\n"));

  // Another count, then the saved file opened again with Ctrl+O.
  avant = commandes(journal).size();
  ASSERT_TRUE(touches({"alt+n", "ctrl+a", "1", "0", "0", "Return"}));
  ASSERT_TRUE(attends([&] { return lancement(avant, wpe, depart) && wpe.startsWith("WPE 3 100 "); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  avant = commandes(journal).size();
  ASSERT_TRUE(touches({"ctrl+o"}));
  ASSERT_TRUE(attends([&] { return trace("dialogue fichier: ouvrir"); }));
  ASSERT_TRUE(fenetreDialogue("Ouvrir config."));
  ASSERT_TRUE(xdotool({"type", "--delay", "20", copie + ".VY2"}));
  ASSERT_TRUE(xdotool({"key", "Return"}));
  ASSERT_TRUE(attends([&] { return trace("configuration: lue"); }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  // The opened file arms the sweep it holds.
  ASSERT_TRUE(attends([&] { return lancement(avant, wpe, depart) && wpe.startsWith("WPE 3 250 "); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  // 0.2 s over 250 points: 800 µs.
  EXPECT_EQ(wpe.toStdString(), "WPE 3 250 800 1 11 2 10");
  EXPECT_EQ(depart.toStdString(), "WGOAR 150 M 0");
}

// An interface with the old firmware 1.20: the reminder to update it waits
// for the user without holding the detection, and the sweep runs with what
// 1.20 has: no pre-trigger, no threshold-mode word.
TEST_F(ConfigProgramme, UnFirmware120EstDetecteEtFaitSesBalayages) {
  const QString pendule = ecritFichier("pendule.VY2", fichierPendule + "[PreAcq]\r\nPourCent=30\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({"--firmware-version", "BRIXO VYK2 V1.20", "--input",
                                   "11=sine:amp=3,off=0,freq=20", "--input",
                                   "10=sine:amp=2,off=0,freq=5"},
                                  {pendule}));
  EXPECT_TRUE(trace("rappel: Faire une mise \u00e0 jour de la ROM de VYK 2"))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  QString wpe, depart;
  ASSERT_TRUE(attends([&] { return lancement(0, wpe, depart); }))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_EQ(wpe.toStdString(), "WPE 3 500 400 1 11 2 10");
  EXPECT_EQ(depart.toStdString(), "WGOAR 150 M");
  EXPECT_FALSE(commandes(journal).join(" ").contains("WAPREAC"));
  ASSERT_TRUE(attends([&] { return trace("statut 0: Acquisition termin\u00e9e"); }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  EXPECT_TRUE(trace("graphe: 500 points")) << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
}

// A file given on the command line whose computed channel does not read:
// the detection and the sweep go on, the message is in status panel 1 and
// on the terminal, no box waits for a click.
TEST_F(ConfigProgramme, UneErreurDuFichierDeDemarrageNeBloquePas) {
  const QString calcul = ecritFichier(
      "calcul.VY2", fichierPendule +
                        "[VoieCalc]\r\nPermis=1\r\nNom=P\r\nExpression=V1+\r\nActive=1\r\n"
                        "[VoieUtile]\r\n0=1\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "11=sine:amp=3,off=0,freq=20"}, {calcul}));
  QString wpe, depart;
  ASSERT_TRUE(attends([&] { return lancement(0, wpe, depart); }))
      << sansWEA(commandes(journal)).toStdString();
  bool statut1 = false;
  for (const QString& l : lignes(AcquisitionProgramme::trace)) {
    EXPECT_FALSE(l.startsWith("message: ")) << l.toStdString();
    statut1 |= l.startsWith("statut 1: ") && l.contains("erreur de syntaxe");
  }
  EXPECT_TRUE(statut1) << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return trace("statut 0: Acquisition termin\u00e9e"); }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
}

// A file whose input the interface lacks: never polled nor launched, and
// the window says why the channel is off.
TEST_F(ConfigProgramme, UneEntreeQueLInterfaceNAPasEstSignaleeEtJamaisInterrogee) {
  const QString fichier = ecritFichier(
      "e200.VY2", "[Acquisition]\r\nMode=1\r\n[V1]\r\nActive=1\r\nNumeroBrixo=200\r\nNom=U\r\n"
                  "[V2]\r\nActive=0\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({}, {fichier}));
  EXPECT_TRUE(attends([&] {
    return trace(QString::fromUtf8("statut 1: V1 : l'interface n'a pas d'entrée 200, voie inactive"));
  })) << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return trace(QString::fromUtf8("statut 0: Acquisition terminée")); }))
      << lignes(AcquisitionProgramme::trace).join(" | ").toStdString();
  for (const QString& c : commandes(journal)) {
    EXPECT_FALSE(c == "WEA 200") << c.toStdString();
    EXPECT_FALSE(c.startsWith("WPE ") && c.endsWith(" 200")) << c.toStdString();
  }
}

// The end of the session with a dialog open (nobody there to close it): the
// program closes as usual, settings kept, and ends within moments.
TEST_F(ConfigProgramme, LaFinDeSessionFermeAussiUnDialogueOuvert) {
  ASSERT_NO_FATAL_FAILURE(demarre({}));
  ASSERT_TRUE(touches({"ctrl+o"}));
  ASSERT_TRUE(attends([&] { return trace("dialogue fichier: ouvrir"); }));
  ASSERT_TRUE(fenetreDialogue("Ouvrir config."));
  const qsizetype avant = commandes(journal).size();
  QElapsedTimer t;
  t.start();
  programme.terminate();
  ASSERT_TRUE(programme.waitForFinished(5000));
  EXPECT_LT(t.elapsed(), 2000);
  EXPECT_EQ(programme.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(programme.exitCode(), 0);
  // The interface reset and the settings written, as at a normal close.
  EXPECT_TRUE(commandes(journal).mid(avant).contains("WRESET"))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  QFile cle(tmp.filePath("config/VYK2/vyk2.ini"));
  ASSERT_TRUE(cle.open(QIODevice::ReadOnly));
  EXPECT_TRUE(cle.readAll().contains("[Window]"));
}

}  // namespace
