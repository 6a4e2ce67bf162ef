/*
 * Maps values of an input's range to pixel rows of the range panel and places the two splitters of
 * a display range. Row 0 stands for the range's maximum and row hauteur for its minimum.
 * placeSeparateurs turns the display range into rows, then forces the two rows apart and inside
 * the panel. When it moves a splitter, it reads that splitter's value back through
 * maxiDuSeparateur or miniDuSeparateur, so the returned range matches where the splitters stand.
 */
#include "core/channels/dialogue_voie/panneau_calibre.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/nombres.h"

// Example: range 0..100, hauteur 200, position 50 gives 100 - 100 x 50 / 200 = 75.
double maxiDuSeparateur(double calibreMini, double calibreMaxi, int position, int hauteur) {
  if (hauteur <= 0) return calibreMaxi;
  return calibreMaxi - (calibreMaxi - calibreMini) * position / hauteur;
}

double miniDuSeparateur(double calibreMini, double calibreMaxi, int position, int hauteur) {
  if (hauteur <= 0) return calibreMini;
  return calibreMini + (calibreMaxi - calibreMini) * (hauteur - position) / hauteur;
}

TseparateursCalibre placeSeparateurs(double calibreMini, double calibreMaxi, double mini, double maxi,
                                     int hauteur) {
  TseparateursCalibre s;
  s.maxi = maxi;
  s.mini = mini;
  const double etendue = calibreMaxi - calibreMini;
  // An empty, infinite or NaN range, or a panel of no height, keeps the values as given, with the
  // top splitter at 0 and the bottom one at the panel's foot.
  if (hauteur <= 0 || !(std::fabs(etendue) > 0) || !std::isfinite(etendue)) {
    s.bas = std::max(hauteur, 0);
    return s;
  }
  // Pixels of a value, unbounded while still a double so that a range far
  // outside the panel clamps rather than overflows.
  const auto pixel = [&](double v) { return (calibreMaxi - v) / etendue * hauteur; };
  const auto borne = [&](double p) {
    if (!std::isfinite(p)) return p > 0 ? hauteur : 0;
    return int(arrondiEntier(std::clamp(p, -1.0, hauteur + 1.0)));
  };
  int haut = borne(pixel(maxi));
  int bas = borne(pixel(mini));
  const int hautVoulu = haut, basVoulu = bas;
  const int ecart = std::min(ecartMiniPlacement, hauteur);
  // Example: range 0..100 in 200 pixels, maxi 50 and mini 48 give rows 100 and 104. Being under 10
  // apart, they go to 97 and 107, which read back as 51.5 and 46.5.
  if (bas - haut < ecart) {
    // Spread about their midpoint, the pair kept whole inside the panel.
    const int milieu = (haut + bas) / 2;
    haut = std::clamp(milieu - ecart / 2, 0, hauteur - ecart);
    bas = haut + ecart;
  }
  haut = std::clamp(haut, 0, hauteur);
  bas = std::clamp(bas, haut, hauteur);
  s.haut = haut;
  s.bas = bas;
  if (haut != hautVoulu) {
    s.maxi = maxiDuSeparateur(calibreMini, calibreMaxi, haut, hauteur);
    s.deplaces = true;
  }
  if (bas != basVoulu) {
    s.mini = miniDuSeparateur(calibreMini, calibreMaxi, bas, hauteur);
    s.deplaces = true;
  }
  return s;
}

bool deplacementPermis(bool avecCapteur, int haut, int bas) {
  return avecCapteur && bas - haut >= ecartMiniDeplacement;
}
