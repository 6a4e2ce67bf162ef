#pragma once
// The oscilloscope under the mouse and the channel panel's layouts, as
// plain geometry over the last drawing's layout: the nearest point, where a
// click starts a drag of the trigger level or of the pre-trigger line, what
// a drag sets, and the sizes of the channel boxes in each screen state.

#include <string>
#include <vector>

#include "core/display/dessin/dessin_graphe.h"

enum Tcurseur { curNone, curSynchro, curPreAcq };
enum tEtatEcran { eNormal, eOscillo, eVoltmetre };

// The point under the mouse: index -1 when none is within 32 pixels.
struct TpointProche {
  int index = -1;
  int slot = 0;
  int x = 0;  // the point's pixel
  int y = 0;
};

// The displayed point of the analog inputs (slots 6..10) nearest to (x, y)
// by |dx| + |dy|, below 32 pixels; at equal distance the earlier point, at
// the same point the lower slot. Nothing on or below the horizontal axis.
TpointProche pointProche(const TdessinGraphe& d, int x, int y);

// What the last layout says about the two draggable lines.
struct TlignesDeclenchement {
  bool deplacables = false;  // time or 1 MHz sweep with an edge or threshold trigger
  bool seuil = false;        // threshold trigger: its level line
  bool preAcq = false;       // a pre-trigger is allowed and set
  int xZero = -1;            // pixel of the abscissa's zero, -1 when off the axis
  int ySeuil = -1;           // pixel of the trigger level, -1 when none
};
TlignesDeclenchement lignesDeclenchement(const TdessinGraphe& d, bool modeDeplacable,
                                         bool preAcqPermise, bool preAcqFixee);

// The drag a left click at (x, y) starts; the level wins over the
// pre-trigger line when both are within 4 pixels.
Tcurseur curseurAuClic(const TlignesDeclenchement& l, int x, int y);
// The line under a mouse that moves without a drag (the cursor's shape).
Tcurseur survol(const TlignesDeclenchement& l, int x, int y);

// The pre-trigger percentage of the time at pixel x, rounded.
int pourcentPreAcq(const TdessinGraphe& d, int x);
// The trigger level at pixel y on the trigger channel's scale.
double seuilAuPixel(const TdessinGraphe& d, int y);

// A channel box of the panel (slots 4..12).
struct TboiteVoie {
  int slot = 0;
  bool active = false;
  int hauteur = 0;
  int fonte = 0;          // caption
  bool fontePixels = false;  // fonte in pixels, else in points
  int fonteValeur = 0;    // value label
  bool valeurPixels = false;  // fonteValeur in pixels, else in points
  int hautValeur = 0;     // top of the value label
  bool grise = false;
  bool nomSurBouton = false;  // abscissa button captioned with the channel's name
};

struct TvoiePanneau {
  int slot = 0;
  bool active = false;
  std::string titre;  // the box's caption
};

// Normal layout for a window of this client height.
std::vector<TboiteVoie> dispositionNormale(const std::vector<TvoiePanneau>& voies, int hauteurFenetre);
// Full-window voltmeter; with no active slot 4..12, slot 6 is activated
// (`activee` gets its slot, else 0).
std::vector<TboiteVoie> dispositionVoltmetre(const std::vector<TvoiePanneau>& voies, int largeur,
                                             int hauteur, int& activee);
// Full-window voltmeter of the optical fork: its box (slot 4) alone enlarged.
std::vector<TboiteVoie> dispositionVoltmetreFourche(const std::vector<TvoiePanneau>& voies,
                                                    int largeur);
