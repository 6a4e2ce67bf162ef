/*
 * Drives a PtySim through a client opened on its published COMn link, and checks the answers, the
 * lines the log callback collects, and the emulator state reached through avec. Each test builds
 * the simulator in a fresh temporary folder. The callback fills journal while the test reads it as
 * it waits, so both sides go through m, and the test reads through textes. The tests cover clients
 * coming and going, a late answer that must not reach the next client, faults switched while
 * running, unplug and replug, a firmware file streamed over the port, stale links, and line-rate
 * timing.
 */
#include "sim/pty/pty_sim.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "client.h"
#include "../emulator/hex_test_util.h"

namespace {

using simtest::Client;
using simtest::DossierTemporaire;

class PtySimTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Port number 7 gives the link name COM7 under the ports folder, as the first test checks. The
    // callback stamps each logged line with a time, which that test expects to be Unix seconds.
    pty = std::make_unique<sim::PtySim>(7, dossier.chemin() + "/ports", sim::ConfigEmulateur{}, sim::Pannes{},
                                        [this](double t, const std::string& l) {
                                          std::lock_guard<std::mutex> g(m);
                                          journal.emplace_back(t, l);
                                        });
  }
  std::vector<std::string> textes() {
    std::lock_guard<std::mutex> g(m);
    std::vector<std::string> v;
    for (const auto& [t, l] : journal) v.push_back(l);
    return v;
  }
  bool emulateurAuRepos() {
    bool repos = false;
    // prochaineEmission is infinite when nothing is waiting to be sent. The tests wait for this
    // before closing a client, so they know its answer has already left the emulator.
    pty->avec([&](sim::Emulateur& e) { repos = std::isinf(e.prochaineEmission()); });
    return repos;
  }

  DossierTemporaire dossier;
  std::unique_ptr<sim::PtySim> pty;
  std::mutex m;
  std::vector<std::pair<double, std::string>> journal;
};

TEST_F(PtySimTest, PortLinkAnswersTheVersionRawAndLogsWithUnixTime) {
  const std::string lien = dossier.chemin() + "/ports/COM7";
  EXPECT_EQ(pty->lien(), lien);
  ASSERT_TRUE(std::filesystem::is_symlink(lien));
  EXPECT_EQ(std::filesystem::read_symlink(lien).string(), pty->cheminEsclave());

  Client c(lien);
  ASSERT_TRUE(c.ouvert());
  // This is wall-clock seconds since the epoch, compared with the log stamp within 5 s.
  const double avant = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  ASSERT_TRUE(c.ecrit("WVERSION\r\n"));
  EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
  // The answer can be read before its log line is visible, so the test waits for the line before
  // locking m to read journal.
  ASSERT_TRUE(simtest::attend([&] { return !textes().empty(); }));
  std::lock_guard<std::mutex> g(m);
  EXPECT_EQ(journal[0].second, "WVERSION");
  EXPECT_NEAR(journal[0].first, avant, 5.0);
}

TEST_F(PtySimTest, SurvivesClientsComingAndGoing) {
  const std::string lien = pty->lien();
  // Twenty clients take turns. Odd i sends WVERSION and even i sends WDEBUG. Every third one (i =
  // 0, 3, 6, ...) leaves without reading its answer.
  for (int i = 0; i < 20; ++i) {
    std::optional<Client> c(std::in_place, lien);
    ASSERT_TRUE(c->ouvert());
    ASSERT_TRUE(c->ecrit(i % 2 ? "WVERSION\r" : "WDEBUG\r"));
    if (i % 3 == 0) {
      // Gone once the interface has answered, before the answer is read:
      // the next client must not find that answer.
      ASSERT_TRUE(simtest::attend([&] { return textes().size() == static_cast<std::size_t>(i + 1); }));
      ASSERT_TRUE(simtest::attend([&] { return emulateurAuRepos(); }));
      // The close count is taken before the client is dropped, so the wait below sees this close
      // and not an earlier one.
      const int fermetures = pty->fermetures();
      c.reset();
      ASSERT_TRUE(simtest::attend([&] { return pty->fermetures() > fermetures; }));
      continue;
    }
    EXPECT_EQ(c->ligne(), i % 2 ? "BRIXO VYK2 V1.29\r" : "0,0\r") << i;
  }
}

TEST_F(PtySimTest, AnswerToAClientThatLeftIsNotServedToTheNextOne) {
  // A 100 ms delay makes the answer go out only after the client below has closed.
  pty->avec([](sim::Emulateur& e) { e.pannes().retardMs = 100; });
  {
    Client c(pty->lien());
    ASSERT_TRUE(c.ecrit("WVERSION\r"));
    ASSERT_TRUE(simtest::attend([&] { return textes().size() == 1; }));
  }
  // The late answer goes out while nobody has the port open.
  ASSERT_TRUE(simtest::attend([&] { return emulateurAuRepos(); }));
  pty->avec([](sim::Emulateur& e) { e.pannes().retardMs = 0; });
  Client c(pty->lien());
  ASSERT_TRUE(c.ecrit("WDEBUG\r"));
  EXPECT_EQ(c.ligne(), "0,0\r");
}

