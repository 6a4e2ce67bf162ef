// Modes chosen in the "Mode d'acquisition" dialog of the real program, from
// the keyboard alone, on the simulated interface: each one armed and
// recorded without a configuration file.
#include "ui/acquisition/programme/banc_programme.h"

namespace {

using namespace programme;

class ModesProgramme : public AcquisitionProgramme {
 protected:
  // Alt+M opens the dialog; `keys` are typed in it at a user's pace; true
  // once "OK" applied mode `mode`.
  bool choisitMode(const QStringList& keys, int mode) {
    const qsizetype avant = lignes(trace).count("mode: ouvert");
    if (!touches({"alt+m"})) return false;
    if (!attends([&] { return lignes(trace).count("mode: ouvert") > avant; })) return false;
    return xdotool(QStringList{"key", "--delay", "300"} + keys) &&
           attends([&] { return lignes(trace).contains(QString("mode: OK, mode %1").arg(mode)); });
  }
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

}  // namespace
