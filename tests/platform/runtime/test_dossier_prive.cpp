// The user's private run-time folder: where it is, what is accepted as one,
// and that a folder planted by someone else is refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/dossier_prive.h"

namespace fs = std::filesystem;

namespace {

// Sets (or unsets, with nullptr) an environment variable for one scope.
class Variable {
public:
  Variable(const char* nom, const char* valeur) : nom_(nom) {
    if (const char* v = std::getenv(nom)) avant_ = v;
    valeur ? ::setenv(nom, valeur, 1) : ::unsetenv(nom);
  }
  ~Variable() { avant_ ? ::setenv(nom_, avant_->c_str(), 1) : ::unsetenv(nom_); }
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

private:
  const char* nom_;
  std::optional<std::string> avant_;
};

struct Dossier {
  fs::path chemin;
  Dossier() {
    char modele[] = "/tmp/vyk2-prive-XXXXXX";
    chemin = ::mkdtemp(modele);
  }
  ~Dossier() {
    std::error_code ec;
    fs::remove_all(chemin, ec);
  }
  std::string operator/(const std::string& s) const { return (chemin / s).string(); }
};

mode_t mode(const std::string& chemin) {
  struct stat st {};
  return ::lstat(chemin.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

std::string hote() {
  char nom[256] = {};
  ::gethostname(nom, sizeof nom - 1);
  return nom;
}

TEST(DossierPrive, LeDossierDExecutionDeLUtilisateurSinonLeDossierDEtatParMachine) {
  Dossier d;
  fs::create_directories(d / "run");
  ::chmod((d / "run").c_str(), 0700);
  Variable etat("XDG_STATE_HOME", (d / "etat").c_str());
  {
    Variable r("XDG_RUNTIME_DIR", (d / "run").c_str());
    EXPECT_EQ(cheminDossierExecution(), d / "run/vyk2");
    const DossierPrive p = dossierExecution();
    ASSERT_TRUE(p.ok()) << p.erreur;
    EXPECT_EQ(p.chemin, d / "run/vyk2");
    EXPECT_EQ(mode(p.chemin), 0700u);
  }
  // A run-time folder that others may enter (or a shared one such as /tmp)
  // is no place for the lock: the per-machine state folder is used instead.
  ::chmod((d / "run").c_str(), 01777);
  const std::string run = d / "run";
  for (const char* runtime : {run.c_str(), "/tmp", "relatif", static_cast<const char*>(nullptr)}) {
    Variable r("XDG_RUNTIME_DIR", runtime);
    EXPECT_EQ(cheminDossierExecution(), d / ("etat/vyk2/" + hote())) << (runtime ? runtime : "(unset)");
  }
  Variable r("XDG_RUNTIME_DIR", nullptr);
  const DossierPrive p = dossierExecution();
  ASSERT_TRUE(p.ok()) << p.erreur;
  EXPECT_EQ(mode(p.chemin), 0700u);
  EXPECT_EQ(mode(d / "etat/vyk2"), 0700u);  // new parents are private too
  {
    Variable e("XDG_STATE_HOME", nullptr);
    Variable h("HOME", "/home/eleve");
    EXPECT_EQ(cheminDossierExecution(), "/home/eleve/.local/state/vyk2/" + hote());
  }
  // Without HOME the home folder comes from the user database, never "/".
  Variable e("XDG_STATE_HOME", nullptr);
  Variable h("HOME", nullptr);
  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  EXPECT_EQ(cheminDossierExecution(), std::string(pw->pw_dir) + "/.local/state/vyk2/" + hote());
}

TEST(DossierPrive, UnLienOuUnFichierALaPlaceDuDossierEstRefuse) {
  Dossier d;
  // Our own folder with a loose mode is made private again.
  fs::create_directories(d / "large");
  ::chmod((d / "large").c_str(), 0755);
  EXPECT_FALSE(refusDossierPrive(d / "large").empty());
  DossierPrive p = prepareDossierPrive(d / "large");
  EXPECT_TRUE(p.ok()) << p.erreur;
  EXPECT_EQ(mode(d / "large"), 0700u);

  // A link put in its place, even to a private folder, is refused.
  fs::create_directory_symlink(d / "large", d / "lien");
  p = prepareDossierPrive(d / "lien");
  EXPECT_FALSE(p.ok());
  EXPECT_NE(p.erreur.find("lien"), std::string::npos) << p.erreur;

  // A file in its place.
  ::close(::creat((d / "fichier").c_str(), 0600));
  EXPECT_FALSE(prepareDossierPrive(d / "fichier").ok());
  EXPECT_FALSE(prepareDossierPrive("relatif/x").ok());

  // Writable by the group: not to be trusted for links either.
  fs::create_directories(d / "groupe");
  ::chmod((d / "groupe").c_str(), 0775);
  EXPECT_FALSE(refusDossierDeConfiance(d / "groupe").empty());
  ::chmod((d / "groupe").c_str(), 0755);
  EXPECT_EQ(refusDossierDeConfiance(d / "groupe"), "");
  p = prepareDossierDeConfiance(d / "groupe");
  EXPECT_TRUE(p.ok()) << p.erreur;
  EXPECT_EQ(mode(d / "groupe"), 0755u);  // a trusted folder keeps its mode
  p = prepareDossierDeConfiance(d / "neuf/ports");
  EXPECT_TRUE(p.ok()) << p.erreur;
  EXPECT_EQ(mode(d / "neuf/ports"), 0700u);
}

TEST(DossierPrive, UnDossierDUnAutreUtilisateurEstRefuseSansEtreModifie) {
  if (::getuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  const passwd* autre = ::getpwnam("nobody");
  ASSERT_NE(autre, nullptr);
  Dossier d;
  fs::create_directories(d / "plante");
  ::chmod((d / "plante").c_str(), 0700);
  ASSERT_EQ(::chown((d / "plante").c_str(), autre->pw_uid, autre->pw_gid), 0);
  const DossierPrive p = prepareDossierPrive(d / "plante");
  EXPECT_FALSE(p.ok());
  EXPECT_NE(p.erreur.find("autre utilisateur"), std::string::npos) << p.erreur;
  EXPECT_FALSE(prepareDossierDeConfiance(d / "plante").ok());
  struct stat st {};
  ASSERT_EQ(::stat((d / "plante").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, autre->pw_uid);

  // Nor is a run-time folder that is not the user's own.
  Variable r("XDG_RUNTIME_DIR", (d / "plante").c_str());
  Variable e("XDG_STATE_HOME", (d / "etat").c_str());
  EXPECT_EQ(cheminDossierExecution(), d / ("etat/vyk2/" + hote()));
}

TEST(DossierPrive, LeDossierDesPortsSuitLaMemeRegle) {
  Dossier d;
  fs::create_directories(d / "run");
  ::chmod((d / "run").c_str(), 0700);
  Variable etat("XDG_STATE_HOME", (d / "etat").c_str());
  struct Cas {
    const char* ports;
    const char* runtime;
    std::string attendu;
  };
  const std::string repli = d / ("etat/vyk2/" + hote() + "/ports");
  const std::string run = d / "run";
  const std::vector<Cas> cas = {
      {"/a/b", run.c_str(), "/a/b"},
      {nullptr, run.c_str(), d / "run/vyk2/ports"},
      {"", run.c_str(), d / "run/vyk2/ports"},
      {nullptr, nullptr, repli},
      {nullptr, "relatif", repli},
      // A shared run-time folder would give a predictable name that another
      // account can take first.
      {nullptr, "/tmp", repli},
  };
  for (const auto& c : cas) {
    Variable p("VYK2_PORTS_DIR", c.ports);
    Variable r("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(dossierPortsParDefaut(), c.attendu) << (c.runtime ? c.runtime : "(unset)");
  }
}

}  // namespace
