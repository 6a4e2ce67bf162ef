// The help pages shipped with the program: every context has a page name,
// and every link of every page leads to a page that exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "core/shell/aide.h"

namespace fs = std::filesystem;

TEST(Aide, ContextesEtSommaire) {
  EXPECT_EQ(pageAide(aideSommaire), "index.html");
  EXPECT_EQ(pageAide(123456), "index.html");
  EXPECT_EQ(pageAide(7), "voie.html");
  EXPECT_EQ(pageAide(4), "modes.html");
  EXPECT_EQ(pageAide(806), pageAide(0));  // F1 of the options dialog
  EXPECT_EQ(pageAide(21), "nerf.html");
  EXPECT_EQ(pageAide(22), "ultrasons.html");
}

TEST(Aide, AucunLienMort) {
  const fs::path dossier = fs::path(VYK2_SOURCE_DIR) / "data" / "aide";
  ASSERT_TRUE(fs::is_regular_file(dossier / "index.html"));
  const std::regex lien(R"re((?:href|src)="([^"#:]+)(#[^"]*)?")re");
  int liens = 0;
  for (const auto& f : fs::directory_iterator(dossier)) {
    if (f.path().extension() != ".html") continue;
    std::ifstream in(f.path());
    std::stringstream texte;
    texte << in.rdbuf();
    const std::string s = texte.str();
    for (std::sregex_iterator it(s.begin(), s.end(), lien), fin; it != fin; ++it) {
      ++liens;
      EXPECT_TRUE(fs::exists(dossier / (*it)[1].str()))
          << f.path().filename() << " -> " << (*it)[1].str();
    }
  }
  EXPECT_GT(liens, 10);
}
