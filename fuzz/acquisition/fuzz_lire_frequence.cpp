// Any text typed in "F échant.": read as a frequency or refused, and when
// the edit takes it, the time base stays usable (a positive finite sampling
// interval, a point count within the limits, a short programming line).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/acquisition/base_temps/balayage.h"
#include "core/numbers/nombres.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/commandes/lancement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fixeSeparateurDecimal((data[0] & 1) != 0 ? ',' : '.');
  const std::string texte(reinterpret_cast<const char*>(data) + 1, size - 1);
  const double f = lireFrequence(texte);
  if (f != valeurAbsente && std::isnan(f)) std::abort();

  static TgrapheVYK g;
  const double avant = g.baseDeTemps->Deltat;
  const bool pris = g.balayage().editeFrequence(texte);
  const double dt = g.baseDeTemps->Deltat;
  if (!pris && dt != avant) std::abort();
  if (!(dt > 0) || !std::isfinite(dt)) std::abort();
  if (g.nbreInter() < 1 || g.nbreInter() > 60000) std::abort();
  // The programming line a sweep launched now would send.
  if (ordreProgramme(g.balayage().instantane()).size() > 255) std::abort();
  g.balayage().appliqueMode();
  if (!(g.baseDeTemps->Deltat > 0)) std::abort();
  return 0;
}
