/*
 * Brings a saved window placement onto a screen. The size is first raised to the minimum, then the
 * screen with the largest overlap is chosen, and the window is shrunk and shifted to fit wholly on
 * it.
 */
#include "core/shell/placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// Any int from a settings file: sums are made in 64 bits.
std::int64_t recouvrement(std::int64_t a, std::int64_t la, std::int64_t b, std::int64_t lb) {
  // Length of the overlap of [a, a+la) and [b, b+lb), or zero when they are apart: 100+200 against
  // 250+500 gives 300-250 = 50.
  return std::max<std::int64_t>(0, std::min(a + la, b + lb) - std::max(a, b));
}

int borne(std::int64_t v, std::int64_t mini, std::int64_t maxi) {
  // std::clamp needs mini <= maxi; taking the max of the two keeps that rule, and the range then
  // collapses to mini.
  return int(std::clamp(v, mini, std::max(mini, maxi)));
}

}  // namespace

PlacementFenetre placementVisible(const PlacementFenetre& p, const std::vector<RectangleEcran>& ecrans,
                                  int largeurMin, int hauteurMin) {
  PlacementFenetre r = p;
  const std::int64_t largeur = std::max<std::int64_t>(p.largeur, largeurMin);
  const std::int64_t hauteur = std::max<std::int64_t>(p.hauteur, hauteurMin);
  r.largeur = int(std::min<std::int64_t>(largeur, INT32_MAX));
  r.hauteur = int(std::min<std::int64_t>(hauteur, INT32_MAX));
  if (ecrans.empty()) return r;

  const RectangleEcran* choisi = &ecrans.front();
  std::int64_t meilleur = 0;
  for (const RectangleEcran& e : ecrans) {
    const std::int64_t aire = recouvrement(p.gauche, largeur, e.gauche, e.largeur) *
                              recouvrement(p.haut, hauteur, e.haut, e.hauteur);
    // Only a strictly larger overlap wins, so on ties, or with no overlap at all, the earlier
    // screen stays (the first one by default).
    if (aire > meilleur) {
      meilleur = aire;
      choisi = &e;
    }
  }
  const RectangleEcran& e = *choisi;
  r.largeur = borne(largeur, std::min(largeurMin, e.largeur), e.largeur);
  r.hauteur = borne(hauteur, std::min(hauteurMin, e.hauteur), e.hauteur);
  r.gauche = borne(p.gauche, e.gauche, std::int64_t(e.gauche) + e.largeur - r.largeur);
  r.haut = borne(p.haut, e.haut, std::int64_t(e.haut) + e.hauteur - r.hauteur);
  return r;
}
