#pragma once
// The largest sweep for the export benchmarks: the time and the inputs 6 up
// to `derniereVoie`, 60000 points of distinct sines each.

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"

namespace bench {

constexpr std::int32_t nbrePoints = 60000;

inline std::unique_ptr<TgrapheVYK> ensemblePlein(int derniereVoie) {
  auto g = std::make_unique<TgrapheVYK>();
  g->ModeAcq = AcqTemps;
  g->voie(1)->active = true;
  double* t = g->voie(1)->vecteurAff.data();
  for (std::int32_t k = 0; k < nbrePoints; ++k) t[k] = k * 1e-4;
  for (int s = 6; s <= derniereVoie; ++s) {
    g->voie(s)->active = true;
    double* v = g->voie(s)->vecteurAff.data();
    for (std::int32_t k = 0; k < nbrePoints; ++k) v[k] = 2.5 * std::sin(0.001 * k * (s - 5)) + 0.01 * s;
  }
  g->NbreAff = nbrePoints;
  return g;
}

}  // namespace bench
