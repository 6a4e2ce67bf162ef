// Number text speed: a whole 60001-sample column written for the companion
// data file, and the readers behind every numeric field.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "core/numbers/nombres.h"

namespace {

constexpr std::size_t tailleColonne = 60001;

void BM_Nombres_formatEchangeColonne(benchmark::State& state) {
  std::vector<double> v(tailleColonne);
  // The 1e-3 offset keeps the first value off zero (k = 0 gives 0.001), and the sine spans about
  // -2.499 to 2.501, so the column mixes signs and fractional digits.
  for (std::size_t k = 0; k < tailleColonne; ++k) v[k] = 2.5 * std::sin(0.001 * double(k)) + 1e-3;
  for (auto _ : state) {
    std::size_t total = 0;
    // Summing the string lengths consumes every formatted value, so no call to formatEchange can
    // be dropped from the timed loop.
    for (double x : v) total += formatEchange(x).size();
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Nombres_formatEchangeColonne)->Unit(benchmark::kMillisecond);

void BM_Nombres_formatNombre(benchmark::State& state) {
  double x = 0.0125;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatNombre(x));
    // The input moves by 1e-7 each round, so no two calls format the same value.
    x += 1e-7;
  }
}
BENCHMARK(BM_Nombres_formatNombre);

void BM_Nombres_lireNombre(benchmark::State& state) {
  // The text is built once outside the loop, so each iteration times only the reading of a comma
  // decimal with a trailing letter.
  const std::string texte = "4,7k";
  for (auto _ : state) benchmark::DoNotOptimize(lireNombre(texte));
}
BENCHMARK(BM_Nombres_lireNombre);

void BM_Nombres_evalueNombre(benchmark::State& state) {
  // Names, operators and a suffixed number in one text, so the evaluator's full path is timed.
  const std::string texte = "2*PI/3+1.5k";
  for (auto _ : state) benchmark::DoNotOptimize(evalueNombre(texte));
}
BENCHMARK(BM_Nombres_evalueNombre);

}  // namespace
