// The arithmetic of the calibration procedures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/channels/etalonnage/etalonnage.h"
#include "core/numbers/nombres.h"

namespace {

TEST(Etalonnage, DeuxPoints) {
  // The arguments are (y1, U1, y2, U2): 0 at 0.5 V and 100 at 4.5 V. The slope is 100 / 4 = 25 and
  // the offset 0 − 25 × 0.5 = −12.5.
  const TdroiteEtalonnage d = droiteDeuxPoints(0, 0.5, 100, 4.5);
  ASSERT_TRUE(d.ok);
  EXPECT_DOUBLE_EQ(d.UnVolt, 25);
  EXPECT_DOUBLE_EQ(d.Offset, -12.5);
  // "Capteur linéaire": y1 = 50 at 2 V, through the origin.
  const TdroiteEtalonnage l = droiteParOrigine(50, 2);
  ASSERT_TRUE(l.ok);
  EXPECT_DOUBLE_EQ(l.UnVolt, 25);
  EXPECT_DOUBLE_EQ(l.Offset, 0);
}

TEST(Etalonnage, PointsRefuses) {
  struct Cas {
    double y1, U1, y2, U2;
    const char* message;
  };
  // Voltages closer than 0.078125 V, inclusive, are refused as imprecise, as are equal references
  // or an absent value on either side. Each refusal reports why.
  for (const Cas& c : std::vector<Cas>{
           {10, 1, 20, 1, msgEtalonnageImprecis},          // same voltage
           {10, 1, 20, 1.078125, msgEtalonnageImprecis},   // just the limit
           {10, 1, 20, 0.95, msgEtalonnageImprecis},
           {10, 1, 10, 3, msgPointsNonDefinis},            // equal references
           {valeurAbsente, 1, 10, 3, msgPointsNonDefinis},
           {10, 1, 20, valeurAbsente, msgPointsNonDefinis},
           {0, 0.01, 0, 0, msgPointsNonDefinis},           // "linéaire" with y1 = 0
       }) {
    const TdroiteEtalonnage d = droiteDeuxPoints(c.y1, c.U1, c.y2, c.U2);
    EXPECT_FALSE(d.ok) << c.y1 << " " << c.U1 << " " << c.y2 << " " << c.U2;
    EXPECT_EQ(d.message, c.message);
  }
  // 0.08 V apart is just past the limit and is accepted.
  EXPECT_TRUE(droiteDeuxPoints(10, 1, 20, 1.08).ok);
}

TEST(Etalonnage, ZeroAjuste) {
  // The offset is reference − slope × voltage: 20 − 10 × 1.5 = 5.
  EXPECT_DOUBLE_EQ(offsetPourZero(20, 10, 1.5), 5);
  // An absent reference counts as 0, giving 0 − 15 = −15.
  EXPECT_DOUBLE_EQ(offsetPourZero(valeurAbsente, 10, 1.5), -15);
}

// A sensor that reads above its expected value from setting `seuil` up.
std::function<bool(int)> capteur(int seuil, std::vector<int>& essais) {
  // `essais` is captured by reference and gets each setting tried, in order, so a test can check
  // how the bisection searched.
  return [seuil, &essais](int p) {
    essais.push_back(p);
    return p >= seuil;
  };
}

TEST(Etalonnage, BissectionConvergeAUnPasPres) {
  // Thresholds near both ends and the middle are tried, from starts at each end, the middle and
  // 300.
  for (int seuil : {5, 100, 511, 512, 700, 1000, 1020}) {
    for (int stocke : {0, 300, 512, 1024}) {
      std::vector<int> essais;
      const TbissectionPotar b = bissectionPotar(stocke, capteur(seuil, essais));
      // The first setting tried is always the stored one, before any halving.
      EXPECT_EQ(essais.front(), stocke);
      EXPECT_LE(std::abs(b.dernierMilieu - seuil), 1) << seuil << " from " << stocke;
      EXPECT_LE(b.etapes, 10);
      // Each step costs exactly one trial beyond the first, so the count proves no hidden extra
      // readings.
      EXPECT_EQ(b.etapes + 1, int(essais.size()));
    }
  }
}

TEST(Etalonnage, ButeesEtCorrectionLogicielle) {
  // A gain that would need more than 1023: never above.
  std::vector<int> essais;
  // A threshold of 5000 is never reached, so the search climbs to the top setting, 1023, and
  // reports reaching its end stop.
  const TbissectionPotar haut = bissectionPotar(512, capteur(5000, essais));
  EXPECT_EQ(haut.dernierMilieu, 1023);
  EXPECT_TRUE(haut.butee());
  // After an end stop, procedures 3 and 2 fall back to a software correction, while procedure 0
  // reports that calibration is impossible.
  EXPECT_STREQ(libelleResultatPotar(3, haut.butee()), libelleEtalonnageLogiciel);
  EXPECT_STREQ(libelleResultatPotar(2, haut.butee()), libelleEtalonnageLogiciel);
  EXPECT_STREQ(libelleResultatPotar(0, haut.butee()), libelleEtalonnageImpossible);
  // A threshold of −1 is always met, so the search goes down to 1, not 0.
  const TbissectionPotar bas = bissectionPotar(512, capteur(-1, essais));
  EXPECT_EQ(bas.dernierMilieu, 1);
  EXPECT_TRUE(bas.butee());
  EXPECT_STREQ(libelleResultatPotar(4, false), libelleEtalonnageEffectue);

  double UnVolt = 10, Offset = 1;
  // Gain: 2 V must read 50 above an offset of 10.
  correctionLogicielle(3, 60, 10, 12, 2, UnVolt, Offset);
  EXPECT_DOUBLE_EQ(UnVolt, 25);
  EXPECT_DOUBLE_EQ(Offset, 1);
  // At 0 V no gain can be derived, and the slope is left as it was.
  correctionLogicielle(3, 60, 10, 12, 0, UnVolt, Offset);
  EXPECT_DOUBLE_EQ(UnVolt, 25);
  // Offset: 0.5 V must read 7 with the sensor's slope of 12.
  correctionLogicielle(2, 7, 10, 12, 0.5, UnVolt, Offset);
  EXPECT_DOUBLE_EQ(Offset, 1);
  EXPECT_DOUBLE_EQ(UnVolt, 25);
}

TEST(Etalonnage, PotarsFixes) {
  // Two fixed points, 100 at 4 V and 0 at 0.5 V: the slope is 100 / 3.5 and the offset 100 − 4 ×
  // slope.
  const TdroiteEtalonnage d = droitePotarsFixes(100, 4, 0, 0.5);
  ASSERT_TRUE(d.ok);
  EXPECT_DOUBLE_EQ(d.UnVolt, 100 / 3.5);
  EXPECT_DOUBLE_EQ(d.Offset, 100 - 4 * 100 / 3.5);
  // Both points at 2 V give no slope, so the line is refused.
  EXPECT_FALSE(droitePotarsFixes(100, 2, 0, 2).ok);
}

}  // namespace
