// Time base, sweep programming and launch lines, through the real
// acquisition set.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/arrondis.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/declenchement/declenchement.h"
#include "core/link/commandes/lancement.h"
#include "core/numbers/nombres.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

// Inputs of slots 6..10 set to the given input numbers (-1: inactive).
void entrees(TgrapheVYK& g, std::vector<int> numeros) {
  // Missing numbers are padded with -1, so a short list leaves the remaining slots inactive.
  numeros.resize(5, -1);
  for (int i = 0; i < 5; ++i) {
    Tvoie* c = g.voieBrixo[std::size_t(6 + i)];
    c->active = numeros[std::size_t(i)] >= 0;
    if (c->active) c->FnumBrixo = numeros[std::size_t(i)];
  }
  // The input count is recomputed from the active slots, as the acquisition set would hold it
  // after editing.
  g.NbreVoie = static_cast<std::int32_t>(g.entreesActives().size());
}

// The lines a sweep launched now would send.
struct Lignes {
  std::string programme, lanceR, lance, resultats;
};
Lignes lignes(TgrapheVYK& g) {
  // The parameters are captured once and passed to both the WPE programming line and the trigger
  // table's launch orders.
  const TparametresLancement p = g.balayage().instantane();
  const TordresLancement o = TtableDeclenchements().de(g.ModeSynchro).ordres(p);
  return {ordreProgramme(p), o.lanceR, o.lance, o.resultats};
}

TEST(Arrondis, QuotientsDecimauxExacts) {
  struct Cas {
    double a, b;
    std::int64_t tronque, arrondi;
  };
  // Quotients must come out exact despite binary fractions: 0.3 / 0.1 gives 3, not 2; 0.0355 /
  // 1e-3 truncates to 35 and rounds to 36; a zero divisor gives 0.
  const Cas cas[] = {
      {0.3, 0.1, 3, 3},         {0.7, 0.1, 7, 7},       {0.1, 1e-4, 1000, 1000},
      {0.0003, 1e-5, 30, 30},   {1.1, 1e-4, 11000, 11000}, {0.0355, 1e-3, 35, 36},
      {0.0345, 1e-3, 34, 34},   {0.99968, 0.00781, 128, 128}, {1, 0.0078125, 128, 128},
      {2, 0.00781, 256, 256},   {1, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(balayage::quotientTronque(c.a, c.b), c.tronque) << c.a << " / " << c.b;
    EXPECT_EQ(balayage::quotientArrondi(c.a, c.b), c.arrondi) << c.a << " / " << c.b;
  }
}

TEST(PeriodeBalayage, ArgumentsDeWPE) {
  struct Cas {
    double deltat;
    bool pux;
    long base, mult;
    double stocke;
  };
  // The stored period is base in microseconds times multiplier: 0.1 s gives 1000 × 100, 0.123456 s
  // is truncated to 1000 × 123, 1/128 s to 7810 × 1, and 1000 s stops at the 65535 multiplier,
  // 65.535 s.
  const Cas cas[] = {
      {1e-3, false, 1000, 1, 1e-3},
      {0.1, false, 1000, 100, 0.1},
      {0.123456, false, 1000, 123, 0.123},
      {0.035, false, 1000, 35, 0.035},  // 3500 units exceed 3200
      {0.032, false, 32000, 1, 0.032},
      {0.013, true, 13000, 1, 0.013},   // 1300 units are still allowed
      {0.0131, true, 1000, 13, 0.013},
      {0.02, true, 1000, 20, 0.02},
      {0.0003, false, 300, 1, 0.0003},  // exactly 30 units, not 29
      {1e-4, false, 100, 1, 1e-4},
      {1.0 / 128, false, 7810, 1, 0.00781},
      {1e-6, false, 10, 1, 1e-5},       // never below one unit
      {1000, false, 1000, 65535, 65.535},
  };
  for (const Cas& c : cas) {
    const TperiodeBalayage p = periodeBalayage(c.deltat, c.pux);
    EXPECT_EQ(p.baseUs, c.base) << c.deltat;
    EXPECT_EQ(p.multiplicateur, c.mult) << c.deltat;
    EXPECT_DOUBLE_EQ(p.deltat(), c.stocke) << c.deltat;
  }
}

TEST(Balayage, ValeursDeDemarrage) {
  TgrapheVYK g;
  g.balayage().normaliseIntervalle();
  // The start line carries 128 points of 7810 µs with multiplier 1 and the default inputs 10 and
  // 11; 128 × 0.00781 gives the 0.99968 s duration.
  EXPECT_EQ(lignes(g).programme, "WPE 2 128 7810 1 10 11");
  EXPECT_EQ(lignes(g).lanceR, "WGOR");
  EXPECT_EQ(lignes(g).lance, "WGO");
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 0.00781);
  EXPECT_NEAR(g.baseDeTemps->DureeBalayage(), 0.99968, 1e-12);
  EXPECT_DOUBLE_EQ(g.CoeffInterp, 1.0 / 781);
}

