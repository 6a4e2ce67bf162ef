#pragma once
// What the acquisition control needs from the main window: status texts,
// the state of its buttons, the progress bar and elapsed time, the panels
// of the current mode, redraws, message boxes and the acquisition timer.
// The Qt window implements it; tests record it.

#include <array>
#include <string>

#include "core/acquisition/base_temps/affichage_base.h"
#include "core/channels/model/enumerations.h"

// Buttons and controls the state machine moves.
struct TboutonsAcq {
  bool acquisitionVisible = true;
  bool acquisitionActif = true;
  std::string acquisitionIndice = "|Lance l'acquisition";
  bool stopVisible = false;
  bool razVisible = false;
  bool defaireVisible = false;
  bool defaireActif = false;
  bool repereVisible = false;
  bool repereActif = false;
  bool tavelmorActif = false;
  // "Imprimer", "Copier graphe", "Copier données".
  bool copiesActives = false;
  bool spinDureeActif = true;
  bool spinNombreActif = true;
  bool dureeVisible = false;  // elapsed-time display
  bool monocoup = true;       // the "Monocoup" check box
  bool panneauModeActif = true;
  bool reconActif = true;
};

// The three labels of the "Déclenchement" group and its help button.
struct TresumeDeclenchement {
  std::array<std::string, 3> libelles;
  bool aideVisible = false;  // "?": the threshold signal types
};

// Panels and groups shown for the mode, with the "Balayage" texts.
struct TpanneauxAcq {
  TModeAcq mode = AcqTemps;
  std::string libelleMode;
  std::string libelleAbscisse;  // second label, 1 MHz mode only
  bool abscisse = true;
  bool balayage = true;
  bool balayageCardiaque = false;
  bool declenchement = true;
  // The "Monocoup" check box, where the trigger lets the user choose.
  bool monocoupVisible = false;
  TresumeDeclenchement declenchementResume;
  bool frequence = false;
  bool voies8a10 = true;
  bool progression = true;
  bool pointParPoint = false;     // "Point par point" group
  bool fourche = false;           // optical-fork groups
  bool sortieAnalogique = false;  // "Sortie analogique" group
  bool clavier = false;           // keyboard box
  bool voieCalculee = false;      // computed-channel box
  bool voieCalculeePossible = false;  // the mode can show the computed channel
  bool brulon = false;            // ultrasound box
  bool codeur = false;            // "Codeur incrémental" box
  bool deconnecte = false;        // bar of the disconnected recording
  // 1 MHz variants: count, period and frequency edits and the frequency
  // spin disabled, the count spin hidden.
  bool unMega = false;
  TaffichageBase base;
};

class IVueAcquisition {
 public:
  virtual ~IVueAcquisition() = default;
  // Panel 0: main state message; panel 1: short secondary message.
  virtual void afficheStatut(int panneau, const std::string& texte) = 0;
  virtual void appliqueBoutons(const TboutonsAcq& b) = 0;
  virtual void appliquePanneaux(const TpanneauxAcq& p) = 0;

  // The watch timer of a software trigger: a tick every periodeMs
  // (TcontroleAcquisition::TimerSurveillance), none when 0.
  virtual void minuterieSurveillance(int periodeMs) = 0;

  virtual void progression(int valeur, int maximum) = 0;
  // "hh:mm:ss".
  virtual void dureeEcoulee(const std::string& texte) = 0;

  // Whole graph at the next paint / the new points over the last layout.
  virtual void redessine() = 0;
  virtual void traceNouveauxPoints() = 0;
  // Value labels of the channel boxes (displayed value of each slot).
  virtual void afficheValeurs() = 0;

  virtual void messageErreur(const std::string& texte) = 0;
  virtual bool questionOuiNon(const std::string& texte) = 0;

  // Posts a window message to the window itself; the window hands it to
  // TcontroleAcquisition::messageFenetre once the current handler is done.
  virtual void posteMessage(int message) = 0;

  // The optical fork's stop window: shown with its countdown text (empty:
  // no countdown), updated, or closed (visible false). Its button posts
  // messageArretPivane.
  virtual void fenetreArretPivane(bool visible, const std::string& compteARebours) = 0;

  // The options offer the incremental encoder (its box, its position read
  // in the keyboard and point modes).
  virtual bool codeurPropose() const { return false; }
};

// The message the fork's stop window posts.
inline constexpr int messageArretPivane = 1041;
