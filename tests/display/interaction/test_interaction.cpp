// The oscilloscope under the mouse: nearest point, drag hit-tests and what
// a drag sets, and the channel panel's layouts, on a laid-out drawing.
#include <gtest/gtest.h>

#include <memory>

#include "commun/voies_dessin.h"
#include "core/display/dessin/canevas_enregistreur.h"
#include "core/display/interaction/interaction.h"

namespace {

// Time 0..10 s on slot 1, inputs on 6..10, laid out in 800 x 600.
struct SousLaSouris : ::testing::Test {
  TcanevasEnregistreur canevas;
  TdessinGraphe g;
  commun::TvoiesDessin voies{g.source, [](int s) { return "V" + std::to_string(s - 5); }, "temps"};

  SousLaSouris() {
    voie(1).active = true;
    voie(1).Fmini = 0;
    voie(1).Fmaxi = 10;
    g.Canvas = &canevas;
    g.LimiteFenetre = Trect{0, 0, 800, 600};
  }
  Tvoie& voie(int s) { return voies.voie(s); }
  // The scale of slot s as the last layout left it.
  TCourbe& echelle(int s) { return *g.courbe(s); }
  // n points 10/n s apart; each input slot gets f(slot, i).
  template <class F>
  void remplit(int n, const std::vector<int>& slots, F f) {
    g.source.NbreAff = n;
    g.source.NbreInter = n;
    for (int i = 0; i < n; ++i) voie(1).vecteurAff[std::size_t(i)] = 10.0 * i / n;
    for (int s : slots) {
      voie(s).active = true;
      for (int i = 0; i < n; ++i) voie(s).vecteurAff[std::size_t(i)] = f(s, i);
    }
    g.Draw();
  }
};

TEST_F(SousLaSouris, NearestPointLowerSlotThenEarlierPoint) {
  // Slots 6 and 7 hold the same values: the same pixels.
  remplit(100, {6, 7}, [](int, int i) { return i < 50 ? 1.0 : 2.0; });
  const int x = echelle(1).XWindow(voie(1).vecteurAff[20]);
  const int y = echelle(6).XWindow(1.0);
  auto p = pointProche(g, x, y + 5);
  ASSERT_EQ(p.index, 20);
  EXPECT_EQ(p.slot, 6);
  EXPECT_EQ(p.x, x);
  EXPECT_EQ(p.y, y);
  // Half-way between two neighbours (an even number of pixels apart): the
  // earlier one.
  int i = 10;
  auto px = [&](int k) { return echelle(1).XWindow(voie(1).vecteurAff[std::size_t(k)]); };
  while (i < 40 && (px(i + 1) - px(i)) % 2 != 0) ++i;
  ASSERT_LT(i, 40);
  p = pointProche(g, (px(i) + px(i + 1)) / 2, y);
  EXPECT_EQ(p.index, i);
  // 32 pixels away or more, or on the axis: nothing.
  EXPECT_EQ(pointProche(g, x, y - 40).index, -1);
  EXPECT_EQ(pointProche(g, x, g.LimiteCourbe.Bottom - 3).index, -1);
  // Only the analog inputs are searched.
  voie(6).active = voie(7).active = false;
  EXPECT_EQ(pointProche(g, x, y).index, -1);
}

TEST_F(SousLaSouris, LevelDragWinsOverPreTriggerAndSetsTheLevel) {
  remplit(100, {6}, [](int, int i) { return i * 0.05; });
  g.source.synchroSeuil = true;
  g.source.voieSynchro = 6;
  g.source.seuilSynchroReal = 2;
  // Time 0 in the middle of the axis, as after a pre-trigger of 50 %.
  voie(1).Fmini = -5;
  voie(1).Fmaxi = 5;
  g.Draw();
  const auto l = lignesDeclenchement(g, true, true, true);
  ASSERT_NE(l.xZero, -1);
  ASSERT_NE(l.ySeuil, -1);
  EXPECT_EQ(curseurAuClic(l, l.xZero + 3, l.ySeuil + 2), curSynchro);
  EXPECT_EQ(curseurAuClic(l, l.xZero + 3, l.ySeuil + 40), curPreAcq);
  EXPECT_EQ(curseurAuClic(l, l.xZero + 40, l.ySeuil + 40), curNone);
  EXPECT_EQ(survol(l, l.xZero + 100, l.ySeuil - 4), curSynchro);
  // Not in a sweep that cannot be dragged (keyboard trigger, other modes).
  EXPECT_EQ(curseurAuClic(lignesDeclenchement(g, false, true, true), l.xZero, l.ySeuil), curNone);
  // No pre-trigger set: hovering its line changes nothing, a click still drags it.
  const auto sansPre = lignesDeclenchement(g, true, true, false);
  EXPECT_EQ(survol(sansPre, l.xZero, l.ySeuil + 40), curNone);

  // The level under the mouse on the trigger channel's scale.
  const int y3 = echelle(6).XWindow(3.0);
  EXPECT_NEAR(seuilAuPixel(g, y3), 3.0, std::abs(1 / echelle(6).a));
  // The pre-trigger percentage of the time under x: time 0 at 50 %, and
  // the quarter mark of the axis at 25 %.
  EXPECT_EQ(pourcentPreAcq(g, l.xZero), 50);
  EXPECT_EQ(pourcentPreAcq(g, echelle(1).XWindow(-2.5)), 25);
}

TEST(DispositionVoies, NormalByWindowHeight) {
  const std::vector<TvoiePanneau> v{{6, true, "V1"}, {7, false, "V2"}};
  struct Cas {
    int hauteur, v;
  };
  for (const Cas c : {Cas{700, 13}, Cas{601, 13}, Cas{600, 11}, Cas{481, 11}, Cas{480, 9}}) {
    SCOPED_TRACE(c.hauteur);
    const auto b = dispositionNormale(v, c.hauteur);
    EXPECT_EQ(b[0].hauteur, 4 * c.v);
    EXPECT_EQ(b[0].fonte, c.v);
    EXPECT_EQ(b[0].fonteValeur, c.v + 2);
    EXPECT_EQ(b[0].hautValeur, 3 * c.v / 2);
    EXPECT_FALSE(b[0].grise);
    EXPECT_EQ(b[1].hauteur, 2 * c.v);
    EXPECT_EQ(b[1].fonte, c.v - 2);
    EXPECT_TRUE(b[1].grise);
  }
}

TEST(DispositionVoies, VoltmeterActivatesTheFirstInputWhenOnlyTimeIsActive) {
  std::vector<TvoiePanneau> v{{6, false, "V1"}, {7, false, "V2"}, {8, false, ""}};
  int activee = 0;
  auto b = dispositionVoltmetre(v, 400, 800, activee);
  EXPECT_EQ(activee, 6);
  ASSERT_TRUE(b[0].active);
  // One box: h = min(800, 3 × max(min(2 × 400 / 2, 400 / 4), 13)) = 300,
  // f = 2 × (300 / 15) = 40, V = min(80, 300 − 120) = 80.
  EXPECT_EQ(b[0].fonte, 40);
  EXPECT_TRUE(b[0].fontePixels);
  EXPECT_EQ(b[0].fonteValeur, 80);
  EXPECT_EQ(b[0].hauteur, (80 + 40) * 6 / 5);
  EXPECT_EQ(b[0].hautValeur, 40);
  EXPECT_TRUE(b[0].nomSurBouton);
  EXPECT_EQ(b[1].hauteur, 28);
  EXPECT_TRUE(b[1].grise);

  // Three active boxes in a small panel: titles at 10 points, values at
  // least 14 pixels and even.
  v = {{6, true, "V1"}, {7, true, "Tension d'alimentation"}, {8, true, ""}};
  b = dispositionVoltmetre(v, 150, 200, activee);
  EXPECT_EQ(activee, 0);
  for (const auto& t : b) {
    EXPECT_EQ(t.fonte, 10);
    EXPECT_FALSE(t.fontePixels);
    EXPECT_GE(t.fonteValeur, 14);
    EXPECT_EQ(t.fonteValeur % 2, 0);
  }
}

TEST(DispositionVoies, ForkVoltmeterEnlargesTheForkBoxAlone) {
  const std::vector<TvoiePanneau> v{{4, true, "x"}, {5, false, "f"}, {6, true, "V1"}, {11, true, "C"}};
  auto b = dispositionVoltmetreFourche(v, 400);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].fonteValeur, 3 * 400 / 8 - 36);
  EXPECT_EQ(b[0].hauteur, 3 * 400 / 8);
  EXPECT_TRUE(b[1].grise);
  EXPECT_TRUE(b[2].grise);
  EXPECT_EQ(dispositionVoltmetreFourche(v, 100)[0].fonteValeur, 12);
}

}  // namespace