TEST(Balayage, DixiemeDeSecondeSurMillePoints) {
  TgrapheVYK g;
  auto& b = g.balayage();
  ASSERT_TRUE(b.editeDuree("0,1"));
  ASSERT_TRUE(b.editeNombre("1000"));
  EXPECT_EQ(g.nbreInter(), 1000);
  // 0.1 s over 1000 points is 100 µs per point; changing the count to 100 keeps the duration and
  // moves the period to 1000 µs.
  EXPECT_EQ(lignes(g).programme, "WPE 2 1000 100 1 10 11");
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 0.1);

  ASSERT_TRUE(b.editeNombre("100"));
  EXPECT_EQ(lignes(g).programme, "WPE 2 100 1000 1 10 11");
  EXPECT_EQ(b.affichage().nombre, "100");
}

// Exact decimal durations over an interval give exact counts (the
// normalisation truncates duration / interval).
TEST(Balayage, ComptesExactsDepuisIntervalle) {
  struct Cas {
    const char* duree;
    const char* periode;
    std::int32_t points;
  };
  // Each count is duration over period: 0.3 s / 30 ms gives 10, 1.1 s / 0.1 ms gives 11000.
  const Cas cas[] = {{"0.3", "0.1ms", 3000}, {"0.7", "0.1ms", 7000}, {"1.1", "0.1ms", 11000},
                     {"0.3", "30ms", 10},    {"0.1", "1ms", 100}};
  for (const Cas& c : cas) {
    TgrapheVYK g;
    auto& b = g.balayage();
    ASSERT_TRUE(b.editePeriode(c.periode));
    ASSERT_TRUE(b.editeDuree(c.duree));
    EXPECT_EQ(g.nbreInter(), c.points) << c.duree << " / " << c.periode;
    // Count times period must equal the duration, so the normalisation leaves no remainder.
    EXPECT_NEAR(g.nbreInter() * g.baseDeTemps->Deltat, g.baseDeTemps->DureeBalayage(), 1e-12);
  }
}

TEST(Balayage, PeriodeDe35msSurLeVYK) {
  TgrapheVYK g;
  auto& b = g.balayage();
  ASSERT_TRUE(b.editeDuree("3.5"));
  ASSERT_TRUE(b.editeNombre("100"));
  // 3.5 s over 100 points is 35 ms, written as 1000 µs × 35; with the pux active the same line is
  // sent.
  EXPECT_EQ(lignes(g).programme, "WPE 2 100 1000 35 10 11");
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 0.035);
  b.PuxActif = true;
  b.normaliseIntervalle();
  EXPECT_EQ(lignes(g).programme, "WPE 2 100 1000 35 10 11");
}

