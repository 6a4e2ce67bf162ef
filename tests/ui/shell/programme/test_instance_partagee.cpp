// One computer, several accounts (a school's): the single-instance check of
// one pupil must not be at the mercy of another. The test runs the real
// program under two real unprivileged identities (it needs root to take
// them): "nobody" plants locks and sockets, another system account runs vyk2.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commun/attente.h"
#include "commun/lignes.h"

namespace {

const QString vyk2 = VYK2_BINARY_DIR "/src/app/vyk2";

struct Identite {
  uid_t uid;
  gid_t gid;
  QString nom;
};

std::optional<Identite> identite(const char* nom) {
  const passwd* p = ::getpwnam(nom);
  if (!p) return std::nullopt;
  return Identite{p->pw_uid, p->pw_gid, nom};
}

// The first system account other than root and nobody whose name is given.
std::optional<Identite> eleve() {
  for (const char* nom : {"daemon", "bin", "sys", "games", "man", "lp", "mail"})
    if (auto i = identite(nom)) return i;
  return std::nullopt;
}

bool prendIdentite(const Identite& i) {
  return ::setgroups(0, nullptr) == 0 && ::setgid(i.gid) == 0 && ::setuid(i.uid) == 0;
}

bool attends(const std::function<bool()>& condition, int ms = 20000) {
  return commun::jusquaReel(condition, ms, [] { QThread::msleep(10); });
}

using commun::lignes;

// A listening socket that counts who connects and what they send.
int ecoute(const std::string& chemin) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, chemin.c_str(), sizeof a.sun_path - 1);
  ::unlink(chemin.c_str());
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 8) != 0) return -1;
  ::chmod(chemin.c_str(), 0777);  // anyone may connect, as a trap would allow
  return fd;
}

struct Releve {
  int connexions = 0;
  long octets = 0;
};

// Takes what is pending on a listening socket, without blocking.
void releve(int fd, Releve& r) {
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0) return;
    const int c = ::accept(fd, nullptr, nullptr);
    if (c < 0) return;
    ++r.connexions;
    char tampon[256];
    pollfd q{c, POLLIN, 0};
    while (::poll(&q, 1, 200) > 0) {
      const ssize_t n = ::read(c, tampon, sizeof tampon);
      if (n <= 0) break;
      r.octets += n;
    }
    ::close(c);
  }
}

// Another account's process: holds lock files and listening sockets under
// the given names (as that account) until asked what it received.
class Piege {
public:
  Piege(const Identite& qui, const std::vector<std::string>& verrous, const std::vector<std::string>& sockets) {
    int ordre[2], retour[2];
    if (::pipe(ordre) != 0 || ::pipe(retour) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ordre[1]);
      ::close(retour[0]);
      char pret = prendIdentite(qui) ? 1 : 0;
      std::vector<int> fds;
      for (const auto& v : verrous) {
        // The content of a live lock: our pid, this program's name, this host.
        char hote[256] = {};
        ::gethostname(hote, sizeof hote - 1);
        char nom[64] = {};
        const ssize_t l = ::readlink("/proc/self/exe", nom, sizeof nom - 1);
        const char* base = l > 0 ? std::strrchr(nom, '/') : nullptr;
        std::string contenu = std::to_string(::getpid()) + "\n" + (base ? base + 1 : "x") + "\n" + hote + "\n";
        const int f = ::open(v.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (f < 0 || ::write(f, contenu.data(), contenu.size()) != ssize_t(contenu.size())) pret = 0;
        if (f >= 0) ::close(f);
      }
      for (const auto& s : sockets) {
        const int fd = ecoute(s);
        if (fd < 0) pret = 0;
        fds.push_back(fd);
      }
      [[maybe_unused]] auto e = ::write(retour[1], &pret, 1);
      Releve r;
      for (;;) {
        pollfd p{ordre[0], POLLIN, 0};
        if (::poll(&p, 1, 20) > 0) break;  // the test asks (or is gone)
        for (int fd : fds) releve(fd, r);
      }
      for (int fd : fds) releve(fd, r);
      e = ::write(retour[1], &r, sizeof r);
      ::_exit(0);
    }
    ::close(ordre[0]);
    ::close(retour[1]);
    ordre_ = ordre[1];
    retour_ = retour[0];
    char pret = 0;
    pret_ = ::read(retour_, &pret, 1) == 1 && pret == 1;
  }
  ~Piege() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (ordre_ >= 0) ::close(ordre_);
    if (retour_ >= 0) ::close(retour_);
  }
  bool pret() const { return pret_; }
  // Ends the trap and tells what reached it.
  Releve bilan() {
    Releve r{-1, -1};
    const char c = 1;
    if (::write(ordre_, &c, 1) == 1 && ::read(retour_, &r, sizeof r) == ssize_t(sizeof r)) {
      ::waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
    return r;
  }

private:
  pid_t pid_ = -1;
  int ordre_ = -1, retour_ = -1;
  bool pret_ = false;
};

