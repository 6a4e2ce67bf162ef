// Modes chosen in the "Mode d'acquisition" dialog of the real program, from
// the keyboard alone, on the simulated interface: each one armed and
// recorded without a configuration file.
#include "ui/acquisition/programme/banc_programme.h"

namespace {

using namespace programme;

class ModesProgramme : public AcquisitionProgramme {
 protected:
  // " Acquisition " of the tool bar, clicked.
  bool cliqueAcquisition() {
    QProcess x;
    x.setProcessEnvironment(env);
    x.start("xdotool", {"getwindowgeometry", "--shell", fenetre});
    x.waitForFinished(5000);
    int wx = 0, wy = 0;
    for (const QString& l : QString::fromUtf8(x.readAllStandardOutput()).split('\n')) {
      if (l.startsWith("X=")) wx = l.mid(2).toInt();
      if (l.startsWith("Y=")) wy = l.mid(2).toInt();
    }
    return xdotool({"mousemove", QString::number(wx + 157), QString::number(wy + 25), "click", "1"});
  }
};

TEST_F(ModesProgramme, FourcheOptiqueChoisieDansLeDialogue) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--fork-pendulum", "1:20:1.5:4"}));
  ASSERT_TRUE(choisitMode({"alt+f", "Return"}, 3)) << lignes(trace).join(" | ").toStdString();
  // Armed in the fork mode: the count starts from the mobile at rest.
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WRPOSITION"); }))
      << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return dansLOrdre(commandes(journal), {"WCODINC 0 5", "WCIRESUL"}); }))
      << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(attends([&] {
    const QStringList g = lignes(trace).filter(QRegularExpression("^graphe: \\d+ points"));
    return !g.isEmpty() && g.last().section(' ', 1, 1).toInt() > 20;
  }, 30000)) << lignes(trace).join(" | ").toStdString();
  // "Stop" (the space bar while it shows) ends the count.
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WSCODINC"); }))
      << sansWEA(commandes(journal)).toStdString();
}

TEST_F(ModesProgramme, RampeDeLaSortieChoisieDansLeDialogue) {
  ASSERT_NO_FATAL_FAILURE(demarre({}));
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(choisitMode({"alt+s", "Return"}, 4)) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(avant).contains("WDAC 0 0"); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(cliqueAcquisition());
  // The levels one after the other, each followed by a reading of the inputs.
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(avant).contains("WDAC 0 2"); }, 20000))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  const QStringList c = commandes(journal).mid(avant);
  EXPECT_TRUE(dansLOrdre(c, {"WDAC 0 0", "WEA 10", "WDAC 0 1", "WEA 10", "WDAC 0 2"}, c.lastIndexOf("WDAC 0 0")))
      << c.join(" | ").toStdString();
}

TEST_F(ModesProgramme, ClavierTroisPointsEtUneCorrection) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=constant:off=2"}));
  const qsizetype avant = lignes(trace).size();
  // Entering the keyboard mode opens the quantity dialog at once: its
  // defaults (X, 0..5) kept.
  ASSERT_TRUE(touches({"alt+m"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("mode: ouvert"); }));
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "alt+c", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("clavier: grandeur ouverte"); }))
      << lignes(trace).mid(avant).join(" | ").toStdString();
  ASSERT_TRUE(xdotool({"key", "--delay", "300", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("clavier: 0 points"); }))
      << lignes(trace).mid(avant).join(" | ").toStdString();
  // Three values, each validated by Enter; a letter is dropped.
  ASSERT_TRUE(touches({"1", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("clavier: 1 points: 1"); }))
      << lignes(trace).mid(avant).join(" | ").toStdString();
  ASSERT_TRUE(touches({"2", "x", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("clavier: 2 points: 1 2"); }))
      << lignes(trace).mid(avant).join(" | ").toStdString();
  ASSERT_TRUE(touches({"3", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("clavier: 3 points: 1 2 3"); }))
      << lignes(trace).mid(avant).join(" | ").toStdString();
  // Two rows up, the second point typed again: it alone changes.
  ASSERT_TRUE(touches({"Up", "Up", "4", "Return"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("clavier: 3 points: 1 4 3"); }))
      << lignes(trace).mid(avant).join(" | ").toStdString();
  EXPECT_TRUE(lignes(trace).contains("graphe: 3 points")) << lignes(trace).mid(avant).join(" | ").toStdString();
}

