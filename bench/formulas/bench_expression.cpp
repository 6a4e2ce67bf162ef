// The analog output's expression over 2000 samples, compiled and evaluated,
// beside the computed channel's formula parser on the same formulas
// (V1[i] and V2[i-1] read there from the columns by hand).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/formulas/expression/expression.h"
#include "core/parser/parser.h"

namespace {

constexpr int n = 2000;

struct Formule {
  const char* expression;  // the expression language
  const char* parser;      // the same for the formula parser, with V1, V2, W2 = V2[i-1]
};
constexpr Formule formules[] = {{"2*V1[i]-V2[i]", "2*V1-V2"},
                                {"sqrt(V1[i]^2+V2[i-1]^2)*0.3", "sqrt(V1^2+W2^2)*0.3"}};

void BM_ExpressionSA(benchmark::State& state) {
  const Formule& f = formules[state.range(0)];
  TcontexteExpression c;
  c.grandeurs[0].nom = "V1";
  c.grandeurs[1].nom = "V2";
  for (int i = 0; i < n; ++i) {
    c.grandeurs[0].valeur[std::size_t(i)] = std::sin(i * 0.01);
    c.grandeurs[1].valeur[std::size_t(i)] = std::cos(i * 0.013);
  }
  c.nbrePoints = n;
  Tgrandeur g;
  g.expression = f.expression;
  for (auto _ : state) {
    compileF(g, c);
    calcColonne(g, c);
    benchmark::DoNotOptimize(g.valeur[7]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExpressionSA)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ExpressionSA_Parser(benchmark::State& state) {
  const Formule& f = formules[state.range(0)];
  std::vector<double> v1(n), v2(n), sortie(n);
  for (int i = 0; i < n; ++i) {
    v1[std::size_t(i)] = std::sin(i * 0.01);
    v2[std::size_t(i)] = std::cos(i * 0.013);
  }
  for (auto _ : state) {
    TParser p;
    double* a = p.SetVariable("V1", 0);
    double* b = p.SetVariable("V2", 0);
    double* w = p.SetVariable("W2", 0);
    p.SetExpression(f.parser);
    for (int i = 0; i < n; ++i) {
      *a = v1[std::size_t(i)];
      *b = v2[std::size_t(i)];
      *w = i > 0 ? v2[std::size_t(i - 1)] : 0;
      sortie[std::size_t(i)] = p.Value();
    }
    benchmark::DoNotOptimize(sortie[7]);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ExpressionSA_Parser)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
