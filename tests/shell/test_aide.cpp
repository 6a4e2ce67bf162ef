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

// Every window's context opens a page of its own (and its section), never
// the table of contents for want of one.
TEST(Aide, ChaqueContexteASaPage) {
  const fs::path dossier = fs::path(VYK2_SOURCE_DIR) / "data" / "aide";
  for (int c : contextesAide()) {
    const std::string page = pageAide(c);
    ASSERT_NE(page, pageSommaire) << c;
    const std::string fichier = page.substr(0, page.find('#'));
    ASSERT_TRUE(fs::is_regular_file(dossier / fichier)) << c << ": " << page;
    if (const auto diese = page.find('#'); diese != std::string::npos) {
      std::ifstream in(dossier / fichier);
      std::stringstream texte;
      texte << in.rdbuf();
      EXPECT_NE(texte.str().find("id=\"" + page.substr(diese + 1) + "\""), std::string::npos) << page;
    }
  }
  // The generator's button and the computed channel's dialog share 19 in the
  // numbering the program inherits: each has its own page here.
  EXPECT_NE(pageAide(aide::generateurs), pageAide(aide::voieCalculee));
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
