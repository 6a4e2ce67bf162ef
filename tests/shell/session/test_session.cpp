// The session on the simulated interface in simulated time: start-up and
// loading a configuration run inside it, from the file to the display.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "acquisition/controle/banc_acquisition.h"
#include "core/shell/session/session.h"
#include "shell/vue_enregistree.h"
#include "sim/transport/minuterie_simulee.h"

namespace {

// Members are built in declaration order, so the clock comes first and the port, the acquisition
// view and the session, which each take it, follow; the session is given the recorded view twice.
struct Session : ::testing::Test {
  sim::HorlogeSimulee horloge;
  sim::PortEmule port{horloge};
  sim::Emulateur emulateur;
  VueEnregistree vue;
  VueAcq vueAcq{horloge};
  Tsession session{port, horloge, vue, vue};
  // Observer only: the timer itself is handed to the session in the constructor, and this pointer
  // lets the tests see whether acquisition is armed.
  sim::MinuterieSimulee* minuterie = nullptr;
  MagasinMemoire utilisateur;
  std::filesystem::path dossier;

  Session() {
    port.branche(1, emulateur);
    // The folder name carries the run's seed and the test's name so that tests never share files;
    // the destructor removes it with everything in it.
    dossier = std::filesystem::temp_directory_path() /
              ("vyk2-session-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dossier / "config");
    TLogiqueFenetre& l = session.logique();
    // The trailing slash lets file names be appended directly to these directories.
    l.repertoireDonnees = (dossier / "docs").string() + "/";
    l.repertoireConfig = (dossier / "config").string() + "/";
    l.cheminProgramme = (dossier / "bin" / "vyk2").string();
    auto m = std::make_unique<sim::MinuterieSimulee>(horloge);
    minuterie = m.get();
    session.attacheAcquisition(vueAcq, std::move(m));
  }
  ~Session() override { std::filesystem::remove_all(dossier); }

  // Start-up as the window goes through it: the session starts with no machine settings store,
  // then the first activation runs.
  void demarre() {
    session.demarre(utilisateur, nullptr);
    session.logique().FormActivate(utilisateur);
  }
};

TEST_F(Session, LeDemarrageLitEtAppliqueLaConfigurationDeLaLigneDeCommande) {
  TgrapheVYK& g = session.graphe();
  // 500 is written to the file and 128 is left in memory, so reading 500 back proves the file was
  // applied rather than left unread.
  g.fixeNbreInter(500);
  const std::string fichier = (dossier / "pendule.VY2").string();
  ASSERT_EQ(session.configuration().EcritConfig(fichier), "");
  g.fixeNbreInter(128);
  session.logique().fichierLigneCommande = fichier;
  demarre();
  ASSERT_TRUE(session.liaison().BrixoPresent);
  EXPECT_FALSE(session.logique().PremierTest);
  EXPECT_EQ(g.nbreInter(), 500);
  // Applied and armed: the window shows it, the acquisition timer runs.
  EXPECT_EQ(vueAcq.panneaux.base.nombre, "500");
  EXPECT_EQ(session.controle().etat().etatAcq, eaAttenteSynchro);
  EXPECT_TRUE(minuterie->active());
}

TEST_F(Session, UnFichierRefuseDuMenuNeChangeRienEtLaMesureReprend) {
  demarre();
  ASSERT_TRUE(minuterie->active());
  TgrapheVYK& g = session.graphe();
  const std::int32_t nombre = g.nbreInter();
  const std::string texte = (dossier / "notes.VY2").string();
  // A file with the configuration extension but text that is not a configuration, so reading it
  // fails.
  std::ofstream(texte) << "pas une configuration\n";
  bool suspenduPendantLeChoix = false, suspenduPendantLeRefus = false;
  // The chooser returns the path to open and the second callback is called on a refusal; both
  // record whether the acquisition timer was stopped while they ran.
  const Tsession::Touverture o = session.ouvreConfiguration(
      [&] {
        suspenduPendantLeChoix = !minuterie->active();
        return texte;
      },
      [&](const Tsession::Touverture& r) {
        suspenduPendantLeRefus = !minuterie->active();
        EXPECT_EQ(r.nom, texte);
      });
  EXPECT_NE(o.lecture, TlectureConfig::lue);
  EXPECT_TRUE(suspenduPendantLeChoix);
  EXPECT_TRUE(suspenduPendantLeRefus);
  // The refused file leaves nbreInter at its earlier value.
  EXPECT_EQ(g.nbreInter(), nombre);
  EXPECT_TRUE(minuterie->active());

  // Cancelled: nothing read, the acquisition resumes.
  const Tsession::Touverture annule = session.ouvreConfiguration([] { return std::string(); }, nullptr);
  // An empty path from the chooser counts as cancelled, and a null refusal callback is accepted.
  EXPECT_TRUE(annule.nom.empty());
  EXPECT_TRUE(minuterie->active());
}

TEST_F(Session, UnFichierLuDuMenuEstApplique) {
  demarre();
  TgrapheVYK& g = session.graphe();
  // 256 goes to the file and 128 stays in memory, so 256 afterwards can only come from reading it.
  g.fixeNbreInter(256);
  const std::string fichier = (dossier / "balayage.VY2").string();
  ASSERT_EQ(session.configuration().EcritConfig(fichier), "");
  g.fixeNbreInter(128);
  bool refuse = false;
  const Tsession::Touverture o =
      session.ouvreConfiguration([&] { return fichier; }, [&](const Tsession::Touverture&) { refuse = true; });
  EXPECT_EQ(o.lecture, TlectureConfig::lue);
  EXPECT_FALSE(refuse);
  EXPECT_EQ(g.nbreInter(), 256);
  // The window's panel shows the applied value as text.
  EXPECT_EQ(vueAcq.panneaux.base.nombre, "256");
  EXPECT_TRUE(minuterie->active());
}

}  // namespace
