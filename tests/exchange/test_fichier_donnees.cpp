// The companion program's data file, byte for byte, and the backups written
// into a real folder.
#include <gmock/gmock.h>
#include <locale.h>

#include <chrono>
#include <ctime>
#include <regex>

#include "banc_echange.h"
#include "core/exchange/echange.h"
#include "core/exchange/fichier_donnees.h"

namespace {

using namespace banc;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// Bytes spelled with their escapes kept apart from the digits after them.
std::string o(std::initializer_list<std::string> morceaux) {
  // Joining separate pieces keeps a hex escape from swallowing the digits after it: written as one
  // literal, "\xA3" followed by "2 NOM VAR" would read \xA32 as a single escape.
  std::string r;
  for (const auto& m : morceaux) r += m;
  return r;
}

TEST_F(Echange, SmallBackupFileByteForByte) {
  // Eight samples 0.125 s apart give the time column 0 to 0.875 expected below.
  temps(8, 0.125);
  // The values exercise the number format: 0.00009 gives "9E-05", 12345678 gives "1.234568E07" and
  // 123.456789 gives "123.4568", seven significant digits at most, while 1e-26 is written as it
  // stands.
  voie(6, "θ (°)", "V", "Angle", {0, 0.00009, -2.5, 12345678, 123.456789, 0.0001, 1e-26, 1});
  // The count after each section header is the number of lines that follow it: two for the
  // variable sections and ACQUISITION, one for PAGE COMMENT, eight rows for VALEUR VAR; lines end
  // in CR LF and each row in a blank.
  const std::string attendu = o({
      "QUIRINEL TAVELMOR WINDOWS 1.0\r\n",
      "\xA3", "2 NOM VAR\r\n",
      "t\r\n",
      "\x8C", " (", "\xB0", ")\r\n",
      "\xA3", "2 GENRE VAR\r\n0\r\n0\r\n",
      "\xA3", "2 UNITE VAR\r\ns\r\nV\r\n",
      "\xA3", "2 SIGNIF VAR\r\nTemps\r\nAngle\r\n",
      "\xA3", "2 ACQUISITION\r\nEXTERNE\r\n/usr/bin/vyk2\r\n",
      "\xA3", "1 PAGE COMMENT\r\nEssai\r\n",
      "&8 VALEUR VAR\r\n",
      "0 0 \r\n",
      "0.125 9E-05 \r\n",
      "0.25 -2.5 \r\n",
      "0.375 1.234568E07 \r\n",
      "0.5 123.4568 \r\n",
      "0.625 0.0001 \r\n",
      // No line is left out for a missing value.
      "0.75 1E-26 \r\n",
      "0.875 1 \r\n",
  });
  EXPECT_EQ(octetsSauvegarde(*g, infos, TDateHeure{}), attendu);
}

TEST_F(Echange, SevenPointsMakeNoFileEightDo) {
  temps(7, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7});
  // Below eight points both byte builders return an empty string rather than a short file.
  EXPECT_EQ(octetsSauvegarde(*g, infos, TDateHeure{}), "");
  EXPECT_EQ(octetsPlusieursPages(*g, infos, page), "");
  HorlogeArretee h;
  TechangeDonnees e(*g, h);
  e.infos = infos;
  // An empty optional means nothing was attempted, which differs from a result whose ok is false.
  EXPECT_FALSE(e.SauveDonnees(TDateHeure{}).has_value());
  EXPECT_FALSE(e.SauvePlusieursPages().has_value());
  // No file may appear in the folder, not even an empty one.
  EXPECT_TRUE(fichiers().empty());

