/*
 * Holds the generator window's settings, clamps each to its range and turns them into the table
 * played on G0. Every setter calls change(), which resets the counter that tic() advances, so the
 * pending update becomes due only after a quiet spell. calcule must run before the table is
 * played: it takes the frequency the driver can produce and fills data_ and nombre_, which marche
 * then sends.
 */
#include "core/outputs/generateur/generateur_pux.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/nombres.h"

void TgenerateurPUX::fixeForme(TsignalPUX s) {
  signal_ = s;
  change();
}

void TgenerateurPUX::fixeOffset(int pas) {
  offset_ = std::clamp(pas, offsetMini, offsetMaxi);
  change();
}

void TgenerateurPUX::fixeAmplitude(int pas) {
  amplitude_ = std::clamp(pas, 0, amplitudeMaxi);
  change();
}

void TgenerateurPUX::fixeDuty(int pourcent) {
  duty_ = std::clamp(pourcent, 1, 99);
  change();
}

std::string TgenerateurPUX::fixeFrequence(const std::string& texte) {
  double f = valeurAbsente;
  try {
    f = evalueNombre(texte);
  } catch (const EGetFloatError& e) {
    return e.what();
  }
  if (f == valeurAbsente || !(f > 0) || !std::isfinite(f)) return msgErreurNombre;
  // min(f, 1e9) keeps the rounded value within int before the clamp to 1..frequenceMaxi: "1.5k"
  // gives 1500, and "0.4" rounds to 0 and becomes 1.
  frequence_ = int(std::clamp<double>(double(arrondiEntier(std::min(f, 1e9))), 1, frequenceMaxi));
  change();
  return {};
}

void TgenerateurPUX::frequencePlus() {
  // For example, 100 gives 105 and 99 gives 100; frequenceMoins takes 100 to 95 and 10 to 9, which
  // the clamp brings back to 10.
  const int f = frequence_ >= 100 ? int(arrondiEntier(frequence_ * 1.05)) : frequence_ + 1;
  frequence_ = std::clamp(f, frequenceMini, frequenceMaxi);
  change();
}

void TgenerateurPUX::frequenceMoins() {
  const int f = frequence_ >= 100 ? int(arrondiEntier(frequence_ * 0.95)) : frequence_ - 1;
  frequence_ = std::clamp(f, frequenceMini, frequenceMaxi);
  change();
}

const std::vector<std::int32_t>& TgenerateurPUX::calcule(IGenerateurPux& g) {
  const TfrequenceGBF& f = g.fixeFreqGBF(frequence_);
  frequence_ = f.frequence;
  nombre_ = std::clamp(f.nombre, 4, tablePUX::tailleMaxi);
  data_ = tablePUX::calcule(signal_, amplitudeVolts(), offsetVolts(), duty_ / 100.0, nombre_);
  return data_;
}

void TgenerateurPUX::marche(IGenerateurPux& g) {
  calcule(g);
  // data_ is always tailleMaxi long, so only its first nombre_ samples are passed.
  g.LanceGenerateur(std::span<const std::int32_t>(data_.data(), std::size_t(nombre_)));
  enMarche_ = true;
}

void TgenerateurPUX::arret(IGenerateurPux& g) {
  g.StopGenerateur();
  enMarche_ = false;
}

bool TgenerateurPUX::tic() {
  ++compteur_;
  // With 440 ms ticks, 6 ticks (2640 ms) are not enough and the 7th (3080 ms) makes the update
  // due; it stays due until change().
  return compteur_ * periodeMajMs > attenteMajMs;
}
