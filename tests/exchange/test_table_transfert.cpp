// The transfer table in its two forms, with the companion program's blocks,
// and the added columns and rows.
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <csignal>

#include "banc_echange.h"
#include "core/exchange/echange.h"
#include "core/exchange/table_transfert.h"

namespace {

using namespace banc;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

struct Table : Echange {
  HorlogeArretee h;
  TechangeDonnees e{*g, h};
  void SetUp() override { e.infos = infos; }
  std::vector<std::string> presse(bool versTavelmor) {
    return lignes(e.EnvoieDonnees(versTavelmor), "\n");
  }
};

TEST_F(Table, ClipboardTableOfATimeRecording) {
  temps(3, 0.5);
  voie(6, "θ (°)", "°", "Angle", {1, 2, 3});
  voie(7, "U", "V", "", {0.00009, 1e-26, -2.5});
  EXPECT_THAT(presse(false), ElementsAre("/usr/bin/vyk2", "Acquisition par Brixo VYK-2", "Essai",
                                         "t\tθ (°)\tU\t", "s\t°\tV\t", "Temps\tAngle\t\t",
                                         // point 1 has a missing value: no line
                                         "0\t1\t9E-05\t", "1\t3\t-2.5\t"));
  // After any table the page dialog offers a new page: the title line is empty.
  EXPECT_EQ(presse(false)[1], "");
}

TEST_F(Table, PointNumbersReplaceTheMissingValuesOfSlotOne) {
  // Point-by-point with the numbers: slot 1 (the abscissa of other modes)
  // is no column of its own, but its missing value still drops the point.
  g->ModeAcq = AcqPoint;
  e.infos.sauveNum = true;
  voie(1, "t", "s", "", {0, 1e-26, 2});
  voie(6, "U", "V", "Tension", {5, 6, 7});
  // Slot 1 holds the numbers once the table is built: the second point
  // is kept, its number written.
  EXPECT_THAT(presse(false), ElementsAre("/usr/bin/vyk2", "Acquisition par Brixo VYK-2", "Essai",
                                         "num\tU\t", "\tV\t", "\tTension\t", "0\t5\t", "1\t6\t",
                                         "2\t7\t"));
  EXPECT_EQ(g->voie(1)->vecteurAff[60000], 60000);
  // Without the numbers (plain form) a missing value anywhere drops the point.
  e.infos.sauveNum = false;
  voie(1, "t", "s", "", {0, 1e-26, 2});
  EXPECT_THAT(presse(false), ElementsAre("/usr/bin/vyk2", "", "Essai", "t\tU\t", "s\tV\t",
                                         "\tTension\t", "0\t5\t", "2\t7\t"));
}

TEST_F(Table, FirstColumnOfEachMode) {
  struct Cas {
    TModeAcq mode;
    bool frequence, sauveNum, surFront;
    std::string noms, unites;
  };
  const Cas cas[] = {
      {AcqTemps, true, false, false, "t\tE\tf\tU\t", "s\tV\tHz\tV\t"},
      {AcqClavier, false, false, false, "E\tt\tU\t", "V\ts\tV\t"},
      {AcqPoint, true, false, false, "f\tt\tE\tU\t", "Hz\ts\tV\tV\t"},
      {AcqPoint, false, true, false, "num\tE\tU\t", "\tV\tV\t"},
      {AcqPoint, false, false, true, "t\tE\tU\t", "\tV\tV\t"},
      {AcqPoint, false, false, false, "t\tE\tU\t", "s\tV\tV\t"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.noms);
    for (int s = 1; s <= 12; ++s) g->voie(s)->active = false;
    g->ModeAcq = c.mode;
    e.infos.sauveNum = c.sauveNum;
    e.infos.surFront = c.surFront;
    temps(2, 1);
    if (c.frequence) voie(5, "f", "Hz", "", {10, 20});
    voie(3, "E", "V", "", {3, 4});
    voie(6, "U", "V", "", {5, 6});
    const std::vector<std::string> l = presse(false);
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[3], c.noms);
    EXPECT_EQ(l[4], c.unites);
  }
}