TEST_F(PtySimTest, FaultsSwitchedWhileRunning) {
  Client c(pty->lien());
  pty->avec([](sim::Emulateur& e) { e.pannes().silencieux = true; });
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  ASSERT_TRUE(simtest::attend([&] { return textes().size() == 1; }));
  EXPECT_EQ(c.ligne(200), "");

  // The fields are positional: silence off, no delay, noise on. With these, the answer becomes 17
  // bytes without the version text.
  pty->avec([](sim::Emulateur& e) { e.pannes() = {false, 0, true}; });
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  // 17 bytes is the length of the normal version line with its CR.
  const std::string bruit = c.octets(17);
  EXPECT_EQ(bruit.size(), 17u);
  EXPECT_EQ(bruit.find("VYK2"), std::string::npos);

  // Here silence is off, there is a 120 ms delay and no noise, so the normal line comes back no
  // sooner than 120 ms.
  pty->avec([](sim::Emulateur& e) { e.pannes() = {false, 120, false}; });
  const auto debut = simtest::Horloge::now();
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
  EXPECT_GE(simtest::Horloge::now() - debut, std::chrono::milliseconds(120));
}

TEST_F(PtySimTest, UnplugRemovesThePortAndReplugBringsItBack) {
  Client c(pty->lien());
  // The speed index is read at the end of the test: after the replug it must be back at 0.
  ASSERT_TRUE(c.ecrit("WBAUDS 2\r"));
  ASSERT_TRUE(simtest::attend([&] { return textes().size() == 1; }));

  pty->debrancher();
  EXPECT_FALSE(pty->branche());
  struct stat st {};
  // lstat is used instead of stat, so a link left dangling would still count as present.
  EXPECT_NE(::lstat(pty->lien().c_str(), &st), 0);
  // The open client sees the line hang up rather than waiting forever.
  c.ligne(2000);
  EXPECT_TRUE(c.raccroche());
  EXPECT_FALSE(Client(pty->lien()).ouvert());

  pty->rebrancher();
  EXPECT_TRUE(pty->branche());
  Client d(pty->lien());
  ASSERT_TRUE(d.ouvert());
  ASSERT_TRUE(d.ecrit("WVERSION\r"));
  EXPECT_EQ(d.ligne(), "BRIXO VYK2 V1.29\r");
  int vitesse = -1;
  pty->avec([&](sim::Emulateur& e) { vitesse = e.etat().indexVitesse; });
  EXPECT_EQ(vitesse, 0);
}

TEST_F(PtySimTest, FirmwareFileOverThePty) {
  const std::string hex = simtest::fichierHex("2.10", 40000);
  Client c(pty->lien());
  ASSERT_TRUE(c.ecrit("WERR\rWROM\r"));
  // The file goes out in 512-byte chunks. The single byte "0" ends the transfer, and WVERSION then
  // reports 2.10.
  for (std::size_t i = 0; i < hex.size(); i += 512) ASSERT_TRUE(c.ecrit(hex.substr(i, 512)));
  EXPECT_EQ(c.octets(1, 5000), "0");
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  EXPECT_EQ(c.ligne(), "BRIXO VYK2 V2.10\r");
  // The hex body shows up in the log as one summary line with its byte count.
  EXPECT_EQ(textes(), (std::vector<std::string>{"WERR", "WROM", "HEX " + std::to_string(hex.size()) + " octets",
                                                "WVERSION"}));
}

TEST(PtySimLien, StaleLinkIsReplacedAndAForeignFileIsLeftAlone) {
  DossierTemporaire d;
  const std::string ports = d.chemin() + "/ports";
  std::filesystem::create_directories(ports);
  // The link points at a terminal that does not exist. Constructing the PtySim replaces it with a
  // link to its own slave.
  std::filesystem::create_symlink("/dev/pts/nonexistent", ports + "/COM2");
  {
    sim::PtySim p(2, ports);
    EXPECT_EQ(std::filesystem::read_symlink(ports + "/COM2").string(), p.cheminEsclave());
  }
  // Destroying the PtySim removes the link it made.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(ports + "/COM2")));
  { std::ofstream(ports + "/COM4") << "x"; }
  EXPECT_THROW(sim::PtySim(4, ports), std::runtime_error);
  EXPECT_EQ(simtest::contenu(ports + "/COM4"), "x");
}

TEST(PtySimDebit, LineTimingHoldsTheAnswerForItsLineTime) {
  DossierTemporaire d;
  sim::ConfigEmulateur config;
  config.debitReel = true;
  // debitReel holds each answer for the time its bytes take on the line.
  sim::PtySim p(1, d.chemin(), config);
  Client c(p.lien());
  const auto debut = simtest::Horloge::now();
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
  // 17 bytes of 10 bits at 9600 bauds: about 17.7 ms.
  EXPECT_GE(simtest::Horloge::now() - debut, std::chrono::microseconds(17700));
}

}  // namespace