TEST_F(ModesProgramme, PointParPointAutomatiquePuisBarreDEspace) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=0.5"}));
  // The first input as abscissa (the list offers the frequency first).
  ASSERT_TRUE(choisitMode({"alt+p", "alt+a", "Right", "Return"}, 2)) << lignes(trace).join(" | ").toStdString();
  // "Automatique" (checked in a new configuration): a point whenever the
  // sine has moved by 1 % of the range.
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8(
      "statut 0: Décocher \"Automatique\" pour arrêter l'acquisition")); })) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 5 points"); })) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(touches({"alt+a"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8(
      "statut 0: Cliquer \"Acquisition\" ou frapper la barre d'espace pour enregistrer le point courant")); }))
      << lignes(trace).join(" | ").toStdString();
  // Unchecked: nothing more by itself; the space bar records one point.
  const QStringList g = lignes(trace).filter(QRegularExpression("^graphe: \\d+ points"));
  const int n = g.last().section(' ', 1, 1).toInt();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString("graphe: %1 points").arg(n + 1)); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString("graphe: %1 points").arg(n + 2)); }))
      << lignes(trace).join(" | ").toStdString();
  EXPECT_FALSE(lignes(trace).contains(QString("graphe: %1 points").arg(n + 3)));
}

TEST_F(ModesProgramme, SurFrontUnPointSurDeux) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "ef1=square:amp=2.5,off=2.5,freq=4"}));
  ASSERT_TRUE(choisitMode({"alt+p", "alt+a", "Right", "Return"}, 2)) << lignes(trace).join(" | ").toStdString();
  // "sur Front" on EF1 (as a new configuration has it), one point in two.
  ASSERT_TRUE(touches({"alt+f"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("statut 0: Poincaré")); }));
  ASSERT_TRUE(touches({"alt+u", "Up"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("point: auto 1 1 %, front 1 EF1 un sur 2"); }))
      << lignes(trace).join(" | ").toStdString();
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(touches({"space"}));
  // Three points kept: the output swung three times.
  ASSERT_TRUE(attends([&] {
    const QStringList c = commandes(journal).mid(avant);
    return c.count("WDAC 0 0") + c.count("WDAC 0 255") >= 3;
  }, 30000)) << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(touches({"space"}));  // "Stop"
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(avant).contains("WPE"); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  const QStringList c = commandes(journal).mid(avant, commandes(journal).mid(avant).indexOf("WPE"));
  EXPECT_TRUE(dansLOrdre(c, {"WPE 2 2 50 2 10 11", "WGOFR 1"})) << sansWEA(c).toStdString();
  // Every capture launched again; the output swings at each point kept.
  const qsizetype captures = c.count("WGOFR 1");
  const qsizetype points = c.count("WDAC 0 0") + c.count("WDAC 0 255");
  EXPECT_GE(points, 3);
  EXPECT_TRUE(captures == 2 * points || captures == 2 * points + 1) << captures << " " << points;
  EXPECT_TRUE(dansLOrdre(c, {"WDAC 0 0", "WDAC 0 255", "WDAC 0 0"})) << sansWEA(c).toStdString();
}

// The last value traced for a slot ("valeur 8: 37.3 V"), read with its prefix.
double valeurTracee(const QStringList& t, int slot) {
  const QString debut = QString("valeur %1: ").arg(slot);
  for (qsizetype i = t.size() - 1; i >= 0; --i) {
    if (!t[i].startsWith(debut)) continue;
    const QStringList m = t[i].mid(debut.size()).split(' ');
    double x = m.value(0).toDouble();
    const QString u = m.value(1);
    if (u.startsWith('m') && u.size() > 1) x /= 1000;
    if (u.startsWith('k') && u.size() > 1) x *= 1000;
    return x;
  }
  return -1e9;
}

