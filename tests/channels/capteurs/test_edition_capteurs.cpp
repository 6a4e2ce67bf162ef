// What the sensor dialogs show and take, without a window.

#include <gtest/gtest.h>

#include "channels/model/outils.h"
#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/model/vue_voies.h"
#include "core/numbers/nombres.h"

namespace {

// Each test forces '.' as the decimal separator and installs a recording view. TearDown removes
// the view and restores the saved separator, so later tests see the global state they started
// with.
class EditionCapteurs : public ::testing::Test {
 protected:
  void SetUp() override {
    separateur_ = separateurDecimal();
    fixeSeparateurDecimal('.');
    fixeVueVoies(&vue);
  }
  void TearDown() override {
    fixeVueVoies(nullptr);
    fixeSeparateurDecimal(separateur_);
  }
  VueEnregistreuse vue;

 private:
  char separateur_ = '.';
};

// textesCapteur formats the numbers with the '.' set in SetUp, so -20 and 12.5 read back exactly.
// appliqueTextes returns an empty string when everything was taken, and a fresh sensor then
// matches the first field for field.
TEST_F(EditionCapteurs, CapteurAllerRetour) {
  TCapteur c;
  c.titreC = "Thermomètre";
  c.OffsetC = -20;
  c.UnVoltC = 12.5;
  c.numeroC = 10;
  c.MiniAff = -20;
  c.MaxiAff = 110;
  const TtextesCapteur t = textesCapteur(c);
  EXPECT_EQ(t.zero, "-20");
  EXPECT_EQ(t.pente, "12.5");
  EXPECT_EQ(t.entree, 10);
  TCapteur d;
  EXPECT_EQ(appliqueTextes(d, t), "");
  EXPECT_EQ(d.titreC, "Thermomètre");
  EXPECT_EQ(d.OffsetC, -20);
  EXPECT_EQ(d.UnVoltC, 12.5);
  EXPECT_EQ(d.numeroC, 10);
  EXPECT_EQ(d.MiniAff, -20);
  EXPECT_EQ(d.MaxiAff, 110);
  EXPECT_TRUE(d.LinearC);
}

// An unreadable slope stops the taking there: what comes after it in the
// dialog's order (input, formula, range) stays as it was.
TEST_F(EditionCapteurs, PenteIlisibleArreteLaPrise) {
  TCapteur c;
  TtextesCapteur t = textesCapteur(c);
  t.titre = "Nouveau";
  t.pente = "2*";
  t.entree = 5;
  t.parExpression = true;
  t.expression = "V*2";
  t.maxi = "99";
  // The error comes back as the returned message. The title, which comes before the slope, is
  // already taken, while the input stays 0, the sensor stays linear and the maximum stays 0.
  EXPECT_EQ(appliqueTextes(c, t), msgErreurParentheseOuvrante);
  EXPECT_EQ(c.titreC, "Nouveau");
  EXPECT_EQ(c.numeroC, 0);
  EXPECT_TRUE(c.LinearC);
  EXPECT_EQ(c.MaxiAff, 0);
}

// Unreadable bounds give no error message: "abc" keeps the old minimum of -1, while "2k" is read
// as 2000.
TEST_F(EditionCapteurs, BornesIlisiblesGardentLAncienne) {
  TCapteur c;
  c.MiniAff = -1;
  c.MaxiAff = 7;
  TtextesCapteur t = textesCapteur(c);
  t.mini = "abc";
  t.maxi = "2k";
  EXPECT_EQ(appliqueTextes(c, t), "");
  EXPECT_EQ(c.MiniAff, -1);
  EXPECT_EQ(c.MaxiAff, 2000);
}

// The slope label is built as delta name over delta V with unit per volt. ligneCapteurAuto pads
// the number to four characters before the colon, so 7 gets three spaces and 22 gets two.
TEST_F(EditionCapteurs, Libelles) {
  EXPECT_EQ(libellePente("θ", "°C"), "Δθ/ΔV (°C/V)");
  EXPECT_EQ(legendeAffichage("°C"), "Affichage de °C)");
  TCapteurAuto a(7);
  a.titreC[0] = "Luxmètre";
  EXPECT_EQ(ligneCapteurAuto(a), "7   : Luxmètre");
  TCapteurAuto b(22);
  b.titreC[0] = "";
  EXPECT_EQ(ligneCapteurAuto(b), "22  : ");
}

// Setting potentiometer 2 active with the unreadable value "deux" stores valeurAbsente, and its
// setting of 2000 is stored as 1024. The unreadable slope of unit 0 also becomes valeurAbsente.
// Because a potentiometer became active, the calibration flag is cleared. The named unit 1, which
// carries a formula, counts as one extra unit.
TEST_F(EditionCapteurs, CapteurAutoNombresIlisiblesManquants) {
  TCapteurAuto a(4);
  TtextesCapteurAuto t = textesCapteurAuto(a);
  t.potars[2].actif = true;
  t.potars[2].valeur = "deux";
  t.potars[2].reglage = 2000;
  t.unites[0].pente = "abc";
  t.unites[1].nom = "pH";
  t.unites[1].lineaire = false;
  t.unites[1].expression = "V * 3";
  t.modeAcq = AcqPoint;
  a.EtalonnageFait = true;
  appliqueTextes(a, t);
  EXPECT_EQ(a.ValeurAttendue[2], valeurAbsente);
  EXPECT_EQ(a.ValeurPotar[2], 1024);
  EXPECT_EQ(a.UnVoltC[0], valeurAbsente);
  EXPECT_FALSE(a.EtalonnageFait);  // a potentiometer newly active
  EXPECT_EQ(a.modeAcq, AcqPoint);
  EXPECT_EQ(a.expressionC[1], "V * 3");
  EXPECT_EQ(a.nbreUniteBis, 1);
  a.codeUniteC = 1;
  EXPECT_NEAR(a.ValeurReal(16384), 15.0, 1e-9);  // 5 V through "V * 3"
}

// Turning unit 1 back to linear with an empty name drops its formula and the extra unit count.
// codeUniteC, which pointed at that unit, falls back to 0.
TEST_F(EditionCapteurs, UniteBisLineaireEnleveLaFormule) {
  TCapteurAuto a(4);
  a.nomC[1] = "pH";
  a.setExpression("V*3");
  a.codeUniteC = 1;
  TtextesCapteurAuto t = textesCapteurAuto(a);
  EXPECT_FALSE(t.unites[1].lineaire);
  t.unites[1].lineaire = true;
  t.unites[1].pente = "0";
  t.unites[1].nom = "";
  appliqueTextes(a, t);
  EXPECT_EQ(a.expressionC[1], "");
  EXPECT_EQ(a.nbreUniteBis, 0);
  EXPECT_EQ(a.codeUniteC, 0);  // the unit chosen is gone
}

}  // namespace
