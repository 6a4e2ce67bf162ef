// Any text as the analog output's expression: it compiles or says why, and
// a compiled tree evaluates over a short sweep to finite values or zeros.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/formulas/expression/expression.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TcontexteExpression c = [] {
    TcontexteExpression x;
    x.grandeurs[0].nom = "V1";
    x.grandeurs[1].nom = "V2";
    for (std::size_t k = 0; k < 6; ++k)
      for (std::size_t i = 0; i < 16; ++i) x.grandeurs[k].valeur[i] = double(i) - 4.5 + double(k);
    x.nbrePoints = 16;
    return x;
  }();
  Tgrandeur g;
  g.expression.assign(reinterpret_cast<const char*>(data), size);
  if (!compileF(g, c)) {
    if (c.erreur.empty() || g.calcul.racine) std::abort();
    return 0;
  }
  calcColonne(g, c);
  for (int i = 0; i < c.nbrePoints; ++i)
    if (!std::isfinite(g.valeur[std::size_t(i)])) std::abort();
  return 0;
}
