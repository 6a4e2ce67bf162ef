#pragma once
// Slot 12 of the acquisition set: the ultrasound module, the delay of a
// sound wave between two microphones.

#include <cstdint>
#include <string>

#include "core/channels/model/enumerations.h"
#include "core/channels/model/voie_non_ea.h"

// Hint of the box's error button: the module answered a zero delay.
inline constexpr const char* erreurBrulon = "Erreur de mesure (CLAP trop faible ?)";
// Each count of the module's answer is half a microsecond.
inline constexpr double secondesParCompteBrulon = 5e-7;

class Tbrulon : public TvoieNonEA {
 public:
  Tbrulon();
  ~Tbrulon() override;
  std::string GetNomVoieBrixo() const override;
  std::string calibreVoie() const override;
  // Measurement command of the mode: "WBRULON" in the time and 1 MHz modes,
  // "WSON" in the keyboard, point and analog-output modes, "" otherwise.
  std::string Commande(TModeAcq mode) const;
  // The live measurement of the mode: the "WSON" form only. The time
  // modes time the clap with their sweep ("WBRULON" starts one), so the
  // live poll sends nothing there, nor where Commande is empty.
  std::string CommandeDirecte(TModeAcq mode) const;

  // --- fields, in the order of the model ---
  std::int32_t EFi = 0;
  std::int32_t SBi = 8;
  std::int32_t EAi = 8;
  bool AttenteDeltat = false;

  // The last echo was a zero delay: the box's error button.
  bool erreurMesure = false;
};
