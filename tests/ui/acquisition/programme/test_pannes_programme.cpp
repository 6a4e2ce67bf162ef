// Faults of the line during a sweep, end to end: vyk2 on vyk2-sim under a
// private X server, the faults switched in the simulator while the sweep
// runs (its run-time signals), what the window then says read from its
// trace. A 20 s sweep of 2000 points on two constant inputs (1.5 V and
// -2.5 V), started from the space bar.
#include <signal.h>

#include <QRegularExpression>

#include "banc_programme.h"

namespace programme {
namespace {

struct CasPanne {
  const char* nom;
  int signal;         // offset from SIGRTMIN
  bool court;         // the sweep ends short ("incomplète") rather than whole
  const char* final;  // what status panel 0 then says, as a pattern
};

void PrintTo(const CasPanne& c, std::ostream* o) { *o << c.nom; }

class PannesProgramme : public AcquisitionProgramme, public ::testing::WithParamInterface<CasPanne> {};

TEST_P(PannesProgramme, UnBalayageAtteintParUnePanneLeDit) {
  const CasPanne& k = GetParam();
  const QString config = tmp.filePath("long.VY2");
  {
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Acquisition]\r\nMode=1\r\n[Synchro]\r\nMode=3\r\n[Balayage]\r\nDur\xE9" "e=20\r\nNombre=2000\r\n"
            "[V1]\r\nActive=1\r\nNumeroBrixo=10\r\n[V2]\r\nActive=1\r\nNumeroBrixo=11\r\n"
            "[V3]\r\nActive=0\r\n[V4]\r\nActive=0\r\n[V5]\r\nActive=0\r\n");
  }
  ASSERT_NO_FATAL_FAILURE(demarre({"--input", "10=constant:off=1.5", "--input", "11=constant:off=-2.5",
                                   "--cut-seconds", "3"},
                                  {config}));
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WGOR"); }))
      << commandes(journal).join(" | ").toStdString();
  // About 5 s into the sweep: its graph grows as the points come.
  const auto points = [&] { return pointsDuGraphe(trace); };
  ASSERT_TRUE(attends([&] { return points() >= 480; }, 30000)) << lignes(trace).join(" | ").toStdString();
  ASSERT_EQ(::kill(sim.processId(), SIGRTMIN + k.signal), 0);

  const QRegularExpression attendu(QString::fromUtf8(k.final));
  QString vu;
  ASSERT_TRUE(attends([&] {
    for (const QString& l : lignes(trace))
      if (attendu.match(l).hasMatch()) vu = l;
    return !vu.isEmpty();
  }, 40000)) << lignes(trace).mid(std::max<qsizetype>(0, lignes(trace).size() - 20)).join(" | ").toStdString();
  // Never said to be complete on its own.
  if (k.court) {
    EXPECT_FALSE(lignes(trace).contains("statut 0: Acquisition terminée"));
    // The points kept are those measured before the fault: about 5 s of them.
    const int n = attendu.match(vu).captured(1).toInt();
    EXPECT_GE(n, 450);
    EXPECT_LE(n, 700);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pannes, PannesProgramme,
    ::testing::Values(
        CasPanne{"coupure", 2, true, "^statut 0: Acquisition incomplète : (\\d+) points sur 2000$"},
        CasPanne{"silence", 3, true, "^statut 0: Acquisition incomplète : (\\d+) points sur 2000$"},
        CasPanne{"octet", 4, false,
                 "^statut 0: Acquisition terminée : valeurs décalées \\(octet perdu ou en trop\\)$"}),
    [](const auto& i) { return std::string(i.param.nom); });

}  // namespace
}  // namespace programme
