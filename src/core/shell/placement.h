// Where the main window may open: a placement read from the settings (any
// values at all, a screen unplugged since) brought onto a screen the user
// can see, before it is used or written back.
#pragma once

#include <vector>

#include "core/shell/reglages.h"

// A screen's available area, in the desktop's pixel coordinates.
struct RectangleEcran {
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
};

// The design's minimum size of the main window.
inline constexpr int largeurMinimaleFenetre = 550;
inline constexpr int hauteurMinimaleFenetre = 380;

// Width and height at least the minimum and at most the screen; the window
// wholly on the screen it overlaps most, or on the first screen (the
// primary one) when it overlaps none. The state stays. Without screens
// only the size is made sensible.
PlacementFenetre placementVisible(const PlacementFenetre& p, const std::vector<RectangleEcran>& ecrans,
                                  int largeurMin = largeurMinimaleFenetre,
                                  int hauteurMin = hauteurMinimaleFenetre);