TEST(Balayage, LimitesDeDuree) {
  struct Cas {
    TModeAcq mode;
    int entrees;
    int freqMega;
    double demande, obtenue;
  };
  // Too short a request is raised to the mode's minimum, which grows with the inputs (1e-4 s for
  // one, 2.4e-4 s for three); too long is lowered, to 0.1 s at 1 MHz and 0.05 s at 2 MHz.
  const Cas cas[] = {
      {AcqTemps, 3, 1, 1e-5, 2.4e-4}, {AcqTemps, 1, 1, 1e-5, 1e-4}, {AcqTemps, 2, 1, 1e-5, 1.6e-4},
      {AcqTemps, 5, 1, 3e8, 2.16e8},  {AcqUnMega, 1, 1, 0.2, 0.1},  {AcqUnMega, 1, 2, 0.2, 0.05},
      {AcqUnMega, 2, 1, 1e-6, 5e-5},  {AcqPoint, 1, 1, 0.5, 0.5},
  };
  for (const Cas& c : cas) {
    TgrapheVYK g;
    g.ModeAcq = c.mode;
    g.FreqMega = c.freqMega;
    std::vector<int> e;
    for (int i = 0; i < c.entrees; ++i) e.push_back(i);
    entrees(g, e);
    g.baseDeTemps->fixeDureeBalayage(c.demande);
    // The tolerance is relative: 1e-12 of the expected duration.
    EXPECT_NEAR(g.baseDeTemps->DureeBalayage(), c.obtenue, c.obtenue * 1e-12)
        << int(c.mode) << " " << c.entrees << " " << c.demande;
  }
}

TEST(Balayage, PreDeclenchement) {
  TgrapheVYK g;
  TbaseDeTemps& t = *g.baseDeTemps;
  g.ModeSynchro = S_front;
  t.fixePreAcq100(50);
  EXPECT_EQ(t.PreAcq100(), 0);  // firmware without pre-trigger points

  t.PreAcqPermis = true;
  g.fixeNbreInter(4000);
  t.fixePreAcq100(50);
  // With pre-trigger allowed, a 50 % request on 4000 points is held at 25 %, 1000 points.
  EXPECT_EQ(t.PreAcq100(), 25);
  EXPECT_EQ(t.comptePreAcq(), 1000);

  g.fixeNbreInter(256);
  t.fixePreAcq100(20);
  // 20 % of 256 points gives 51, the fraction of a point dropped.
  EXPECT_EQ(t.comptePreAcq(), 51);
  t.fixeDureeBalayage(1);
  // The time axis is shifted by the pre-trigger share: from -0.2 to 0.8 for a 1 s sweep.
  EXPECT_DOUBLE_EQ(t.Fmini, -0.2);
  EXPECT_DOUBLE_EQ(t.Fmaxi, 0.8);

  g.ModeSynchro = S_relaxe;  // no pre-trigger outside edge and threshold
  t.fixePreAcq100(30);
  EXPECT_EQ(t.comptePreAcq(), 0);
  EXPECT_DOUBLE_EQ(t.Fmini, 0);
  EXPECT_DOUBLE_EQ(t.Fmaxi, 1);
}

TEST(Balayage, BoutonsDeDuree) {
  TgrapheVYK g;
  auto& b = g.balayage();
  b.normaliseIntervalle();
  // Each step up follows 1, 2, 5: 1 s goes to 2, 5, 10, 20, then 50 s, within 0.2 %, with count
  // times period still matching the duration.
  for (double attendue : {2.0, 5.0, 10.0, 20.0, 50.0}) {
    b.spinDuree(true);
    EXPECT_NEAR(g.baseDeTemps->DureeBalayage(), attendue, attendue * 2e-3);
    EXPECT_NEAR(g.nbreInter() * g.baseDeTemps->Deltat, g.baseDeTemps->DureeBalayage(), 1e-9);
  }
  TgrapheVYK h;
  h.balayage().normaliseIntervalle();
  // Stepping down from about 1 s gives 0.5, 0.2, then 0.1 s.
  for (double attendue : {0.5, 0.2, 0.1}) {
    h.balayage().spinDuree(false);
    EXPECT_NEAR(h.baseDeTemps->DureeBalayage(), attendue, attendue * 2e-3);
  }
}