TEST_F(Table, CompanionBlocksWithoutAndWithMarkers) {
  temps(2, 1);
  voie(6, "U", "V", "", {1, 2});
  voie(7, "I", "A", "", {3, 4});
  g->voie(7)->axeLog = true;
  g->voie(6)->couleur = 0x0000FF;
  g->voie(7)->couleur = -1;
  g->voie(6)->Motif = Tmotif(0);
  g->voie(7)->Motif = Tmotif(6);
  g->Trace = sTrace{trLigne, trPoint};
  g->avecGrille = true;
  g->dimPoint = 3;
  e.infos.nomConstante = "m";
  e.infos.uniteConstante = "kg";
  e.page.ValeurEdit = " 0. 5 ";
  const std::vector<std::string> attendu = {
      "0\t1\t3\t", "1\t2\t4\t", "", "m", "kg", "0.5",
      "&2 NOMX", "t", "t", "&2 NOMY", "U", "I", "&1 LOGX", "0", "&1 AnalLogique", "0",
      "&1 DIMPOINT", "3", "&1 GRILLE", "1", "&2 LOGY", "0", "1", "&2 COULEUR", "255", "-1",
      "&2 MOTIF", "0", "6", "&2 LIGNE", "3", "3"};
  std::vector<std::string> l = presse(true);
  ASSERT_GE(l.size(), 6u);
  EXPECT_THAT(std::vector<std::string>(l.begin() + 6, l.end()), ElementsAreArray(attendu));

  // Two markers: the table ends with them; a constant that is no number
  // leaves its block out.
  g->ListeRepere.push_back({0.00009, "début"});
  g->ListeRepere.push_back({12.5, "fin\tici"});
  e.page.ValeurEdit = "abc";
  l = presse(true);
  ASSERT_GE(l.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(l.end() - 3, l.end()),
              ElementsAre("&2 REPERE", "9E-05\tdébut", "12.5\tfin ici"));
  EXPECT_EQ(l[8], "&2 NOMX");
}

TEST_F(Table, AddedColumnsAndRows) {
  temps(4, 1);
  voie(6, "U", "V", "", {1, 1e-26, 3, 4});
  voie(11, "P", "W", "Puissance", {5, 6, 7, 8});
  EXPECT_THAT(lignes(e.AjouteColonnes(), "\n"),
              ElementsAre("", "U\tP\t", "V\tW\t", "\tPuissance\t", "1\t5\t", "1E-26\t6\t",
                          "3\t7\t", "4\t8\t"));
  EXPECT_THAT(lignes(e.AjouteDonnees(1, 3), "\n"),
              ElementsAre("t\tU\tP\t", "s\tV\tW\t", "Temps\t\tPuissance\t", "2\t3\t7\t",
                          "3\t4\t8\t"));
  e.infos.destination = dtNouvellePage;
  EXPECT_EQ(e.AjouteDonnees(0, 3), e.EnvoieDonnees(true));
  // Rows past those recorded are not invented.
  EXPECT_EQ(lignes(e.AjouteDonnees(3, 100), "\n").size(), 4u);
}

TEST_F(Table, SavedToATextFileInTheWindowsCodePage) {
  temps(2, 1);
  voie(6, "θ (°)", "°", "é", {1, 2});
  const std::string f = dossier + "/table.txt";
  const TresultatEcriture r = e.EnvoieDonnees(false, f);
  ASSERT_TRUE(r.ok) << r.message;
  // No clipboard lines, no blocks; θ is not in the code page.
  EXPECT_EQ(lit(f), "t\t? (\xB0)\t\r\ns\t\xB0\t\r\nTemps\t\xE9\t\r\n0\t1\t\r\n1\t2\t\r\n");
}

TEST_F(Table, AFailedSaveLeavesTheFileThatWasThere) {
  temps(8, 1);
  voie(6, "U", "V", "", {1, 2, 3, 4, 5, 6, 7, 8});
  const std::string f = dossier + "/table.txt";
  std::ofstream(f) << "ancien";
  fs::create_directory(dossier + "/dossier.txt");
  std::ofstream(dossier + "/pas-un-dossier") << "x";
  for (const std::string& cible : {dossier + "/dossier.txt", dossier + "/pas-un-dossier/t.txt",
                                   dossier + "/absent/t.txt"}) {
    SCOPED_TRACE(cible);
    const TresultatEcriture r = e.EnvoieDonnees(false, cible);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.message.empty());
  }
  EXPECT_EQ(lit(f), "ancien");
  EXPECT_THAT(fichiers(), ElementsAre("dossier.txt", "pas-un-dossier", "table.txt"));
}

TEST_F(Table, ADiskThatFillsUpLeavesThePreviousTable) {
  temps(20000, 0.001);
  const std::string f = dossier + "/table.txt";
  std::ofstream(f) << "ancien";
  // The disk is full after 100000 bytes (the table takes some 140000).
  rlimit avant{};
  ::getrlimit(RLIMIT_FSIZE, &avant);
  auto* const ancien = std::signal(SIGXFSZ, SIG_IGN);
  rlimit petite = avant;
  petite.rlim_cur = 100000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &petite), 0);
  const TresultatEcriture r = e.EnvoieDonnees(false, f);
  ::setrlimit(RLIMIT_FSIZE, &avant);
  std::signal(SIGXFSZ, ancien);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Fichier trop grand pour le disque");
  EXPECT_EQ(lit(f), "ancien");
  EXPECT_THAT(fichiers(), ElementsAre("table.txt"));
}

}  // namespace
