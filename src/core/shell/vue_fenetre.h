#pragma once
// What the main window's logic needs from the window itself, beyond what the
// link asks (IVueLiaison). The Qt window implements both.
#include <string>

#include <vector>

#include "core/shell/placement.h"
#include "core/shell/reglages.h"

class IVueFenetre {
 public:
  virtual ~IVueFenetre() = default;

  virtual void afficheLegende(const std::string& texte) = 0;
  // Window height minus client height, in pixels.
  virtual int hauteurNonClient() = 0;
  virtual void fixePolicePanelMode(int points) = 0;

  // Frame geometry of the window in its normal state, and the state.
  virtual PlacementFenetre placement() = 0;
  virtual void restaurePlacement(const PlacementFenetre& p) = 0;
  // Available area of each screen, the primary one first.
  virtual std::vector<RectangleEcran> ecrans() = 0;

  virtual void boutonRazVisible(bool visible) = 0;
  virtual void curseurNormal() = 0;

  // The About box, modal; `ligneInterface` names the connected interface.
  virtual void afficheAPropos(const std::string& ligneInterface) = 0;
  // Opens the help at the page of a context number (aideSommaire: contents).
  virtual void ouvreAide(int contexte) = 0;
  virtual void messageErreur(const std::string& texte) = 0;
  // Status panel 0 (the state) or 1 (a short secondary message).
  virtual void afficheStatut(int panneau, const std::string& texte) = 0;
  virtual void fermeFenetre() = 0;
};
