// The link over real pseudo-terminals, with the Qt serial port and event loop.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <csignal>
#include <QSerialPort>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "commun/attente.h"
#include "commun/environnement_qt.h"
#include "../../link/vue_enregistreuse.h"
#include "core/link/liaison.h"
#include "platform/link/horloge_qt.h"
#include "platform/link/port_serie_qt.h"
#include "platform/link/ports.h"
#include "sim/pty/pty_sim.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace fs = std::filesystem;

namespace {

// Built once, at static initialisation and before any test runs, so the Qt serial port and clock
// that each fixture creates have an application object to run against.
const auto* const environnement = commun::installeQt<QCoreApplication>("test_platform_link");

// A fresh folder for each fixture where the simulated interfaces place their COMn links and
// CartePorts looks them up; destroying it removes the folder and everything in it.
struct DossierPorts {
  fs::path chemin;
  DossierPorts() {
    char modele[] = "/tmp/vyk2-ports-XXXXXX";
    chemin = mkdtemp(modele);
  }
  ~DossierPorts() { fs::remove_all(chemin); }
};

// Command lines heard by one simulated interface (written on its thread).
struct Ecoute {
  // The simulator's thread appends to the journal while the test thread reads it, so every access
  // to lignes takes this mutex.
  std::mutex m;
  std::vector<std::string> lignes;
  void brancheSur(sim::PtySim& pty) {
    pty.setJournal([this](double, const std::string& l) {
      std::lock_guard<std::mutex> g(m);
      lignes.push_back(l);
    });
  }
  // Returns a snapshot taken under the lock, so the test never iterates the vector while the
  // simulator thread is appending to it.
  std::vector<std::string> copie() {
    std::lock_guard<std::mutex> g(m);
    return lignes;
  }
};

// Members are built in declaration order: the folder exists before the port map is built from its
// path, and the link is built last because it holds the port, clock and view; destruction runs in
// reverse, so the folder is removed last.
struct LiaisonPty : ::testing::Test {
  DossierPorts dossier;
  HorlogeQt horloge;
  PortSerieQt port{CartePorts(dossier.chemin.string(), false)};
  VueEnregistreuse vue;
  TLiaison liaison{port, horloge, vue};