TEST_F(ModesProgramme, PhaseBasseFrequenceMesuree) {
  // The exit lags 37.3° behind the entry at 3.7 Hz.
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=2,off=0,freq=3.7", "--input",
                                   "11=sine:amp=1,off=0,freq=3.7,lag=37.3"}));
  ASSERT_TRUE(choisitMode({"alt+b", "Return"}, 7)) << lignes(trace).join(" | ").toStdString();
  // The filter sweep: 20 µs counts on inputs 10 and 11.
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WPE 2 30000 20 1 10 11"); }))
      << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(attends([&] { return valeurTracee(lignes(trace), 5) > 0; }, 20000)) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 1 points"); })) << lignes(trace).join(" | ").toStdString();
  const QStringList t = lignes(trace);
  EXPECT_NEAR(valeurTracee(t, 8), 37.3, 1.0) << t.join(" | ").toStdString();
  EXPECT_NEAR(valeurTracee(t, 5), 3.7, 3.7 * 0.005) << t.join(" | ").toStdString();
}

TEST_F(ModesProgramme, RapideUnBalayageAUnMegahertz) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "11=sine:amp=3,off=0,freq=2000", "--input",
                                   "10=sine:amp=1,off=0,freq=5000"}));
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(choisitMode({"alt+r", "Return"}, 5)) << lignes(trace).join(" | ").toStdString();
  // Armed, the sweep starts by itself on the threshold of EAD1.
  ASSERT_TRUE(attends([&] { return !commandes(journal).mid(avant).filter(QRegularExpression("^WMEGA ")).isEmpty(); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("statut 0: Acquisition terminée")); }, 30000))
      << lignes(trace).join(" | ").toStdString();
  const QStringList g = lignes(trace).filter(QRegularExpression("^graphe: \\d+ points"));
  ASSERT_FALSE(g.isEmpty());
  EXPECT_GE(g.last().section(' ', 1, 1).toInt(), 1000) << g.join(" | ").toStdString();
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("statut 0: Acquisition terminée")));
}

// Another mode chosen while edges are being captured: the capture is
// stopped on the interface before the time mode arms, and no stray capture
// becomes a point of the new recording.
TEST_F(ModesProgramme, ChangerDeModePendantUneCaptureLArrete) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "ef1=square:amp=2.5,off=2.5,freq=4"}));
  ASSERT_TRUE(choisitMode({"alt+p", "alt+a", "Right", "Return"}, 2)) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(touches({"alt+f"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("statut 0: Poincaré")); }));
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(avant).count("WGOFR 1") >= 3; }, 20000))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(choisitMode({"alt+t", "Return"}, 1)) << lignes(trace).join(" | ").toStdString();
  // Armed in the time mode: its live values (and sensors) are polled.
  const QRegularExpression sonde("^(WEA |WRECO)");
  ASSERT_TRUE(attends([&] {
    const QStringList c = commandes(journal).mid(avant);
    return c.indexOf(sonde, c.lastIndexOf("WGOFR 1")) >= 0;
  })) << sansWEA(commandes(journal).mid(avant)).toStdString();
  const QStringList c = commandes(journal).mid(avant);
  const qsizetype dernier = c.lastIndexOf("WGOFR 1");
  const qsizetype arret = c.indexOf("WPE", dernier);
  EXPECT_GE(arret, 0) << sansWEA(c).toStdString();
  // The time mode polls its inputs only once the capture was stopped.
  const qsizetype sondage = c.indexOf(sonde, dernier);
  EXPECT_TRUE(sondage < 0 || sondage > arret) << c.mid(dernier).join(" | ").toStdString();
  // No capture was launched again after the stop.
  const QRegularExpression lance("^WGOFR");
  EXPECT_EQ(c.filter(lance).size(), c.mid(0, arret).filter(lance).size());
}

}  // namespace
