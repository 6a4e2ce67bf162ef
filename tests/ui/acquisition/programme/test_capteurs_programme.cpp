// A recognised sensor on the DB15 connector EAD0 of the simulated interface,
// described in the user's sensor file as the Windows program writes it: the
// real program binds the channel to it and shows live values in its unit,
// and releases it when the simulator unplugs it.
#include <QDir>
#include <QFile>

#include <csignal>

#include "banc_programme.h"

namespace {

using namespace programme;

TEST_F(AcquisitionProgramme, CapteurDB15BrancheEtDebranche) {
  QDir(tmp.path()).mkpath("config/VYK2");
  {
    QFile f(tmp.filePath("config/VYK2/vyk2.CPT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Capteurs]\r\nNombre=0\r\n\r\n[Auto9]\r\nNom=P\r\nUnite=hPa\r\nSignif=pression\r\n"
            "Titre=Barom\xe8tre\r\n0V=1000\r\n1V=10\r\nMini=900\r\nMaxi=1100\r\n\r\n");
  }
  ASSERT_NO_FATAL_FAILURE(demarre({"--sensor", "10=9", "--input", "10=constant:off=2.5"}));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("voie 6: P (EAD0)"); }))
      << lignes(trace).join(" | ").toStdString();
  // 2.5 V reads 1025 hPa.
  ASSERT_TRUE(attends([&] {
    const QStringList v = lignes(trace).filter("valeur 6: ");
    return !v.isEmpty() && v.last().contains("1025") && v.last().contains("hPa");
  })) << lignes(trace).join(" | ").toStdString();

  ASSERT_EQ(::kill(pid_t(sim.processId()), SIGRTMIN), 0);
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("voie 6: cachée")); }))
      << lignes(trace).join(" | ").toStdString();
  // Plugged back: bound again.
  ASSERT_EQ(::kill(pid_t(sim.processId()), SIGRTMIN + 1), 0);
  ASSERT_TRUE(attends([&] { return lignes(trace).count("voie 6: P (EAD0)") >= 2; }))
      << lignes(trace).join(" | ").toStdString();
}

}  // namespace
