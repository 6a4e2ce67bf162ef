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

namespace {

using namespace programme;

// The oxygen probe plugged on EAD0 with the sensor list installed with the
// program: recognition asks for its calibration and opens the probe's
// dialog; calibrated in air at 20 °C it reads the saturation, 8.86 mg/L.
TEST_F(AcquisitionProgramme, OxymetreEtalonneDansLAir) {
  QDir(tmp.path()).mkpath("config/VYK2");
  ASSERT_TRUE(QFile::copy(VYK2_SOURCE_DIR "/data/vyk2.CPT", tmp.filePath("config/VYK2/vyk2.CPT")));
  // The message box stops the live values: armed once the probe is set up.
  ASSERT_NO_FATAL_FAILURE(demarre({"--sensor", "10=20", "--input", "10=constant:off=4"}, {}, "WMPOTAR 0 3"));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains("message: Etalonnez votre capteur"); }))
      << lignes(trace).join(" | ").toStdString();
  // Keys to the dialog on top, by its title.
  const auto entree = [&](const QString& titre) {
    return xdotool({"search", "--sync", "--onlyvisible", "--name", titre, "windowfocus", "--sync"}) &&
           xdotool({"key", "Return"});
  };
  ASSERT_TRUE(entree("^Erreur$"));
  ASSERT_TRUE(attends([&] { return lignes(trace).contains(QString::fromUtf8("oxymètre: ouvert")); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(entree("oxym"));  // "Lancer l'étalonnage"
  // 1 s, 5 s and 10 s of waits, then the gain.
  ASSERT_TRUE(attends(
      [&] { return lignes(trace).contains(QString::fromUtf8("oxymètre: Etalonnage du gain en cours")); },
      40000))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] {
    const QStringList v = lignes(trace).filter("valeur 6: ");
    return !v.isEmpty() && (v.last() == "valeur 6: 8.86 mg/L" || v.last() == "valeur 6: 8.87 mg/L");
  })) << lignes(trace).join(" | ").toStdString();
  EXPECT_TRUE(lignes(trace).contains("voie 6: cO2 (EAD0)")) << lignes(trace).join(" | ").toStdString();
  EXPECT_EQ(commandes(journal).count("WMPOTAR 0 3"), 2);  // set up, then calibrated
}

}  // namespace
