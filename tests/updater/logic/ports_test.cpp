// COM numbers to devices, and the real port against the emulator on a pty.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <chrono>
#include <mutex>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "outils_hex.h"
#include "sim/pty/pty_sim.h"
#include "updater/logic/boucle_systeme.h"
#include "updater/logic/majvyk2.h"
#include "updater/logic/ports.h"

namespace fs = std::filesystem;

namespace {

class Dossier {
public:
  Dossier() {
    std::string modele = (fs::temp_directory_path() / "majvyk2-ports-XXXXXX").string();
    chemin = ::mkdtemp(modele.data());
  }
  ~Dossier() {
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
  fs::path chemin;
};

void toucher(const fs::path& p, const std::string& texte = "") {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << texte;
}

// Sets an environment variable for the scope of a test.
class Variable {
public:
  Variable(const char* nom, const char* valeur) : nom_(nom) {
    if (const char* v = std::getenv(nom)) avant_ = v;
    if (valeur) {
      ::setenv(nom, valeur, 1);
    } else {
      ::unsetenv(nom);
    }
  }
  ~Variable() {
    if (avant_) {
      ::setenv(nom_, avant_->c_str(), 1);
    } else {
      ::unsetenv(nom_);
    }
  }

private:
  const char* nom_;
  std::optional<std::string> avant_;
};

TEST(Ports, FolderOfTheLinks) {
  {
    Variable a("VYK2_PORTS_DIR", "/x/ports");
    EXPECT_EQ(majvyk2::dossierPorts(), "/x/ports");
  }
  Dossier d;
  const fs::path run = d.chemin / "run";
  fs::create_directories(run);
  fs::permissions(run, fs::perms::owner_all);
  char hote[256] = {};
  ::gethostname(hote, sizeof hote - 1);
  const std::string repli = std::string("/home/eleve/.local/state/vyk2/") + hote + "/ports";
  Variable a("VYK2_PORTS_DIR", "");
  Variable h("HOME", "/home/eleve");
  Variable e("XDG_STATE_HOME", nullptr);
  {
    Variable x("XDG_RUNTIME_DIR", run.c_str());
    EXPECT_EQ(majvyk2::dossierPorts(), (run / "vyk2/ports").string());
  }
  // Relative, missing, or shared by all (/tmp): never a name another account
  // can take first.
  for (const char* runtime : {"relatif", "/run/user/absent", "/tmp"}) {
    Variable x("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(majvyk2::dossierPorts(), repli) << runtime;
  }
  Variable x("XDG_RUNTIME_DIR", nullptr);
  EXPECT_EQ(majvyk2::dossierPorts(), repli);
  Variable s("XDG_STATE_HOME", (d.chemin / "etat").c_str());
  EXPECT_EQ(majvyk2::dossierPorts(), (d.chemin / "etat/vyk2").string() + "/" + hote + "/ports");
}

TEST(Ports, LinksOfAFolderOthersMayWriteAreIgnored) {
  Dossier d;
  const fs::path liens = d.chemin / "ports";
  fs::create_directories(liens);
  fs::create_symlink("/dev/null", liens / "COM2");
  EXPECT_EQ(majvyk2::cheminPort(2, liens.string(), {}), (liens / "COM2").string());
  fs::permissions(liens, fs::perms::all | fs::perms::sticky_bit);
  EXPECT_FALSE(majvyk2::dossierDeConfiance(liens.string()));
  EXPECT_EQ(majvyk2::cheminPort(2, liens.string(), {}), "");
}

TEST(Ports, DevicesInStableOrderAndLinksFirst) {
  Dossier d;
  const fs::path dev = d.chemin / "dev";
  const fs::path sys = d.chemin / "sys";
  for (const char* nom : {"ttyS1", "ttyS0", "ttyS10", "ttyS2", "ttyUSB10", "ttyUSB2", "ttyACM0", "ttySX",
                          "tty0", "ttyUSB"})
    toucher(dev / nom);
  // Only ttyS0 and ttyS10 have a UART behind them.
  toucher(sys / "ttyS0" / "type", "4\n");
  toucher(sys / "ttyS1" / "type", "0\n");
  toucher(sys / "ttyS10" / "type", "4\n");
  const auto liste = majvyk2::peripheriquesSerie(dev.string(), sys.string());
  const std::vector<std::string> attendu = {(dev / "ttyUSB2").string(), (dev / "ttyUSB10").string(),
                                            (dev / "ttyACM0").string(), (dev / "ttyS0").string(),
                                            (dev / "ttyS10").string()};
  EXPECT_EQ(liste, attendu);

  const fs::path liens = d.chemin / "ports";
  fs::create_directories(liens);
  fs::create_symlink("/dev/null", liens / "COM2");
  fs::create_symlink(liens / "absent", liens / "COM4");  // dangling: the device went away
  EXPECT_EQ(majvyk2::cheminPort(1, liens.string(), liste), attendu[0]);
  EXPECT_EQ(majvyk2::cheminPort(2, liens.string(), liste), (liens / "COM2").string());
  EXPECT_EQ(majvyk2::cheminPort(4, liens.string(), liste), (liens / "COM4").string());
  EXPECT_EQ(majvyk2::cheminPort(5, liens.string(), liste), attendu[4]);
  EXPECT_EQ(majvyk2::cheminPort(6, liens.string(), liste), "");
  EXPECT_EQ(majvyk2::cheminPort(0, liens.string(), liste), "");
}

class VueMuette : public majvyk2::Vue {
public:
  void afficher(const majvyk2::EtatFenetre& e) override { dernier = e; }
  void boite(majvyk2::Icone, const std::string& t) override { boites.push_back(t); }
  void terminer() override { ++fins; }
  majvyk2::EtatFenetre dernier;
  std::vector<std::string> boites;
  int fins = 0;
};

// The three steps in real time over a pseudo-terminal, with the real port code.
TEST(PortPosix, FullUpdateOverAPty) {
  Dossier d;
  Variable v("VYK2_PORTS_DIR", (d.chemin / "ports").c_str());
  sim::PtySim pty(3, (d.chemin / "ports").string());
  std::mutex m;
  std::vector<std::string> journal;
  pty.setJournal([&](double, const std::string& l) {
    std::lock_guard<std::mutex> g(m);
    journal.push_back(l);
  });
  const std::string contenu = majtest::fichierHex("1.40", 3000);
  majtest::ecrire((d.chemin / "codevyk2.hex").string(), contenu);

  majvyk2::PortPosix port;
  majvyk2::BoucleSysteme boucle;
  VueMuette vue;
  majvyk2::Reglages r;
  r.cheminFichier = (d.chemin / "codevyk2.hex").string();
  r.dernierPort = 3;  // ports 1 and 2 are whatever this machine has
  r.premierPort = 3;
  majvyk2::MiseAJour maj(port, boucle, vue, r);
  maj.demarrer();
  maj.Command4_Click();
  ASSERT_EQ(maj.portTrouve, 3);
  maj.Command4_Click();
  EXPECT_EQ(maj.versionFichier, "1.40");
  maj.Command4_Click();

  EXPECT_TRUE(vue.boites.empty());
  EXPECT_EQ(vue.dernier.lab1, std::string(majvyk2::textes::succes) + " V1.40");
  EXPECT_EQ(maj.morceaux, (3000u + 511u) / 512u);
  EXPECT_EQ(port.vitesse(), 9600);
  EXPECT_TRUE(port.estOuvert());
  pty.avec([](sim::Emulateur& e) {
    EXPECT_EQ(e.etat().octetsHex, 3000u);
    EXPECT_TRUE(e.etat().hexValide);
  });
  std::lock_guard<std::mutex> g(m);
  const std::vector<std::string> attendu = {"WVERSION", "WVERSION", "WDEBUG", "WBAUDS 1", "WERR",
                                            "WROM",     "HEX 3000 octets", "WVERSION"};
  EXPECT_EQ(journal, attendu);
}

// The updater's own port over a pty whose reader takes the line's time: the
// file is out of the port, not merely queued in it (a pty reports no output
// queue), before the report is awaited.
TEST(PortPosix, TransferTakesTheLineTimeBeforeTheReportWait) {
  Dossier d;
  Variable v("VYK2_PORTS_DIR", (d.chemin / "ports").c_str());
  sim::ConfigEmulateur c;
  c.debitReel = true;
  sim::PtySim pty(3, (d.chemin / "ports").string(), c);
  std::mutex m;
  double finFichier = 0;
  pty.setJournal([&](double t, const std::string& l) {
    std::lock_guard<std::mutex> g(m);
    if (l.rfind("HEX ", 0) == 0) finFichier = t;
  });
  majtest::ecrire((d.chemin / "codevyk2.hex").string(), majtest::fichierHex("1.40", 8000));
  // When the window starts waiting for the report.
  struct Espion final : VueMuette {
    double attente = 0;
    void afficher(const majvyk2::EtatFenetre& e) override {
      if (e.lab1 == majvyk2::textes::attenteReponse && attente == 0)
        attente = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      VueMuette::afficher(e);
    }
  };
  majvyk2::PortPosix port;
  majvyk2::BoucleSysteme boucle;
  Espion vue;
  majvyk2::Reglages r;
  r.cheminFichier = (d.chemin / "codevyk2.hex").string();
  r.premierPort = r.dernierPort = 3;
  majvyk2::MiseAJour maj(port, boucle, vue, r);
  maj.demarrer();
  maj.Command4_Click();
  maj.Command4_Click();
  const auto t0 = std::chrono::steady_clock::now();
  maj.Command4_Click();
  const double duree = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_EQ(vue.dernier.lab1, std::string(majvyk2::textes::succes) + " V1.40") << vue.dernier.lab1;
  // 8000 bytes at 19200 bauds: 4.2 s on the line.
  EXPECT_GT(duree, 8000 * 10.0 / 19200);
  std::lock_guard<std::mutex> g(m);
  ASSERT_GT(finFichier, 0);
  EXPECT_LE(finFichier, vue.attente + 0.05);
}

TEST(PortPosix, MissingDeviceDoesNotOpen) {
  Dossier d;
  majvyk2::PortPosix port;
  EXPECT_FALSE(port.ouvrirChemin((d.chemin / "COM9").string()));
  EXPECT_FALSE(port.estOuvert());
  EXPECT_NE(port.derniereErreur().find("COM9"), std::string::npos);
  // A plain file is no serial port.
  toucher(d.chemin / "fichier");
  EXPECT_FALSE(port.ouvrirChemin((d.chemin / "fichier").string()));
  EXPECT_FALSE(port.ecrire("WVERSION\r"));
}

}  // namespace

namespace {

// A program that holds the device's lock as the acquisition program does,
// under the acquisition program's name, until it is ended.
class AutreProgramme {
 public:
  explicit AutreProgramme(const std::string& chemin) {
    int tube[2];
    if (::pipe(tube) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_NAME, "vyk2");
      const int fd = ::open(chemin.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
      [[maybe_unused]] const auto n = ::write(tube[1], "x", 1);
      ::pause();
      ::_exit(0);
    }
    char c;
    tient_ = pid_ > 0 && ::read(tube[0], &c, 1) == 1;
    ::close(tube[0]);
    ::close(tube[1]);
  }
  ~AutreProgramme() { termine(); }
  bool tient() const { return tient_; }
  void termine() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  pid_t pid_ = 0;
  bool tient_ = false;
};

// Whether another program could take the device's lock now.
bool verrouLibre(const std::string& chemin) {
  const int fd = ::open(chemin.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  const bool libre = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return libre;
}

}  // namespace

// Both programs take the same exclusive lock on the device: the updater says
// which program holds the port, and holds it itself from the search to the
// end, through its changes of speed, so that nothing of another program
// gets into the firmware (vyk2's "WVERSION" did, and the interface was left
// with the old version).
TEST(PortPosix, TheLockIsSaidWhenTakenAndKeptThroughTheTransfer) {
  Dossier d;
  Variable v("VYK2_PORTS_DIR", (d.chemin / "ports").c_str());
  sim::PtySim pty(3, (d.chemin / "ports").string());
  const std::string lien = (d.chemin / "ports" / "COM3").string();
  majtest::ecrire((d.chemin / "codevyk2.hex").string(), majtest::fichierHex("1.40", 6000));
  struct Espion final : VueMuette {
    std::string lien;
    bool librePendantLeTransfert = false;
    int regards = 0;
    // Looked at in the system's lock table, not by opening the port: the
    // simulated interface takes any close of its port for its client
    // leaving, and would then drop the report it has just sent.
    void afficher(const majvyk2::EtatFenetre& e) override {
      if (e.jaugeVisible) {
        ++regards;
        if (majvyk2::programmeTenantVerrou(lien).empty()) librePendantLeTransfert = true;
      }
      VueMuette::afficher(e);
    }
  };
  majvyk2::PortPosix port;
  majvyk2::BoucleSysteme boucle;
  Espion vue;
  vue.lien = lien;
  majvyk2::Reglages r;
  r.cheminFichier = (d.chemin / "codevyk2.hex").string();
  // More ports after it (with no device, or whatever this machine has):
  // the held one is told once.
  r.premierPort = 3;
  r.dernierPort = 5;
  majvyk2::MiseAJour maj(port, boucle, vue, r);
  maj.demarrer();
  {
    AutreProgramme vyk2(lien);
    ASSERT_TRUE(vyk2.tient());
    maj.Command4_Click();
    EXPECT_EQ(maj.portTrouve, 0);
    EXPECT_EQ(vue.dernier.lab1, std::string("\nBRIXO VYK2 n'a pas été détecté...\n\n") +
                                    "Le port COM3 est utilisé par vyk2" + majvyk2::textes::occupeFin);
  }
  maj.Command4_Click();
  ASSERT_EQ(maj.portTrouve, 3);
  EXPECT_FALSE(verrouLibre(lien));
  maj.Command4_Click();
  maj.Command4_Click();
  EXPECT_EQ(vue.dernier.lab1, std::string(majvyk2::textes::succes) + " V1.40");
  EXPECT_GT(vue.regards, 10);
  EXPECT_FALSE(vue.librePendantLeTransfert);
  EXPECT_FALSE(verrouLibre(lien));
  maj.Commande2_Click();
  EXPECT_TRUE(verrouLibre(lien));
}
