// The main window's placement brought onto a visible screen, whatever the
// settings file holds and however the screens are arranged.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/shell/placement.h"

namespace {

// True only when the whole window lies inside the screen, checked on all four sides. The right and
// bottom edges are summed in 64 bits, so a left of INT_MAX plus a width of INT_MAX cannot overflow
// int.
bool dedans(const PlacementFenetre& p, const RectangleEcran& e) {
  return p.gauche >= e.gauche && p.haut >= e.haut && std::int64_t(p.gauche) + p.largeur <= std::int64_t(e.gauche) + e.largeur &&
         std::int64_t(p.haut) + p.hauteur <= std::int64_t(e.haut) + e.hauteur;
}

// The main screen's work area sits at the origin. The other screens touch its edges: to the right
// at x 1920, to the left lowered by 200, and above at y -1080.
const RectangleEcran principal{0, 0, 1920, 1040};
const RectangleEcran aDroite{1920, 0, 1280, 1024};
const RectangleEcran aGauche{-1280, 200, 1280, 1024};
const RectangleEcran dessus{0, -1080, 1920, 1080};

// One case pairs the placement as read with the screens present and the placement expected. The
// table gives a placement as state, height, width, top, left.
struct Cas {
  const char* nom;
  PlacementFenetre lu;
  std::vector<RectangleEcran> ecrans;
  PlacementFenetre attendu;
};

TEST(Placement, TouteValeurEtToutAgencementDEcrans) {
  // Worked cases: "débordant à droite" has left 1500 + 900 = 2400 > 1920, so it is pulled back to
  // 1920 − 900 = 1020. "surtout sur le second" overlaps the main screen by 220 and the right
  // screen by 680, so it goes to the right screen at 1920. With no screen at all, the position
  // stays as read and only the size is raised to the minimum of 380 by 550.
  const std::vector<Cas> cas = {
      {"déjà visible", {0, 700, 900, 40, 30}, {principal}, {0, 700, 900, 40, 30}},
      {"haut minimal", {0, 700, 900, INT_MIN, 30}, {principal}, {0, 700, 900, 0, 30}},
      {"les quatre au minimum", {0, INT_MIN, INT_MIN, INT_MIN, INT_MIN}, {principal}, {0, 380, 550, 0, 0}},
      {"les quatre au maximum", {0, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, {principal}, {0, 1040, 1920, 0, 0}},
      {"à gauche hors écran", {0, 700, 900, 100, -5000}, {principal}, {0, 700, 900, 100, 0}},
      {"débordant à droite", {0, 700, 900, 100, 1500}, {principal}, {0, 700, 900, 100, 1020}},
      {"trop grand", {0, 2000, 3000, 10, 10}, {principal}, {0, 1040, 1920, 0, 0}},
      {"trop petit", {0, 10, 10, 10, 10}, {principal}, {0, 380, 550, 10, 10}},
      {"sur le second écran", {0, 700, 900, 100, 2000}, {principal, aDroite}, {0, 700, 900, 100, 2000}},
      {"surtout sur le second", {0, 700, 900, 100, 1700}, {principal, aDroite}, {0, 700, 900, 100, 1920}},
      {"second écran débranché", {0, 700, 900, 100, 2000}, {principal}, {0, 700, 900, 100, 1020}},
      {"écran à gauche", {0, 700, 900, 300, -1000}, {principal, aGauche}, {0, 700, 900, 300, -1000}},
      {"au-dessus de l'écran de gauche", {0, 700, 900, 0, -1000}, {principal, aGauche}, {0, 700, 900, 200, -1000}},
      {"écran au-dessus", {0, 700, 900, -900, 100}, {principal, dessus}, {0, 700, 900, -900, 100}},
      {"nulle part : sur le principal", {0, 700, 900, -30000, -30000}, {aDroite, principal}, {0, 700, 900, 0, 1920}},
      {"état gardé", {2, 700, 900, INT_MIN, 0}, {principal}, {2, 700, 900, 0, 0}},
      {"sans écran", {0, 10, 10, INT_MIN, 5}, {}, {0, 380, 550, INT_MIN, 5}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const PlacementFenetre r = placementVisible(c.lu, c.ecrans);
    EXPECT_EQ(r, c.attendu) << r.gauche << "," << r.haut << " " << r.largeur << "x" << r.hauteur;
    // With no screen nothing can be checked, so the test starts as passed. Otherwise the result
    // must fit wholly inside at least one screen.
    bool visible = c.ecrans.empty();
    for (const auto& e : c.ecrans) visible |= dedans(r, e);
    EXPECT_TRUE(visible);
  }
}

// On a 480×320 screen the screen wins over the 550×380 minimum. The window takes the whole screen
// at 0,0.
TEST(Placement, UnEcranPlusPetitQueLeMinimum) {
  const PlacementFenetre r = placementVisible({0, 700, 900, 50, 50}, {{0, 0, 480, 320}});
  EXPECT_EQ(r, (PlacementFenetre{0, 320, 480, 0, 0}));
}

}  // namespace
