// The acquisition of the real programs: the space bar, typed settings and
// closing during a sweep.
#include "banc_programme.h"

namespace {

using namespace programme;

TEST_F(AcquisitionProgramme, BarreDEspacePuisReglagesTapes) {
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=sine:amp=3,off=0,freq=2"}));

  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] {
    return dansLOrdre(commandes(journal), {"WPE 2 128 7810 1 10 11", "WGOR"});
  })) << sansWEA(commandes(journal)).toStdString();
  ASSERT_TRUE(attends([&] {
    const QStringList t = lignes(trace);
    return t.contains("statut 0: Acquisition terminée") && t.contains("graphe: 128 points");
  })) << lignes(trace).join(" | ").toStdString();

  // The duration and the point count typed in the "Balayage" group.
  const qsizetype avant = commandes(journal).size();
  ASSERT_TRUE(touches({"alt+d", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "40", "0.1s"}));
  ASSERT_TRUE(touches({"Return", "alt+n", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "40", "1000"}));
  ASSERT_TRUE(touches({"Return"}));
  // No sweep was started by the typing.
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(avant).count("WEA 10") >= 1; }));
  EXPECT_EQ(commandes(journal).mid(avant).filter("WGO").size(), 0)
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] {
    return dansLOrdre(commandes(journal), {"WPE 2 1000 100 1 10 11", "WGOR"}, avant);
  })) << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("graphe: 1000 points"); }))
      << lignes(trace).join(" | ").toStdString();

  // Closing during a long sweep stops it before the reset.
  ASSERT_TRUE(touches({"alt+d", "ctrl+a"}));
  ASSERT_TRUE(xdotool({"type", "--delay", "40", "20s"}));
  ASSERT_TRUE(touches({"Return", "space"}));
  const qsizetype lance = commandes(journal).size();
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(lance).contains("WGOR"); }))
      << sansWEA(commandes(journal).mid(avant)).toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).last().startsWith("graphe:"); }));
  programme.terminate();
  ASSERT_TRUE(programme.waitForFinished(10000));
  ASSERT_TRUE(attends([&] { return commandes(journal).mid(lance).contains("WRESET"); }));
  EXPECT_TRUE(dansLOrdre(commandes(journal), {"WGOR", "WPE", "WRESET"}, lance))
      << sansWEA(commandes(journal).mid(lance)).toStdString();
}

}  // namespace
