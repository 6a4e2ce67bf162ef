// The firmware push over a real pseudo-terminal against the simulated
// interface with its line timing (each byte takes 10 bit times at 9600
// bauds): "output empty" must mean that the bytes have left, not that the
// system took them. A pseudo-terminal reports no output queue (TIOCOUTQ
// stays 0 while kilobytes wait in it), so only the line's own time tells.
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../../link/vue_enregistreuse.h"
#include "commun/environnement_qt.h"
#include "../../../updater/logic/outils_hex.h"
#include "core/link/liaison.h"
#include "platform/link/horloge_qt.h"
#include "platform/link/port_serie_qt.h"
#include "platform/link/ports.h"
#include "sim/pty/pty_sim.h"

namespace fs = std::filesystem;

namespace {

const auto* const environnement = commun::installeQt<QCoreApplication>("test_platform_rom_pty");

double secondesUnix() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The update dialog as the user sees it, with what the interface had
// received at each moment.
struct VueChronometree : VueEnregistreuse {
  std::function<std::size_t()> recus;  // bytes of the file the interface has
  struct Point {
    int valeur;
    std::size_t recus;
  };
  std::vector<Point> barre;
  double effectuee = 0;  // Unix time of "Mise à jour de la ROM effectuée"
  std::atomic<bool> arret{false};
  std::size_t recusALArret = 0;

  void progressionMiseAJourRom(int v) override {
    VueEnregistreuse::progressionMiseAJourRom(v);
    barre.push_back({v, recus()});
  }
  void messageMiseAJourRom(const std::string& l1, const std::string& l2) override {
    if (effectuee == 0) effectuee = secondesUnix();
    VueEnregistreuse::messageMiseAJourRom(l1, l2);
  }
  bool arretMiseAJourDemande() override { return arret; }
  void messageErreur(const std::string& t) override {
    // What reaches the interface once the stop is obeyed (a few character
    // times later, before anything else is sent).
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    recusALArret = recus();
    VueEnregistreuse::messageErreur(t);
  }
};

class RomPty : public ::testing::Test {
protected:
  void SetUp() override {
    char modele[] = "/tmp/vyk2-rom-pty-XXXXXX";
    dossier = ::mkdtemp(modele);
    sim::ConfigEmulateur c;
    c.debitReel = true;
    pty = std::make_unique<sim::PtySim>(1, dossier.string(), c);
    pty->setJournal([this](double t, const std::string& l) {
      std::lock_guard<std::mutex> g(m);
      journal.emplace_back(t, l);
    });
    vue.recus = [this] {
      std::size_t n = 0;
      pty->avec([&](sim::Emulateur& e) { n = e.etat().octetsHexRecus; });
      return n;
    };
    vue.reponseOuiNon = true;
    liaison.dossierProgramme = dossier.string();
    liaison.indexVitesse = 1;
  }
  void TearDown() override {
    pty.reset();
    fs::remove_all(dossier);
  }
  void fichier(std::size_t taille) {
    hex = majtest::fichierHex("1.30", taille);
    majtest::ecrire((dossier / nomFichierRom).string(), hex);
  }
  double quand(const std::string& ligne) {
    std::lock_guard<std::mutex> g(m);
    for (const auto& [t, l] : journal)
      if (l == ligne) return t;
    return 0;
  }
  std::vector<std::string> lignes() {
    std::lock_guard<std::mutex> g(m);
    std::vector<std::string> v;
    for (const auto& [t, l] : journal) v.push_back(l);
    return v;
  }