TEST(Balayage, DureeAuDelaDUneHeure) {
  TgrapheVYK g;
  auto& b = g.balayage();
  g.baseDeTemps->Deltat = 0.01;
  g.baseDeTemps->fixeDureeBalayage(7200);
  b.ajusteBase(0);
  // The 10 ms period is kept; only the count is limited.
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 0.01);
  EXPECT_EQ(g.nbreInter(), 30000);  // 720000 clamped to 60000 div 2
}

TEST(Balayage, ExempleDuDeclenchementSurSeuil) {
  TgrapheVYK g;
  auto& b = g.balayage();
  entrees(g, {11, 10});
  g.ModeSynchro = S_seuil;
  g.seuilSynchro = 128;
  g.montant = true;
  g.modeSeuilSynchroVYK2 = 0;
  b.SynchroMonocoupPermis = true;
  g.baseDeTemps->PreAcqPermis = true;
  g.fixeNbreInter(256);
  g.baseDeTemps->Deltat = 1e-3;
  b.normaliseIntervalle();
  // The inputs 11 and 10 close the WPE line in the order given; the launch lines carry threshold
  // 128, M for a rising edge and mode 0.
  EXPECT_EQ(lignes(g).programme, "WPE 2 256 1000 1 11 10");
  EXPECT_EQ(lignes(g).lanceR, "WGOAR 128 M 0");
  EXPECT_EQ(lignes(g).lance, "WGOA 128 M 0");

  g.baseDeTemps->fixePreAcq100(20);
  b.normaliseIntervalle();
  // With 20 % pre-trigger on 256 points, 51 points come before the trigger and 205 after; the
  // launch goes through WAPREAC alone, so the plain launch line is empty.
  EXPECT_EQ(lignes(g).programme, "WPE 2 205 1000 1 11 10");
  EXPECT_EQ(lignes(g).lanceR, "WAPREAC 51 128 M");
  EXPECT_EQ(lignes(g).lance, "");

  b.SynchroMonocoupPermis = false;  // a VYK II of version 1.20
  g.baseDeTemps->fixePreAcq100(0);
  b.normaliseIntervalle();
  // Without the single-shot capability the trailing mode field is left off.
  EXPECT_EQ(lignes(g).lanceR, "WGOAR 128 M");

  TgrapheVYK p;
  p.PuxActif = true;
  p.balayage().PuxActif = true;
  entrees(p, {8, 9});
  p.ModeSynchro = S_seuil;
  p.seuilSynchro = 2048;
  p.fixeNbreInter(256);
  p.baseDeTemps->Deltat = 1e-3;
  p.balayage().normaliseIntervalle();
  EXPECT_EQ(lignes(p).programme, "WPE 2 256 1000 1 8 9");
  // With the pux, the first input's number 8 comes before the 2048 threshold in the launch line.
  EXPECT_EQ(lignes(p).lanceR, "WGOAR 8 2048 M");
}

TEST(Lancement, StimulationDepuisLaSortieAnalogique) {
  TgrapheVYK g;
  g.ModeSynchro = S_nerf;
  g.sortieAnalogique->FinSortie[0] = 180;
  g.balayage().normaliseIntervalle();
  // In nerve mode the launch uses the analogue output's end value 180, and the results line asks
  // for 256 points from 0.
  EXPECT_EQ(lignes(g).lanceR, "WGENEACQUI 0 180 2 2 10 2");
  EXPECT_EQ(lignes(g).resultats, "WRESUL 0 256");
}

