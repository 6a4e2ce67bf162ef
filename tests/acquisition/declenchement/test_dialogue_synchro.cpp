// The "Synchronisation" dialog's logic on a real acquisition set: set-up,
// what changes at once, and what "OK" takes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/declenchement/dialogue_synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

using ::testing::ElementsAre;

namespace {

// The lines the dialog sends at once collect in envoyees. permis is read when dialogue() builds
// the dialog, so tests change it first and build a new dialog.
struct Dialogue : ::testing::Test {
  TgrapheVYK g;
  std::vector<std::string> envoyees;
  TpermissionsSynchro permis{false, true, true, true};
  TdialogueSynchro dialogue() {
    return TdialogueSynchro(g, permis, [this](const std::string& l) { envoyees.push_back(l); });
  }
  void SetUp() override {
    // The decimal point is set to '.' so that texts such as "2.50 V" are fixed.
    fixeSeparateurDecimal('.');
    g.baseDeTemps->PreAcqPermis = true;
  }
};

TEST(TexteEntree, SymboleSignificationOuLesDeux) {
  // Symbol and meaning are joined with a slash. The symbol alone is kept when the meaning is
  // shorter. The meaning alone is kept when both together pass 15 characters.
  EXPECT_EQ(texteEntree("V1", "Tension"), "V1/Tension");
  EXPECT_EQ(texteEntree("Temp", "T"), "Temp");  // meaning shorter than the symbol
  EXPECT_EQ(texteEntree("V1", "Tension sorti"), "V1/Tension sorti");  // 15 with both
  EXPECT_EQ(texteEntree("V1", "Tension sortie"), "Tension sortie");   // 16
  EXPECT_EQ(texteEntree("\u03b8", "Temp\u00e9rature"), "\u03b8/Temp\u00e9rature");  // characters, not bytes
}

TEST_F(Dialogue, SeuilSansMonocoupSurLaVersion120) {
  // This is the V1.20 case: single shot on the threshold is not allowed.
  permis.monocoupSeuil = false;
  g.ModeSynchro = S_seuil;
  g.monocoup = true;
  TdialogueSynchro d = dialogue();
  d.ouvre();
  // Opening clears the stored flag and shows the ROM update text, and the box then refuses true.
  EXPECT_FALSE(g.monocoup);  // turned off at once
  EXPECT_FALSE(d.valeurs().monocoupSeuil);
  EXPECT_FALSE(d.valeurs().monocoupFront);
  EXPECT_TRUE(d.texteMiseAJourRom());
  d.fixeMonocoupSeuil(true);
  EXPECT_FALSE(d.valeurs().monocoupSeuil);
  // A newer firmware: the box works and the text goes.
  permis.monocoupSeuil = true;
  TdialogueSynchro e = dialogue();
  e.ouvre();
  EXPECT_FALSE(e.texteMiseAJourRom());
  e.fixeMonocoupSeuil(true);
  EXPECT_TRUE(e.valeurs().monocoupSeuil);
}

TEST_F(Dialogue, CurseurDuSeuilEtRaz) {
  g.ModeSynchro = S_seuil;
  g.seuilSynchro = 3;
  TdialogueSynchro d = dialogue();
  d.ouvre();
  // With no PUX the threshold range is 6 to 250 in steps of 16. Opening raised the stored 3 to 6.
  EXPECT_EQ(d.plageSeuil().mini, 6);
  EXPECT_EQ(d.plageSeuil().maxi, 250);
  EXPECT_EQ(d.pasSeuil(), 16);
  EXPECT_EQ(d.valeurs().seuil, 6);
  d.fixeSeuil(160);
  // (160 − 128) × 5 / 64 = 2.50 V.
  EXPECT_EQ(d.texteSeuil(), "2.50 V");
  d.fixeSeuil(999);
  EXPECT_EQ(d.valeurs().seuil, 250);
  d.razSeuil();
  // Reset goes to the middle code, 128, which is 0 V.
  EXPECT_EQ(d.valeurs().seuil, 128);
  EXPECT_EQ(d.texteSeuil(), "0 V");
  EXPECT_EQ(g.seuilSynchro, 6);  // nothing stored before "OK"
  permis.pux = true;
  TdialogueSynchro p = dialogue();
  // With the PUX the range is 96 to 4000 in steps of 64.
  EXPECT_EQ(p.plageSeuil().mini, 96);
  EXPECT_EQ(p.plageSeuil().maxi, 4000);
  EXPECT_EQ(p.pasSeuil(), 64);
}

TEST_F(Dialogue, OKNePrendQueLesReglagesDuModeChoisi) {
  g.ModeSynchro = S_front;
  g.FrontSynchro = '1';
  g.montant = true;
  g.seuilSynchro = 128;
  g.deltaBouge = 2;
  TdialogueSynchro d = dialogue();
  d.ouvre();
  // Changes on every page, then the threshold chosen.
  d.choisitFront('2');
  d.fixeMontantFront(false);
  d.fixeDeltaBouge(40);
  d.fixeSeuil(200);
  d.fixeTypeSeuil(2);
  d.fixeMontantSeuil(true);
  d.fixePreAcq(20);
  d.choisitMode(S_seuil);
  EXPECT_TRUE(d.voletPreAcq());
  d.valide();
  EXPECT_EQ(g.ModeSynchro, S_seuil);
  EXPECT_EQ(g.seuilSynchro, 200);
  EXPECT_EQ(g.modeSeuilSynchroVYK2, 2);
  EXPECT_TRUE(g.montant);
  EXPECT_EQ(g.baseDeTemps->PreAcq100(), 20);
  EXPECT_EQ(g.FrontSynchro, '1');
  EXPECT_EQ(g.deltaBouge, 2);
}

TEST_F(Dialogue, PreDeclenchementSeulementSurFrontEtSeuil) {
  g.ModeSynchro = S_front;
  TdialogueSynchro d = dialogue();
  d.ouvre();
  // The pre-trigger panel stays hidden for every mode except edge and threshold.
  for (TModeSynchro m : {S_relaxe, S_clavier, S_nerf, s_bouge, s_brulon, s_sodar}) {
    d.choisitMode(m);
    EXPECT_FALSE(d.voletPreAcq()) << int(m);
  }
  d.choisitMode(S_relaxe);
  d.fixePreAcq(30);
  // OK in relaxed mode sets the pre-trigger to 0 even though 30 was entered.
  d.valide();
  EXPECT_EQ(g.ModeSynchro, S_relaxe);
  EXPECT_EQ(g.baseDeTemps->PreAcq100(), 0);
  EXPECT_EQ(g.baseDeTemps->comptePreAcq(), 0);
  // Without the firmware's pre-trigger: the explanation page.
  permis.preAcq = false;
  TdialogueSynchro e = dialogue();
  EXPECT_FALSE(e.curseurPreAcq());
}

TEST_F(Dialogue, NiveauxAuMoinsHuitCodesDEcartEtWDAC) {
  g.sortieAnalogique->DebutSortie[0] = 100;
  g.sortieAnalogique->FinSortie[0] = 200;
  TdialogueSynchro d = dialogue();
  d.ouvre();
  TreglageNerf& n = d.nerf();
  // The levels stay at least 8 codes apart: a high of 104 over a low of 100 becomes 108.
  EXPECT_EQ(n.fixeNiveauHaut(104), 108);
  EXPECT_THAT(envoyees, ElementsAre("WDAC 0 100"));
  // A low level of 150 is refused and stays at 100, since it would pass the high level of 108
  // minus 8.
  EXPECT_EQ(n.fixeNiveauBas(150), 100);
  EXPECT_EQ(n.fixeNiveauBas(50), 50);
  n.choisitSortie('1');
  EXPECT_EQ(n.fixeNiveauHaut(255), 255);
  // Each line puts the low level on the output chosen at that moment.
  EXPECT_THAT(envoyees, ElementsAre("WDAC 0 100", "WDAC 0 100", "WDAC 0 50", "WDAC 1 50"));
  // 250 is capped at 255 − 8 = 247.
  EXPECT_EQ(n.fixeNiveauBas(250), 247);
  // Voltages on the chosen output: SA1 code 0 is -5 V.
  EXPECT_EQ(n.texteNiveau(0), "-5.00 V");
  n.choisitSortie('0');
  EXPECT_EQ(n.texteNiveau(51), "1.00 V");
  // The levels are stored by "OK" on this mode only.
  EXPECT_EQ(g.sortieAnalogique->FinSortie[0], 200);
  d.choisitMode(S_clavier);
  d.valide();
  EXPECT_EQ(g.sortieAnalogique->FinSortie[0], 200);
  d.choisitMode(S_nerf);
  d.valide();
  EXPECT_EQ(g.sortieAnalogique->DebutSortie[0], 247);
  EXPECT_EQ(g.sortieAnalogique->FinSortie[0], 255);
}

TEST_F(Dialogue, ImpulsionsStockeesAussitotEtTextesEnMs) {
  TdialogueSynchro d = dialogue();
  d.ouvre();
  TreglageNerf& n = d.nerf();
  // Pulse unit 512 µs: 2 × 512 µs = 1.024 ms, shown as "1.0 ms".
  EXPECT_EQ(n.texteMs(2), "1.0 ms");
  // Pulse settings are stored in the graph at once, without OK.
  n.fixeLargeurPulse(12);
  // The spacing must exceed the width, so 12 raises it to 13 and a spacing of 5 is refused.
  EXPECT_EQ(n.distanceMini(), 13);
  EXPECT_EQ(n.valeurs().distancePulse, 13);  // raised with the width
  EXPECT_EQ(g.sortieAnalogique->largeurPulse, 12);
  EXPECT_EQ(g.sortieAnalogique->distancePulse, 13);
  n.fixeDistancePulse(5);
  EXPECT_EQ(n.valeurs().distancePulse, 13);
  n.fixeNbrePulse(99);
  EXPECT_EQ(g.sortieAnalogique->nbrePulse, 32);
  n.fixeDebutPulse(0);
  EXPECT_EQ(g.sortieAnalogique->debutPulse, 1);
  n.choisitBase32(true);
  EXPECT_TRUE(g.sortieAnalogique->Base32Micro);
  // With the 32 µs unit, 12 × 32 = 384 µs gives "0.4 ms", and 1024 × 32 = 32.768 ms gives "32.8
  // ms".
  EXPECT_EQ(n.texteMs(12), "0.4 ms");
  EXPECT_EQ(n.texteMs(1024), "32.8 ms");
  // Without the firmware's 32 µs unit, 512 µs at once.
  permis.base32 = false;
  TdialogueSynchro e = dialogue();
  e.ouvre();
  EXPECT_FALSE(g.sortieAnalogique->Base32Micro);
  EXPECT_FALSE(e.nerf().valeurs().base32);
}

TEST_F(Dialogue, ListesDesEntreesEtVoieChoisie) {
  g.voie(7)->signif = "Tension";
  g.voie(8)->active = true;
  g.voie(8)->nom = "Temp";
  g.voie(8)->signif = "T";
  g.voieBouge = 9;  // inactive: the first entry is chosen and stored
  TdialogueSynchro d = dialogue();
  d.ouvre();
  // Only active inputs are listed, as pairs of slot and label.
  const auto l = d.entrees();
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0].first, 6);
  EXPECT_EQ(l[1].second, "V2/Tension");
  EXPECT_EQ(l[2].second, "Temp");
  EXPECT_EQ(d.valeurs().voieBouge, 6);
  EXPECT_EQ(g.voieBouge, 6);
  d.choisitMode(s_bouge);
  d.choisitVoieBouge(8);
  d.fixeDeltaBouge(0);
  // The movement delta is kept within 1 to 256.
  EXPECT_EQ(d.valeurs().deltaBouge, 1);
  d.fixeDeltaBouge(300);
  d.valide();
  EXPECT_EQ(g.voieBouge, 8);
  EXPECT_EQ(g.deltaBouge, 256);
}

TEST_F(Dialogue, ChoixDuModeBloqueEnUnMegaHertz) {
  TdialogueSynchro d = dialogue();
  EXPECT_TRUE(d.choixModeActif());
  g.ModeAcq = AcqUnMega;
  // Whether the mode can be chosen follows the graph's acquisition mode as it is now, even after
  // the dialog was built.
  EXPECT_FALSE(d.choixModeActif());
}

}  // namespace
