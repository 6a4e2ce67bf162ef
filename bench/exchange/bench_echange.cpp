// The recording leaving the program: the transfer table and the XML data
// file of five channels of 60000 points (the time and four inputs), the
// size of the largest sweep.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "core/acquisition/base_temps/base_temps.h"
#include "../commun/ensemble_plein.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/table_transfert.h"
#include "core/exchange/xml_donnees.h"

namespace {

using bench::nbrePoints;

std::unique_ptr<TgrapheVYK> ensemblePlein() {
  auto g = bench::ensemblePlein(9);
  g->voie(10)->active = false;
  return g;
}

void BM_TableTransfert(benchmark::State& state) {
  const auto g = ensemblePlein();
  TinfosEchange infos;
  TconstantePage page;
  TformeTable forme;
  forme.pressePapiers = true;
  for (auto _ : state) {
    const std::string t = tableTransfert(*g, infos, page, forme);
    benchmark::DoNotOptimize(t.data());
  }
  state.SetItemsProcessed(state.iterations() * 5 * nbrePoints);
}
BENCHMARK(BM_TableTransfert)->Unit(benchmark::kMillisecond);

// The document goes where a file's bytes would go, counted.
class Tcompteur : public TflotOctets {
 public:
  void ecrit(std::string_view o) override { octets += o.size(); }
  std::size_t octets = 0;
};

void BM_XmlDonnees(benchmark::State& state) {
  const auto g = ensemblePlein();
  TinfosEchange infos;
  const TDateHeure debut = std::chrono::system_clock::now();
  for (auto _ : state) {
    Tcompteur c;
    ecritXml(*g, infos, debut, c);
    benchmark::DoNotOptimize(c.octets);
  }
  state.SetItemsProcessed(state.iterations() * 5 * nbrePoints);
}
BENCHMARK(BM_XmlDonnees)->Unit(benchmark::kMillisecond);

}  // namespace