TEST(Balayage, AffichageEtColonneDesTemps) {
  TgrapheVYK g;
  g.balayage().appliqueMode();
  const TaffichageBase a = g.balayage().affichage();
  EXPECT_EQ(a.nombre, "128");
  EXPECT_EQ(a.maxProgression, 128);
  EXPECT_FALSE(a.repereVisible);
  // The start display shows 128 points with the repere hidden, and period and duration through
  // formatDuree.
  EXPECT_EQ(a.periode, formatDuree(0.00781));
  EXPECT_EQ(a.duree, formatDuree(g.baseDeTemps->DureeBalayage()));
  EXPECT_FALSE(a.frequence.empty());
  // The time column holds index times period up to index 60000.
  EXPECT_DOUBLE_EQ(g.baseDeTemps->vecteurAff[10], 10 * 0.00781);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->vecteurAff[60000], 60000 * 0.00781);

  ASSERT_TRUE(g.balayage().editeDuree("20 s"));
  // A 20 s sweep makes the repere visible.
  EXPECT_TRUE(g.balayage().affichage().repereVisible);
}

TEST(Balayage, TexteIllisibleSansEffet) {
  TgrapheVYK g;
  auto& b = g.balayage();
  b.normaliseIntervalle();
  const double d = g.baseDeTemps->DureeBalayage();
  const double dt = g.baseDeTemps->Deltat;
  // Unreadable text, a zero frequency and a fractional count are each refused and leave duration,
  // period and count as they were.
  EXPECT_FALSE(b.editeDuree("abc"));
  EXPECT_FALSE(b.editePeriode("x"));
  EXPECT_FALSE(b.editeFrequence("zz"));
  EXPECT_FALSE(b.editeFrequence("0"));
  EXPECT_FALSE(b.editeNombre("12.5"));
  EXPECT_EQ(g.baseDeTemps->DureeBalayage(), d);
  EXPECT_EQ(g.baseDeTemps->Deltat, dt);
  EXPECT_EQ(g.nbreInter(), 128);
}

TEST(Balayage, FrequenceTapee) {
  // A k suffix, an optional Hz and either decimal sign are accepted; a unit without a number gives
  // valeurAbsente.
  EXPECT_DOUBLE_EQ(lireFrequence("2k"), 2000);
  EXPECT_DOUBLE_EQ(lireFrequence("500 Hz"), 500);
  EXPECT_DOUBLE_EQ(lireFrequence("1.5kHz"), 1500);
  EXPECT_DOUBLE_EQ(lireFrequence("1,5 kHz"), 1500);
  EXPECT_EQ(lireFrequence("Hz"), valeurAbsente);

  TgrapheVYK g;
  ASSERT_TRUE(g.balayage().editeFrequence("1k"));
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 1e-3);
  EXPECT_EQ(lignes(g).programme.substr(0, 4), "WPE ");
}

TEST(Balayage, FiltresDeTouches) {
  const char32_t sep = static_cast<char32_t>(separateurDecimal());
  // Both comma and dot become the local decimal separator; 'E' passes only when the second
  // argument is true, and 0 means the key is refused.
  EXPECT_EQ(filtreToucheDuree(U',', false), sep);
  EXPECT_EQ(filtreToucheDuree(U'.', true), sep);
  EXPECT_EQ(filtreToucheDuree(U'm', false), U'm');
  EXPECT_EQ(filtreToucheDuree(U'\u00b5', false), U'\u00b5');
  EXPECT_EQ(filtreToucheDuree(U'E', false), 0u);
  EXPECT_EQ(filtreToucheDuree(U'E', true), U'E');
  EXPECT_EQ(filtreToucheDuree(U'x', true), 0u);
  EXPECT_EQ(filtreToucheFrequence(U'k'), U'k');
  EXPECT_EQ(filtreToucheFrequence(U'm'), 0u);
  EXPECT_EQ(filtreToucheNombre(U'7'), U'7');
  EXPECT_EQ(filtreToucheNombre(U'.'), 0u);
  // Backspace (8) passes the count filter.
  EXPECT_EQ(filtreToucheNombre(8), 8u);
}