namespace {

TEST(PageImprimee, PortraitTopFortyThreePercentLandscapeWithinMargins) {
  // An A4 page at 600 dpi: 4961 x 7016 pixels.
  const Trect page{0, 0, 4961, 7016};
  const Trect p = pageImprimee(page, false);
  const int m = 4961 / 21;
  EXPECT_EQ(p.Left, m);
  EXPECT_EQ(p.Right, 4961 - m);
  EXPECT_EQ(p.Top, m / 2);
  // R(7016 × 0.43) = R(3016.88) = 3017.
  EXPECT_EQ(p.Bottom - p.Top, 3017);
  const Trect l = pageImprimee(Trect{0, 0, 7016, 4961}, true);
  const int ml = 7016 / 30;
  EXPECT_EQ(l, (Trect{ml, ml / 2, 7016 - ml, 4961 - ml}));
}

TEST_F(SousLaSouris, MarkerAtTheEndTakesTheTimeStoredPastTheLastPoint) {
  remplit(100, {6}, [](int, int) { return 0.0; });
  voie(1).vecteurAff[100] = 10.0;  // the time of the point that would follow
  EXPECT_EQ(instantRepere(g.source), 10.0);
  g.source.NbreAff = 40;
  EXPECT_EQ(instantRepere(g.source), 4.0);
  g.source.NbreAff = int(maxPointsBalayage);
  voie(1).vecteurAff[maxPointsBalayage] = 123.0;
  EXPECT_EQ(instantRepere(g.source), 123.0);
}

}  // namespace
