// Triggers chosen in the "Synchronisation" dialog of the real program, from
// the keyboard alone, on the simulated interface: what it sends, what it
// draws and what its summary says.
#include "banc_programme.h"

namespace {

using namespace programme;

class DeclenchementProgramme : public AcquisitionProgramme {
 protected:
  // Keys typed in the open dialog at a user's pace (its mnemonics click
  // their button after a short animation).
  bool dansLeDialogue(const QStringList& keys) {
    if (!touches({"alt+c"})) return false;
    if (!attends([&] { return lignes(trace).contains("synchronisation: ouverte"); })) return false;
    return xdotool(QStringList{"key", "--delay", "300"} + keys) &&
           attends([&] { return lignes(trace).contains("synchronisation: OK"); });
  }
  // The last "axe des temps" trace: the axis ends and the first point's time.
  bool axe(double& mini, double& maxi, double& premier) {
    static const QRegularExpression re(
        "^axe des temps: (\\S+) (\\S+), premier point (\\S+)$");
    const QStringList t = lignes(trace);
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
      const auto m = re.match(t[i]);
      if (!m.hasMatch()) continue;
      mini = m.captured(1).toDouble();
      maxi = m.captured(2).toDouble();
      premier = m.captured(3).toDouble();
      return true;
    }
    return false;
  }
  QString resume() const {
    QStringList r;
    for (const QString& l : lignes(trace))
      if (l.startsWith(QString::fromUtf8("déclenchement"))) r << l;
    return r.join(" | ");
  }
};

TEST_F(DeclenchementProgramme, SeuilMontantAvecVingtPourCentAvant) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "11=sine:amp=3,off=0,freq=2"}));
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(dansLeDialogue({"alt+s", "alt+m", "alt+a", "Home", "Prior", "Prior", "Return"}))
      << lignes(trace).join(" | ").toStdString();
  // The trigger input first, 25 of the 128 points before the crossing.
  ASSERT_TRUE(attends([&] {
    return dansLOrdre(commandes(journal), {"WPE 2 103 7810 1 11 10", "WAPREAC 25 128 M"}, avant);
  })) << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("statut 0: Acquisition terminée"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 128 points"); }));
  double mini = 0, maxi = 0, premier = 0;
  ASSERT_TRUE(attends([&] { return axe(mini, maxi, premier) && premier < 0; }))
      << lignes(trace).join(" | ").toStdString();
  // The trigger instant (time 0) at 20 % of the axis, 25 points after the first.
  EXPECT_NEAR(-mini / (maxi - mini), 0.2, 1e-3);
  EXPECT_NEAR(premier, -25 * 0.00781, 2 * 0.00781);
  const QStringList t = lignes(trace);
  EXPECT_TRUE(t.contains(QString::fromUtf8("déclenchement 1: Seuil V2"))) << resume().toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("déclenchement 2: ↑0 V"))) << resume().toStdString();
  EXPECT_TRUE(t.contains(QString::fromUtf8("déclenchement 3: Signal répétitif")))
      << resume().toStdString();
}

// A signal that crosses the threshold more than once within the points kept
// before the trigger (3 Hz, 400 ms kept): time 0 is the crossing at the
// trigger, 400 ms after the first point, and the sweep ends on the axis.
TEST_F(DeclenchementProgramme, PreDeclenchementSurUnSignalRepetitif) {
  const QString config = tmp.filePath("seuil.VY2");
  {
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Acquisition]\r\nMode=1\r\n[Synchro]\r\nMode=1\r\nSeuil=134\r\nMontant=1\r\nMonocoup=1\r\n"
            "[Balayage]\r\nDur\xE9" "e=2\r\nNombre=1000\r\n[PreAcq]\r\nPourCent=20\r\n"
            "[V1]\r\nActive=1\r\nNumeroBrixo=10\r\n[V2]\r\nActive=1\r\nNumeroBrixo=11\r\n");
  }
  ASSERT_NO_FATAL_FAILURE(
      demarre({"--input", "11=sine:amp=2,off=0,freq=3"}, {config}, "WAPREAC 200 134 M"));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 1000 points"); }, 30000))
      << lignes(trace).join(" | ").toStdString();
  EXPECT_TRUE(lignes(trace).contains("statut 0: Acquisition terminée"));
  double mini = 0, maxi = 0, premier = 0;
  ASSERT_TRUE(attends([&] { return axe(mini, maxi, premier) && premier < 0; }))
      << lignes(trace).join(" | ").toStdString();
  EXPECT_NEAR(mini, -0.4, 1e-9);
  EXPECT_NEAR(maxi, 1.6, 1e-9);
  EXPECT_NEAR(premier, -0.4, 0.0041);
}

