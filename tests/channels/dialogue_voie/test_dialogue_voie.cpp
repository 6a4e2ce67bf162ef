// The rules of the channel dialog on real channels: the lists it offers,
// the two states of "Avec capteurs ou étalonnage", the range panel's
// arithmetic, and what "&Activer" takes or refuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "channels/model/outils.h"
#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/dialogue_voie/dialogue_voie.h"
#include "core/channels/dialogue_voie/panneau_calibre.h"
#include "core/channels/etalonnage/etalonnage.h"
#include "core/numbers/nombres.h"
#include "core/channels/model/valeur_affichable.h"

namespace {

class DialogueVoie : public ModeleVoies {
 protected:
  // Rebuilds the automatic sensors after the base fixture has reset its own state, so that edits a
  // test makes through capteurAuto(9) do not carry into the next test.
  void TearDown() override {
    ModeleVoies::TearDown();
    recreeCapteursAuto();
  }
  // Input 10 (slot 10), active, ±5 V, as a new configuration has it.
  void ouvre(TModeAcq mode = AcqTemps) {
    voie.active = true;
    d.ouvre(voie, {false, 0, mode});
  }
  // Calibrated 10 per volt (-100..100 over the input), shown -50..50.
  void ouvreEtalonnee() {
    ouvre();
    d.champs.avecCapteur = true;
    // The box is ticked in the fields first and then toggled, the same order a user's click takes.
    // Zero and slope are applied before mini and maxi, so the range is read in the new units.
    d.basculeCapteur(true);
    d.champs.zero = "0";
    d.champs.pente = "10";
    d.appliqueZeroPente();
    d.champs.mini = "-50";
    d.champs.maxi = "50";
    d.appliqueMiniMaxi();
  }
  Tvoie voie{10};
  TdialogueVoie d;
};

TEST(ListesVoie, EntreesParInterfaceEtConnecteur) {
  struct Cas {
    bool pux;
    int connecteur;
    std::vector<std::pair<int, std::string>> lignes;
  };
  // Each case checks only the listed rows of the twelve that every combination gives. Other rows
  // may differ between cases without failing.
  for (const Cas& c : std::vector<Cas>{
           {false, 0, {{0, "EA0   prise A"}, {2, "EA2   prise F"}, {8, "EA8   prise G"},
                       {10, "EAD0  diff.  prise G"}, {11, "EAD1  diff.  prise H"}}},
           // The connector setting means nothing to the VYK II.
           {false, 2, {{4, "EA4   prise B"}, {9, "EA9   prise H"}}},
           {true, 0, {{0, "EA0"}, {3, "EA3"}, {4, "EA4 prise G"}, {7, "EA7 prise J"},
                      {8, "EAD0 diff. prise G"}, {11, "EAD3 diff. prise J"}}},
           {true, 1, {{1, "EA1 prise A"}, {3, "EA3 prise F"}, {4, "EA4 prise B ou G"},
                      {7, "EA7 prise C ou J"}, {9, "EAD1 diff. prise H"}}},
           {true, 2, {{2, "EA2"}, {5, "EA5 BNC ou prise H"}, {6, "EA6 BNC ou prise I"},
                      {10, "EAD2 diff. prise I"}}},
       }) {
    const std::vector<std::string> l = listeEntrees(c.pux, c.connecteur);
    ASSERT_EQ(l.size(), 12u) << c.pux << c.connecteur;
    // The index is taken from the case, so a missing row shows up as a wrong text rather than a
    // crash, since the size is asserted first.
    for (const auto& [i, texte] : c.lignes) EXPECT_EQ(l[std::size_t(i)], texte) << c.pux << c.connecteur;
  }
}

TEST(ListesVoie, CalibresEtPleinesEchelles) {
  const std::vector<std::string> symetriques = listeCalibres(false), positifs = listeCalibres(true);
  ASSERT_EQ(symetriques.size(), 7u);
  ASSERT_EQ(positifs.size(), 7u);
  EXPECT_EQ(symetriques[0], "\u00b110 V");
  EXPECT_EQ(symetriques[3], "\u00b11 V");
  EXPECT_EQ(symetriques[6], "\u00b1100 mV");
  EXPECT_EQ(positifs[0], "0-10 V");
  EXPECT_EQ(positifs[4], "0-500 mV");
  struct Cas { double maxi; int indice; };
  // A maximum near a full scale takes that scale's index: 9 gives ±10 V and 4.1 gives ±5 V. Values
  // near no scale, such as 3, 100 and 0.01, fall back to index 0.
  for (const Cas& c : std::vector<Cas>{{10, 0}, {9, 0}, {5, 1}, {4.1, 1}, {2, 2}, {1, 3}, {1.2, 3},
                                       {0.5, 4}, {0.2, 5}, {0.1, 6}, {3, 0}, {100, 0}, {0.01, 0}})
    EXPECT_EQ(indiceCalibre(c.maxi), c.indice) << c.maxi;
  // Index 4 is the 500 mV scale, matching "0-500 mV" above.
  EXPECT_DOUBLE_EQ(pleineEchelle(4), 0.5);
}

TEST(ListesVoie, ToucheSymbole) {
  struct Cas { char32_t c; std::size_t longueur; bool permise; };
  // `longueur` is the symbol's current length. Letters, digits and symbols such as θ, é, # and %
  // are taken, while '-', space, '/', '(' and × are refused whatever the length.
  for (const Cas& c : std::vector<Cas>{
           {U'U', 0, true}, {U'z', 3, true}, {U'7', 1, true}, {U'#', 1, true}, {U'$', 1, true},
           {U'%', 1, true}, {U'\'', 1, true}, {U'\u03b8', 1, true} /* θ */, {U'\u00e9', 1, true},
           {U'-', 1, false}, {U' ', 1, false}, {U'/', 1, false}, {U'(', 1, false}, {U'\u00d7', 1, false},
           // The ninth character, a digit or anything else, is refused; Backspace is not.
           {U'7', 8, false}, {U'a', 8, false}, {U'\b', 8, true}})
    EXPECT_EQ(toucheSymbole(c.c, c.longueur), c.permise) << std::uint32_t(c.c) << " " << c.longueur;
}

TEST(ListesVoie, TextesDeLaVoie) {
  EXPECT_EQ(libellePente("U", "V"), "\u0394U/\u0394V (V/V)");
  Tvoie v(10);
  v.nom = "U";
  v.active = true;
  v.Fmini = -10;
  v.Fmaxi = 10;
  // setMinMax is called after Fmini and Fmaxi are set, so the title is built from the ±10 range.
  v.setMinMax();
  EXPECT_EQ(titreBoiteVoie(v), "U(EA4)\u00b1" + v.formatUnite(10));
  v.active = false;
  EXPECT_EQ(titreBoiteVoie(v), "U inactif");
  // Code 16384 is 16384 × 20 / 65536 = 5 V, shown with no decimals.
  EXPECT_EQ(texteLecture(v, 16384, "V"), "5 V");
}

// Calibrated by two points (-1 V gives 0, 2 V gives 100 °C): where the input
// reads the code nearest -1 V the quantity is zero to within less than half
// a code, and reads 0, not the arithmetic's remainder; one code further it
// is a value again.
TEST(ListesVoie, ZeroALaResolutionDeLaVoie) {
  Tvoie v(7);
  v.AvecCapteur = true;
  v.UnVolt = 100.0 / 3;
  v.Offset = 100.0 / 3;
  // Code -3277 is -3277 × 20 / 65536 ≈ -1.000061 V. Through the line that gives about -0.00203,
  // which is not exactly zero.
  ASSERT_NE(v.ValeurReal(-3277), 0.0);
  // Half a code here is 20 / 65536 / 2 × 100/3 ≈ 0.0051. Since |-0.00203| is below that, the
  // display shows 0.
  EXPECT_EQ(texteLecture(v, -3277, "\u00b0C"), "0 \u00b0C");
  // Code -3276 is ≈ -0.99976 V, which reads ≈ 0.0081. That is above half a code, so a value is
  // shown.
  EXPECT_NE(texteLecture(v, -3276, "\u00b0C"), "0 \u00b0C");
  EXPECT_EQ(valeurAffichable(v, -34.4e-6), 0.0);
  EXPECT_EQ(valeurAffichable(v, 0.02), 0.02);
  // The absence marker passes through unchanged rather than being rounded to zero.
  EXPECT_EQ(valeurAffichable(v, valeurAbsente), valeurAbsente);
  // Without a sensor: a volt's noise.
  Tvoie u(7);
  // With no sensor the threshold is half a code in volts, ≈ 0.00015 V. So 0.001 stays and
  // floating-point residue becomes 0.
  EXPECT_EQ(valeurAffichable(u, -7.1054e-15), 0.0);
  EXPECT_EQ(valeurAffichable(u, 0.001), 0.001);
}

TEST_F(DialogueVoie, UnVoltPositifEstStockeDe0A1V) {
  // Both orders of the two choices.
  for (const bool positifDAbord : {true, false}) {
    Tvoie v(10);
    v.active = true;
    // Empty options open in the default mode. The channel starts on a plain input, so the range
    // selector is shown.
    d.ouvre(v, {});
    ASSERT_TRUE(d.disposition().calibre);
    if (positifDAbord) d.basculePositif(true);
    d.choisitCalibre(3);
    if (!positifDAbord) d.basculePositif(true);
    EXPECT_EQ(d.calibres()[3], "0-1 V");
    ASSERT_TRUE(d.valide().ferme);
    EXPECT_DOUBLE_EQ(v.Fmini, 0) << positifDAbord;
    EXPECT_DOUBLE_EQ(v.Fmaxi, 1) << positifDAbord;
    EXPECT_EQ(v.nomUnite(), "V");
    // The stored range is 0..1, not ±1, so the positive toggle is honoured whichever of the two
    // choices came last.
    EXPECT_EQ(v.calibreVoie(), v.formatUnite(1));
  }
}

// A calibration that moved the channel to another socket is kept by
// "&Activer"; one that did not leaves the input the user chose meanwhile.
TEST_F(DialogueVoie, EtalonnageQuiChangeDePrise) {
  struct Cas {
    const char* nom;
    int priseEtalonnage;  // the channel's input after the calibration
    int attendu;
  };
  for (const Cas& c : {Cas{"prise changée", 4, 4}, Cas{"prise gardée", 0, 6}}) {
    SCOPED_TRACE(c.nom);
    Tvoie v(6);  // on input 0
    v.active = true;
    v.AvecCapteur = true;
    v.isGlowmetra = true;
    d.ouvre(v, {});
    d.champs.entree = 6;  // chosen in the dialog, not applied yet
    const int avant = v.FnumBrixo;
    v.FnumBrixo = c.priseEtalonnage;
    // `avant` is the input before the calibration ran. Equal to the current input, it means the
    // calibration did not move the channel, and the dialog's own choice of 6 wins on validation.
    d.etalonnageFait(avant);
    ASSERT_TRUE(d.valide().ferme);
    EXPECT_EQ(v.FnumBrixo, c.attendu);
  }
}

// A two-point calibration (-1 V gives 0, 2 V gives 100 °C): the display
// range shows the same window of the input in °C, and the dialog's fields
// say so; a recalibration maps the old window back through the old line.
TEST_F(DialogueVoie, LaPlageSuitLEtalonnage) {
  Tvoie v(7);
  v.active = true;
  v.Fmini = -2;
  v.Fmaxi = 2;
  d.ouvre(v, {});
  // The line is captured before the calibration fields change. plageSuitEtalonnage maps the
  // display range back through this line to volts.
  TcalibrationAvant avant = calibrationDe(v);
  v.AvecCapteur = true;
  v.UnVolt = 100.0 / 3;
  v.Offset = 100.0 / 3;
  // The -2..2 V window through 100/3 × V + 100/3 gives -100/3 at -2 V and 200/3 + 100/3 = 100 at 2
  // V.
  ASSERT_TRUE(plageSuitEtalonnage(v, avant));
  // The second argument asks the dialog to refresh its fields from the channel, which the check on
  // champs.maxi then relies on.
  d.etalonnageFait(v.FnumBrixo, true);
  EXPECT_NEAR(v.Fmini, -100.0 / 3, 1e-9);
  EXPECT_NEAR(v.Fmaxi, 100, 1e-9);
  EXPECT_EQ(d.champs.maxi, formatNombre(v.Fmaxi));
  // Calibrated again, in kelvins: the same 4 V window.
  avant = calibrationDe(v);
  // Only the offset moves, by 273.15. The -2..2 V window read back through the °C line and forward
  // again shifts both ends by the same amount.
  v.Offset = 100.0 / 3 + 273.15;
  ASSERT_TRUE(plageSuitEtalonnage(v, avant));
  EXPECT_NEAR(v.Fmini, -100.0 / 3 + 273.15, 1e-9);
  EXPECT_NEAR(v.Fmaxi, 373.15, 1e-9);
  // A window beyond the input's range is brought within it.
  avant = {true, 1, 0};
  v.Fmini = -50;
  v.Fmaxi = 50;
  v.UnVolt = 2;
  v.Offset = 0;
  ASSERT_TRUE(plageSuitEtalonnage(v, avant));
  // The old window of ±50 lies beyond what the input reaches. The top is clamped to the input's
  // highest code, 32767, and read through the new slope of 2.
  EXPECT_NEAR(v.Fmaxi, 2 * v.ValeurVolt(32767), 1e-9);
  // A formula sensor keeps its range.
  v.setExpression("V*V");
  v.Fmini = 0;
  v.Fmaxi = 4;
  // With a formula the range is left alone, and false tells the caller nothing moved.
  EXPECT_FALSE(plageSuitEtalonnage(v, avant));
  EXPECT_EQ(v.Fmaxi, 4);
}

TEST_F(DialogueVoie, CapteurDecocheEtRecocheRetrouveUniteEtCalibre) {
  ouvre();
  // Index 2 is the ±2 V scale, which the unchecked state must restore below.
  d.choisitCalibre(2);  // ±2 V as a plain input
  d.champs.avecCapteur = true;
  d.basculeCapteur(true);
  ASSERT_TRUE(d.disposition().etalonnage);
  ASSERT_FALSE(d.disposition().calibre);
  d.champs.unite = "\u00b0C";
  d.champs.signif = "temp\u00e9rature";
  d.champs.zero = "0";
  d.champs.pente = "100";
  ASSERT_EQ(d.appliqueZeroPente(), "");
  d.champs.mini = "0";
  d.champs.maxi = "100";
  d.appliqueMiniMaxi();

  // Unchecking restores the plain input's unit, empty meaning and ±2 V range, while the sensor's
  // fields are kept aside for the recheck.
  d.basculeCapteur(false);
  EXPECT_EQ(d.champs.unite, "V");
  EXPECT_EQ(d.champs.signif, "");
  EXPECT_DOUBLE_EQ(voie.Fmini, -2);
  EXPECT_DOUBLE_EQ(voie.Fmaxi, 2);
  EXPECT_EQ(d.champs.calibre, 2);
  EXPECT_TRUE(d.disposition().calibre);

  // Rechecking brings back the °C fields and the 0..100 range entered before, not defaults.
  d.basculeCapteur(true);
  EXPECT_EQ(d.champs.unite, "\u00b0C");
  EXPECT_EQ(d.champs.signif, "temp\u00e9rature");
  EXPECT_DOUBLE_EQ(voie.Fmini, 0);
  EXPECT_DOUBLE_EQ(voie.Fmaxi, 100);
  EXPECT_EQ(d.champs.maxi, "100");
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_EQ(voie.nomUnite(), "\u00b0C");
  EXPECT_TRUE(voie.AvecCapteur);
  // A zero of 0 and a slope of 100 are taken as 100 per volt with no offset.
  EXPECT_DOUBLE_EQ(voie.UnVolt, 100);
  EXPECT_DOUBLE_EQ(voie.Fmaxi, 100);
}

TEST_F(DialogueVoie, EtalonnageIlisibleEmpecheDeFermer) {
  struct Cas { const char* zero; const char* pente; };
  // Each pair has a zero or slope that does not read as a number: letters, an empty field, or a
  // trailing operator.
  for (const Cas& c : std::vector<Cas>{{"abc", "2"}, {"0", ""}, {"", "1"}, {"1+", "2"}}) {
    Tvoie v(9);
    d.ouvre(v, {});
    d.champs.avecCapteur = true;
    d.basculeCapteur(true);
    d.champs.zero = c.zero;
    d.champs.pente = c.pente;
    // appliqueZeroPente reports the badly written number. valide then refuses with the points
    // message, so the two steps give different messages for the same fields.
    EXPECT_EQ(d.appliqueZeroPente(), msgNombreMalEcrit) << c.zero << "|" << c.pente;
    const TissueVoie r = d.valide();
    EXPECT_FALSE(r.ferme) << c.zero << "|" << c.pente;
    EXPECT_EQ(r.message, msgPointsNonDefinis);
    EXPECT_FALSE(v.active) << "nothing taken while the dialog stays open";
    d.champs.zero = "0";
    d.champs.pente = "2";
    // Once both fields read, the same open dialog closes and takes slope 2 and offset 0, with no
    // reopening needed.
    ASSERT_TRUE(d.valide().ferme);
    EXPECT_TRUE(v.active);
    EXPECT_DOUBLE_EQ(v.UnVolt, 2);
    EXPECT_DOUBLE_EQ(v.Offset, 0);
  }
}

TEST_F(DialogueVoie, ActiverPrendLesChamps) {
  ouvre();
  d.champs.nom = "U";
  d.champs.entree = 3;
  d.champs.moyenne = 4;
  d.champs.motif = mCarre;
  d.champs.avecCapteur = true;
  // The unit is typed after the sensor is toggled on, because toggling loads the sensor's saved
  // fields and would overwrite it.
  d.basculeCapteur(true);
  d.champs.unite = "T";  // the tesla: its probe's offset by input
  d.champs.zero = "1";
  d.champs.pente = "0.5";
  // Empty range fields are accepted, and the range comes out as -10..10.
  d.champs.maxi = "";
  d.champs.mini = "";
  // The history is filled with a non-zero value, so the reset on validation is visible in the
  // checks below.
  voie.oldValeurs.fill(3);
  voie.valeurAff = voie.ValeurCourante = 3;
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_TRUE(d.modif);
  EXPECT_EQ(voie.nom, "U");
  EXPECT_EQ(voie.FnumBrixo, 3);
  EXPECT_EQ(voie.NbreMoyenne, 4);
  EXPECT_EQ(voie.Motif, mCarre);
  EXPECT_DOUBLE_EQ(voie.Offset, -0.2);
  EXPECT_DOUBLE_EQ(voie.UnVolt, 0.5);
  EXPECT_DOUBLE_EQ(voie.Fmaxi, 10);
  EXPECT_DOUBLE_EQ(voie.Fmini, -10);
  // Validation clears the averaging history to the absence marker and zeroes the shown and current
  // values, so old readings do not bleed into the new setting.
  EXPECT_EQ(voie.oldValeurs[0], valeurAbsente);
  EXPECT_EQ(voie.valeurAff, 0);
  EXPECT_EQ(voie.ValeurCourante, 0);

  // On a DB15 input the tesla probe has no offset.
  d.ouvre(voie, {});
  d.champs.entree = 10;
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_DOUBLE_EQ(voie.Offset, 0);

  // A maximum that does not read is reported, and nothing is taken.
  d.ouvre(voie, {});
  // "1/" does not read as a number, so validation must fail before any field, the name included,
  // is copied to the channel.
  d.champs.maxi = "1/";
  d.champs.nom = "W";
  const TissueVoie r = d.valide();
  EXPECT_FALSE(r.ferme);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(voie.nom, "U");
}

TEST_F(DialogueVoie, ModifSeulementSiQuelqueChoseChange) {
  struct Cas { bool actif; int entree; bool edite; bool modif; };
  // Channel 10 opens on input 4. Cases vary one thing at a time from "active, same input, not
  // edited", which is the only case expected to leave modif false.
  for (const Cas& c : std::vector<Cas>{{true, 4, false, false}, {true, 5, false, true},
                                       {false, 4, false, true}, {true, 4, true, true}}) {
    Tvoie v(10);
    v.active = c.actif;
    d.ouvre(v, {});
    d.champs.entree = c.entree;
    // edite() marks the dialog changed even though no field differs from the channel.
    if (c.edite) d.edite();
    ASSERT_TRUE(d.valide().ferme);
    EXPECT_EQ(d.modif, c.modif) << c.actif << c.entree << c.edite;
    EXPECT_TRUE(v.active);
  }
  // "&Désactiver": modified when the channel was active.
  for (const bool actif : {true, false}) {
    Tvoie v(8);
    v.active = actif;
    d.ouvre(v, {});
    // desactive() turns the channel off without valide(), so modif only reports whether it was on
    // before.
    d.desactive();
    EXPECT_FALSE(v.active);
    EXPECT_EQ(d.modif, actif);
  }
}

TEST_F(DialogueVoie, EntreeSimpleBorneeA10V) {
  ouvre();
  // The range is set on the channel after opening, and a plain input's range is clamped to ±10 V
  // on validation.
  voie.Fmini = -30;
  voie.Fmaxi = 25;
  d.champs.nom = "V4";
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_DOUBLE_EQ(voie.Fmini, -10);
  EXPECT_DOUBLE_EQ(voie.Fmaxi, 10);
  EXPECT_EQ(voie.nomUnite(), "V");
}

TEST_F(DialogueVoie, FormuleOuDroite) {
  ouvre();
  d.champs.avecCapteur = true;
  d.basculeCapteur(true);
  // Both the dialog call and the field are set, mirroring the checkbox event and its bound value.
  d.basculeExpression(true);
  d.champs.parExpression = true;
  // In formula mode the range panel hides, the mini/maxi fields stay, and the zero/slope fields
  // give way to the formula.
  EXPECT_FALSE(d.disposition().panneau);
  EXPECT_TRUE(d.disposition().miniMaxi);
  EXPECT_TRUE(d.disposition().formule);
  EXPECT_FALSE(d.disposition().zeroPente);
  d.champs.expression = "V/15.2";
  d.champs.mini = "0";
  d.champs.maxi = "1";
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_EQ(voie.expression(), "V/15.2");
  // Code 16384 is 5 V, so the formula reads 5 / 15.2.
  EXPECT_NEAR(voie.ValeurReal(16384), 5 / 15.2, 1e-12);
  // Back to a straight line: the formula no longer rules.
  d.ouvre(voie, {});
  // Reopening finds the formula and opens in formula mode.
  EXPECT_TRUE(d.champs.parExpression);
  d.basculeExpression(false);
  d.champs.zero = "1";
  d.champs.pente = "2";
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_EQ(voie.expression(), "");
  // With zero 1 and slope 2, 5 V reads 2 × 5 + 1 = 11. This shows the formula was cleared, not
  // just hidden.
  EXPECT_DOUBLE_EQ(voie.ValeurReal(16384), 11);
  // A plain input has no formula.
  d.ouvre(voie, {});
  d.basculeCapteur(false);
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_FALSE(voie.AvecCapteur);
  // Without a sensor, 5 V reads as 5 whatever line or formula was stored.
  EXPECT_DOUBLE_EQ(voie.ValeurReal(16384), 5);
}

TEST_F(DialogueVoie, Disposition) {
  struct Cas {
    TModeAcq mode;
    int entree;
    bool capteur;
    bool moyenne, desactiverActif, entreeActive, troisFiches, raccord;
    int hauteur;
  };
  // Each case pairs a mode, an input and the sensor flag with the layout flags and dialog height
  // expected for them.
  for (const Cas& c : std::vector<Cas>{
           {AcqTemps, 10, false, false, true, true, true, false, 490 - 32 - 150},
           {AcqClavier, 0, false, true, true, true, false, true, 490 - 150},
           {AcqPoint, 3, true, true, true, true, false, true, 490},
           {AcqUnMega, 10, false, false, true, false, true, false, 490 - 32 - 150},
           {AcqUnMega, 4, true, false, false, false, false, false, 490 - 32},
       }) {
    Tvoie v(10);
    v.FnumBrixo = c.entree;
    v.AvecCapteur = c.capteur;
    d.ouvre(v, {false, 0, c.mode});
    const TdispositionVoie p = d.disposition();
    EXPECT_EQ(p.legende, "Entr\u00e9e analogique");
    EXPECT_EQ(p.ok, "&Activer");
    EXPECT_EQ(p.moyenne, c.moyenne) << c.mode << c.entree;
    EXPECT_EQ(p.desactiverActif, c.desactiverActif) << c.mode << c.entree;
    EXPECT_EQ(p.entreeActive, c.entreeActive) << c.mode << c.entree;
    EXPECT_EQ(p.troisFiches, c.troisFiches) << c.mode << c.entree;
    EXPECT_EQ(p.moduleRaccord, c.raccord) << c.mode << c.entree;
    EXPECT_EQ(p.hauteur, c.hauteur) << c.mode << c.entree;
    // In every case the range panel and the calibration fields follow the sensor flag, and the
    // range selector shows only without a sensor.
    EXPECT_EQ(p.panneau, c.capteur);
    EXPECT_EQ(p.etalonnage, c.capteur);
    EXPECT_EQ(p.calibre, !c.capteur);
    EXPECT_FALSE(p.boutonEtalonnage);
  }
  // A colour sensor is calibrated with "&Etalonnage".
  Tvoie v(7);
  v.AvecCapteur = true;
  v.isGlowmetra = true;
  d.ouvre(v, {});
  EXPECT_TRUE(d.disposition().boutonEtalonnage);
  // Unchecked, it is a colour sensor no longer.
  d.basculeCapteur(false);
  // The colour-sensor flag of the channel only counts while the box is ticked, so unchecking hides
  // "&Etalonnage" at once.
  EXPECT_FALSE(d.disposition().boutonEtalonnage);
}

TEST_F(DialogueVoie, CapteurReconnuEtSesUnites) {
  TCapteurAuto& s = *capteurAuto(9);
  s.nomC = {"P", "h", ""};
  s.nomUniteC = {"hPa", "m", ""};
  s.signifC = {"pression", "altitude", ""};
  s.OffsetC = {1000, 0, 0};
  s.UnVoltC = {10, 1, 0};
  s.MiniAff = {900, 0, 0};
  s.MaxiAff = {1100, 2000, 0};
  s.expressionC = {"", "V*100", ""};
  // One extra unit beyond unit 0, so unitesBis lists two entries and the empty third slot is
  // skipped.
  s.nbreUniteBis = 1;
  s.EtalonnageFait = false;
  // The channel is bound to automatic sensor 9 and set up as that sensor's unit 0 would leave it,
  // so the dialog recognises it.
  voie.indexCapteurAuto = 9;
  voie.nom = "P";
  voie.setNomUnite("hPa");
  voie.Offset = 1000;
  voie.UnVolt = 10;
  voie.Fmini = 900;
  voie.Fmaxi = 1100;
  ouvre();
  TdispositionVoie p = d.disposition();
  EXPECT_EQ(p.legende, "Capteur : pression");
  EXPECT_EQ(p.ok, "&OK");
  // A recognised sensor shows its own legend and unit choice. `aFaire` is expected true alongside
  // EtalonnageFait being false above.
  EXPECT_TRUE(p.reconnu && p.uniteBis && p.panneau && p.miniMaxi && p.boutonEtalonnage && p.aFaire);
  EXPECT_FALSE(p.entreeActive || p.uniteActive || p.avecCapteurVisible || p.capteursVisible ||
               p.desactiverVisible || p.troisFiches || p.calibre || p.etalonnage);
  EXPECT_EQ(d.unitesBis(), (std::vector<std::string>{"P hPa", "h m"}));

  // Choosing unit 1 writes the code to the shared sensor and loads that unit's name, unit, formula
  // and display maximum into the channel at once.
  d.choisitUniteBis(1);
  EXPECT_EQ(s.codeUniteC, 1);
  EXPECT_EQ(d.champs.nom, "h");
  EXPECT_EQ(d.champs.unite, "m");
  EXPECT_EQ(voie.nomUnite(), "m");
  EXPECT_EQ(voie.expression(), "V*100");
  EXPECT_DOUBLE_EQ(voie.Fmaxi, 2000);
  EXPECT_EQ(d.disposition().legende, "Capteur : altitude");
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_EQ(voie.expression(), "V*100");
  // The unit's formula is kept while AvecCapteur ends false, so the channel reads through the
  // automatic sensor's formula rather than a sensor line.
  EXPECT_FALSE(voie.AvecCapteur);
  EXPECT_EQ(voie.nomUnite(), "m");

  // Unit 0 has no formula.
  d.ouvre(voie, {});
  // Switching back to unit 0 drops the formula and restores its 10 per volt line.
  d.choisitUniteBis(0);
  ASSERT_TRUE(d.valide().ferme);
  EXPECT_EQ(voie.expression(), "");
  EXPECT_DOUBLE_EQ(voie.UnVolt, 10);
}

TEST_F(DialogueVoie, AnnulerRendLaVoie) {
  ouvre();
  const double mini = voie.Fmini, maxi = voie.Fmaxi;
  d.champs.avecCapteur = true;
  d.basculeCapteur(true);
  d.champs.zero = "3";
  d.champs.pente = "4";
  d.appliqueZeroPente();
  // Moving the top splitter changes the channel's Fmaxi at once, so the cancel must undo a live
  // edit as well as the fields.
  d.separateurMaxi(20, 200);
  // annule puts back the channel as it was on opening: no sensor, a 1 per volt line with no
  // offset, and the original range.
  d.annule();
  EXPECT_FALSE(voie.AvecCapteur);
  EXPECT_DOUBLE_EQ(voie.Offset, 0);
  EXPECT_DOUBLE_EQ(voie.UnVolt, 1);
  EXPECT_DOUBLE_EQ(voie.Fmini, mini);
  EXPECT_DOUBLE_EQ(voie.Fmaxi, maxi);
}

TEST_F(DialogueVoie, EtatCourant) {
  ouvre();
  d.champs.avecCapteur = true;
  d.basculeCapteur(true);
  d.champs.zero = "0";
  d.champs.pente = "2";
  d.appliqueZeroPente();
  struct Cas { const char* reference; int code; double offset; };
  // With slope 2, definitEtatCourant sets the offset so the current code reads the reference.
  // 16384 is 5 V, so 5 − 2 × 5 = −5. -16384 is −5 V, so 0 + 10 = 10. "x" does not read and counts
  // as 0, giving 0 − 10 = −10.
  for (const Cas& c : std::vector<Cas>{{"5", 16384, -5}, {"0", -16384, 10}, {"x", 16384, -10}, {"", 0, 0}}) {
    d.champs.reference = c.reference;
    d.definitEtatCourant(c.code);
    EXPECT_DOUBLE_EQ(voie.Offset, c.offset) << c.reference;
    // The zero field is rewritten with the new offset, so a later valide takes it.
    EXPECT_EQ(d.champs.zero, formatNombre(c.offset));
  }
}

TEST(PanneauCalibre, SeparateursVersValeurs) {
  struct Cas { double calMini, calMaxi; int position, hauteur; double maxi, mini; };
  // Position 0 is the top. The value is calMaxi − (calMaxi − calMini) × position / hauteur, so
  // 50/200 of a 20 span gives 10 − 5 = 5, and 150/200 of 0..100 gives 100 − 75 = 25. Both
  // splitters use the same scale.
  for (const Cas& c : std::vector<Cas>{{-10, 10, 0, 200, 10, 10},
                                       {-10, 10, 50, 200, 5, 5},
                                       {-10, 10, 200, 200, -10, -10},
                                       {0, 100, 150, 200, 25, 25},
                                       {-10, 10, 150, 200, -5, -5}}) {
    EXPECT_DOUBLE_EQ(maxiDuSeparateur(c.calMini, c.calMaxi, c.position, c.hauteur), c.maxi);
    EXPECT_DOUBLE_EQ(miniDuSeparateur(c.calMini, c.calMaxi, c.position, c.hauteur), c.mini);
  }
  // Moving to 18 is permitted and to 17 is not. With the first argument false, no move is
  // permitted.
  EXPECT_TRUE(deplacementPermis(true, 10, 18));
  EXPECT_FALSE(deplacementPermis(true, 10, 17));
  EXPECT_FALSE(deplacementPermis(false, 10, 100));
}

TEST(PanneauCalibre, Placement) {
  struct Cas {
    double mini, maxi;
    int haut, bas;
    bool deplaces;
  };
  // A panel of 200 px for -10..10.
  for (const Cas& c : std::vector<Cas>{
           {-5, 5, 50, 150, false},
           {-10, 10, 0, 200, false},
           {0, 0, 95, 105, true},       // 10 px about the middle
           {4, 4.2, 54, 64, true},      // 2 px apart: spread to 10
           {-30, 30, 0, 200, true},     // beyond the panel: clamped
           {9.9, 10, 0, 10, true},      // spread, then pushed in from the top
           {-10, -9.95, 190, 200, true} // and from the bottom
       }) {
    const TseparateursCalibre s = placeSeparateurs(-10, 10, c.mini, c.maxi, 200);
    EXPECT_EQ(s.haut, c.haut) << c.mini << " " << c.maxi;
    EXPECT_EQ(s.bas, c.bas) << c.mini << " " << c.maxi;
    EXPECT_EQ(s.deplaces, c.deplaces) << c.mini << " " << c.maxi;
    EXPECT_GE(s.bas - s.haut, ecartMiniPlacement);
    // What is shown is read back from where the splitters are.
    if (s.deplaces) {
      EXPECT_DOUBLE_EQ(s.maxi, maxiDuSeparateur(-10, 10, s.haut, 200));
      EXPECT_DOUBLE_EQ(s.mini, miniDuSeparateur(-10, 10, s.bas, 200));
    } else {
      EXPECT_DOUBLE_EQ(s.maxi, c.maxi);
      EXPECT_DOUBLE_EQ(s.mini, c.mini);
    }
  }
}

TEST_F(DialogueVoie, SeparateursDeLaVoie) {
  ouvreEtalonnee();
  // The channel shows -50..50 of a range the tests take from CalibreMini and CalibreMaxi. On 200
  // rows that places the splitters at 50 and 150, a quarter in from each end.
  const TseparateursCalibre s = d.separateurs(200);
  EXPECT_EQ(s.haut, 50);
  EXPECT_EQ(s.bas, 150);
  d.separateurMaxi(20, 200);
  // Row 20 of 200 is a tenth down from the top of the calibrated range, and the maxi field follows
  // the channel.
  EXPECT_NEAR(voie.Fmaxi, voie.CalibreMaxi() - (voie.CalibreMaxi() - voie.CalibreMini()) * 20 / 200, 1e-9);
  EXPECT_EQ(d.champs.maxi, formatNombre(voie.Fmaxi));
  d.separateurMini(190, 200);
  // Row 190 is ten rows, a twentieth of the range, up from the bottom.
  EXPECT_NEAR(voie.Fmini, voie.CalibreMini() + (voie.CalibreMaxi() - voie.CalibreMini()) * 10 / 200, 1e-9);
}


// The live reading outside the display range widens it to the reading,
// never past what the input can give; inside it, nothing moves.
TEST_F(DialogueVoie, LaLectureElargitLAffichage) {
  ouvreEtalonnee();
  // 20 lies inside -50..50 and the absence marker is not a reading, so neither moves the range.
  // False tells the caller no redraw is needed.
  EXPECT_FALSE(d.suitLecture(20));
  EXPECT_FALSE(d.suitLecture(valeurAbsente));
  EXPECT_EQ(voie.Fmaxi, 50);
  // 72 lies above the top, so only Fmaxi widens to the reading, and the field text follows.
  ASSERT_TRUE(d.suitLecture(72));
  EXPECT_EQ(voie.Fmaxi, 72);
  EXPECT_EQ(voie.Fmini, -50);
  EXPECT_EQ(d.champs.maxi, formatNombre(72));
  ASSERT_TRUE(d.suitLecture(-1000));
  // −1000 lies beyond the input. Fmini stops at the lower end of the calibrated range, taken with
  // min because a negative slope would swap CalibreMini and CalibreMaxi.
  EXPECT_DOUBLE_EQ(voie.Fmini, std::min(voie.CalibreMini(), voie.CalibreMaxi()));
  const TseparateursCalibre s = d.separateurs(200);
  // After widening, the splitters must still lie in order.
  EXPECT_GT(s.bas, s.haut);
}

}  // namespace
