#include "core/outputs/sortie_analogique/sortie_analogique.h"

#include <algorithm>

#include "core/channels/numbers/arrondis.h"
#include "core/link/commandes/commandes.h"

TsortieAnalogique::TsortieAnalogique() : TvoieNonEA("Vsa", "V", "Tension sortie analogique", 2) {
  FnumBrixo = -1;
}

TsortieAnalogique::~TsortieAnalogique() = default;

std::string TsortieAnalogique::GetNomVoieBrixo() const { return std::string("SA") + SAi; }

std::string TsortieAnalogique::calibreVoie() const {
  return SAi == '1' ? "\u00b15V" : "0-5 V";
}

double TsortieAnalogique::ValeurVolt(int V) const {
  const double v = V * 5.0 / 255;
  return SAi == '1' ? 2 * v - 5 : v;
}

double TsortieAnalogique::unitePulse() const { return Base32Micro ? 0.000032 : 0.000512; }

std::string TsortieAnalogique::CodeWGO() const {
  return commandes::WGENEACQUI(SAi, FinSortie[0], nbrePulse, largeurPulse, distancePulse,
                               debutPulse, Base32Micro);
}

bool TsortieAnalogique::pulseHaut(std::int32_t i, double deltat) const {
  // Whole pulse units since the start, exact for exact decimal intervals.
  const std::int64_t d = balayage::quotientArrondi(i * deltat, unitePulse()) - debutPulse;
  const std::int64_t distance = std::max<std::int32_t>(distancePulse, 1);
  return d > 0 && d % distance <= largeurPulse && d / distance < nbrePulse;
}

void TsortieAnalogique::calcVecteurNerf(std::int32_t NbrePoints, double deltat) {
  const std::int32_t n = std::clamp<std::int32_t>(NbrePoints, 0, std::int32_t(tailleVecteur) - 1);
  const double bas = ValeurReal(DebutSortie[0]);
  const double haut = ValeurReal(FinSortie[0]);
  for (std::int32_t i = 0; i <= n; ++i) {
    const bool h = pulseHaut(i, deltat);
    vecteurAff[std::size_t(i)] = h ? haut : bas;
    vecteurCourant[std::size_t(i)] = h ? FinSortie[0] : DebutSortie[0];
  }
  Fmaxi = 5;
  Fmini = SAi == '1' ? -5 : 0;
  NbreInterSA = n;
}

void TsortieAnalogique::borneStimulation() {
  using namespace bornesStimulation;
  if (SAi != '1') SAi = '0';
  const int bas = std::clamp<int>(DebutSortie[0], 0, niveauMaxi - ecartNiveaux);
  DebutSortie[0] = std::int16_t(bas);
  FinSortie[0] = std::int16_t(std::clamp<int>(FinSortie[0], bas + ecartNiveaux, niveauMaxi));
  nbrePulse = std::clamp(nbrePulse, 1, nbreMaxi);
  largeurPulse = std::clamp(largeurPulse, 1, dureeMaxi - 1);
  distancePulse = std::clamp(distancePulse, largeurPulse + 1, dureeMaxi);
  debutPulse = std::clamp(debutPulse, 1, dureeMaxi);
}
