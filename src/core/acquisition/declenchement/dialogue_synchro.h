#pragma once
// The "Synchronisation" dialog without its widgets: what each control shows
// when the dialog opens, what a change does at once (the stimulation pulses
// and levels, the PUX II trigger input), and what "OK" takes into the
// acquisition set: only the chosen mode's settings.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/enregistrement/enregistrement.h"

class TgrapheVYK;
class TsortieAnalogique;

// What the firmware and the interface in use allow.
struct TpermissionsSynchro {
  bool pux = false;
  bool monocoupSeuil = false;  // single-shot threshold triggering, signal types
  bool preAcq = false;         // points before the trigger
  bool base32 = false;         // 32 µs stimulation unit
};

// The controls' values while the dialog is open.
struct TvaleursSynchro {
  TModeSynchro mode = S_clavier;
  // Edge page.
  char front = '0';
  bool montantFront = true;
  bool monocoupFront = true;
  // Threshold page.
  std::int32_t seuil = 128;
  std::int32_t typeSeuil = 0;
  bool montantSeuil = true;
  bool monocoupSeuil = true;
  indiceVoie voieSynchro = 6;
  // Pre-trigger pane, percent.
  std::int32_t preAcq = 0;
  // Movement page.
  indiceVoie voieBouge = 6;
  std::int32_t deltaBouge = 2;
};

// The stimulation page ("Nerf"): the pulses and the sampling period are
// stored in the analog output as they change; the output and the levels
// when "OK" chooses this mode.
struct TvaleursNerf {
  char sortie = '0';
  std::int32_t niveauBas = 0;
  std::int32_t niveauHaut = 255;
  std::int32_t nbrePulse = 2;
  std::int32_t largeurPulse = 2;
  std::int32_t distancePulse = 10;
  std::int32_t debutPulse = 2;
  bool base32 = false;
};

class TreglageNerf {
 public:
  // envoie: "WDAC" while a level moves.
  TreglageNerf(TsortieAnalogique& sa, std::function<void(const std::string&)> envoie);
  // The values of the output; without the 32 µs unit, 512 µs (stored).
  void ouvre(bool base32Permis);
  const TvaleursNerf& valeurs() const { return v_; }

  // value x pulse unit, in ms with one decimal.
  std::string texteMs(std::int32_t unites) const;
  // A level code on the chosen output, in its unit.
  std::string texteNiveau(std::int32_t code) const;

  void fixeNbrePulse(std::int32_t n);
  // The spacing's minimum follows the width.
  void fixeLargeurPulse(std::int32_t n);
  void fixeDistancePulse(std::int32_t n);
  void fixeDebutPulse(std::int32_t n);
  std::int32_t distanceMini() const { return v_.largeurPulse + 1; }
  void choisitBase32(bool b);
  // Levels kept 8 codes apart; "WDAC" with the output and the low level.
  // The position kept is returned.
  std::int32_t fixeNiveauHaut(std::int32_t code);
  std::int32_t fixeNiveauBas(std::int32_t code);
  void choisitSortie(char s) { v_.sortie = s == '1' ? '1' : '0'; }
  // "OK" on this mode: the output and its levels.
  void valide();

 private:
  void envoieNiveau();

  TsortieAnalogique& sa_;
  std::function<void(const std::string&)> envoie_;
  TvaleursNerf v_;
};

// An entry of an input list: the slot and its text.
using TentreeListe = std::pair<indiceVoie, std::string>;

// The text of an input in the dialog's lists: the symbol when the meaning is
// shorter than it, the meaning alone when both exceed 15 characters
// together, else symbol/meaning.
std::string texteEntree(const std::string& symbole, const std::string& signification);

class TdialogueSynchro {
 public:
  // envoie: a command line to the interface ("WDAC" while a level moves).
  TdialogueSynchro(TgrapheVYK& g, TpermissionsSynchro p,
                   std::function<void(const std::string&)> envoie);

  // Set-up on activation: the values of the set, with what the firmware
  // does not allow turned off (in the set too).
  void ouvre();
  const TvaleursSynchro& valeurs() const { return v_; }
  const TpermissionsSynchro& permissions() const { return p_; }

  // --- what shows ---
  bool voletPreAcq() const;        // the pre-trigger pane (edge and threshold)
  bool curseurPreAcq() const;      // its slider, else the explanation page
  bool choixModeActif() const;     // not in the 1 MHz mode
  bool texteMiseAJourRom() const;  // "Le mode monocoup nécessite une ..."
  bornesSynchro::Tplage plageSeuil() const;
  std::int32_t pasSeuil() const;   // page and large step of the slider
  std::string texteSeuil() const;  // the threshold in the trigger channel's unit
  // The active analog inputs (slots 6..10) of both lists.
  std::vector<TentreeListe> entrees() const;
  TreglageNerf& nerf() { return nerf_; }
  const TreglageNerf& nerf() const { return nerf_; }

  // --- interactions ---
  void choisitMode(TModeSynchro m) { v_.mode = m; }
  void choisitFront(char f) { v_.front = f; }
  void fixeMontantFront(bool m) { v_.montantFront = m; }
  void fixeMonocoupFront(bool m) { v_.monocoupFront = m; }
  void fixeSeuil(std::int32_t code);
  // "RàZ": the code of the physical value 0.
  void razSeuil();
  void fixeTypeSeuil(std::int32_t t);
  void fixeMontantSeuil(bool m) { v_.montantSeuil = m; }
  void fixeMonocoupSeuil(bool m);
  // PUX II: the trigger input changes at once.
  void choisitVoieSynchro(indiceVoie s);
  void fixePreAcq(std::int32_t p);
  void choisitVoieBouge(indiceVoie s) { v_.voieBouge = s; }
  void fixeDeltaBouge(std::int32_t d);

  // "OK": the mode, and the settings of its own page only.
  void valide();

 private:
  TgrapheVYK& g_;
  TpermissionsSynchro p_;
  TvaleursSynchro v_;
  TreglageNerf nerf_;
};
