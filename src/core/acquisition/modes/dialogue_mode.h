#pragma once
// The "Mode d'acquisition" dialog without its widgets: the eight mode items,
// the abscissa list each mode offers, which groups each mode shows, and what
// "OK" takes into the acquisition set. The settings that live outside the
// set (tops, emission on the analog output, numbering in exports) travel in
// the values and are stored by the caller.

#include <array>
#include <string>
#include <vector>

#include "core/channels/model/enumerations.h"
#include "core/shell/aide.h"

class TgrapheVYK;

// The help page of the modes ("Rapide ?").
inline constexpr int aideModes = aide::modes;

// The mode items in their order; the item index is the mode.
inline constexpr int nbreModesDialogue = 8;
const std::array<const char*, nbreModesDialogue>& libellesModes();

// The PUX II hands its stream over through its library, which carries
// neither the 1 MHz values nor the heart beats: those two modes are not
// offered with it.
bool modeOffertSurPux(TModeAcq m);

// One entry of the abscissa list and the slot it stands for.
struct TentreeAbscisse {
  int slot = 0;
  std::string texte;
};

// The controls' values while the dialog is open.
struct TvaleursMode {
  TModeAcq mode = AcqTemps;
  // Slot of the selected abscissa entry; 0 when none is selected.
  int abscisse = 0;
  bool remanence = false;
  bool sinc = false;
  bool motifs = true;
  bool ligne = true;
  bool palier = false;
  int dimPoint = 2;
  int largeurLigne = 1;
  bool topActif = false;
  int periodeTop = 1;
  bool courbesSeparees = false;
  bool grille = false;
  bool loupeAuto = false;
  bool axeVertical = true;
  bool sauveNum = true;
  int numEmissionSA = 0;
  bool emissionSA = false;
};

// A name shown in the abscissa list: the name alone, or with " : " and its
// meaning when the meaning is at least as long, cut with "..." when both
// together are longer than 14 characters.
std::string texteAbscisse(const std::string& nom, const std::string& signif);

class TdialogueMode {
 public:
  explicit TdialogueMode(TgrapheVYK& graphe) : g_(graphe) {}

  // The PUX II is in use (set before ouvre()).
  bool pux = false;
  bool modeOffert(TModeAcq m) const { return !pux || modeOffertSurPux(m); }

  // The values of the set (the caller fills the ones it keeps); the mode
  // in force is remembered.
  TvaleursMode ouvre();
  TModeAcq modeCourant() const { return ancien_; }

  // The abscissa list of a mode choice, and the entry to select in it
  // (-1: none).
  std::vector<TentreeAbscisse> abscisses(TModeAcq choisi) const;
  int indexSelection(TModeAcq choisi, const std::vector<TentreeAbscisse>& liste) const;
  static bool abscisseVisible(TModeAcq m) {
    return m != AcqClavier && m != AcqSortieAna && m != AcqUnMega;
  }
  static bool topsVisibles(TModeAcq m) { return m == AcqTemps; }
  static bool rapideVisible(TModeAcq m) { return m == AcqUnMega; }

  // "OK": true when the recording must be cleared and the settings applied
  // (mode changed, or an inactive abscissa made active).
  bool applique(const TvaleursMode& v);
  // The keyboard-entry dialog is to be shown now.
  bool clavierDemande() const { return clavier_; }

 private:
  TgrapheVYK& g_;
  TModeAcq ancien_ = AcqTemps;
  bool clavier_ = false;
  // Active flags of slots 2..12 kept while the optical fork has them off.
  std::array<bool, 13> actifsAvantPivane_{};
  bool pivaneSauve_ = false;
};
