// The exports for spreadsheets of the largest sweep: the time, five inputs
// of 60000 points and the computed channel. The workbook is written whole,
// to a real file through the safe writer, as the window writes it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "../commun/ensemble_plein.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/tableur/formats_tableur.h"
#include "core/tableur/table_tableur.h"
#include "platform/tableur/classeur_xlsx.h"

namespace {

using bench::nbrePoints;

// Every benchmark here builds its set through this once, before its timed loop, so only the export
// itself is timed.
std::unique_ptr<TgrapheVYK> ensemblePlein() { return bench::ensemblePlein(11); }

void BM_ClasseurXlsx(benchmark::State& state) {
  const auto g = ensemblePlein();
  // mkdtemp fills the X's of modele in place, so on success modele names the new directory; on
  // failure the writer works in /tmp.
  char modele[] = "/tmp/vyk2-bench-classeur-XXXXXX";
  const std::string dossier = ::mkdtemp(modele) ? modele : "/tmp";
  TclasseurXlsx ecrivain(dossier);
  TinfosClasseur infos;
  infos.titre = "Banc";
  for (auto _ : state) {
    // Each iteration rebuilds the workbook from the set and overwrites the same file; a failed
    // write stops the benchmark with the writer's message.
    const TresultatEcriture r = ecrivain.ecrit(classeurTableur(*g, infos), dossier + "/banc.xlsx");
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  // The size is that of the file left by the last iteration.
  state.counters["octets"] = double(std::filesystem::file_size(dossier + "/banc.xlsx"));
  // Seven columns of nbrePoints values per iteration: the time, five inputs and the computed
  // channel.
  state.SetItemsProcessed(state.iterations() * 7 * nbrePoints);
  // The error_code overload keeps a failed cleanup from throwing.
  std::error_code e;
  std::filesystem::remove_all(dossier, e);
}
BENCHMARK(BM_ClasseurXlsx)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvTableur(benchmark::State& state) {
  const auto g = ensemblePlein();
  for (auto _ : state) {
    // The table is rebuilt inside the loop, so building it is timed together with the text.
    const std::string t = csvTableur(tableTableur(*g), ',');
    benchmark::DoNotOptimize(t.data());
  }
  state.SetItemsProcessed(state.iterations() * 7 * nbrePoints);
}
BENCHMARK(BM_CsvTableur)->Unit(benchmark::kMillisecond);

void BM_HtmlTableur(benchmark::State& state) {
  const auto g = ensemblePlein();
  for (auto _ : state) {
    const std::string t = htmlTableur(tableTableur(*g), ',');
    benchmark::DoNotOptimize(t.data());
  }
  state.SetItemsProcessed(state.iterations() * 7 * nbrePoints);
}
BENCHMARK(BM_HtmlTableur)->Unit(benchmark::kMillisecond);

}  // namespace
