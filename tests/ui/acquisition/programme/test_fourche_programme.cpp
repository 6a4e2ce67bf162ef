// The optical fork of the real program with a pendulum on the simulated
// interface, the fork mode set by a configuration file given on the
// command line: the oscillation is recorded and stops by itself.
#include <QFile>

#include "banc_programme.h"

namespace {

using namespace programme;

TEST_F(AcquisitionProgramme, PenduleEnregistreJusquALExtinction) {
  const QString config = tmp.filePath("pendule.VY2");
  {
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written as the Windows program writes it: CR LF.
    f.write("[Acquisition]\r\nMode=3\r\n[Pivane]\r\nActive=1\r\nangle=1\r\nChute=0\r\n"
            "taille=1\r\nOscilMin=8\r\nDureeOscil=2\r\n");
  }
  // Armed in oscillation mode: the count starts from the mobile at rest.
  ASSERT_NO_FATAL_FAILURE(demarre({"--fork-pendulum", "1:20:1.5:4"}, {config}, "WRPOSITION"));
  ASSERT_TRUE(touches({"space"}));
  ASSERT_TRUE(attends([&] { return dansLOrdre(commandes(journal), {"WCODINC 0 5", "WCIRESUL"}); }))
      << sansWEA(commandes(journal)).toStdString();
  // The swing dies down: the recording ends without a click.
  ASSERT_TRUE(attends([&] { return commandes(journal).contains("WSCODINC"); }, 40000))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("statut 0: Acquisition terminée")); }))
      << lignes(trace).join(" | ").toStdString();
  const QStringList graphes = lignes(trace).filter(QRegularExpression("^graphe: \\d+ points"));
  ASSERT_FALSE(graphes.isEmpty());
  EXPECT_GT(graphes.last().section(' ', 1, 1).toInt(), 100);
}

}  // namespace
