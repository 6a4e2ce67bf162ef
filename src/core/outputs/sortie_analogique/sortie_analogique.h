#pragma once
// Slot 2 of the acquisition set: the analog output, its ramps, its
// stimulation pulses and its computed waveform.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/channels/model/voie_non_ea.h"

// Ranges of the stimulation settings. The spacing must exceed the width, so
// the widest pulse leaves room for one more period unit.
namespace bornesStimulation {
inline constexpr int niveauMaxi = 255;
inline constexpr int ecartNiveaux = 8;  // high level at least this above the low one
inline constexpr std::int32_t nbreMaxi = 32;
inline constexpr std::int32_t dureeMaxi = 1024;  // width, spacing and start, in units
}  // namespace bornesStimulation

class TsortieAnalogique : public TvoieNonEA {
 public:
  TsortieAnalogique();
  ~TsortieAnalogique() override;
  // "SA0" or "SA1".
  std::string GetNomVoieBrixo() const override;
  // "0-5 V" for SA0, "±5V" for SA1.
  std::string calibreVoie() const override;
  // Volts of an 8-bit code on the output in use: 0..5 V on SA0, -5..5 V on
  // SA1 (a calibration expression then applies to them as on any channel).
  double ValeurVolt(int V) const override;

  // --- ramp sweep ---
  // The codes of the ramps one after the other (a ramp starting where the
  // previous one ended does not repeat that point) and their values, in
  // vecteurCourant and vecteurAff; NbreInterSA and the display range.
  void calcVecteur();

  // --- stimulation pulses (trigger "Nerf") ---
  // Pulse time unit in seconds: 512 µs, or 32 µs with Base32Micro.
  double unitePulse() const;
  // The start line of a stimulation recording ("WGENEACQUI ...").
  std::string CodeWGO() const;
  // Values of a stimulation recording of points 0..NbrePoints sampled every
  // deltat seconds: the high level during each pulse, the low level
  // elsewhere; the range becomes the output's full range.
  void calcVecteurNerf(std::int32_t NbrePoints, double deltat);
  // Point i of such a recording is inside a pulse.
  bool pulseHaut(std::int32_t i, double deltat) const;
  // Levels and pulse settings brought within their ranges, whatever set
  // them (a file, the dialog, a test).
  void borneStimulation();

  // --- fields, in the order of the model ---
  std::array<std::int16_t, 6> DebutSortie{0, 0, 0, 0, 0, 0};
  std::array<std::int16_t, 6> FinSortie{255, 0, 0, 0, 0, 0};
  std::int32_t DeltatSA = 1000;  // ms
  char SAi = '0';
  std::int32_t NbreInterSA = 0;
  bool UseGBF = false;
  bool Base32Micro = false;
  std::int32_t NbreRampes = 1;
  std::int32_t nbrePulse = 2;
  std::int32_t largeurPulse = 2;
  std::int32_t distancePulse = 10;
  std::int32_t debutPulse = 2;
  std::string expressionFiltre;
};

// The computed waveform sent back to the interface.
namespace emissionSA {
// The sampling interval the panel can play: more than 20 µs, less than
// 33 ms, and more than 16 points.
bool disponible(double deltat, std::int32_t nbreInter);
inline constexpr const char* messageIndisponible = "Fr\u00e9quence d'\u00e9chantillonnage SA entre 30 Hz et 50 kHz";
// The period sent with "WSYNTH", in microseconds, within 20..32767.
int periode(double deltat);
// The code of a value on SA1 (numero 1: -5..5 V) or SA0 (0..5 V), clamped.
std::uint8_t code(double x, int numero);
// The first n samples cut to a whole number of periods of the signal.
std::int32_t PeriodesEntieres(const double* x, std::int32_t n);
// "Syntaxe : V1[i]*0.3V2[i]*0.3Vsa[i-1]*0.1" and "Variables :  V1 V2 Vsa".
std::string indiceSyntaxe(const std::vector<std::string>& entrees, const std::string& sortie);
std::string texteVariables(const std::vector<std::string>& entrees, const std::string& sortie);
}  // namespace emissionSA
