// vyk2-sim as a real process: the port link, the log, the options, signals.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "../emulator/hex_test_util.h"
#include "client.h"
#include "sim/emulator/signal.h"

// The child's environment is the entries of env followed by a copy of environ. The test's own
// variables therefore sit after the ones a test sets.
extern char** environ;

namespace {

using simtest::Client;
using simtest::DossierTemporaire;

// VYK2_BINARY_DIR must be defined at compile time as the build tree where the program is built.
const std::string programme = std::string(VYK2_BINARY_DIR) + "/src/sim/app/vyk2-sim";

// Processus runs the simulator as a child with stdout and stderr sent to /dev/null. Unless fin has
// already seen it end, the destructor kills it with SIGKILL and reaps it, so no test leaves a
// process behind.
class Processus {
public:
  Processus(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> tout = {programme};
    tout.insert(tout.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into the strings held by tout, and envp into envStr. Both vectors must stay
    // alive until posix_spawn returns.
    for (auto& a : tout) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStr = env;
    for (char** e = environ; *e; ++e) envStr.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : envStr) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // If the spawn fails, pid_ stays -1 and the destructor does nothing.
    if (posix_spawn(&pid_, programme.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Processus() {
    if (pid_ > 0 && !statut_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void signal(int s) { ::kill(pid_, s); }
  // Exit status, or nullopt when it has not ended within the timeout.
  std::optional<int> fin(int timeoutMs = 5000) {
    simtest::attend(
        [&] {
          int st = 0;
          // The status is the exit code when the child exited, or 128 plus the signal number when
          // a signal killed it. For example, a SIGKILL gives 137. A SIGTERM the program handles
          // and exits 0 from gives 0.
          if (::waitpid(pid_, &st, WNOHANG) == pid_) statut_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
          return statut_.has_value();
        },
        timeoutMs);
    return statut_;
  }

private:
  pid_t pid_ = -1;
  std::optional<int> statut_;
};

std::vector<std::string> lignes(const std::string& texte) {
  std::vector<std::string> v;
  std::istringstream in(texte);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The log's texts once it holds n lines; each line is checked for its form.
std::vector<std::string> journal(const std::string& chemin, std::size_t n) {
  std::vector<std::string> textes;
  // The wait is for at least n lines. Every line present is then checked, which may be more than
  // n.
  if (!simtest::attend([&] { return lignes(simtest::contenu(chemin)).size() >= n; })) {
    ADD_FAILURE() << "log:\n" << simtest::contenu(chemin);
    return textes;
  }
  const double maintenant =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  // Each line is a time in seconds with exactly three decimals, a space, then the text.
  const std::regex forme(R"(^(\d+\.\d{3}) (.+)$)");
  for (const auto& l : lignes(simtest::contenu(chemin))) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, forme)) << l;
    if (m.empty()) continue;
    // The stamp must lie within a minute of now. This shows it is wall-clock Unix time, not time
    // since start.
    EXPECT_NEAR(std::stod(m[1]), maintenant, 60.0) << l;
    textes.push_back(m[2]);
  }
  return textes;
}

class Vyk2SimTest : public ::testing::Test {
protected:
  std::string ports() const { return dossier.chemin() + "/ports"; }
  std::string log() const { return dossier.chemin() + "/log"; }
  // Each test gets its own ports folder and log in a temporary folder. lance waits until the COMn
  // link exists, so a client can open it straight away.
  std::unique_ptr<Processus> lance(int com, std::vector<std::string> options = {}) {
    std::vector<std::string> args = {"--com", std::to_string(com), "--ports-dir", ports(), "--log", log()};
    args.insert(args.end(), options.begin(), options.end());
    auto p = std::make_unique<Processus>(args);
    const std::string lien = ports() + "/COM" + std::to_string(com);
    EXPECT_TRUE(simtest::attend([&] { return std::filesystem::is_symlink(lien); })) << lien;
    return p;
  }
  DossierTemporaire dossier;
};

TEST_F(Vyk2SimTest, DetectionDialogueIsLoggedInOrderAndTermRemovesTheLink) {
  auto p = lance(3);
  {
    Client c(ports() + "/COM3");
    ASSERT_TRUE(c.ouvert());
    ASSERT_TRUE(c.ecrit("WVERSION\r"));
    EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
    // The three commands go out in one write, yet each appears as its own log line.
    ASSERT_TRUE(c.ecrit("WRESET\rWBIN\rWBAUDS 1\r"));
    EXPECT_EQ(journal(log(), 4), (std::vector<std::string>{"WVERSION", "WRESET", "WBIN", "WBAUDS 1"}));
  }
  p->signal(SIGTERM);
  // SIGTERM ends the process with status 0, and the process removes its link.
  EXPECT_EQ(p->fin(), 0);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(ports() + "/COM3")));
}

// After WBAUDS 1 the client closes and a new one opens. The firmware dialogue then runs on the
// reopened port, with the whole exchange logged in order.
TEST_F(Vyk2SimTest, UpdaterDialogueWithItsReopeningAtTheNewSpeed) {
  auto p = lance(5);
  const std::string hex = simtest::fichierHex("2.10", 40000);
  {
    Client c(ports() + "/COM5");
    ASSERT_TRUE(c.ecrit("WVERSION\r"));
    EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
    ASSERT_TRUE(c.ecrit("WVERSION\r"));
    EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
    ASSERT_TRUE(c.ecrit("WDEBUG\r"));
    EXPECT_EQ(c.ligne(), "0,0\r");
    ASSERT_TRUE(c.ecrit("WBAUDS 1\r"));
  }  // closed and opened again at 19200
  Client c(ports() + "/COM5");
  ASSERT_TRUE(c.ecrit("WERR\rWROM\r"));
  for (std::size_t i = 0; i < hex.size(); i += 512) ASSERT_TRUE(c.ecrit(hex.substr(i, 512)));
  // The byte that ends the transfer may take up to 10 s.
  EXPECT_EQ(c.octets(1, 10000), "0");
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  EXPECT_EQ(c.ligne(), "BRIXO VYK2 V2.10\r");
  EXPECT_EQ(journal(log(), 8),
            (std::vector<std::string>{"WVERSION", "WVERSION", "WDEBUG", "WBAUDS 1", "WERR", "WROM",
                                      "HEX " + std::to_string(hex.size()) + " octets", "WVERSION"}));
}

TEST_F(Vyk2SimTest, OptionsChangeTheAnswers) {
  struct Cas {
    std::vector<std::string> options;
    std::string envoi;
    std::string attendu;  // exactly what comes back within the wait
    int attenteMs;
  };
  const std::string hex = simtest::fichierHex("2.10", 1000);
  const std::vector<Cas> cas = {
      {{"--firmware-version", "BRIXO VYK2 V1.20"}, "WVERSION\r", "BRIXO VYK2 V1.20\r", 2000},
      {{"--version", "BRIXO VYK2 V1.21"}, "WVERSION\r", "BRIXO VYK2 V1.21\r", 2000},
      {{"--debug-reply", "1,0"}, "WDEBUG\r", "1,0\r", 2000},
      {{"--debug-reply", "none"}, "WDEBUG\rWVERSION\r", "BRIXO VYK2 V1.29\r", 2000},
      {{"--rom-report", "5"}, "WROM\r" + hex, "5", 2000},
      {{"--silent"}, "WVERSION\r", "", 300},
      // 2.5 V is code 8192, 1 V code 3277, -1 V code -3277; 10 ms is 80000 ticks.
      {{"--input", "3=constant:off=2.5"}, "WEA 3\r", std::string("\x00\x20", 2), 2000},
      {{"--input", "11=square:amp=1,off=0,freq=0.001"}, "WEA 11\r", std::string("\xCD\x0C", 2), 2000},
      {{"--sensor", "11=42", "--input", "10=constant:off=-1"}, "WRECO\r",
       std::string("\x00\x2A\x33\xF3\x00\x00", 6), 2000},
      {{"--binary", "3=1"}, "WEBIT 3\r", "\x01", 2000},
      {{"--position", "30007"}, "WLPOSITION\r", "\x37\x75", 2000},
      {{"--period", "2=1000"}, "WPER 2\r", std::string("\xE8\x03\x00\x00", 4), 2000},
      {{"--input", "ef1=square:amp=2.5,off=2.5,freq=100"}, "WPER 1\r", std::string("\x80\x38\x01\x00", 4), 2000},
      {{"--auto", "77"}, "WAUTO 128\r", std::string("\x4D\x00\x00\x00", 4), 2000},
  };
  // Each case starts a fresh process on its own COM number, counting up from 10. The process is
  // killed when p leaves scope at the end of its iteration.
  int com = 10;
  for (const auto& c : cas) {
    auto p = lance(com, c.options);
    Client client(ports() + "/COM" + std::to_string(com));
    ASSERT_TRUE(client.ecrit(c.envoi));
    // The read stops once as many bytes as expected have arrived, or when the wait runs out. For
    // --silent the expected text is empty, so the predicate never holds and the full 300 ms pass
    // with nothing received.
    EXPECT_EQ(client.litJusqua([&](const std::string& s) { return s.size() >= c.attendu.size() && !s.empty(); },
                               c.attenteMs),
              c.attendu)
        << c.options[0] << "\nlog:\n" << simtest::contenu(log());
    ++com;
  }
}

TEST_F(Vyk2SimTest, LateAndGarbledAnswers) {
  {
    auto p = lance(1, {"--late", "150"});
    Client c(ports() + "/COM1");
    const auto debut = simtest::Horloge::now();
    ASSERT_TRUE(c.ecrit("WVERSION\r"));
    EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
    EXPECT_GE(simtest::Horloge::now() - debut, std::chrono::milliseconds(150));
  }
  auto p = lance(2, {"--garbage"});
  Client c(ports() + "/COM2");
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  const std::string r = c.octets(17);
  EXPECT_EQ(r.size(), 17u);
  EXPECT_EQ(r.find("VYK2"), std::string::npos);
}

TEST_F(Vyk2SimTest, Usr1UnplugsAndUsr2PlugsBack) {
  auto p = lance(4);
  const std::string lien = ports() + "/COM4";
  p->signal(SIGUSR1);
  EXPECT_TRUE(simtest::attend([&] { return !std::filesystem::exists(std::filesystem::symlink_status(lien)); }));
  p->signal(SIGUSR2);
  ASSERT_TRUE(simtest::attend([&] { return std::filesystem::is_symlink(lien); }));
  Client c(lien);
  ASSERT_TRUE(c.ecrit("WVERSION\r"));
  EXPECT_EQ(c.ligne(), "BRIXO VYK2 V1.29\r");
}

// A recording left in the interface goes on with nobody on the port, in
// simulated time; a later client, and a pulled cable when the interface has
// its own supply, find it whole.
TEST_F(Vyk2SimTest, RecordingLeftInTheInterfaceOutlivesItsClients) {
  // --time-scale 100000 runs simulated time that much faster while no client holds the port.
  // --own-supply keeps the recording through the unplug below.
  auto p = lance(7, {"--time-scale", "100000", "--own-supply", "--input", "1=constant:off=1.5",
                     "--input", "2=triangle:amp=2,freq=0.001"});
  const std::string lien = ports() + "/COM7";
  {
    Client c(lien);
    // 2160 points of inputs 1 and 2, 10 s apart (1 ms base x 10000): 6 h.
    ASSERT_TRUE(c.ecrit("WPE 2 2160 1000 10000 1 2\rWGO\r"));
  }
  // Six simulated hours pass in 0.22 s while the port is closed (a client
  // has the real pace); until then only part of it is there.
  const auto recupere = [&] {
    // The port is reopened until one read of WRESUL 0 4320 returns 8640 bytes. That is 4320
    // two-byte values, 2160 from each input, interleaved. The attempts go on for up to 30 s while
    // the recording is still filling.
    std::string r;
    simtest::attend([&] {
      Client c(lien);
      if (!c.ouvert() || !c.ecrit("WRESUL 0 4320\r")) return false;
      r = c.litJusqua([](const std::string& s) { return s.size() >= 8640; }, 50);
      return r.size() >= 8640;
    }, 30000);
    return r;
  };
  const std::string premiere = recupere();
  ASSERT_EQ(premiere.size(), 8640u);
  // This returns value i of a reply as a little-endian signed 16-bit number.
  const auto valeur = [](const std::string& o, std::size_t i) {
    return std::int16_t(std::uint8_t(o[2 * i]) | std::uint8_t(o[2 * i + 1]) << 8);
  };
  std::set<std::int16_t> triangle;
  // Even values come from input 1 and odd values from input 2. Every point of input 1 must equal
  // its constant 1.5 V code.
  for (std::size_t k = 0; k < 2160; ++k) {
    ASSERT_EQ(valeur(premiere, 2 * k), sim::codeDeVolts(1.5)) << k;
    triangle.insert(valeur(premiere, 2 * k + 1));
  }
  EXPECT_GE(triangle.size(), 50u);  // the slow triangle, not a copy of input 1
  p->signal(SIGUSR1);
  EXPECT_TRUE(simtest::attend([&] { return !std::filesystem::exists(std::filesystem::symlink_status(lien)); }));
  p->signal(SIGUSR2);
  ASSERT_TRUE(simtest::attend([&] { return std::filesystem::is_symlink(lien); }));
  // After the unplug and replug, the same recording comes back byte for byte.
  EXPECT_EQ(recupere(), premiere);
}

TEST_F(Vyk2SimTest, RealtimeSignalsUnplugAndPlugBackTheDb15Sensors) {
  // --sensor 10=7 gives DB15 sensor 10 the code 7. The first two bytes of WRECO carry it, and they
  // read zero while the sensors are unplugged.
  auto p = lance(5, {"--sensor", "10=7"});
  Client c(ports() + "/COM5");
  const auto codes = [&] {
    if (!c.ecrit("WRECO\r")) return std::string();
    return c.octets(6).substr(0, 2);
  };
  EXPECT_EQ(codes(), std::string("\x07\x00", 2));
  p->signal(SIGRTMIN);
  EXPECT_TRUE(simtest::attend([&] { return codes() == std::string("\x00\x00", 2); }));
  p->signal(SIGRTMIN + 1);
  EXPECT_TRUE(simtest::attend([&] { return codes() == std::string("\x07\x00", 2); }));
}

// The line faults switched at run time, each logged: a stray byte amid a
// stream, the interface silent then speaking again, the line cut for
// --cut-seconds (what is sent meanwhile, both ways, is lost).
TEST_F(Vyk2SimTest, RealtimeSignalsFaultTheLine) {
  // --cut-seconds 0.8 sets how long SIGRTMIN+2 cuts the line; the log shows it as 800 ms.
  // --stray-byte 170 is the byte that SIGRTMIN+4 inserts into the stream.
  auto p = lance(7, {"--input", "10=constant:off=0", "--cut-seconds", "0.8", "--stray-byte", "170"});
  Client c(ports() + "/COM7");
  // A stream of zeros: 1 ms per value, for a minute.
  ASSERT_TRUE(c.ecrit("WPE 1 60000 1000 1 10\rWGOR\r"));
  // The predicate never stops the read early, so each call reads for the full ms given.
  const auto recoit = [&](int ms) { return c.litJusqua([](const std::string&) { return false; }, ms); };
  ASSERT_FALSE(recoit(200).empty());
  EXPECT_EQ(recoit(200).find('\xAA'), std::string::npos);

  p->signal(SIGRTMIN + 4);
  EXPECT_NE(recoit(300).find('\xAA'), std::string::npos);

  // SIGRTMIN+3 toggles silence. The first signal silences the interface and the second lets it
  // speak again.
  p->signal(SIGRTMIN + 3);
  recoit(100);  // what was on its way
  EXPECT_TRUE(recoit(400).empty());
  p->signal(SIGRTMIN + 3);
  EXPECT_FALSE(recoit(300).empty());

  // During the cut, the WPE sent below is dropped. The stream therefore goes on afterwards instead
  // of stopping, and no bare "WPE" reaches the log.
  p->signal(SIGRTMIN + 2);
  recoit(100);
  EXPECT_TRUE(recoit(300).empty());
  // A command sent during the cut is lost with it.
  ASSERT_TRUE(c.ecrit("WPE\r"));
  EXPECT_TRUE(simtest::attend([&] { return !recoit(100).empty(); }, 3000));  // the line is back, the stream goes on

  const std::vector<std::string> l = journal(log(), 5);
  for (const char* vu : {"octet parasite 170", "silence", "fin du silence", "coupure 800 ms"})
    EXPECT_NE(std::find(l.begin(), l.end(), vu), l.end()) << vu;
  // The launch line "WPE 1 60000 ..." is logged too. Only the exact text "WPE", the lost stop,
  // must be absent.
  EXPECT_EQ(std::count(l.begin(), l.end(), std::string("WPE")), 0);
}

TEST_F(Vyk2SimTest, PortsFolderFromTheEnvironment) {
  // There is no --ports-dir here, so VYK2_PORTS_DIR names the folder. SIGINT also ends the process
  // with status 0.
  Processus p({"--com", "6"}, {"VYK2_PORTS_DIR=" + ports()});
  ASSERT_TRUE(simtest::attend([&] { return std::filesystem::is_symlink(ports() + "/COM6"); }));
  p.signal(SIGINT);
  EXPECT_EQ(p.fin(), 0);
}

TEST_F(Vyk2SimTest, DefaultPortsFolderIsPrivateToTheUser) {
  // The usual run-time folder: the link goes to its vyk2/ports, made private.
  const std::string run = dossier.chemin() + "/run";
  std::filesystem::create_directory(run);
  std::filesystem::permissions(run, std::filesystem::perms::owner_all);
  {
    // An empty VYK2_PORTS_DIR is placed ahead of the inherited environment. The folder then comes
    // from XDG_RUNTIME_DIR.
    Processus p({"--com", "6"}, {"VYK2_PORTS_DIR=", "XDG_RUNTIME_DIR=" + run});
    ASSERT_TRUE(simtest::attend([&] { return std::filesystem::is_symlink(run + "/vyk2/ports/COM6"); }));
    // The vyk2/ports folder is made owner-only.
    EXPECT_EQ(std::filesystem::status(run + "/vyk2/ports").permissions(), std::filesystem::perms::owner_all);
    p.signal(SIGINT);
    EXPECT_EQ(p.fin(), 0);
  }
  // A shared run-time folder (as /tmp is) is not used: the per-host state
  // folder is.
  const std::string partage = dossier.chemin() + "/partage";
  std::filesystem::create_directory(partage);
  // This folder is writable by all and has the sticky bit set.
  std::filesystem::permissions(partage, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
  char hote[256] = {};
  ::gethostname(hote, sizeof hote - 1);
  const std::string etat = dossier.chemin() + "/etat";
  Processus p({"--com", "6"}, {"VYK2_PORTS_DIR=", "XDG_RUNTIME_DIR=" + partage, "XDG_STATE_HOME=" + etat});
  ASSERT_TRUE(simtest::attend(
      [&] { return std::filesystem::is_symlink(etat + "/vyk2/" + hote + "/ports/COM6"); }));
  // Nothing is created in the shared folder.
  EXPECT_TRUE(std::filesystem::is_empty(partage));
  p.signal(SIGINT);
  EXPECT_EQ(p.fin(), 0);

  // A ports folder that others may write is refused.
  Processus refuse({"--com", "6", "--ports-dir", partage});
  // A refused ports folder ends with status 1, unlike the status 2 given for bad arguments.
  EXPECT_EQ(refuse.fin(), 1);
  EXPECT_TRUE(std::filesystem::is_empty(partage));
}

// The help names the run-time fault switches and their options.
TEST(Vyk2SimArguments, TheHelpListsTheRunTimeFaults) {
  std::string aide;
  if (std::FILE* f = ::popen((programme + " --help").c_str(), "r")) {
    char tampon[4096];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) aide.append(tampon, n);
    ::pclose(f);
  }
  // The help must mention each run-time fault signal and the options that tune those faults.
  for (const char* mot : {"SIGRTMIN+2", "SIGRTMIN+3", "SIGRTMIN+4", "--cut-seconds", "--stray-byte", "SIGUSR1"})
    EXPECT_NE(aide.find(mot), std::string::npos) << mot;
}

TEST(Vyk2SimArguments, BadArgumentsAreRefused) {
  // Each set must end with status 2. The sets include no arguments at all, port 0 or 51 or a
  // non-number, a negative delay, sensor 9 or value 256, binary input 8, position 70000, and a
  // negative auto value.
  const std::vector<std::vector<std::string>> cas = {
      {}, {"--com", "0"}, {"--com", "51"}, {"--com", "x"}, {"--com"}, {"--com", "1", "--late", "-3"},
      {"--com", "1", "--rom-report", "12"}, {"--com", "1", "--bogus"},
      {"--com", "1", "--input", "12=sine"}, {"--com", "1", "--input", "3=sinus"},
      {"--com", "1", "--input", "3=sine:amp=x"}, {"--com", "1", "--input", "ef3=sine"},
      {"--com", "1", "--sensor", "9=1"}, {"--com", "1", "--sensor", "10=256"},
      {"--com", "1", "--binary", "8=1"}, {"--com", "1", "--position", "70000"},
      {"--com", "1", "--period", "3=5"}, {"--com", "1", "--auto", "-1"},
  };
  for (const auto& args : cas) {
    Processus p(args);
    EXPECT_EQ(p.fin(), 2) << (args.empty() ? "(none)" : args.back());
  }
  // --help alone exits 0.
  Processus aide({"--help"});
  EXPECT_EQ(aide.fin(), 0);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--com", "1", "--cut-seconds", "0"}, {"--com", "1", "--cut-seconds", "x"},
           {"--com", "1", "--stray-byte", "256"}}) {
    Processus p(args);
    EXPECT_EQ(p.fin(), 2) << args.back();
  }
}

}  // namespace

namespace {

// --version alone asks for the program's version and ends at once, before
// any port is published; followed by a text it still sets the answer to
// WVERSION (see OptionsChangeTheAnswers).
TEST(Vyk2SimArguments, VersionAloneNamesTheProgram) {
  // Whether --version stands alone or sits beside --com, the program must print only "vyk2-sim"
  // and a dotted number, then exit 0. stderr is merged into the output, so nothing else may
  // appear, and a pclose result of 0 means an exit with status 0.
  for (const std::string args : {" --version", " --com 1 --version", " --version --com 1"}) {
    std::string sortie;
    int statut = -1;
    if (std::FILE* f = ::popen((programme + args + " 2>&1").c_str(), "r")) {
      char tampon[512];
      std::size_t n;
      while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) sortie.append(tampon, n);
      statut = ::pclose(f);
    }
    EXPECT_EQ(statut, 0) << args;
    EXPECT_TRUE(std::regex_match(sortie, std::regex(R"(vyk2-sim \d+\.\d+(\.\d+)*\n)"))) << args << ": " << sortie;
  }
}

}  // namespace
