// The XML data file, read back by an independent reader (xmllint).
#include <gmock/gmock.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>

#include "banc_echange.h"
#include "core/exchange/echange.h"
#include "core/exchange/xml_donnees.h"

namespace {

using namespace banc;

// Output and exit status of a command.
std::pair<std::string, int> execute(const std::string& commande) {
  std::string sortie;
  // Standard error is merged into the output so that xmllint's messages appear when an assertion
  // fails.
  FILE* p = ::popen((commande + " 2>&1").c_str(), "r");
  // -1 cannot be confused with an exit code, which ranges from 0 to 255.
  if (!p) return {"", -1};
  char tampon[4096];
  // Reads until fread returns 0, at end of output or on an error.
  for (std::size_t n; (n = std::fread(tampon, 1, sizeof tampon, p)) > 0;) sortie.append(tampon, n);
  const int statut = ::pclose(p);
  // pclose gives a wait status; a command killed by a signal yields -1 instead of an exit code.
  return {sortie, WIFEXITED(statut) ? WEXITSTATUS(statut) : -1};
}

struct Xml : Echange {
  HorlogeArretee h;
  TechangeDonnees e{*g, h};
  std::string fichier;
  void SetUp() override {
    // An ASSERT in SetUp stops the test before any file is written.
    ASSERT_EQ(execute("xmllint --version").second, 0) << "xmllint is missing: run scripts/setup-deps";
    e.infos = infos;
    // The version carries & and < so that reading it back checks the escaping.
    e.infos.versionBrixo = "VYK2 V3.2 & <test>";
    // The non-ASCII letter in the file name takes the path through the writer and the shell as
    // well.
    fichier = dossier + "/données.xml";
  }
  // An XPath expression evaluated by xmllint on the file.
  std::string xpath(const std::string& expression) {
    // Both arguments are single-quoted for the shell, so an expression must not itself contain a
    // single quote.
    auto [sortie, statut] = execute("xmllint --xpath '" + expression + "' '" + fichier + "'");
    // A failed query returns text that can equal no expected value, so the comparison shows
    // xmllint's status and message.
    if (statut != 0) return "<erreur " + std::to_string(statut) + ": " + sortie + ">";
    // xmllint ends its answer with a line break.
    if (!sortie.empty() && sortie.back() == '\n') sortie.pop_back();
    return sortie;
  }
};

TEST_F(Xml, TwoChannelsReadBackByAnotherParser) {
  temps(8, 0.5);
  voie(6, "θ", "°", "Angle & <x>", {0.00009, 1e-26, -2.5, 12345678, 1, 2, 3, 4});
  const auto r = e.SauveDonneesXML(fichier, TDateHeure{});
  ASSERT_TRUE(r && r->ok);
  const auto [sortie, statut] = execute("xmllint --noout '" + fichier + "'");
  EXPECT_EQ(statut, 0) << sortie;
  const std::string texte = lit(fichier);
  // rfind starting at position 0 can only match at the start, so 0 means the file begins with the
  // declaration.
  EXPECT_EQ(texte.rfind("<?xml version=\"1.0\" encoding=\"utf-8\"?>", 0), 0u) << texte.substr(0, 60);

  EXPECT_EQ(xpath("string(/racine/SOURCE/logiciel)"), "VYK 2");
  EXPECT_EQ(xpath("string(/racine/SOURCE/version)"), "VYK2 V3.2 & <test>");
  EXPECT_EQ(xpath("count(/racine/VARIABLE)"), "2");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/@genre)"), "0");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/@precision)"), "5");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[1]/nom)"), "t");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/nom)"), "θ");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/unite)"), "°");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Description)"), "Angle & <x>");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/VarControle)"), "false");
  // The children in their order.
  EXPECT_EQ(xpath("name(/racine/VARIABLE[2]/*[4])"), "VarControle");
  EXPECT_EQ(xpath("name(/racine/VARIABLE[2]/*[5])"), "Page");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Page/@NroPage)"), "0");
  EXPECT_EQ(xpath("count(/racine/VARIABLE[2]/Page/Valeur)"), "8");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Page/Valeur[1]/@id)"), "0");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Page/Valeur[1])"), "9E-05");
  // Missing values are written like any other.
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Page/Valeur[@id=1])"), "1E-26");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Page/Valeur[@id=3])"), "1.234568E07");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/Page/Valeur[@id=7])"), "4");
  EXPECT_EQ(xpath("string(/racine/COMMENTAIRE/Texte/@nroPage)"), "0");
  EXPECT_EQ(xpath("string(/racine/COMMENTAIRE/Texte)"), "");
  // VarSelect names the last channel only.
  EXPECT_EQ(xpath("string(/racine/COMMENTAIRE/VarSelect)"), "θ(°)");
  EXPECT_EQ(xpath("name(/racine/*[last()])"), "COMMENTAIRE");
}

TEST_F(Xml, DateVariableFirstInLongRecordings) {
  using namespace std::chrono;
  // 1800 s steps make id 2 fall 3600 s after the start, the value checked below.
  temps(8, 1800);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  g->baseDeTemps->FDureeBalayage = 7200;
  const TDateHeure debut = system_clock::from_time_t(1765296000);
  ASSERT_TRUE(e.SauveDonneesXML(fichier, debut).value().ok);
  EXPECT_EQ(xpath("count(/racine/VARIABLE)"), "3");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[1]/nom)"), "Date");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[1]/unite)"), "");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/nom)"), "t");
  // Each date value ends with a blank.
  EXPECT_EQ(xpath("string(/racine/VARIABLE[1]/Page/Valeur[@id=0])"), formatDateHeure(debut) + " ");
  EXPECT_EQ(xpath("string(/racine/VARIABLE[1]/Page/Valeur[@id=2])"),
            formatDateHeure(debut + seconds(3600)) + " ");

  // Exactly an hour: no date.
  g->baseDeTemps->FDureeBalayage = 3600;
  // The same file is written again; the date variable, first when present, is gone and t is first.
  ASSERT_TRUE(e.SauveDonneesXML(fichier, debut).value().ok);
  EXPECT_EQ(xpath("string(/racine/VARIABLE[1]/nom)"), "t");
}

TEST_F(Xml, SevenPointsWriteNoFile) {
  temps(7, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7});
  EXPECT_FALSE(e.SauveDonneesXML(fichier, TDateHeure{}).has_value());
  // With too few points not even an empty file is created.
  EXPECT_FALSE(fs::exists(fichier));
}

TEST_F(Xml, ABrokenNameStillGivesAWellFormedFile) {
  temps(8, 1);
  // Invalid UTF-8 and control characters XML 1.0 cannot carry.
  voie(6, "a\xFF" "b\x01" "c", "V\x0B", "", {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(e.SauveDonneesXML(fichier, TDateHeure{}).value().ok);
  const auto [sortie, statut] = execute("xmllint --noout '" + fichier + "'");
  EXPECT_EQ(statut, 0) << sortie;
  // The invalid byte becomes U+FFFD and the control character a space; the XML check above passing
  // shows that the unit's control character was removed too.
  EXPECT_EQ(xpath("string(/racine/VARIABLE[2]/nom)"), "a\uFFFDb c");
}

}  // namespace
