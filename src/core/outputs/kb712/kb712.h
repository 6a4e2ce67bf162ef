#pragma once
// The external generator: its frequency follows the code on SA0 (0..255)
// within the chosen range, and a formula of the reduced time t (0..1) can
// sweep that code.

#include <string>

#include "core/parser/parser.h"
#include "core/link/commandes/commandes.h"

namespace kb712 {

// Frequency in the unit of the range's middle, p * 495 / 256 + 5.
double frequence(int position);
// "SA0=128 ; f=252,5 Hz": the code padded to three places, the frequency
// with one decimal in the range's unit.
std::string libelle(int position, commandes::GammeKB gamme);
// The command that puts code p on SA0.
std::string commande(int position);
// The control word: the range, and the sine as the waveform.
std::string motControle(commandes::GammeKB gamme);
// Timer interval of sweep speed n (1..32), in ms, and its label "Période
// 14 s" (the time of a whole sweep of 256 steps).
int intervalle(int n);
std::string libellePeriode(int n);

// The sweep: a formula of t, evaluated at t / 256, rounded, clamped to the
// code range.
class Tbalayage {
 public:
  Tbalayage();
  // The formula without its blanks; false and the French message when it
  // does not compile (the previous one stays).
  bool fixeExpression(const std::string& texte, std::string& message);
  const std::string& expression() const { return Fexpression; }
  // Steps t (1, 2 ... 256, then 0 again) and gives the new position.
  int pas();
  int t() const { return Ft; }

 private:
  TParser Fparser;
  std::string Fexpression = "t*255";
  int Ft = 0;
};

}  // namespace kb712
