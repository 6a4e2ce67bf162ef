// The acquisition set drawn through its own description of itself.
#include <gtest/gtest.h>

#include <cmath>

#include "core/display/dessin/canevas_enregistreur.h"
#include "core/display/dessin/dessin_graphe.h"
#include "core/acquisition/affichage/source_dessin.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"

namespace {

TEST(GrapheVYK, TheRecordedInputsAreDrawnAgainstTime) {
  TgrapheVYK g;
  // The loop below writes 200 values into each input's vector, so the interval count is set before
  // the active inputs are checked.
  g.fixeNbreInter(200);
  g.verifieVoiesActives();
  // Slot 1 holds time, running from 0 to 0.995 inside its 0 to 1 range.
  Tvoie& t = *g.voie(1);
  t.Fmini = 0;
  t.Fmaxi = 1;
  for (int i = 0; i < 200; ++i) {
    t.vecteurAff[std::size_t(i)] = i / 200.0;
    g.voie(6)->vecteurAff[std::size_t(i)] = 5 * std::sin(i / 10.0);
    // Slot 7 is a square wave of ±3 with a period of 50 samples: 25 up, then 25 down.
    g.voie(7)->vecteurAff[std::size_t(i)] = i % 50 < 25 ? 3 : -3;
  }
  g.NbreAff = 200;
  g.courbesSeparees = true;

  TcanevasEnregistreur canevas;
  TdessinGraphe d;
  d.Canvas = &canevas;
  d.LimiteFenetre = Trect{0, 0, 800, 500};
  d.source = sourceDessin(g);
  d.Draw();
  // Only slots 6 and 7 become curves; slot 1 is the time they are drawn against.
  EXPECT_EQ(d.slotsCourbes(), (std::vector<int>{6, 7}));
  EXPECT_EQ(d.NbreCourbe, 2);
  // Separate curves get bands that do not overlap, with slot 6's band above slot 7's.
  EXPECT_LT(d.courbe(6)->courbeBottom, d.courbe(7)->courbeTop);
  int traits6 = 0, traits7 = 0;
  // Each curve should be drawn by exactly one column operation in its own pen colour.
  for (const Toperation& o : canevas.de(Toperation::oColonnes)) {
    traits6 += o.plume.couleur == g.voie(6)->couleur;
    traits7 += o.plume.couleur == g.voie(7)->couleur;
  }
  EXPECT_EQ(traits6, 1);
  EXPECT_EQ(traits7, 1);
}

}  // namespace
