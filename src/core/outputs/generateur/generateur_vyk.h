#pragma once
// The VYK II low-frequency generator: a table of 256 output codes played in
// a loop on SA0 or SA1, one sample every `periode` microseconds.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/parser/parser.h"
#include "core/link/commandes/commandes.h"

enum class TformeGBF { triangle, carre, sinus, continu, arbitraire };

class TgenerateurVYK {
 public:
  static constexpr int periodeMini = 20;     // µs: about 195.3 Hz
  static constexpr int periodeMaxi = 32767;  // µs: about 0.119 Hz
  static constexpr int taille = 256;

  TgenerateurVYK();

  // Code 0..255 of table sample a (0..255).
  int echantillon(int a);
  std::array<std::uint8_t, taille> table();

  // The sending of an update, in order: the stop of any table, then either
  // the constant level, or (when the table changed) "WTELE 256" with its 256
  // raw bytes, and the start of the table. Marks the table as sent.
  std::vector<commandes::TableOnde> miseAJour();
  // "WSYNTH 2": what closing the window sends.
  static std::string commandeArret();

  // Played frequency, 1 / (256 x periode µs).
  double frequence() const;
  // A typed frequency: periode := trunc(10^6 / f / 256), clamped. A text
  // that does not read, or a frequency that is not positive, leaves periode
  // as it was and gives the French message (empty when taken).
  std::string fixeFrequence(const std::string& texte);
  // The spin's arrows: a twentieth of the period less (up) or more (down).
  void frequencePlus();
  void frequenceMoins();

  // What the window shows, in volts, for the output in use.
  double offsetVolts() const;
  double amplitudeVolts() const;
  // Formula of i (0..255) in volts, stored without its blanks; false and
  // the French message when it does not compile (the previous one stays).
  bool fixeExpression(const std::string& texte, std::string& message);
  const std::string& expression() const { return Fexpression; }

  // Any change of these sets the table to be sent again.
  void fixeForme(TformeGBF f);
  void fixeOffset(int o);      // 0..255
  void fixeAmplitude(int a);   // 0..127
  void fixeDuty(int d);        // 1..99 %
  void fixeSortie(int n);      // 0: SA0, 1: SA1
  TformeGBF forme() const { return Fforme; }
  int offset() const { return Foffset; }
  int amplitude() const { return Famplitude; }
  int duty() const { return Fduty; }
  int sortie() const { return Fsortie; }
  int periode() const { return Fperiode; }
  bool modifSignal() const { return FmodifSignal; }
  // The interface may have lost the table (it went away): send it again.
  void tableARenvoyer() { FmodifSignal = true; }

 private:
  TformeGBF Fforme = TformeGBF::triangle;
  int Foffset = 127;
  int Famplitude = 100;
  int Fduty = 50;
  int Fsortie = 0;
  int Fperiode = 1000;
  bool FmodifSignal = true;
  std::string Fexpression = "i*5/255";
  TParser Fparser;
};

class TLiaison;
// Writes each line, then its raw bytes and waits until they have left.
void envoieMiseAJour(TLiaison& liaison, const std::vector<commandes::TableOnde>& envois);
