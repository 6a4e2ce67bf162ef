// "OK" of the nerve-stimulation set-up on both interfaces and both pages.
#include <gtest/gtest.h>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/nerf/reglage_nerf.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

// One expected outcome per page and interface: the input number slot 6 must end up reading, and
// the one slot 7 must read.
struct Cas {
  TpageNerf page;
  bool pux;
  int entree6, entree7;  // 0: slot 7 inactive
};

TEST(ReglageNerf, EntreesModeEtDeclenchementParPageEtInterface) {
  for (const Cas c : {Cas{TpageNerf::stimulationReception, false, 11, 10},
                      Cas{TpageNerf::stimulationSeule, false, 11, 0},
                      Cas{TpageNerf::stimulationReception, true, 9, 8},
                      Cas{TpageNerf::stimulationSeule, true, 9, 0}}) {
    // Each field appliqueNerf is expected to set is first given a different value, so every check
    // below passes only if the call actually wrote it.
    TgrapheVYK g;
    // A set-up to undo: the point mode on other inputs, SA0, shared bands.
    g.ModeAcq = AcqPoint;
    g.ModeSynchro = S_front;
    g.voieAbscisse = 6;
    for (int s = 6; s <= 10; ++s) {
      g.voie(s)->active = true;
      g.voie(s)->FnumBrixo = s - 6;
    }
    g.sortieAnalogique->SAi = '0';
    g.courbesSeparees = false;
    appliqueNerf(g, c.page, c.pux);
    // Tags each failure with the interface and the page's enum value, so the failing case is named
    // in the output.
    const std::string cas = std::string(c.pux ? "PUX " : "VYK ") + std::to_string(int(c.page));
    EXPECT_TRUE(g.voie(6)->active) << cas;
    EXPECT_EQ(g.voie(6)->FnumBrixo, c.entree6) << cas;
    EXPECT_EQ(g.voie(7)->active, c.entree7 != 0) << cas;
    if (c.entree7) {
      EXPECT_EQ(g.voie(7)->FnumBrixo, c.entree7) << cas;
    }
    // Slots 8 to 10 were all active before the call, and each must be switched off on every page
    // and interface.
    for (int s = 8; s <= 10; ++s) EXPECT_FALSE(g.voie(s)->active) << cas << " slot " << s;
    EXPECT_EQ(g.ModeSynchro, S_nerf) << cas;
    EXPECT_EQ(g.sortieAnalogique->SAi, '1') << cas;
    EXPECT_EQ(g.ModeAcq, AcqTemps) << cas;
    EXPECT_EQ(g.voieAbscisse, 1) << cas;
    EXPECT_TRUE(g.courbesSeparees) << cas;
  }
}

}  // namespace
