#pragma once
// Slot 5 of the acquisition set: the frequency meter (period of a logic
// signal on an edge input, or frequency of an analog signal by level
// crossing); also the heart rate of the cardiac mode.

#include <cstdint>
#include <string>

#include "core/channels/model/voie_non_ea.h"

// Tick of the automatic (level-crossing) count, on both interfaces.
inline constexpr double tickFrequenceAuto = 5e-7;

// Frequency in Hz of a count of n ticks of `tick` seconds; 0 for n = 0
// (no usable signal), never infinite.
double frequenceDuCompte(std::uint32_t n, double tick);

// Texts shown when there is no usable signal.
inline constexpr const char* sansSignalAuto = "Fr\u00e9quence <4 Hz ou >6 kHz";
inline constexpr const char* sansSignalFront = "Pas de signal compatible TTL sur EF";

class Tfrequence : public TvoieNonEA {
 public:
  Tfrequence();
  ~Tfrequence() override;
  // "EAD1" in automatic mode, else "EF" + numVoie.
  std::string GetNomVoieBrixo() const override;
  std::string calibreVoie() const override;
  // Four significant digits with a prefix from k upward; empty below 1 Hz.
  std::string AffVoltmetre() const override;

  // The measurement query of the kind in force, and the command that stops it.
  std::string Commande(bool pux) const;
  std::string Stop(bool pux) const;
  const char* texteSansSignal() const { return FreqEA11 ? sansSignalAuto : sansSignalFront; }
  // One answer to Commande: `repondu` false for a failed query. A usable
  // count becomes the current value; below 1 Hz in automatic mode (when
  // `seuilUnHertz`) the value is kept but reported as no signal. True when
  // the signal is usable. `dtPivane` is the interface's edge-counter tick.
  bool litCompte(std::uint32_t n, bool repondu, double dtPivane, bool seuilUnHertz = true);
  // The scale rule: a logarithmic scale only while the frequency is the
  // abscissa; Mini/Maxi follow miniF/maxiF (or their logarithms).
  void majEchelle(bool estAbscisse);

  // --- fields, in the order of the model ---
  std::int32_t seuil = 128;
  bool FreqEA11 = false;
  std::int32_t numVoie = 0;
  double miniF = 100;
  double maxiF = 10000;

  // Outcome of the last live query: the box's error button and its hint.
  bool erreurMesure = false;
};
