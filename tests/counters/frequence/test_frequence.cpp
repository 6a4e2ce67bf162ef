// The frequency meter: counts to hertz on both interfaces, the value text,
// the scale rule and what its dialog does to the channel and the abscissa.
#include <gtest/gtest.h>

#include <string>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "core/counters/frequencemetre/reglage_frequencemetre.h"
#include "core/numbers/nombres.h"

namespace {

// Seconds per count of each interface. 8000 counts of tickVyk make a 1 ms period, so 1000 Hz; the
// same count with tickPux makes 1.6 ms, so 625 Hz.
constexpr double tickVyk = 1.25e-7;
constexpr double tickPux = 2e-7;

// Text tests expect "." whatever separator an earlier test left; the destructor puts the previous
// one back, even after the test switches to ','.
class SeparateurPoint : public ::testing::Test {
 protected:
  SeparateurPoint() : avant_(separateurDecimal()) { fixeSeparateurDecimal('.'); }
  ~SeparateurPoint() override { fixeSeparateurDecimal(avant_); }
  char avant_;
};

// Without FreqEA11 the hertz come from the tick passed. With it, 4000 counts are expected to give
// 500 Hz, not the 2000 Hz that tickVyk would give, so the passed tick is not used.
TEST(FrequenceDuCompte, PeriodeSurLesDeuxInterfacesEtAutomatique) {
  Tfrequence f;
  ASSERT_TRUE(f.litCompte(8000, true, tickVyk));
  EXPECT_DOUBLE_EQ(f.ValeurCourante, 1000);
  ASSERT_TRUE(f.litCompte(8000, true, tickPux));
  EXPECT_DOUBLE_EQ(f.ValeurCourante, 625);
  f.FreqEA11 = true;
  ASSERT_TRUE(f.litCompte(4000, true, tickVyk));  // the automatic tick, whatever the interface
  EXPECT_DOUBLE_EQ(f.ValeurCourante, 500);
}

// A failed read returns false and leaves ValeurCourante as it was.
TEST(FrequenceDuCompte, SansSignalLaValeurPrecedenteReste) {
  Tfrequence f;
  ASSERT_TRUE(f.litCompte(8000, true, tickVyk));
  // Count 0 and a failed query: no signal, the 1000 Hz stays, never infinite.
  EXPECT_FALSE(f.litCompte(0, true, tickVyk));
  EXPECT_FALSE(f.litCompte(4000, false, tickVyk));
  EXPECT_DOUBLE_EQ(f.ValeurCourante, 1000);
  EXPECT_EQ(frequenceDuCompte(0, tickVyk), 0);
  EXPECT_STREQ(f.texteSansSignal(), "Pas de signal compatible TTL sur EF");
  // 2 500 000 automatic ticks: 0.8 Hz, stored but reported as no signal.
  f.FreqEA11 = true;
  // 2 500 000 counts reading as 0.8 Hz means a 1.25 s period.
  EXPECT_FALSE(f.litCompte(2500000, true, tickVyk));
  EXPECT_DOUBLE_EQ(f.ValeurCourante, 0.8);
  EXPECT_STREQ(f.texteSansSignal(), "Fr\u00e9quence <4 Hz ou >6 kHz");
  // The dialog's periodic read has no such test.
  EXPECT_TRUE(f.litCompte(2500000, true, tickVyk, false));
}

// Values under 1 Hz give an empty text. Others keep four significant digits, moving to kHz or MHz
// from 1000 up, so 123456 rounds to "123.5 kHz".
TEST_F(SeparateurPoint, TexteDeLaValeur) {
  Tfrequence f;
  const struct { double v; const char* texte; } cas[] = {
      {0.5, ""},          {0, ""},           {-3, ""},           {1, "1.000 Hz"},
      {50, "50.00 Hz"},   {500, "500.0 Hz"}, {1234, "1.234 kHz"}, {1000, "1.000 kHz"},
      {2.5e6, "2.500 MHz"}, {123456, "123.5 kHz"},
  };
  for (const auto& c : cas) {
    f.valeurAff = c.v;
    EXPECT_EQ(f.AffVoltmetre(), c.texte) << c.v;
  }
  fixeSeparateurDecimal(',');
  f.valeurAff = 1234;
  EXPECT_EQ(f.AffVoltmetre(), "1,234 kHz");
}

// With the log axis the bounds turn into decades: 10 and 10000 become 1 and 4.
TEST(EchelleFrequence, LogarithmiqueSeulementEnAbscisse) {
  Tfrequence f;
  f.miniF = 10;
  f.maxiF = 10000;
  f.axeLog = true;
  f.majEchelle(true);
  EXPECT_TRUE(f.axeLog);
  EXPECT_DOUBLE_EQ(f.Mini(), 1);
  EXPECT_DOUBLE_EQ(f.Maxi(), 4);
  f.majEchelle(false);
  EXPECT_FALSE(f.axeLog);
  EXPECT_DOUBLE_EQ(f.Mini(), 10);
  EXPECT_DOUBLE_EQ(f.Maxi(), 10000);
  // Cleared for good: the abscissa coming back does not bring it back.
  f.majEchelle(true);
  EXPECT_FALSE(f.axeLog);
}

// The second argument picks the interface, as the dialog test below passes it. The period measure
// sends the same lines on both interfaces, while the automatic one adds the input and uses its own
// stop, 0 or 12.
TEST(CommandesFrequence, MesureEtArretParTypeEtInterface) {
  Tfrequence f;
  f.numVoie = 2;
  f.seuil = 140;
  EXPECT_EQ(f.Commande(false), "WPER 2");
  EXPECT_EQ(f.Stop(false), "WPER 4");
  EXPECT_EQ(f.Stop(true), "WPER 4");
  f.FreqEA11 = true;
  EXPECT_EQ(f.Commande(false), "WAUTO 140");
  EXPECT_EQ(f.Commande(true), "WAUTO 2 140");
  EXPECT_EQ(f.Stop(false), "WAUTO 0");
  EXPECT_EQ(f.Stop(true), "WAUTO 12");
}

// changeType returns the stop line of the type being left: leaving period gives "WPER 4" on both
// interfaces, and leaving automatic gives that interface's stop.
TEST(ReglageFrequencemetre, ChangerDeTypeArreteDAbordLaMesureEnCours) {
  for (const bool pux : {false, true}) {
    TgrapheVYK g;
    g.frequence->FreqEA11 = false;
    TreglageFrequencemetre r(g, pux);
    EXPECT_FALSE(r.change());
    EXPECT_EQ(r.changeType(true), "WPER 4");
    EXPECT_TRUE(g.frequence->FreqEA11);
    EXPECT_TRUE(r.change());
    EXPECT_EQ(r.changeType(false), pux ? "WAUTO 12" : "WAUTO 0");
    EXPECT_FALSE(g.frequence->FreqEA11);
  }
}

// The threshold's range and zero depend on the interface: 128 is 0 V on the VYK and 2048 on the
// other. On the VYK, 1000 is held to 240.
TEST(ReglageFrequencemetre, EntreesEtSeuilSelonLInterface) {
  TgrapheVYK g;
  g.frequence->FreqEA11 = false;
  TreglageFrequencemetre vyk(g, false);
  EXPECT_EQ(vyk.entreeMax(), 2);
  EXPECT_EQ(vyk.libelleEntree(1), "EF1");
  vyk.changeType(true);
  EXPECT_FALSE(vyk.entreeVisible());  // the VYK II measures EAD1 alone
  EXPECT_TRUE(vyk.seuilVisible());
  vyk.fixeSeuil(192);
  EXPECT_EQ(g.frequence->seuil, 192);
  EXPECT_EQ(vyk.libelleSeuil(), "Seuil = 5 V");
  vyk.seuilAZero();
  EXPECT_EQ(vyk.seuil(), 128);
  EXPECT_EQ(vyk.libelleSeuil(), "Seuil = 0 V");
  vyk.fixeSeuil(1000);
  EXPECT_EQ(vyk.seuil(), 240);

  TgrapheVYK h;
  h.frequence->FreqEA11 = false;
  TreglageFrequencemetre pux(h, true);
  EXPECT_EQ(pux.entreeMax(), 3);
  EXPECT_EQ(pux.libelleEntree(3), "EF3 prise J");
  pux.changeType(true);
  EXPECT_TRUE(pux.entreeVisible());
  EXPECT_EQ(pux.entreeMax(), 11);
  EXPECT_EQ(pux.libelleEntree(9), "EA9");
  pux.seuilAZero();
  EXPECT_EQ(pux.seuil(), 2048);
  EXPECT_EQ(pux.libelleSeuil(), "Seuil = 0 V");
}

// The minimum may not pass a tenth of the maximum, and the maximum may not fall under ten times
// the minimum. With 500 the minimum stops at 50, and 20 as maximum leaves 500. The maximum is
// capped at 100000.
TEST(ReglageFrequencemetre, LesBornesGardentUneDecade) {
  TgrapheVYK g;
  TreglageFrequencemetre r(g, false);
  r.fixeMini(20);
  r.fixeMaxi(500);
  EXPECT_DOUBLE_EQ(r.miniMax(), 50);
  r.fixeMini(80);  // beyond a tenth of the maximum
  EXPECT_DOUBLE_EQ(r.mini(), 50);
  r.fixeMaxi(20);
  EXPECT_DOUBLE_EQ(r.maxi(), 500);  // ten times the minimum at least
  r.fixeMaxi(1e9);
  EXPECT_DOUBLE_EQ(r.maxi(), 100000);
}

// Activating moves the abscissa from slot 1 to slot 5 and takes the minimum and the log choice.
TEST(ReglageFrequencemetre, ActiverPuisDesactiverLAbscisse) {
  TgrapheVYK g;
  g.voieAbscisse = 1;
  for (int s = 6; s <= 10; ++s) g.voie(s)->active = false;
  g.voie(8)->active = true;
  {
    TreglageFrequencemetre r(g, false);
    r.fixeMini(20);
    r.log = true;
    r.activer();
    EXPECT_TRUE(r.change());
  }
  EXPECT_TRUE(g.frequence->active);
  EXPECT_EQ(g.voieAbscisse, 5);
  EXPECT_DOUBLE_EQ(g.frequence->miniF, 20);
  EXPECT_TRUE(g.frequence->axeLog);
  {
    // Active already: activating again changes nothing by itself.
    TreglageFrequencemetre r(g, false);
    r.activer();
    EXPECT_FALSE(r.change());
  }
  {
    TreglageFrequencemetre r(g, false);
    // The first deactivation sends the stop line; the second finds nothing active, so it sends
    // nothing.
    EXPECT_EQ(r.desactiver(), "WPER 4");
    EXPECT_TRUE(r.change());
    EXPECT_EQ(r.desactiver(), "");
  }
  // After deactivation the abscissa goes to the first active input among slots 6 to 10, here 8.
  abscisseApresDesactivation(g, 5);
  EXPECT_EQ(g.voieAbscisse, 8);
  // No active input: slot 6.
  g.voieAbscisse = 5;
  g.voie(8)->active = false;
  abscisseApresDesactivation(g, 5);
  EXPECT_EQ(g.voieAbscisse, 6);
  // An active channel keeps its place as abscissa.
  g.voieAbscisse = 5;
  g.frequence->active = true;
  abscisseApresDesactivation(g, 5);
  EXPECT_EQ(g.voieAbscisse, 5);
}

// teste fills the value text only on a good read; on count 0 it returns the no-signal message and
// leaves "625.0 Hz" shown.
TEST_F(SeparateurPoint, TestDuDialogue) {
  TgrapheVYK g;
  g.frequence->FreqEA11 = false;
  TreglageFrequencemetre r(g, true);
  std::string valeur;
  EXPECT_EQ(r.teste(8000, true, tickPux, valeur), "");
  EXPECT_EQ(valeur, "625.0 Hz");
  EXPECT_EQ(r.teste(0, true, tickPux, valeur), "Pas de signal compatible TTL sur EF");
  EXPECT_EQ(valeur, "625.0 Hz");
}

}  // namespace
