#pragma once
// Slot 4 of the acquisition set: the optical fork, as a position (or angle)
// channel rebuilt from the events counted by the interface.

#include <cstdint>
#include <string>

#include "core/channels/model/voie_non_ea.h"

// The encoder's position count as the interface keeps it: 16 bits, 30000
// after "WRPOSITION", up or down with the direction of motion. The count
// since the origin is followed across the wrap of those 16 bits, so that a
// turn past them is no jump: between two readings the encoder moves less
// than half of the 16-bit span.
class TcompteCodeur {
 public:
  static constexpr std::uint16_t origine = 30000;
  // The interface was told "WRPOSITION".
  void raz() {
    dernier_ = origine;
    compte_ = 0;
  }
  // A "WLPOSITION" answer; the count since the origin.
  std::int64_t lit(std::uint16_t brut) {
    compte_ += static_cast<std::int16_t>(static_cast<std::uint16_t>(brut - dernier_));
    dernier_ = brut;
    return compte_;
  }
  std::int64_t compte() const { return compte_; }

 private:
  std::uint16_t dernier_ = origine;
  std::int64_t compte_ = 0;
};

class Tpivane : public TvoieNonEA {
 public:
  Tpivane();
  ~Tpivane() override;

  // Encoder mode: V counts from the origin times increment; otherwise
  // V * TraitPivaneE.
  double ValeurReal(int V) const override;
  // Encoder mode: the position of a "WLPOSITION" answer (count since the
  // last "WRPOSITION", increment and direction applied).
  double positionCodeur(std::uint16_t brut);
  std::string calibreVoie() const override;
  // Positions of the N events received so far and the range that shows
  // them; temps are the event times (slot 1 of the set).
  void recopieM(std::int32_t N, const TVecteur& temps);

  // A disc (degrees or radians) rather than a rule (metres); leaving it
  // puts back the rule's half period.
  bool modeAngulaire() const { return FmodeAngulaire; }
  void setModeAngulaire(bool angulaire);
  bool modeRadian() const { return FmodeRadian; }
  void setModeRadian(bool radian);
  // The unit the flags call for, when the stored one does not fit them
  // (a disc in metres, a rule in degrees); the half period is kept.
  void accordeUnite();
  // One direction only (a fall): a rule in metres.
  bool chute() const { return Fchute; }
  void setChute(bool chute);

  // The commands that start and stop the counting of events.
  std::string codePivane() const;
  std::string stopPivane();
  std::string codeCodeurInc();

  // --- fields, in the order of the model ---
  bool FmodeAngulaire = false;
  bool FmodeRadian = false;
  bool Fchute = false;
  double increment = 0.0018;
  double TraitPivaneE = 0.0018;
  std::int32_t OscilMin = 8;
  bool ArretAuto = false;
  double DureeOscillation = 2;
  bool isCodeurInc = false;
  bool codeurActif = false;
  bool Negatif = false;
  std::uint8_t EFi = 0;
  std::uint8_t EBi = 5;
  bool PasEntier = false;
  bool Montant = false;
  bool Synchro = false;
  TcompteCodeur compteCodeur;
};

// The events of a fork recording as the end-of-recording clean-ups see
// them: times (slot 1), raw counts and positions (the fork's slot).
struct TevenementsPivane {
  double* temps;
  std::int16_t* comptes;
  double* valeurs;
  std::int32_t NbreCourant;
  std::int32_t NbreInter;
};

// The first k events dropped: the rest moves down, times from the old
// event k.
void retireDebut(TevenementsPivane& e, std::int32_t k);
// Fall mode: too few events, the last event, a first stripe crossed while
// still accelerating, leading bounces of 0.1 ms or less.
void nettoieChute(TevenementsPivane& e, bool lineaire);
// Oscillation mode: a mostly one-way motion loses its ends; otherwise, with
// synchro, the recording starts at a zero crossing. True when the point
// count is to be set again from NbreCourant (the crossing case).
bool nettoieOscillation(TevenementsPivane& e, bool lineaire, bool synchro, bool montant);
// Trims the first third at most so that the recording starts where the
// position crosses zero in the chosen direction.
void setOrigine(TevenementsPivane& e, bool montant);
// The swing of the last `duree` seconds, in counts, is below oscilMin: the
// oscillation has died down (only once 3 x duree have passed).
bool petiteOscillation(const double* temps, const std::int16_t* comptes, std::int32_t N,
                       double duree, std::int32_t oscilMin);
// The stop window's countdown text for n seconds left.
std::string texteArretPivane(int n);