TEST(Balayage, ModeUnMegahertz) {
  TgrapheVYK g;
  auto& b = g.balayage();
  g.ModeAcq = AcqUnMega;
  entrees(g, {11});
  g.baseDeTemps->fixeDureeBalayage(0.01);
  b.dureeChangee();
  // 0.01 s at 1 MHz is 10000 points of 1 µs.
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 1e-6);
  EXPECT_EQ(g.nbreInter(), 10000);
  EXPECT_EQ(b.affichage().periode, "1 \u00b5s");
  EXPECT_EQ(b.affichage().frequence, "1 MHz");

  // Going to 2 MHz halves the period and doubles the count to 20000, a multiple of blocMega,
  // keeping the duration.
  b.spinPeriode(false);  // to 2 MHz
  EXPECT_EQ(g.FreqMega, 2);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 5e-7);
  EXPECT_EQ(g.nbreInter(), 20000);
  EXPECT_EQ(g.nbreInter() % g.blocMega, 0);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 0.01);
  EXPECT_EQ(b.affichage().periode, "0.5 \u00b5s");

  b.spinPeriode(true);  // back to 1 MHz
  EXPECT_EQ(g.FreqMega, 1);
  EXPECT_EQ(g.nbreInter(), 10000);

  g.baseDeTemps->fixeDureeBalayage(0.2);
  b.dureeChangee();
  // The duration stays at the mode's limit; 60000 points cap the sweep.
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 0.1);
  EXPECT_EQ(g.nbreInter(), 60000);
}

TEST(Balayage, ConfigurationChargee) {
  TgrapheVYK g;
  auto& b = g.balayage();
  b.appliqueConfiguration(0.01, 256);  // the file's defaults
  // 0.01 s over 256 points is brought to a 40 µs period, so 250 points make exactly 0.01 s.
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 4e-5);
  EXPECT_EQ(g.nbreInter(), 250);
  b.normaliseIntervalle();
  EXPECT_EQ(lignes(g).programme, "WPE 2 250 40 1 10 11");
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 0.01);

  b.appliqueConfiguration(0.3, 3000);
  EXPECT_EQ(g.nbreInter(), 3000);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 1e-4);
}

// What a configuration's sweep becomes, read again, stays the same.
TEST(Balayage, UneConfigurationRelueDonneLeMemeBalayage) {
  struct Cas { double duree; std::int32_t nombre; };
  // The exact comparisons below require the loaded sweep to be a fixed point: loading the duration
  // and count it produced gives the same three values bit for bit.
  const Cas cas[] = {{9.2, 256}, {0.01, 256}, {0.3, 3000}, {7.77, 333}, {1234.5, 60000},
                     {0.0011, 8}, {3600, 1000}, {100, 7}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(std::to_string(c.duree) + " s, " + std::to_string(c.nombre));
    TgrapheVYK g;
    g.balayage().appliqueConfiguration(c.duree, c.nombre);
    const std::int32_t n = g.nbreInter();
    const double d = g.baseDeTemps->DureeBalayage();
    const double dt = g.baseDeTemps->Deltat;
    TgrapheVYK h;
    h.balayage().appliqueConfiguration(d, n);
    EXPECT_EQ(h.nbreInter(), n);
    EXPECT_EQ(h.baseDeTemps->DureeBalayage(), d);
    EXPECT_EQ(h.baseDeTemps->Deltat, dt);
  }
}

TEST(Balayage, ModeCardiaque) {
  TgrapheVYK g;
  g.ModeAcq = AcqCardiaque;
  // In cardiac mode a 10 s request gives 15 s at a 0.5 s period, 30 points.
  ASSERT_TRUE(g.balayage().editeDuree("10", true));
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 15);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->Deltat, 0.5);
  EXPECT_EQ(g.nbreInter(), 30);
}

}  // namespace
