// The long recording left in the interface, end to end: vyk2 on vyk2-sim
// under a private X server. The program leaves a 10 h recording (3600
// points, 10 s apart, two inputs) to the interface as it closes; simulated
// time runs a million times faster while nobody has the port, so those
// hours pass in 36 ms, less than the program takes to start again; the
// program started again finds the interface without resetting it and
// fetches the recording, at the line's real pace; the cable pulled in the middle of the fetch and plugged back, the fetch is
// asked again and the recording arrives whole, each point at its time.
#include <signal.h>

#include <QRegularExpression>

#include "banc_programme.h"

namespace programme {
namespace {

TEST_F(AcquisitionProgramme, EnregistrementLongueDureeLaisseDansLInterface) {
  const QString config = ecritFichier(
      "longue.VY2",
      "[Acquisition]\r\nMode=1\r\n[Synchro]\r\nMode=3\r\n[Balayage]\r\nDur\xE9" "e=36000\r\nNombre=3600\r\n"
      "[V1]\r\nActive=1\r\nNumeroBrixo=10\r\n[V2]\r\nActive=1\r\nNumeroBrixo=11\r\n"
      "[V3]\r\nActive=0\r\n[V4]\r\nActive=0\r\n[V5]\r\nActive=0\r\n");
  ASSERT_NO_FATAL_FAILURE(demarre({"--time-scale", "1000000", "--own-supply", "--line-timing", "--input",
                                   "10=constant:off=1.5", "--input", "11=triangle:amp=2,freq=0.0002"},
                                  {config}));
  const auto compte = [&](const QString& debut) {
    const QStringList c = commandes(journal);
    return std::count_if(c.begin(), c.end(), [&](const QString& l) { return l.startsWith(debut); });
  };
  ASSERT_EQ(compte("WRESET"), 1);  // the first start's detection

  // "Quitter": the program offers to leave the sweep to the interface.
  ASSERT_TRUE(commandeDepuisLaFin(0));
  QString boite;
  ASSERT_TRUE(attends([&] { return !(boite = cherche({"--name", "^Confirmation$"})).isEmpty(); }));
  xdotool({"windowfocus", "--sync", boite});
  ASSERT_TRUE(xdotool({"key", "Return"}));  // "Yes", the default
  ASSERT_TRUE(programme.waitForFinished(20000));
  EXPECT_TRUE(dansLOrdre(commandes(journal), {"WPE 2 3600 1000 10000 10 11", "WGO"}))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_EQ(compte("WRESET"), 1);
  EXPECT_EQ(compte("WPE"), 1);

  // The next morning: started again without a file, it fetches at once.
  QFile::remove(trace);
  programme.start(vyk2, {});
  ASSERT_TRUE(programme.waitForStarted(5000));
  ASSERT_TRUE(attends([&] { return compte("WRESUL 0 7200") == 1; }))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_EQ(compte("WRESET"), 1);
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("longue durée: en cours")));

  // The cable pulled while the points come.
  const auto points = [&] { return pointsDuGraphe(trace); };
  ASSERT_TRUE(attends([&] { return points() >= 300; }, 30000)) << lignes(trace).join(" | ").toStdString();
  ASSERT_EQ(::kill(sim.processId(), SIGUSR1), 0);
  ASSERT_TRUE(attends([&] {
    for (const QString& l : lignes(trace))
      if (l.startsWith("statut 0: ") && l.contains(QString::fromUtf8("conservé dans l'interface"))) return true;
    return false;
  }, 30000)) << lignes(trace).mid(std::max<qsizetype>(0, lignes(trace).size() - 20)).join(" | ").toStdString();
  EXPECT_LT(points(), 3600);
  EXPECT_FALSE(lignes(trace).contains(QString::fromUtf8("longue durée: terminée")));

  // Plugged back; "Vérifier puis cliquer ici" pressed: found, not reset,
  // the fetch asked again.
  ASSERT_EQ(::kill(sim.processId(), SIGUSR2), 0);
  ASSERT_TRUE(attends([&] { return QFileInfo::exists(tmp.filePath("ports/COM1")); }));
  const QRegularExpression bouton(QString::fromUtf8("^Vérifier: (\\d+) (\\d+)$"));
  QStringList position;
  ASSERT_TRUE(attends([&] {
    for (const QString& l : lignes(trace))
      if (const auto m = bouton.match(l); m.hasMatch()) position = {m.captured(1), m.captured(2)};
    return !position.isEmpty();
  })) << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return !(fenetre = cherche({"--pid", QString::number(programme.processId())})).isEmpty(); }));
  ASSERT_TRUE(xdotool({"mousemove", "--window", fenetre, position[0], position[1], "click", "1"}));
  ASSERT_TRUE(attends([&] { return compte("WRESUL 0 7200") == 2; }, 20000))
      << sansWEA(commandes(journal)).toStdString();
  EXPECT_EQ(compte("WRESET"), 1);

  // Whole, drawn, each point at its time: the last one 35990 s after the
  // start; the mode over.
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("longue durée: terminée")); }, 60000))
      << lignes(trace).mid(std::max<qsizetype>(0, lignes(trace).size() - 20)).join(" | ").toStdString();
  EXPECT_EQ(points(), 3600);
  EXPECT_TRUE(lignes(trace).contains("dernier point: 35990 s"));
  EXPECT_TRUE(lignes(trace).contains(QString::fromUtf8("statut 0: Acquisition terminée")));
}

}  // namespace
}  // namespace programme