  fs::path dossier;
  std::unique_ptr<sim::PtySim> pty;
  std::mutex m;
  std::vector<std::pair<double, std::string>> journal;
  std::string hex;
  HorlogeQt horloge;
  PortSerieQt port{CartePorts("", false)};
  VueChronometree vue;
  TLiaison liaison{port, horloge, vue};
};

TEST_F(RomPty, PousseeAuTempsDeLaLigneSansCommandeAuMilieu) {
  port.carte() = CartePorts(dossier.string(), false);
  fichier(15000);
  // The window keeps asking things during the push, as its timers would.
  QTimer fenetre;
  int essais = 0;
  QObject::connect(&fenetre, &QTimer::timeout, [&] {
    if (!vue.dialogueRom) return;
    ++essais;
    liaison.ecritBrixo("WSBIT 0");
    liaison.getInt("WEA 1");
    EXPECT_FALSE(liaison.reponseSure());
  });
  fenetre.start(200);
  ASSERT_TRUE(liaison.detecteInterface());
  fenetre.stop();

  const double debut = quand("WROM"), fin = quand("HEX 15000 octets");
  ASSERT_GT(debut, 0);
  ASSERT_GT(fin, 0) << ::testing::PrintToString(lignes());
  const double ligne = 15000 * 10.0 / 9600;  // 15.6 s
  // "WROM", its 300 ms pause, then the file at the line's pace.
  const double pousse = vue.effectuee - debut - 0.3;
  RecordProperty("firmware_push_s", std::to_string(pousse));
  RecordProperty("line_time_s", std::to_string(ligne));
  std::printf("firmware push %.2f s for a line time of %.2f s; interface done %.3f s before the message\n",
              pousse, ligne, vue.effectuee - fin);
  // Never faster than the line (the interface would lose bytes); slower only
  // by what a loaded machine costs (seen: 12 % with two builds beside).
  EXPECT_GE(pousse, ligne * 0.9);
  EXPECT_LE(pousse, ligne * 1.5);
  // "Effectuée" only once the interface has the whole file (the simulator's
  // reading thread may log the last byte a little late on a busy machine;
  // the fault this guards against was seconds, not tenths).
  EXPECT_LE(fin, vue.effectuee + 0.5);
  EXPECT_GT(essais, 50);
  pty->avec([](sim::Emulateur& e) {
    EXPECT_TRUE(e.etat().hexValide);
    EXPECT_EQ(e.etat().octetsHex, 15000u);
  });
  // Nothing was written into the file, and the link went on afterwards.
  const auto l = lignes();
  EXPECT_THAT(l, ::testing::ElementsAre("WVERSION", "WBAUDS 0", "WROM", "HEX 15000 octets", "WBAUDS 1",
                                        "WRESET", "WBIN", "WBAUDS 1"));
  EXPECT_TRUE(vue.erreurs.empty());
  EXPECT_EQ(liaison.NumeroVersion, 130);
}

TEST_F(RomPty, LaBarreSuitLesOctetsPartis) {
  port.carte() = CartePorts(dossier.string(), false);
  fichier(6000);
  ASSERT_TRUE(liaison.detecteInterface());
  ASSERT_GT(vue.barre.size(), 100u);
  // Each step of the bar (characters sent / 64) stands for characters the
  // interface has: one may still be on the line, and on a loaded machine
  // the simulator's reading thread may count up to a step's worth late
  // (17 bytes seen with two builds beside). It never
  // runs ahead by a buffer's worth; it may trail by the bytes that arrive
  // while a loaded machine redraws it.
  for (const auto& p : vue.barre) {
    EXPECT_LE(std::size_t(p.valeur) * 64, p.recus + 64) << p.valeur;
    EXPECT_GE(std::size_t(p.valeur) * 64 + 256, p.recus) << p.valeur;
  }
  EXPECT_EQ(vue.barre.back().valeur, int(6000 / 32 * 32 / 64));
}

TEST_F(RomPty, ArretEnUnCaractere) {
  port.carte() = CartePorts(dossier.string(), false);
  fichier(6000);
  liaison.indexVitesse = 0;
  std::size_t recusAuClic = 0;
  // "Arrêt de la mise à jour" pressed two seconds into the file.
  QTimer::singleShot(2500, [&] {
    recusAuClic = vue.recus();
    vue.arret = true;
  });
  liaison.detecteInterface();
  ASSERT_THAT(vue.erreurs, ::testing::ElementsAre("Arrêter et redémarrer Brixo (matériel et logiciel)"));
  ASSERT_GT(recusAuClic, 500u);
  ASSERT_LT(recusAuClic, 6000u);
  // At most the character on the line when the stop came went on.
  EXPECT_LE(vue.recusALArret, recusAuClic + 2);
  EXPECT_EQ(liaison.NumeroVersion, 129);
}

}  // namespace
