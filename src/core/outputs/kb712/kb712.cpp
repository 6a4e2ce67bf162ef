/*
 * Labels, commands and a formula-driven sweep for the external generator's SA0 code. The frequency
 * and its label come from the code alone, scaled to the chosen range. Tbalayage keeps its own step
 * counter Ft and gives its parser Ft / 256 as t at each pas() call, so each call moves the sweep
 * by one step.
 */
#include "core/outputs/kb712/kb712.h"

#include <algorithm>

#include "core/numbers/nombres.h"

using namespace commandes;

namespace kb712 {

// Code 128 gives 128 * 495 / 256 + 5 = 252.5, and code 0 gives 5, in the unit of the range's
// middle.
double frequence(int position) { return position * 495.0 / 256 + 5; }

std::string libelle(int position, GammeKB gamme) {
  std::string s = "SA0=" + std::to_string(position);
  if (position < 100) s += ' ';
  if (position < 10) s += ' ';
  const double f = frequence(position);
  s += " ; f=";
  switch (gamme) {
    case GammeKB::mHz50_Hz5:
      s += formatFixe(f / 100, 1) + " ";
      break;
    case GammeKB::Hz5_Hz500:
      s += formatFixe(f, 1) + " ";
      break;
    case GammeKB::Hz500_kHz50:
      // The range's middle value times 100, shown in kHz: 252.5 becomes 25.25 before formatting to
      // one decimal.
      s += formatFixe(f * 100 / 1000, 1) + " k";
      break;
  }
  return s + "Hz";
}

std::string commande(int position) { return WDAC('0', position); }

std::string motControle(GammeKB gamme) { return WSBLOC(gamme, FormeKB::sinus); }

// Speeds outside 1..32 are brought to the nearest end, so the interval stays within 55..1760 ms.
int intervalle(int n) { return 55 * std::clamp(n, 1, 32); }

std::string libellePeriode(int n) {
  // Speed 1: 55 ms * 256 steps = 14.08 s, labelled "Période 14 s".
  return "Période " + std::to_string(arrondiEntier(intervalle(n) * 256 / 1000.0)) + " s";
}

Tbalayage::Tbalayage() { Fparser.SetExpression(Fexpression); }

bool Tbalayage::fixeExpression(const std::string& texte, std::string& message) {
  message = remplaceExpression(Fparser, texte, Fexpression);
  return message.empty();
}

int Tbalayage::pas() {
  // Ft counts 1, 2 ... 256 and then restarts at 0, so t runs over 0..1 inclusive.
  Ft = Ft >= 256 ? 0 : Ft + 1;
  Fparser.T() = Ft / 256.0;
  const double v = Fparser.ValeurOu(0);
  // The value is first bounded to ±1e9 so the rounding stays within 64-bit integers, then clamped
  // to the 0..255 code range.
  return int(std::clamp<std::int64_t>(arrondiEntier(std::clamp(v, -1e9, 1e9)), 0, 255));
}

}  // namespace kb712
