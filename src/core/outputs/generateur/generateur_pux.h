#pragma once
// The PUX II low-frequency generator on G0: the window's settings, the table
// computed at the frequency the driver can produce, and the update that
// starts by itself a little after the last change.

#include <cstdint>
#include <string>
#include <vector>

#include "core/link/generateur_g0.h"
#include "core/outputs/generateur/table_pux.h"

class TgenerateurPUX {
 public:
  static constexpr int offsetMini = -100, offsetMaxi = 100;
  static constexpr int amplitudeMaxi = 98;
  static constexpr int frequenceMini = 10, frequenceMaxi = 99999;
  // The window's update timer, and the quiet time after which a pending
  // change is sent without "MàJ".
  static constexpr int periodeMajMs = 440;
  static constexpr int attenteMajMs = 3000;

  // The positions of the controls (offset -100..100, amplitude 0..98,
  // duty 1..99 %), clamped; each is a change.
  void fixeForme(TsignalPUX s);
  void fixeOffset(int pas);
  void fixeAmplitude(int pas);
  void fixeDuty(int pourcent);
  TsignalPUX forme() const { return signal_; }
  int offset() const { return offset_; }
  int amplitude() const { return amplitude_; }
  int duty() const { return duty_; }

  // Levels produced on G0, in volts.
  double amplitudeVolts() const { return amplitude_ * 10.0 / 100; }
  double offsetVolts() const { return offset_ * 5.0 / 100; }

  // Requested frequency in Hz (replaced by the produced one once computed).
  int frequence() const { return frequence_; }
  // A typed frequency, rounded to the hertz and kept within what the
  // generator takes; a text that does not read, or a frequency that is not
  // positive, changes nothing and gives the French message.
  std::string fixeFrequence(const std::string& texte);
  // The arrows: 5 % up or down from 100 Hz, one hertz below, never under 10.
  void frequencePlus();
  void frequenceMoins();

  // Asks the driver for the frequency and computes the table for it.
  const std::vector<std::int32_t>& calcule(IGenerateurPux& g);
  const std::vector<std::int32_t>& table() const { return data_; }
  int nombre() const { return nombre_; }

  // Computes the table and starts it on G0; stops it.
  void marche(IGenerateurPux& g);
  void arret(IGenerateurPux& g);
  bool enMarche() const { return enMarche_; }

  // The automatic update: change() at each change, tic() at each tick of
  // the timer while the update is pending; true once it is due.
  void change() { compteur_ = 0; }
  bool tic();

 private:
  TsignalPUX signal_ = TsignalPUX::triangle;
  int offset_ = 0;
  int amplitude_ = 50;
  int duty_ = 50;
  int frequence_ = 100;
  int nombre_ = 0;
  int compteur_ = 0;
  bool enMarche_ = false;
  std::vector<std::int32_t> data_ = std::vector<std::int32_t>(tablePUX::tailleMaxi, 0);
};