TEST_F(DeclenchementProgramme, FrontMontantSurEF0) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=2", "--input",
                                   "ef0=square:amp=2.5,off=2.5,freq=5"}));
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(dansLeDialogue({"alt+f", "alt+0", "alt+m", "alt+a", "Home", "Prior", "Prior",
                              "Return"}))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] {
    return dansLOrdre(commandes(journal),
                      {"WCONFEF 0 M", "WPE 2 103 7810 1 10 11", "WFPREAC 25 0"}, avant);
  })) << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("statut 0: Acquisition terminée"); }))
      << lignes(trace).join(" | ").toStdString();
  double mini = 0, maxi = 0, premier = 0;
  ASSERT_TRUE(attends([&] { return axe(mini, maxi, premier) && premier < 0; }))
      << lignes(trace).join(" | ").toStdString();
  EXPECT_NEAR(-mini / (maxi - mini), 0.2, 1e-3);
  // Exactly the 25 points kept before the edge.
  EXPECT_NEAR(premier, -25 * 0.00781, 1e-6);
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("déclenchement 1: ↑Front EF0 Front")))
      << resume().toStdString();
}

TEST_F(DeclenchementProgramme, BougeDemarreAuMouvementDuSimulateur) {
  ASSERT_NO_FATAL_FAILURE(
      demarre({"--input", "10=constant:off=0.5", "--move", "10=2000:1"}));
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(dansLeDialogue({"alt+b", "Return"})) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] {
    return lignes(trace).contains(QString::fromUtf8("statut 0: Attente de modification de l'entrée V1"));
  })) << lignes(trace).join(" | ").toStdString();
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("déclenchement 1: Bouge")));
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("déclenchement 3: Monocoup")));
  // Polled until the simulator moves the input 2 s after the first poll,
  // then the sweep is launched.
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(avant).contains("WGOR"); }, 30000))
      << sansWEA(commandes(journal).mid(avant)).toStdString().substr(0, 2000);
  const QStringList l = lignes(journal);
  double premierSondage = -1, mouvement = -1, lancement = -1;
  for (qsizetype i = avant; i < l.size(); ++i) {
    const double t = l[i].section(' ', 0, 0).toDouble();
    const QString c = l[i].section(' ', 1);
    if (c == "octet 74" && premierSondage < 0) premierSondage = t;
    if (c == "mouvement 10") mouvement = t;
    if (c == "WGOR") lancement = t;
  }
  ASSERT_GT(premierSondage, 0);
  ASSERT_GT(mouvement, 0);
  EXPECT_GE(mouvement - premierSondage, 2.0);
  EXPECT_GE(lancement, mouvement);
  EXPECT_LT(lancement - mouvement, 1.0);
  // Polls come one at a time, not in a busy loop.
  const qsizetype sondages = commandes(journal).mid(avant).count("octet 74");
  EXPECT_LT(sondages, 2000) << sondages;
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("statut 0: Acquisition terminée"); }))
      << lignes(trace).join(" | ").toStdString();
  EXPECT_TRUE(lignes(trace).contains("surveillance: arrêt"));
}

}  // namespace
