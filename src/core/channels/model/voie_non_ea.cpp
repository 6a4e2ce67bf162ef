/*
 * Gives the channels that are not analog inputs a block conversion that keeps the base fast path
 * only for an exact TvoieNonEA. It also gives them a range normalisation that forces the maximum
 * above the minimum and takes an engineering prefix from the larger bound.
 */
#include "core/channels/model/voie_non_ea.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

TvoieNonEA::TvoieNonEA(const std::string& Anom, const std::string& Aunite,
                       const std::string& Asignif, int Anumero)
    : Tvoie(Anom, Aunite, Asignif, Anumero) {}

TvoieNonEA::~TvoieNonEA() = default;

void TvoieNonEA::ValeurRealBloc(const std::int16_t* codes, double* valeurs, std::size_t n) const {
  if (typeid(*this) == typeid(TvoieNonEA)) {
    ValeurRealBlocDeBase(codes, valeurs, n);
    return;
  }
  Tvoie::ValeurRealBloc(codes, valeurs, n);
}

void TvoieNonEA::setMinMax() {
  if (Fmini >= Fmaxi) Fmaxi = Fmini + 1;
  const double M = std::max(std::fabs(Fmini), std::fabs(Fmaxi));
  if (M > 0 && std::isfinite(M)) {
    // Example: Fmini -0.002, Fmaxi 0.001 gives M 0.002 and e -3, so the prefix is -((3 + 2) / 3) =
    // -1; e -1 also gives -1, and e 4 gives 1.
    const int e = int(std::floor(std::log10(M)));
    // Engineering prefix: the exponent rounded down to a multiple of three.
    setExposant(M, e >= 0 ? e / 3 : -((-e + 2) / 3));
  } else {
    setExposant(1, 0);
  }
}