  // The same object is reused: it reads the channels when it saves, so refilling them is enough
  // for the next calls.
  temps(8, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(e.SauveDonnees(TDateHeure{}).value().ok);
  ASSERT_TRUE(e.SauvePlusieursPages().value().ok);
  // Two files show that the page save did not overwrite the data save.
  EXPECT_EQ(fichiers().size(), 2u);
}

TEST_F(Echange, DateColumnAboveOneHourOnly) {
  using namespace std::chrono;
  // 900 s steps put the eighth point at 7 × 900 = 6300 s, the last line checked below.
  temps(8, 900);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  const TDateHeure debut = system_clock::from_time_t(1765296000);  // a whole minute
  // A sweep of exactly one hour still gets no date column.
  g->baseDeTemps->FDureeBalayage = 3600;
  std::vector<std::string> l = lignes(octetsSauvegarde(*g, infos, debut), "\r\n");
  EXPECT_EQ(l[1], "\xA3" "2 NOM VAR");
  EXPECT_EQ(l[2], "t");
  EXPECT_EQ(l.back(), "6300 8 ");

  g->baseDeTemps->FDureeBalayage = 7200;
  l = lignes(octetsSauvegarde(*g, infos, debut), "\r\n");
  // One header line, four variable sections of a header plus three names (Date, t, U), three
  // ACQUISITION lines, two comment lines, the values header and eight rows: 1 + 16 + 3 + 2 + 1 + 8
  // = 31.
  ASSERT_EQ(l.size(), 1u + 4 * 4 + 3 + 2 + 1 + 8);
  EXPECT_THAT(std::vector<std::string>(l.begin() + 1, l.begin() + 5),
              ElementsAre("\xA3" "3 NOM VAR", "Date", "t", "U"));
  EXPECT_THAT(std::vector<std::string>(l.begin() + 9, l.begin() + 13),
              ElementsAre("\xA3" "3 UNITE VAR", "", "s", "V"));
  EXPECT_THAT(std::vector<std::string>(l.begin() + 13, l.begin() + 17),
              ElementsAre("\xA3" "3 SIGNIF VAR", "", "Temps", ""));
  // The date, a blank, the time, then the values; 900 s after the start.
  EXPECT_EQ(l[l.size() - 8], formatDateHeure(debut) + " 0 1 ");
  EXPECT_EQ(l[l.size() - 7], formatDateHeure(debut + seconds(900)) + " 900 2 ");
  // The date itself holds a space, so a reader that splits on blanks sees it as two fields.
  EXPECT_NE(formatDateHeure(debut).find(' '), std::string::npos);
}

TEST_F(Echange, GreekTableAndCharactersOutsideTheCodePage) {
  temps(8, 1);
  // Every letter of the table, κ as "k", ι not in it, a character Windows-1252
  // lacks, a line break and a tab that would break the sections.
  voie(6, "αβχδεφγηλνπθρστωξψζΔΦΓΛΠΘΣΩΞΨκμι", "€é", "a\nb\tc→d",
       {1, 2, 3, 4, 5, 6, 7, 8});
  // Index 3 is the channel's name under NOM VAR, 9 its unit under UNITE VAR and 12 its meaning
  // under SIGNIF VAR.
  const std::vector<std::string> l = lignes(octetsSauvegarde(*g, infos, TDateHeure{}), "\r\n");
  EXPECT_EQ(l[3], o({"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x8A\x8B\x8C\x8D\x8E\x8F\x90",
                     "\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F", "k", "\xB5", "?"}));
  // Both characters of the unit exist in the Windows code page and take one byte each.
  EXPECT_EQ(l[9], "\x80\xE9");
  // The line break and the tab become spaces so they cannot start a new line or field, and the
  // arrow, outside the code page, becomes "?".
  EXPECT_EQ(l[12], "a b c?d");
  // A C1 control character is a control character like the others, not φ.
  voie(6, "a\xC2\x85" "b", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(lignes(octetsSauvegarde(*g, infos, TDateHeure{}), "\r\n")[3], "a b");
}

TEST_F(Echange, OnePagePerQuantityWithTheConstantOfEachPage) {
  temps(8, 1);
  voie(6, "U1", "V", "Tension", {1, 2, 3, 4, 5, 6, 7, 8});
  voie(7, "I", "mA", "Courant", {8, 7, 6, 5, 4, 3, 2, 1});
  page.NomEdit = "R";
  page.UniteEdit = "Ω";
  page.SignifEdit = "Résistance";
  // One constant per page: " 1 00 " is read with its blanks dropped, giving "100" for the first
  // page.
  page.GridEdit = {" 1 00 ", "abc"};
  // Only the first channel's name is among the variables; the second channel becomes the second
  // page, its values under the same column, as "0 8 " at index 38 shows.
  const std::vector<std::string> l = lignes(octetsPlusieursPages(*g, infos, page), "\r\n");
  const std::vector<std::string> debut(l.begin(), l.begin() + 22);
  EXPECT_THAT(debut, ElementsAre("QUIRINEL TAVELMOR WINDOWS 1.0", "\xA3" "2 NOM VAR", "t", "U1",
                                 "\xA3" "2 GENRE VAR", "0", "0", "\xA3" "2 UNITE VAR", "s", "V",
                                 "\xA3" "2 SIGNIF VAR", "Temps", "Tension", "\xA3" "1 NOM CONST",
                                 "R", "\xA3" "1 SIGNIF CONST", "R\xE9sistance",
                                 "\xA3" "1 UNITE CONST", "?", "\xA3" "2 ACQUISITION", "EXTERNE",
                                 "/usr/bin/vyk2"));
  // Two pages of 8 points, each with its comment and its constant.
  ASSERT_EQ(l.size(), 22u + 2 * (2 + 1 + 8 + 2));
  // Each page takes 13 lines: 22 to 34 for the first and 35 to 47 for the second.
  EXPECT_EQ(l[22], "\xA3" "1 PAGE COMMENT");
  EXPECT_EQ(l[24], "&8 VALEUR VAR");
  EXPECT_EQ(l[25], "0 1 ");
  EXPECT_EQ(l[33], "&1 VALEUR CONST");
  EXPECT_EQ(l[34], "100");
  EXPECT_EQ(l[38], "0 8 ");
  EXPECT_EQ(l[46], "&1 VALEUR CONST");
  EXPECT_EQ(l[47], "0");  // "abc" is no number
}

TEST_F(Echange, EqualNamesAreMadeUniqueInTheChannels) {
  struct Cas {
    std::vector<int> slots;
    std::vector<std::string> noms;
    std::vector<std::string> attendus;
  };
  // The cases fix the outcome slot by slot: a renamed channel takes its slot number as suffix,
  // slot 8 in the second case keeps its name, slots 11 and 12 keep equal names, and distinct names
  // are never touched.
  const Cas cas[] = {
      {{6, 9}, {"U", "U"}, {"U6", "U9"}},
      {{6, 7, 8}, {"U", "U", "U"}, {"U6", "U7", "U"}},
      {{11, 12}, {"X", "X"}, {"X", "X"}},
      {{6, 7}, {"U", "V"}, {"U", "V"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.noms.size());
    // Every slot is switched off first so channels from the previous case do not take part.
    for (int s = 1; s <= 12; ++s) g->voie(s)->active = false;
    temps(8, 1);
    for (std::size_t i = 0; i < c.slots.size(); ++i)
      voie(c.slots[i], c.noms[i], "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
    HorlogeArretee h;
    TechangeDonnees e(*g, h);
    e.infos = infos;
    ASSERT_TRUE(e.SauveDonnees(TDateHeure{}).value().ok);
    std::vector<std::string> apres;
    // The names are changed in the channels themselves, not only in the file.
    for (int s : c.slots) apres.push_back(g->voie(s)->nom);
    EXPECT_EQ(apres, c.attendus);
    // The file carries them, and so does the next table.
    const std::string table = e.EnvoieDonnees(false);
    for (const std::string& n : c.attendus)
      EXPECT_NE(table.find("\t" + n + "\t"), std::string::npos) << n;
  }
}

TEST(NomSauvegarde, DayAndMonthNamesOfTheUsersLocale) {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 9;
  t.tm_wday = 3;
  t.tm_hour = 16;
  t.tm_min = 5;
  locale_t fr = newlocale(LC_TIME_MASK, "fr_FR.UTF-8", locale_t(nullptr));
  // Without the French locale the expectations below would fail for the wrong reason, so the test
  // stops here.
  ASSERT_NE(fr, locale_t(nullptr)) << "the French locale is missing: run scripts/setup-deps";
  freelocale(fr);
  // Day and hour carry no leading zero: minute 5 is written "16h5".
  EXPECT_EQ(nomSauvegarde(t, "fr_FR.UTF-8"), "VYK2_mer. 9 d\u00e9c. 16h5.qv3");
  EXPECT_EQ(nomSauvegarde(t, "C"), "VYK2_Wed 9 Dec 16h5.qv3");
  // "": the locale the user runs, from the environment.
  const char* avant = getenv("LC_ALL");
  // The value is copied because a later setenv may overwrite the string getenv returned.
  const std::string garde = avant ? avant : "";
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(nomSauvegarde(t), "VYK2_mer. 9 d\u00e9c. 16h5.qv3");
  setenv("LC_ALL", "C", 1);
  EXPECT_EQ(nomSauvegarde(t), "VYK2_Wed 9 Dec 16h5.qv3");
  // The environment is put back as it was, variable unset when it was absent, so later tests see
  // the same locale.
  if (avant) setenv("LC_ALL", garde.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST_F(Echange, TwoBackupsInTheSameMinuteKeepBoth) {
  using namespace std::chrono;
  temps(8, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  HorlogeArretee h;
  TechangeDonnees e(*g, h);
  e.infos = infos;
  // The "C" locale makes the names match the one built below with the same locale.
  e.localeNoms = "C";
  const TDateHeure maintenant = system_clock::from_time_t(1765296300);
  // A frozen wall clock puts both saves in the same minute, so they want the same name.
  e.horlogeMurale = [&] { return maintenant; };
  const auto r1 = e.SauveDonnees(TDateHeure{});
  // New values tell the two files apart: last rows "7 8 " and "7 9 ".
  voie(6, "U", "V", "", {9, 9, 9, 9, 9, 9, 9, 9});
  const auto r2 = e.SauveDonnees(TDateHeure{});
  ASSERT_TRUE(r1 && r1->ok && r2 && r2->ok);
  const std::time_t tt = system_clock::to_time_t(maintenant);
  std::tm heure{};
  // The expected name is built from local time, the conversion the save must use for the names to
  // match.
  localtime_r(&tt, &heure);
  const std::string nom = nomSauvegarde(heure, "C");
  // The four-character extension is cut and put back after the suffix: "… 16h5.qv3" becomes "…
  // 16h5 (2).qv3".
  const std::string copie = nom.substr(0, nom.size() - 4) + " (2).qv3";
  EXPECT_THAT(fichiers(), UnorderedElementsAre(nom, copie));
  EXPECT_EQ(r1->chemin, dossier + "/" + nom);
  EXPECT_EQ(r2->chemin, dossier + "/" + copie);
  EXPECT_EQ(lignes(lit(r1->chemin), "\r\n").back(), "7 8 ");
  EXPECT_EQ(lignes(lit(r2->chemin), "\r\n").back(), "7 9 ");
}

TEST_F(Echange, AFailedBackupSaysWhyAndLeavesNothingBehind) {
  temps(8, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  // The data folder is a file: nothing can be written under it.
  std::ofstream(dossier + "/fichier") << "x";
  HorlogeArretee h;
  TechangeDonnees e(*g, h);
  e.infos = infos;
  // The trailing slash makes the path name a folder inside a regular file.
  e.infos.repertoireDonnees = dossier + "/fichier/";
  std::string erreur;
  EXPECT_FALSE(e.sauvegardeAutomatique(0, erreur));
  EXPECT_FALSE(erreur.empty());
  // The failed save leaves no partial file and keeps the existing one intact.
  EXPECT_THAT(fichiers(), ElementsAre("fichier"));
  EXPECT_EQ(lit(dossier + "/fichier"), "x");
  // Too few points is no failure.
  temps(7, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7});
  // Cleared so the check below sees only what this call writes.
  erreur.clear();
  EXPECT_TRUE(e.sauvegardeAutomatique(0, erreur));
  EXPECT_EQ(erreur, "");
}

}  // namespace
