/*
 * Tests the settings store TRegistre keeps as INI files: a user file under XDG_CONFIG_HOME and a
 * machine file under the first folder of XDG_CONFIG_DIRS. The fixture points both variables into a
 * temporary folder before each test, and ecrit plants the files that cleUtilisateur and cleMachine
 * then open. litReglagesRegistre builds settings from defaults, the user key and an optional
 * machine key, while ecritReglagesRegistre and ecritPlacement write a key back. ecritCleMachine
 * copies an administrator's file into the machine location, keeping only the shared sections.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/settings/registre.h"

namespace {

// Points both XDG variables at private folders for the test's lifetime.
class Registre : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    utilisateur_ = tmp_.path() + "/home-config";
    machine_ = tmp_.path() + "/etc-xdg";
    setenv("XDG_CONFIG_HOME", utilisateur_.toUtf8().constData(), 1);
    // The test folder comes first and /etc/xdg stays second, and the machine file is expected in
    // the first folder listed, not the system one.
    setenv("XDG_CONFIG_DIRS", (machine_ + ":/etc/xdg").toUtf8().constData(), 1);
  }
  // Parent folders are made first; a failed ASSERT here only leaves this helper, not the calling
  // test, and the file is flushed when f goes out of scope.
  void ecrit(const QString& fichier, const QByteArray& texte) {
    QDir().mkpath(QFileInfo(fichier).absolutePath());
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texte);
  }
  // The temporary folder is removed with the fixture, while the variables keep pointing at it;
  // SetUp sets them again for every test.
  QTemporaryDir tmp_;
  QString utilisateur_, machine_;
};

TEST_F(Registre, EmplacementsXdg) {
  EXPECT_EQ(TRegistre::fichierUtilisateur(), (utilisateur_ + "/VYK2/vyk2.ini").toStdString());
  EXPECT_EQ(TRegistre::fichierMachine(), (machine_ + "/VYK2/vyk2.ini").toStdString());
  unsetenv("XDG_CONFIG_DIRS");
  // Without XDG_CONFIG_DIRS the lookup falls back to /etc/xdg.
  EXPECT_EQ(TRegistre::fichierMachine(), "/etc/xdg/VYK2/vyk2.ini");
}

TEST_F(Registre, SansCleLesValeursParDefaut) {
  auto u = TRegistre::cleUtilisateur();
  // With false, cleMachine gives nullptr when no machine file exists, while the user key is always
  // returned and can be dereferenced.
  EXPECT_EQ(TRegistre::cleMachine(false), nullptr);
  const auto r = litReglagesRegistre(*u, nullptr, "/docs/Tavelmor/");
  EXPECT_EQ(r.NumCom, 1);
  EXPECT_EQ(r.indexVitesse, 1);
  EXPECT_TRUE(r.TestROM);
  EXPECT_EQ(r.CompteurROM, 0u);
  EXPECT_EQ(r.CompteurAuto, 0u);
  EXPECT_TRUE(r.RecoPermis);
  // The folder default is not built in; it is the third argument passed through.
  EXPECT_EQ(r.CfgVYKPath, "/docs/Tavelmor/");
}

TEST_F(Registre, LaCleMachineGagne) {
  ecrit(utilisateur_ + "/VYK2/vyk2.ini",
        "[COM]\nNum=4\nVitesse=3\n[Reco]\nPermis=0\n[ROM]\nCompteur=7\n[Config]\nPath=/u/\n");
  ecrit(machine_ + "/VYK2/vyk2.ini", "[COM]\nNum=9\nVitesse=2\n[ROM]\nCompteur=12\n");
  auto u = TRegistre::cleUtilisateur();
  auto m = TRegistre::cleMachine(false);
  ASSERT_NE(m, nullptr);
  // A machine key replaces the user key rather than filling its gaps: NumCom is 9 not 4, and
  // RecoPermis, set to 0 by the user but absent from the machine file, comes back as the default
  // true.
  const auto r = litReglagesRegistre(*u, m.get(), "/docs/Tavelmor/");
  EXPECT_EQ(r.NumCom, 9);
  EXPECT_EQ(r.indexVitesse, 2);
  EXPECT_EQ(r.CompteurROM, 12u);
  // Values the machine key lacks go back to their defaults.
  EXPECT_TRUE(r.RecoPermis);
  EXPECT_EQ(r.CfgVYKPath, "/docs/Tavelmor/");
  // Without a machine key the user's values stand.
  const auto seul = litReglagesRegistre(*u, nullptr, "/docs/Tavelmor/");
  EXPECT_EQ(seul.NumCom, 4);
  EXPECT_FALSE(seul.RecoPermis);
  EXPECT_EQ(seul.CfgVYKPath, "/u/");
}

TEST_F(Registre, CleMachineSansNumeroDePort) {
  ecrit(utilisateur_ + "/VYK2/vyk2.ini", "[COM]\nNum=6\n");
  ecrit(machine_ + "/VYK2/vyk2.ini", "[Reco]\nPermis=1\n");
  auto u = TRegistre::cleUtilisateur();
  auto m = TRegistre::cleMachine(false);
  ASSERT_NE(m, nullptr);
  // The machine file holds no COM Num, so NumCom is the default 1, not the user's 6.
  EXPECT_EQ(litReglagesRegistre(*u, m.get(), "/d/").NumCom, 1);
}

TEST_F(Registre, ValeursIllisiblesOuHorsLimites) {
  ecrit(utilisateur_ + "/VYK2/vyk2.ini",
        "[COM]\nNum=abc\nVitesse=7\n[ROM]\nCompteur=-3\n[TestROM]\nPermis=oui\n");
  auto u = TRegistre::cleUtilisateur();
  // Values that do not parse or fall outside their range read as defaults: Num=abc gives 1,
  // Vitesse=7 gives 1 and Compteur=-3 gives 0.
  const auto r = litReglagesRegistre(*u, nullptr, "/d/");
  EXPECT_EQ(r.NumCom, 1);
  EXPECT_EQ(r.indexVitesse, 1);
  EXPECT_EQ(r.CompteurROM, 0u);
  EXPECT_TRUE(r.TestROM);
}

TEST_F(Registre, EcritureRelecture) {
  ReglagesRegistre r;
  r.NumCom = 12;
  r.indexVitesse = 0;
  r.TestROM = false;
  r.CompteurROM = 33;
  r.CompteurAuto = 5;
  r.RecoPermis = false;
  r.CfgVYKPath = "/home/prof/mes manips/";
  r.repertoireTavelmor = "/opt/tavelmor";
  {
    auto u = TRegistre::cleUtilisateur();
    ecritReglagesRegistre(*u, r);
    ecritPlacement(*u, {2, 600, 800, 10, 20});
  }
  auto u = TRegistre::cleUtilisateur();
  const auto lu = litReglagesRegistre(*u, nullptr, "/d/");
  EXPECT_EQ(lu.NumCom, 12);
  EXPECT_EQ(lu.indexVitesse, 0);
  EXPECT_FALSE(lu.TestROM);
  EXPECT_EQ(lu.CompteurROM, 33u);
  EXPECT_EQ(lu.CompteurAuto, 0u);  // read at start, never written
  EXPECT_FALSE(lu.RecoPermis);
  EXPECT_EQ(lu.CfgVYKPath, "/home/prof/mes manips/");
  EXPECT_EQ(lu.repertoireTavelmor, "/opt/tavelmor");
  EXPECT_EQ(litPlacement(*u, {}), (PlacementFenetre{2, 600, 800, 10, 20}));
  // Writing the user's key creates no machine key.
  EXPECT_EQ(TRegistre::cleMachine(false), nullptr);
}

TEST_F(Registre, PlacementAbsentGardeLActuel) {
  auto u = TRegistre::cleUtilisateur();
  const PlacementFenetre actuel{0, 829, 1072, 5, 6};
  // With no stored placement, litPlacement returns the placement it was given unchanged.
  EXPECT_EQ(litPlacement(*u, actuel), actuel);
}

TEST_F(Registre, EcritureImpossibleSilencieuse) {
  // The machine key's folder is a file: the write fails and nothing throws.
  ecrit(machine_ + "/VYK2", "pas un dossier");
  // With true, a key is returned even though its folder cannot exist, because a file already holds
  // that name.
  auto m = TRegistre::cleMachine(true);
  ASSERT_NE(m, nullptr);
  ReglagesRegistre r;
  r.NumCom = 3;
  ecritReglagesRegistre(*m, r);
  // Still no machine key afterwards, so the failed write left no file behind.
  EXPECT_EQ(TRegistre::cleMachine(false), nullptr);
}

// Asked for explicitly by an administrator: every user's settings from a
// file, without the folder and the placement that are each person's own.
TEST_F(Registre, LaCleMachineSEcritSurDemandeSansLesDossiersPersonnels) {
  ecrit(tmp_.path() + "/prof.ini",
        "[COM]\nNum=4\nVitesse=3\n[Config]\nPath=/root/manips/\n[Window]\nWidth=900\n"
        "[Repertoire]\nTavelmor=/opt/tavelmor\n");
  ecrit(machine_ + "/VYK2/vyk2.ini", "[Config]\nPath=/root/ancien/\n[Autre]\nx=1\n");
  // An empty string means success; the whole previous machine file is replaced, so its Config and
  // Autre entries vanish too.
  EXPECT_EQ(TRegistre::ecritCleMachine((tmp_.path() + "/prof.ini").toStdString()), "");
  auto m = TRegistre::cleMachine(false);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->litValeur("COM", "Num"), "4");
  EXPECT_EQ(m->litValeur("COM", "Vitesse"), "3");
  EXPECT_EQ(m->litValeur("Repertoire", "Tavelmor"), "/opt/tavelmor");
  EXPECT_EQ(m->litValeur("Config", "Path"), std::nullopt);
  EXPECT_EQ(m->litValeur("Window", "Width"), std::nullopt);
  EXPECT_EQ(m->litValeur("Autre", "x"), std::nullopt);
  // Each user then gets the machine's port and their own folder.
  auto u = TRegistre::cleUtilisateur();
  // The shared port comes from the machine key, while the folder, absent from it, falls back to
  // the per-user default given here.
  const auto r = litReglagesRegistre(*u, m.get(), "/home/eleve/Documents/Tavelmor/");
  EXPECT_EQ(r.NumCom, 4);
  EXPECT_EQ(r.CfgVYKPath, "/home/eleve/Documents/Tavelmor/");

  // A missing source file and an unwritable machine location each return a non-empty message
  // instead of an empty one.
  EXPECT_NE(TRegistre::ecritCleMachine((tmp_.path() + "/absent.ini").toStdString()), "");
  ecrit(tmp_.path() + "/bloque/VYK2", "pas un dossier");
  setenv("XDG_CONFIG_DIRS", (tmp_.path() + "/bloque").toUtf8().constData(), 1);
  EXPECT_NE(TRegistre::ecritCleMachine((tmp_.path() + "/prof.ini").toStdString()), "");
}

}  // namespace
