// Files written whole or not at all, on a real folder.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/fichiers/ecriture_sure.h"

namespace fs = std::filesystem;

namespace {

// Each test gets its own new folder from mkdtemp, so noms() sees only the files that test wrote,
// and TearDown can delete the folder whole.
class EcritureSure : public ::testing::Test {
 protected:
  void SetUp() override {
    char modele[] = "/tmp/vyk2-ecriture-XXXXXX";
    // mkdtemp replaces the XXXXXX in the buffer itself; the ASSERT in SetUp ends the test if the
    // folder cannot be made, so no test runs with an empty path.
    ASSERT_NE(::mkdtemp(modele), nullptr);
    dossier = modele;
  }
  // Write permission on the folder is given back before removal, so remove_all can delete inside
  // it even if a test left it read-only at 0500.
  void TearDown() override {
    ::chmod(dossier.c_str(), 0700);
    fs::remove_all(dossier);
  }
  // Reads the whole file as raw bytes, so the checks compare exact content; a file that cannot be
  // opened reads as an empty string.
  static std::string lit(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // The folder holds exactly these names (no temporary left behind).
  std::vector<std::string> noms() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier)) n.push_back(e.path().filename());
    // Sorted so the comparison with an expected list does not depend on the order in which the
    // directory is listed.
    std::sort(n.begin(), n.end());
    return n;
  }
  std::string dossier;
};

TEST_F(EcritureSure, ReplacesWholeAndKeepsThePermissionsOfTheReplacedFile) {
  const std::string f = dossier + "/a.qv3";
  ASSERT_TRUE(ecritFichierSur(f, "ancien").ok);
  ::chmod(f.c_str(), 0640);
  // The mode is first set to 0640 so the later check shows that the new file took the replaced
  // file's permissions; the callback then writes 100000 pieces of 10 bytes, 1000000 bytes in all.
  const auto r = ecritFichierSur(f, [](TflotOctets& o) {
    // More than the write buffer, in pieces.
    for (int i = 0; i < 100000; ++i) o.ecrit("0123456789");
  });
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.chemin, f);
  EXPECT_EQ(lit(f).size(), 1000000u);
  struct stat s {};
  ASSERT_EQ(::stat(f.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0640u);
  EXPECT_EQ(noms(), std::vector<std::string>{"a.qv3"});
}

TEST_F(EcritureSure, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  // Root ignores the folder's permissions, so the EACCES refusal could not happen and the test
  // would fail for a reason of its own.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes in read-only folders";
  const std::string f = dossier + "/a.VY2";
  ASSERT_TRUE(ecritFichierSur(f, "bon").ok);
  ::chmod(dossier.c_str(), 0500);
  // The folder is read-only for this call only and made writable again at once, before any check,
  // so a failed expectation never leaves it locked.
  const auto r = ecritFichierSur(f, "nouveau");
  ::chmod(dossier.c_str(), 0700);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, EACCES);
  EXPECT_EQ(r.message, "Ecriture non autorisée dans ce dossier");
  EXPECT_EQ(lit(f), "bon");
  EXPECT_EQ(noms(), std::vector<std::string>{"a.VY2"});
}

// A disk that fills up mid-write: the file-size limit stops the writes the
// way a full disk does, and works for root too.
TEST_F(EcritureSure, AWriteStoppedMidwayLeavesTheOldFileAndNoTemporary) {
  const std::string f = dossier + "/long.qv3";
  ASSERT_TRUE(ecritFichierSur(f, "bonne sauvegarde").ok);
  rlimit avant {};
  ::getrlimit(RLIMIT_FSIZE, &avant);
  // Past RLIMIT_FSIZE the kernel sends SIGXFSZ, which ends the process by default; ignoring it
  // makes the write fail with EFBIG instead.
  auto* const ancien = std::signal(SIGXFSZ, SIG_IGN);
  rlimit petite = avant;
  // 100000 bytes, a tenth of the 1000000 the callback writes, so the write stops midway.
  petite.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
  const auto r = ecritFichierSur(f, [](TflotOctets& o) {
    for (int i = 0; i < 100000; ++i) o.ecrit("0123456789");
  });
  ::setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, ancien);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.erreur, EFBIG);
  EXPECT_EQ(r.message, "Fichier trop grand pour le disque");
  EXPECT_EQ(lit(f), "bonne sauvegarde");
  EXPECT_EQ(noms(), std::vector<std::string>{"long.qv3"});
}

TEST_F(EcritureSure, ErrorsOfTheTargetItself) {
  // A folder already has the target's name.
  fs::create_directory(dossier + "/dossier.qv3");
  auto r = ecritFichierSur(dossier + "/dossier.qv3", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Ce nom est celui d'un dossier");
  // The parent folder does not exist.
  r = ecritFichierSur(dossier + "/absent/x.qv3", "x");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Dossier introuvable");
}

TEST_F(EcritureSure, ANewFileNeverReplacesOneButTakesTheNameOfACopy) {
  const std::string f = dossier + "/VYK2_mer. 9 déc. 16h5.qv3";
  // Three writes to the same name: the second and third get " (2)" and " (3)" before the
  // extension, and each earlier file keeps its content.
  const auto r1 = ecritNouveauFichier(f, "premier");
  const auto r2 = ecritNouveauFichier(f, "second");
  const auto r3 = ecritNouveauFichier(f, "troisième");
  ASSERT_TRUE(r1.ok && r2.ok && r3.ok);
  EXPECT_EQ(r1.chemin, f);
  EXPECT_EQ(r2.chemin, dossier + "/VYK2_mer. 9 déc. 16h5 (2).qv3");
  EXPECT_EQ(r3.chemin, dossier + "/VYK2_mer. 9 déc. 16h5 (3).qv3");
  EXPECT_EQ(lit(r1.chemin), "premier");
  EXPECT_EQ(lit(r2.chemin), "second");
  EXPECT_EQ(noms().size(), 3u);
  // A name without extension, in a folder whose name has a dot.
  fs::create_directory(dossier + "/v.1");
  // Here the only dot is in the folder's name, so the counter goes at the end of the file name and
  // not before ".1".
  ASSERT_TRUE(ecritNouveauFichier(dossier + "/v.1/sans", "a").ok);
  EXPECT_EQ(ecritNouveauFichier(dossier + "/v.1/sans", "b").chemin, dossier + "/v.1/sans (2)");
}

}  // namespace