  // Starts a simulated interface reachable as COM<com> inside this fixture's folder; a default
  // config gives the emulator's default behaviour.
  std::unique_ptr<sim::PtySim> interface(int com, sim::ConfigEmulateur config = {}) {
    return std::make_unique<sim::PtySim>(com, dossier.chemin.string(), std::move(config));
  }
  // The port exists and opens but never answers, so detection has to wait for a timeout on it
  // before moving on.
  std::unique_ptr<sim::PtySim> muette(int com) {
    auto p = interface(com);
    p->avec([](sim::Emulateur& e) { e.pannes().silencieux = true; });
    return p;
  }
  // Polls the condition through the Qt clock for at most maxMs, which defaults to 5 s; returns
  // false if it never holds in that time.
  bool attendsQue(const std::function<bool()>& condition, double maxMs = 5000) {
    return commun::jusqua(horloge, condition, maxMs);
  }
};

// The search starts at COM1; COM5 opens but stays silent and the other ports are absent, so COM7
// is the first port that answers.
TEST_F(LiaisonPty, TrouveeSurCom7ApresPortsAbsentsEtMuets) {
  auto com5 = muette(5);
  auto com7 = interface(7);
  Ecoute ecoute;
  ecoute.brancheSur(*com7);
  liaison.NumCom = 1;

  ASSERT_TRUE(liaison.detecteInterface());

  EXPECT_EQ(liaison.NumCom, 7);
  EXPECT_EQ(liaison.NumeroVersion, 129);
  EXPECT_EQ(vue.statut[0], "Brixo VYK II présente");
  EXPECT_FALSE(vue.brixoAbsent);
  EXPECT_EQ(port.cheminOuvert(), com7->lien());
  // The simulator logs commands on its own thread, so the test waits for all four before it
  // compares them.
  ASSERT_TRUE(attendsQue([&] { return ecoute.copie().size() >= 4; }));
  EXPECT_THAT(ecoute.copie(), ElementsAre("WVERSION", "WRESET", "WBIN", "WBAUDS 1"));
  com7->avec([](sim::Emulateur& e) {
    EXPECT_EQ(e.etat().indexVitesse, 1);
    EXPECT_TRUE(e.etat().binaire);
    // The input value is set on the emulator side and then read back over the link, which checks
    // that binary mode still works after detection.
    e.etat().entrees[4].code = -321;
  });
  EXPECT_EQ(liaison.getInt("WEA 4"), -321);
}

TEST_F(LiaisonPty, NonTrouvee) {
  auto com3 = muette(3);
  EXPECT_FALSE(liaison.detecteInterface());
  EXPECT_FALSE(liaison.BrixoPresent);
  EXPECT_EQ(vue.statut[0], "Brixo VYK II non détectée sur COM3");
  EXPECT_TRUE(vue.brixoAbsent);
  // After a failed search the commands are cut once and the port is left closed.
  EXPECT_EQ(vue.commandesCoupees, 1);
  EXPECT_FALSE(port.estOuvert());
}

TEST_F(LiaisonPty, PortTenuParUnAutreProgramme) {
  auto com2 = interface(2);
  auto com4 = interface(4);
  // Another program holds COM2 the way serial terminals do.
  const int autre = ::open(com2->lien().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(autre, 0);
  // The lock is held by this process's own descriptor, yet the port still counts as existing;
  // detection reports a serial error there and goes on to COM4.
  ASSERT_EQ(::flock(autre, LOCK_EX | LOCK_NB), 0);
  EXPECT_TRUE(liaison.portExiste(2));

  EXPECT_TRUE(liaison.detecteInterface());
  ::close(autre);

  EXPECT_THAT(vue.statuts0, Contains("Erreur  gestion voie série"));
  EXPECT_EQ(liaison.NumCom, 4);
  EXPECT_EQ(vue.statut[0], "Brixo VYK II présente");
}

// The port the user expects is held by another program (the firmware
// updater, say): the user is told that it is in use, and by which program,
// not that the interface was not found there.
TEST_F(LiaisonPty, UnPortTenuDitQuelProgrammeLeTient) {
  auto com1 = interface(1);
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  // The child renames itself so its process name in /proc is majvyk2, takes an exclusive flock,
  // and only then writes one byte to the pipe.
  const pid_t autre = ::fork();
  ASSERT_GE(autre, 0);
  if (autre == 0) {
    ::prctl(PR_SET_NAME, "majvyk2");
    const int fd = ::open(com1->lien().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) ::_exit(1);
    [[maybe_unused]] const auto n = ::write(tube[1], "x", 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  // Blocking on that byte ensures the lock is in place before the port is probed; otherwise the
  // race could let detection open COM1.
  ASSERT_EQ(::read(tube[0], &c, 1), 1);
  // The holder's name is read back from the system lock table, and both status lines then name it.
  EXPECT_EQ(programmeTenantVerrou(com1->lien()), "majvyk2");
  EXPECT_FALSE(liaison.detecteInterface());
  EXPECT_EQ(vue.statut[0], "Brixo VYK II non d\u00e9tect\u00e9e : COM1 est utilis\u00e9 par majvyk2");
  EXPECT_EQ(vue.statut[1], "COM1 est utilis\u00e9 par majvyk2");
  ::kill(autre, SIGKILL);
  ::waitpid(autre, nullptr, 0);
  ::close(tube[0]);
  ::close(tube[1]);
  // Released: found there.
  EXPECT_TRUE(liaison.detecteInterface());
  EXPECT_EQ(vue.statut[0], "Brixo VYK II présente");
}

TEST_F(LiaisonPty, PortTenuParUnAutreProgrammeQt) {
  auto com1 = interface(1);
  QSerialPort autre(QString::fromStdString(com1->lien()));
  ASSERT_TRUE(autre.open(QIODevice::ReadWrite));
  // A port already opened through QSerialPort is refused with accesRefuse, and it opens normally
  // once that holder closes it.
  EXPECT_EQ(port.ouvre(1), ResultatOuverture::accesRefuse);
  autre.close();
  EXPECT_EQ(port.ouvre(1), ResultatOuverture::ouvert);
}

TEST_F(LiaisonPty, Version120SansMonocoup) {
  sim::ConfigEmulateur c;
  c.version = "BRIXO VYK2 V1.20";
  auto com1 = interface(1, c);
  // TestROM is turned off so that no firmware check runs; the version text 1.20 is parsed as 120,
  // and single-shot sync is not allowed at that version.
  liaison.TestROM = false;
  liaison.indexVitesse = 0;
  ASSERT_TRUE(liaison.detecteInterface());
  EXPECT_EQ(liaison.NumeroVersion, 120);
  EXPECT_FALSE(liaison.SynchroMonocoupPermis);
}

TEST_F(LiaisonPty, SautDeLigneApresLaReponseEtVitesseZero) {
  sim::ConfigEmulateur c;
  // The reply carries a trailing CRLF, which must not end up in VersionBrixo.
  c.version = "BRIXO VYK2 V1.29\r\n";
  auto com1 = interface(1, c);
  Ecoute ecoute;
  ecoute.brancheSur(*com1);
  // With speed index 0 no WBAUDS command is sent, so only three commands are expected.
  liaison.indexVitesse = 0;
  ASSERT_TRUE(liaison.detecteInterface());
  EXPECT_EQ(liaison.VersionBrixo, "BRIXO VYK2 V1.29");
  ASSERT_TRUE(attendsQue([&] { return ecoute.copie().size() >= 3; }));
  // The 100 ms wait catches any command sent late before the list is compared.
  horloge.attends(100);  // nothing more may follow
  EXPECT_THAT(ecoute.copie(), ElementsAre("WVERSION", "WRESET", "WBIN"));
}

TEST_F(LiaisonPty, RequeteSansReponseDonneZero) {
  auto com1 = interface(1);
  liaison.indexVitesse = 0;
  ASSERT_TRUE(liaison.detecteInterface());
  com1->avec([](sim::Emulateur& e) {
    e.etat().entrees[1].code = 1000;
    e.pannes().silencieux = true;
  });
  const double t0 = horloge.maintenantMs();
  // Once the interface goes silent, an unanswered request yields 0 and reponseSure is false, and
  // both requests together finish in under 2 s.
  EXPECT_EQ(liaison.getInt("WEA 1"), 0);
  EXPECT_EQ(liaison.getLongWord("WPER 1"), 0u);
  EXPECT_FALSE(liaison.reponseSure());
  // Quiet-line pass, then the 5- and 10-tick budgets: the window ran meanwhile.
  EXPECT_LT(horloge.maintenantMs() - t0, 2000);
  com1->avec([](sim::Emulateur& e) { e.pannes().silencieux = false; });
  // The unanswered commands might still be answered late: until they are
  // given up (2 s), no answer is taken as the new command's.
  const double t1 = horloge.maintenantMs();
  // Answers to the abandoned commands could still arrive late, so the request is repeated, for up
  // to 3 s, until an answer is sure; the whole sequence must stay within 2.7 s of t0.
  std::int16_t v = 0;
  do {
    v = liaison.getInt("WEA 1");
  } while (!liaison.reponseSure() && horloge.maintenantMs() - t1 < 3000);
  EXPECT_TRUE(liaison.reponseSure());
  EXPECT_EQ(v, 1000);
  EXPECT_LT(horloge.maintenantMs() - t0, 2700);
}

TEST_F(LiaisonPty, DebrancheEnMarcheSansPlantageEtRetrouveeApres) {
  auto com6 = interface(6);
  liaison.indexVitesse = 0;
  ASSERT_TRUE(liaison.detecteInterface());
  // The pty disappears while the link is open and in use.
  com6->debrancher();
  // Traffic into a vanished port must neither crash nor hang.
  liaison.ecritBrixo("WSBIT 0");
  liaison.getInt("WEA 1");
  // The loss is noticed asynchronously, so the test waits for BrixoPresent to drop before it
  // checks the view.
  ASSERT_TRUE(attendsQue([&] { return !liaison.BrixoPresent; }));
  EXPECT_TRUE(vue.brixoAbsent);
  EXPECT_EQ(vue.statut[0], "Brixo VYK II non détectée sur COM6");
  EXPECT_FALSE(liaison.detecteInterface());

  com6->rebrancher();
  ASSERT_TRUE(liaison.detecteInterface());
  EXPECT_FALSE(vue.brixoAbsent);
  EXPECT_EQ(vue.statut[0], "Brixo VYK II présente");
}

// No traffic follows the unplugging here, yet the loss is still noticed and the port is closed.
TEST_F(LiaisonPty, DebrancheAuReposEstRemarque) {
  auto com2 = interface(2);
  liaison.indexVitesse = 0;
  ASSERT_TRUE(liaison.detecteInterface());
  com2->debrancher();
  ASSERT_TRUE(attendsQue([&] { return !liaison.BrixoPresent; }));
  EXPECT_TRUE(vue.brixoAbsent);
  EXPECT_FALSE(port.estOuvert());
}

TEST(CartePorts, LeLienDuDossierEtSesAbsences) {
  DossierPorts d;
  CartePorts carte(d.chemin.string(), false);
  // Only a COMn entry that leads to a character device gives a path; no link, a dangling link, a
  // plain file and COM0 all give an empty string.
  EXPECT_EQ(carte.chemin(3), "");
  fs::create_symlink("/dev/null", d.chemin / "COM3");  // a character device
  EXPECT_EQ(carte.chemin(3), (d.chemin / "COM3").string());
  fs::create_symlink(d.chemin / "disparu", d.chemin / "COM4");
  EXPECT_EQ(carte.chemin(4), "");
  std::ofstream(d.chemin / "COM5") << "x";  // not a device
  EXPECT_EQ(carte.chemin(5), "");
  EXPECT_EQ(carte.chemin(0), "");
}

TEST(CartePorts, UnDossierQueDAutresPeuventEcrireEstIgnore) {
  DossierPorts d;
  fs::create_symlink("/dev/null", d.chemin / "COM3");
  CartePorts carte(d.chemin.string(), false);
  EXPECT_EQ(carte.chemin(3), (d.chemin / "COM3").string());
  // Anyone may put a link there: it could lead to someone else's pty.
  fs::permissions(d.chemin, fs::perms::all | fs::perms::sticky_bit);
  EXPECT_EQ(carte.chemin(3), "");
  fs::permissions(d.chemin, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
  EXPECT_EQ(carte.chemin(3), (d.chemin / "COM3").string());
  // The map reads the one folder rule of the program and the simulator.
  ::setenv("VYK2_PORTS_DIR", d.chemin.c_str(), 1);
  EXPECT_EQ(CartePorts().dossier(), d.chemin.string());
  ::unsetenv("VYK2_PORTS_DIR");
  EXPECT_EQ(CartePorts().dossier(), dossierPortsParDefaut());
}

// A port exists when it opens or when the open is refused; a device node
// that fails for another reason (no hardware behind it) is skipped.
TEST(CartePorts, UnNoeudQuiNeSOuvrePasNExistePas) {
  DossierPorts d;
  // A character device of a major number no driver serves: ENXIO at open.
  const fs::path noeud = d.chemin / "sans-materiel";
  // Creating a device node needs privilege, so the test is skipped when mknod fails.
  if (::mknod(noeud.c_str(), S_IFCHR | 0666, makedev(240, 0)) != 0) GTEST_SKIP() << "mknod not allowed";
  fs::create_symlink(noeud, d.chemin / "COM2");
  fs::create_symlink("/dev/null", d.chemin / "COM3");
  PortSerieQt port(CartePorts(d.chemin.string(), false));
  // Opening the node fails for a reason other than refusal, so it is reported as absent; COM3
  // points to /dev/null, which opens.
  EXPECT_EQ(sondePort(noeud.string()), SondePort::absent);
  EXPECT_FALSE(port.existe(2));
  EXPECT_TRUE(port.existe(3));
}

TEST(CartePorts, UnPeripheriqueInterditExisteEtSonAideNommeLeGroupe) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr);
  // A pty slave that only its owner (root) and its group may open.
  const int maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(maitre, 0);
  ASSERT_EQ(::grantpt(maitre), 0);
  ASSERT_EQ(::unlockpt(maitre), 0);
  const std::string esclave = ::ptsname(maitre);
  ::chmod(esclave.c_str(), 0660);
  struct stat st {};
  ASSERT_EQ(::stat(esclave.c_str(), &st), 0);
  const group* g = ::getgrgid(st.st_gid);
  ASSERT_NE(g, nullptr);
  const std::string groupe = g->gr_name;
  EXPECT_EQ(sondePort(esclave), SondePort::ouvrable);

  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(tube[0]);
    std::string r = "?";
    // Groups are cleared, then the gid is set and the uid last, because once the uid is dropped
    // the gid can no longer be changed; "?" stays if any of these steps fails.
    if (::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 && ::setuid(nobody->pw_uid) == 0)
      r = (sondePort(esclave) == SondePort::refuse ? "refuse|" : "autre|") + aideAccesRefuse(esclave);
    [[maybe_unused]] auto n = ::write(tube[1], r.data(), r.size());
    ::_exit(0);
  }
  ::close(tube[1]);
  std::string r;
  char tampon[512];
  for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0;) r.append(tampon, std::size_t(n));
  ::close(tube[0]);
  ::waitpid(pid, nullptr, 0);
  ::close(maitre);
  EXPECT_EQ(r, "refuse|Accès refusé à " + esclave + " : l'utilisateur doit être membre du groupe " + groupe +
                   " (un administrateur l'y ajoute par « adduser " + nobody->pw_name + " " + groupe +
                   " »), puis rouvrir sa session");
}

// The lock table names the holder of a device's lock by process; other
// files, other kinds of locks and processes gone name nobody.
TEST(CartePorts, LeProgrammeTenantLeVerrouSelonLaTable) {
  const std::string fichier = (fs::temp_directory_path() / "vyk2-verrou-test").string();
  std::ofstream(fichier) << "x";
  struct stat st {};
  ASSERT_EQ(::stat(fichier.c_str(), &st), 0);
  // Builds the key in the form the lock table uses, hex major:minor of the device and then the
  // inode, so the cases match this file.
  char ou[64];
  std::snprintf(ou, sizeof ou, "%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev),
                static_cast<unsigned long>(st.st_ino));
  const std::string moi = std::to_string(::getpid());
  std::string nom;
  std::getline(std::ifstream("/proc/self/comm"), nom);
  struct Cas { std::string table; std::string attendu; };
  // Only a FLOCK entry with this process's pid and this file's key names a program: a POSIX lock,
  // a different inode, a pid that does not exist, garbage and an empty table all give an empty
  // name, and a matching line after a non-matching one is still found.
  const Cas cas[] = {
      {"1: FLOCK  ADVISORY  WRITE " + moi + " " + ou + " 0 EOF\n", nom},
      {"1: POSIX  ADVISORY  WRITE " + moi + " " + ou + " 0 EOF\n", ""},
      {"1: FLOCK  ADVISORY  WRITE " + moi + " 00:00:1 0 EOF\n", ""},
      {"1: FLOCK  ADVISORY  WRITE 999999999 " + std::string(ou) + " 0 EOF\n", ""},
      {"2: FLOCK  ADVISORY  WRITE 999999999 00:00:1 0 EOF\n1: FLOCK  ADVISORY  WRITE " + moi +
           " " + ou + " 0 EOF\n", nom},
      {"n'importe quoi\n", ""},
      {"", ""},
  };
  for (const Cas& c : cas) EXPECT_EQ(programmeTenantVerrou(fichier, c.table), c.attendu) << c.table;
  // A file that does not exist names nobody, even with a table that would match it.
  EXPECT_EQ(programmeTenantVerrou(fichier + "-absent", cas[0].table), "");
  fs::remove(fichier);
}

TEST(CartePorts, PortsSystemeReelsEtOrdonnes) {
  const auto ports = CartePorts::portsSysteme();
  for (const auto& p : ports) EXPECT_TRUE(fs::exists(p)) << p;
  CartePorts carte("", true);
  // With the system flag set, COMn maps in order onto the nth system port, and the number after
  // the last port gives an empty path.
  for (std::size_t i = 0; i < ports.size(); ++i) EXPECT_EQ(carte.chemin(int(i) + 1), ports[i]);
  EXPECT_EQ(carte.chemin(int(ports.size()) + 1), "");
}

}  // namespace
