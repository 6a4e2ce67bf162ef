// The computed channel over a 60000-sample sweep: recopieC beside the same
// formula run by the parser alone over the same samples. Argument 1 is
// V1*V2/15.2, 2 is 100*exp(-V1/2.3)+log10(V2+11).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/parser/parser.h"
#include "core/formulas/voie_calculee/voie_calculee.h"

namespace {

constexpr int nbreEchantillons = 60000;

const char* formule(std::int64_t n) {
  return n == 1 ? "V1*V2/15.2" : "100*exp(-V1/2.3)+log10(V2+11)";
}

double v1(int k) { return 2.5 + 2.4 * std::sin(0.001 * k); }
double v2(int k) { return 1.0 + 0.5 * std::cos(0.0007 * k); }

void BM_VoieCalculee_Voie(benchmark::State& state) {
  TgrapheVYK g;
  for (int k = 0; k < nbreEchantillons; ++k) {
    g.voie(6)->vecteurAff[std::size_t(k)] = v1(k);
    g.voie(7)->vecteurAff[std::size_t(k)] = v2(k);
  }
  TvoieCalculee& c = *g.voieCalculee;
  c.active = true;
  c.setExpression(formule(state.range(0)));
  for (auto _ : state) {
    c.recopieC(nbreEchantillons);
    benchmark::DoNotOptimize(c.vecteurAff.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * nbreEchantillons);
}

// The floor: the parser with its two variables, fed from the same arrays.
void BM_VoieCalculee_ParserSeul(benchmark::State& state) {
  std::vector<double> a(nbreEchantillons), b(nbreEchantillons), sortie(nbreEchantillons);
  for (int k = 0; k < nbreEchantillons; ++k) {
    a[std::size_t(k)] = v1(k);
    b[std::size_t(k)] = v2(k);
  }
  TParser p;
  double* x = p.SetVariable("V1", 1);
  double* y = p.SetVariable("V2", 1);
  p.SetExpression(formule(state.range(0)));
  for (auto _ : state) {
    for (std::size_t k = 0; k < std::size_t(nbreEchantillons); ++k) {
      *x = a[k];
      *y = b[k];
      sortie[k] = p.ValeurOu(0);
    }
    benchmark::DoNotOptimize(sortie.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * nbreEchantillons);
}

}  // namespace

BENCHMARK(BM_VoieCalculee_Voie)->Name("BM_VoieCalculee/Voie")->Arg(1)->Arg(2);
BENCHMARK(BM_VoieCalculee_ParserSeul)->Name("BM_VoieCalculee/ParserSeul")->Arg(1)->Arg(2);
