// Reading a sensor file of 30 000 sections, as a damaged or generated file
// may hold, from the disk into the sensor list: the window waits for it at
// every start, and a machine-wide list would make every user wait. The goal
// on the two-core machines of the project is under 0.2 s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/model/capteur.h"
#include "core/fichiers/fichier_ini.h"

namespace {

namespace fs = std::filesystem;

// Sections "1".."n", titles in reverse order so that sorting has work to do;
// `complet`: every key a saved sensor has, else a title alone.
std::string fichier(int n, bool complet) {
  std::string t = "[Capteurs]\r\nNombre=" + std::to_string(n) + "\r\n\r\n";
  for (int i = 1; i <= n; ++i) {
    t += "[" + std::to_string(i) + "]\r\n";
    if (complet)
      t += "Etalonnage=0\r\nExpression=\r\nAmpli=0\r\n0V=0\r\n1V=1.5\r\nMini=0\r\nMaxi=5\r\n"
           "Nom=T\r\nUnite=\xB0" "C\r\nSignif=temp\xE9rature\r\nAide=\r\nNumero=0\r\n"
           "Constructeur=0\r\nGenre=0\r\n";
    t += "Titre=C" + std::to_string(n - i) + "\r\n\r\n";
  }
  return t;
}

void BM_FichierCapteurs_lecture(benchmark::State& state) {
  const int n = int(state.range(0));
  const fs::path chemin = fs::temp_directory_path() /
                          ("vyk2-bench-capteurs-" + std::to_string(n) + "-" +
                           std::to_string(state.range(1)) + ".CPT");
  {
    std::ofstream f(chemin, std::ios::binary | std::ios::trunc);
    f << fichier(n, state.range(1) != 0);
  }
  for (auto _ : state) {
    litFichierCapteurs(TFichierIni(chemin.string()));
    benchmark::DoNotOptimize(listeCapteurs().Count());
  }
  if (listeCapteurs().Count() != std::size_t(n)) state.SkipWithError("sensors missing");
  state.counters["octets"] = double(fs::file_size(chemin));
  fs::remove(chemin);
}
BENCHMARK(BM_FichierCapteurs_lecture)
    ->Args({30000, 0})
    ->Args({30000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
