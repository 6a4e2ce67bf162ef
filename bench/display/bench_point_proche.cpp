// The point under the mouse on a full recording: five inputs of 60000
// displayed points, the mouse in the middle of the graph and off any curve.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/channels/model/voie_non_ea.h"
#include "core/display/dessin/canevas_enregistreur.h"
#include "core/display/interaction/interaction.h"

namespace {

void BM_PointProche(benchmark::State& state) {
  constexpr int n = 60000;
  std::vector<std::unique_ptr<Tvoie>> voies;
  voies.push_back(std::make_unique<TvoieNonEA>("t", "s", "temps", 1));
  for (int s = 2; s <= nbreSlots; ++s) voies.push_back(std::make_unique<Tvoie>("V", "V", "", s));
  TcanevasEnregistreur canevas;
  TdessinGraphe g;
  for (int s = 1; s <= nbreSlots; ++s) g.source.voieBrixo[std::size_t(s)] = voies[std::size_t(s - 1)].get();
  Tvoie& t = *voies[0];
  t.active = true;
  t.Fmini = 0;
  // Time runs from 0 to 59.999 s in 1 ms steps, inside its 0..60 range.
  t.Fmaxi = 60;
  for (int i = 0; i < n; ++i) t.vecteurAff[std::size_t(i)] = i * 1e-3;
  for (int s = 6; s <= 10; ++s) {
    Tvoie& c = *voies[std::size_t(s - 1)];
    c.active = true;
    // Each slot s gets amplitude 5 and a frequency scaled by s, so the five curves differ.
    for (int i = 0; i < n; ++i) c.vecteurAff[std::size_t(i)] = 5 * std::sin(i * 1e-3 * s);
  }
  g.source.NbreAff = g.source.NbreInter = n;
  g.Canvas = &canevas;
  g.LimiteFenetre = Trect{0, 0, 1000, 600};
  // The draw sets LimiteCourbe and the curve layouts that pointProche uses. The recording canvas
  // avoids real pixel work.
  g.Draw();
  const int x = (g.LimiteCourbe.Left + g.LimiteCourbe.Right) / 2;
  // The mouse sits mid-width, two pixels below the top of the curve area.
  const int y = g.LimiteCourbe.Top + 2;
  // Each call searches all five curves of 60000 points.
  for (auto _ : state) benchmark::DoNotOptimize(pointProche(g, x, y));
}
BENCHMARK(BM_PointProche)->Unit(benchmark::kMillisecond);

}  // namespace
