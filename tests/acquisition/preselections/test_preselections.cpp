// The two frequency-response presets: which slots they use, on which inputs,
// with which sensors, and the mode and abscissa they leave.
#include <gtest/gtest.h>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/preselections/preselections.h"
#include "core/channels/model/voie.h"
#include "core/counters/frequence/frequence.h"

namespace {

// Slots 6 to 10 start active and 11 inactive. With the first flag set, the preset keeps 6 to 8,
// turns 9 and 10 off, wires Ve and Vs to numbers 8 and 10 and the phase to 9, and turns the
// frequency on for channel 1 without FreqEA11.
TEST(Preselections, PhaseAndRmsModulesOnTheVykII) {
  TgrapheVYK g;
  for (int s = 6; s <= 10; ++s) g.voie(s)->active = true;
  g.voie(11)->active = false;
  preselection::phaseValeurEfficace(g, true, false);
  EXPECT_TRUE(g.voie(6)->active);
  EXPECT_TRUE(g.voie(7)->active);
  EXPECT_TRUE(g.voie(8)->active);
  EXPECT_FALSE(g.voie(9)->active);
  EXPECT_FALSE(g.voie(10)->active);
  EXPECT_EQ(g.voie(6)->NumBrixo(), 8);
  EXPECT_EQ(g.voie(6)->nom, "Ve");
  EXPECT_EQ(g.voie(7)->NumBrixo(), 10);
  EXPECT_EQ(g.voie(7)->nom, "Vs");
  EXPECT_EQ(g.voie(8)->NumBrixo(), 9);
  EXPECT_EQ(g.voie(8)->nomUnite(), "°");
  EXPECT_TRUE(g.frequence->active);
  EXPECT_EQ(g.frequence->numVoie, 1);
  EXPECT_FALSE(g.frequence->FreqEA11);
  EXPECT_EQ(g.voieAbscisse, 5);
  EXPECT_EQ(g.ModeAcq, AcqPoint);
}

// With the flags the other way round, Ve goes to number 6 instead of 8 and the phase slot stays
// off. The frequency's earlier settings, off and FreqEA11 true, are left as they were.
TEST(Preselections, RmsModuleAloneOnThePuxII) {
  TgrapheVYK g;
  for (int s = 6; s <= 10; ++s) g.voie(s)->active = true;
  g.frequence->active = false;
  g.frequence->FreqEA11 = true;
  preselection::phaseValeurEfficace(g, false, true);
  EXPECT_TRUE(g.voie(6)->active);
  EXPECT_EQ(g.voie(6)->NumBrixo(), 6);
  EXPECT_TRUE(g.voie(7)->active);
  EXPECT_FALSE(g.voie(8)->active);  // no phase module
  EXPECT_FALSE(g.frequence->active);
  EXPECT_TRUE(g.frequence->FreqEA11);
  EXPECT_EQ(g.ModeAcq, AcqPoint);
}

TEST(Preselections, WiringNotesPerInterface) {
  // The first argument picks the interface and the second adds the lines for the rms module. With
  // true, interface 0 gives at least five notes, the fifth naming EF0. Interface 1 without it
  // gives exactly two.
  EXPECT_EQ(preselection::notesBranchement(0, false).front(), "Brancher le module phase sur la prise H");
  EXPECT_EQ(preselection::notesBranchement(0, true)[1], "Brancher le module valeur efficace sur la prise I");
  EXPECT_EQ(preselection::notesBranchement(0, true)[4], "Mesure de fréquence sur EF0");
  EXPECT_EQ(preselection::notesBranchement(1, false),
            (std::vector<std::string>{"Brancher le module valeur efficace sur la prise G",
                                      "Entrée fil vert, sortie fil jaune"}));
}

TEST(Preselections, LowFrequencyPhase) {
  TgrapheVYK g;
  // Some slot numbers may have no channel, so each pointer is checked before use.
  for (int s = 1; s <= 12; ++s)
    if (Tvoie* v = g.voie(s)) v->active = true;
  g.frequence->axeLog = true;
  // phaseTBF turns off every channel in slots 1 to 12. It fills the channel at voieFiltrePhase as
  // a 0 to 360 degree sensor at 18 per volt, and puts the frequency on a linear 0 to 300 Hz axis
  // even though a log axis was set.
  preselection::phaseTBF(g);
  for (int s = 1; s <= 12; ++s)
    if (const Tvoie* v = g.voie(s)) {
      EXPECT_FALSE(v->active) << s;
    }
  const Tvoie& phi = *g.voie(g.voieFiltrePhase);
  EXPECT_EQ(phi.nom, "phi");
  EXPECT_EQ(phi.nomUnite(), "°");
  EXPECT_EQ(phi.Mini(), 0);
  EXPECT_EQ(phi.Maxi(), 360);
  EXPECT_TRUE(phi.AvecCapteur);
  EXPECT_EQ(phi.UnVolt, 18);
  EXPECT_EQ(g.frequence->nom, "f");
  EXPECT_EQ(g.frequence->nomUnite(), "Hz");
  EXPECT_EQ(g.frequence->Maxi(), 300);
  EXPECT_FALSE(g.frequence->axeLog);
  EXPECT_EQ(g.frequence->miniF, 0);
  EXPECT_EQ(g.frequence->maxiF, 300);
  EXPECT_EQ(g.ModeAcq, AcqFiltre);
}

}  // namespace