class InstancePartagee : public ::testing::Test {
protected:
  void SetUp() override {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run as two users";
    autre = identite("nobody");
    moi = eleve();
    if (!autre || !moi) GTEST_SKIP() << "no unprivileged accounts";
    ASSERT_TRUE(tmp.isValid());
    ::chmod(tmp.path().toUtf8().constData(), 0755);
    // The shared temporary folder, as /tmp is.
    partage = tmp.filePath("partage");
    QDir().mkpath(partage);
    ::chmod(partage.toUtf8().constData(), 01777);
    maison = tmp.filePath("maison");
    QDir().mkpath(maison);
    ASSERT_EQ(::chown(maison.toUtf8().constData(), moi->uid, moi->gid), 0);
    ::chmod(maison.toUtf8().constData(), 0700);
    QDir().mkpath(tmp.filePath("xdg"));
    env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"XDG_RUNTIME_DIR", "XDG_STATE_HOME", "VYK2_PORTS_DIR", "XDG_CONFIG_HOME"}) env.remove(v);
    env.insert("HOME", maison);
    env.insert("TMPDIR", partage);
    env.insert("XDG_CONFIG_DIRS", tmp.filePath("xdg"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    for (QProcess* p : {&a, &b}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }
  // Starts vyk2 as the pupil.
  void lance(QProcess& p, const QString& trace) {
    QProcessEnvironment e = env;
    e.insert("VYK2_TRACE", trace);
    p.setProcessEnvironment(e);
    const Identite qui = *moi;
    p.setChildProcessModifier([qui] {
      if (!prendIdentite(qui)) ::_exit(126);
    });
    p.start(vyk2, {});
    ASSERT_TRUE(p.waitForStarted(5000));
  }
  bool contient(const QString& fichier, const QString& ligne) { return lignes(fichier).contains(ligne); }
  // The pupil's own run-time folder (and its vyk2 folder), given to vyk2.
  QString dossierExecution() {
    const QString run = tmp.filePath("run");
    QDir().mkpath(run + "/vyk2");
    for (const QString& d : {run, run + "/vyk2"}) {
      EXPECT_EQ(::chown(d.toUtf8().constData(), moi->uid, moi->gid), 0);
      ::chmod(d.toUtf8().constData(), 0700);
    }
    env.insert("XDG_RUNTIME_DIR", run);
    return run;
  }
  QStringList contenuPartage() { return QDir(partage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System); }
  std::string nomPartage(const QString& nom) { return QDir(partage).filePath(nom).toStdString(); }

  // Runs the pupil's vyk2 twice: the first opens its window, the second
  // brings it to the front and ends with status 0.
  void lanceDeuxFois() {
    const QString traceA = maison + "/traceA", traceB = maison + "/traceB";
    lance(a, traceA);
    ASSERT_TRUE(attends([&] { return contient(traceA, "BrixoAbsent: visible"); }))
        << "the first start must open its window: " << lignes(traceA).join(" | ").toStdString()
        << " exit " << a.exitCode() << " " << a.readAllStandardError().toStdString();
    lance(b, traceB);
    ASSERT_TRUE(b.waitForFinished(10000));
    EXPECT_EQ(b.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    EXPECT_TRUE(lignes(traceB).isEmpty());
    EXPECT_TRUE(attends([&] { return contient(traceA, "premier plan"); }));
  }

  std::optional<Identite> autre, moi;
  QTemporaryDir tmp;
  QString partage, maison;
  QProcessEnvironment env;
  QProcess a, b;
};

TEST_F(InstancePartagee, UnVerrouEtUnSocketPlantesDansLeDossierPartageNeBloquentRien) {
  // Another account plants what the pupil's program would have looked for in
  // the shared temporary folder.
  const QString u = QString::number(moi->uid);
  Piege piege(*autre, {nomPartage("vyk2-" + u + ".lock")}, {nomPartage("vyk2-" + u)});
  ASSERT_TRUE(piege.pret());
  const QStringList plantes = contenuPartage();

  lanceDeuxFois();

  const Releve r = piege.bilan();
  EXPECT_EQ(r.connexions, 0);
  EXPECT_EQ(r.octets, 0);
  // Nothing of the program went to the shared folder; the lock is in the
  // pupil's own state folder. (Without XDG_RUNTIME_DIR the toolkit makes its
  // own fallback there, private and checked by it.)
  QStringList nouveaux = contenuPartage();
  for (const QString& p : plantes) nouveaux.removeOne(p);
  nouveaux.removeOne("runtime-" + moi->nom);
  EXPECT_TRUE(nouveaux.isEmpty()) << nouveaux.join(" ").toStdString();
  char hote[256] = {};
  ::gethostname(hote, sizeof hote - 1);
  const QString prive = maison + "/.local/state/vyk2/" + hote;
  EXPECT_TRUE(QFile::exists(prive + "/vyk2.lock"));
  struct stat st {};
  ASSERT_EQ(::lstat(prive.toUtf8().constData(), &st), 0);
  EXPECT_EQ(st.st_uid, moi->uid);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(InstancePartagee, DansLeDossierDExecutionUnSocketDUnAutreEstIgnore) {
  const QString run = dossierExecution();

  // A lock held by a live process and a socket of another identity (root's
  // here, the only one that could put them in the pupil's folder): the
  // program must not speak to it and must start all the same.
  QLockFile verrou(run + "/vyk2/vyk2.lock");
  verrou.setStaleLockTime(0);
  ASSERT_TRUE(verrou.tryLock(0));
  const int fd = ecoute((run + "/vyk2/vyk2.sock").toStdString());
  ASSERT_GE(fd, 0);
  const QString trace = maison + "/trace";
  lance(a, trace);
  EXPECT_TRUE(attends([&] { return contient(trace, "BrixoAbsent: visible"); }))
      << lignes(trace).join(" | ").toStdString() << a.readAllStandardError().toStdString();
  Releve r;
  releve(fd, r);
  EXPECT_EQ(r.octets, 0);
  ::close(fd);
  a.kill();
  a.waitForFinished(5000);
  verrou.unlock();

  // With its own folder free, the pupil's program is single again.
  QFile::remove(run + "/vyk2/vyk2.sock");
  lanceDeuxFois();
  EXPECT_TRUE(QFile::exists(run + "/vyk2/vyk2.sock"));
  EXPECT_TRUE(contenuPartage().isEmpty());
}

TEST_F(InstancePartagee, UnDossierPriveQuiNestPasLeSienEstRefuse) {
  // The pupil's state folder made beforehand by someone else, with a lock
  // and a socket in it.
  char hote[256] = {};
  ::gethostname(hote, sizeof hote - 1);
  const QString prive = maison + "/.local/state/vyk2/" + hote;
  QDir().mkpath(prive);
  for (const QString& d : {maison + "/.local", maison + "/.local/state", maison + "/.local/state/vyk2"})
    ASSERT_EQ(::chown(d.toUtf8().constData(), moi->uid, moi->gid), 0);
  ASSERT_EQ(::chown(prive.toUtf8().constData(), autre->uid, autre->gid), 0);
  QLockFile verrou(prive + "/vyk2.lock");
  ASSERT_TRUE(verrou.tryLock(0));
  const int fd = ecoute((prive + "/vyk2.sock").toStdString());
  ASSERT_GE(fd, 0);

  const QString trace = maison + "/trace";
  lance(a, trace);
  EXPECT_TRUE(attends([&] { return contient(trace, "BrixoAbsent: visible"); }))
      << lignes(trace).join(" | ").toStdString();
  Releve r;
  releve(fd, r);
  EXPECT_EQ(r.connexions, 0);
  ::close(fd);
  a.kill();
  a.waitForFinished(5000);
  const QString erreurs = QString::fromUtf8(a.readAllStandardError());
  EXPECT_TRUE(erreurs.contains("appartient à un autre utilisateur")) << erreurs.toStdString();
}

TEST_F(InstancePartagee, UneInstanceQuiNeRepondPasEstSignalee) {
  const QString run = dossierExecution();
  // The pupil's own earlier instance, hung: it holds the lock, nobody listens.
  pid_t fige = ::fork();
  if (fige == 0) {
    if (!prendIdentite(*moi)) ::_exit(1);
    QLockFile v(run + "/vyk2/vyk2.lock");
    v.setStaleLockTime(0);
    if (!v.tryLock(0)) ::_exit(1);
    ::pause();
    ::_exit(0);
  }
  ASSERT_TRUE(attends([&] { return QFile::exists(run + "/vyk2/vyk2.lock"); }, 5000));

  lance(a, maison + "/trace");
  QString erreurs;
  const bool dit = attends([&] {
    a.waitForReadyRead(50);
    erreurs += QString::fromUtf8(a.readAllStandardError());
    return erreurs.contains("déjà lancé");
  });
  ::kill(fige, SIGKILL);
  ::waitpid(fige, nullptr, 0);
  EXPECT_TRUE(dit) << erreurs.toStdString();
  EXPECT_TRUE(erreurs.contains(QString::number(fige))) << erreurs.toStdString();
  // It tells the user (a window that waits for an answer) rather than
  // ending silently.
  EXPECT_EQ(a.state(), QProcess::Running);
}

}  // namespace
