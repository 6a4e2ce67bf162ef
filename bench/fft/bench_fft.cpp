// One complex transform of 8192 points: ours beside two well-known
// libraries in the same run, and the spectrum step of one repaint.

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "core/fft/fft.h"

#ifdef VYK2_BENCH_FFTW
#include <fftw3.h>
#endif
#ifdef VYK2_BENCH_KISS
#include <kissfft/kiss_fft.h>
#endif

namespace {

constexpr int N = 8192;

std::vector<double> signal(int n, double periodes) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    x[std::size_t(i)] = std::sin(2 * std::numbers::pi * periodes * i / n) + 0.3 * ((i * 7919) % 101) / 101.0;
  return x;
}

void BM_FFT_own(benchmark::State& state) {
  TFft fft;
  const auto x = signal(N, 37);
  for (auto _ : state) {
    fft.preparerFFT(N, x.data(), TFft::rectangulaire);
    fft.calculerFFT();
    benchmark::DoNotOptimize(fft.re()[1]);
  }
}
BENCHMARK(BM_FFT_own)->Name("BM_FFT/own/8192")->Unit(benchmark::kMicrosecond);

#ifdef VYK2_BENCH_FFTW
void BM_FFT_fftw(benchmark::State& state) {
  auto* entree = fftw_alloc_complex(N);
  auto* sortie = fftw_alloc_complex(N);
  // MEASURE: the plan FFTW would use in a program that cares about speed.
  fftw_plan plan = fftw_plan_dft_1d(N, entree, sortie, FFTW_FORWARD, FFTW_MEASURE);
  const auto x = signal(N, 37);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i) {
      entree[i][0] = x[std::size_t(i)];
      entree[i][1] = 0;
    }
    fftw_execute(plan);
    benchmark::DoNotOptimize(sortie[1][0]);
  }
  fftw_destroy_plan(plan);
  fftw_free(entree);
  fftw_free(sortie);
}
BENCHMARK(BM_FFT_fftw)->Name("BM_FFT/fftw/8192")->Unit(benchmark::kMicrosecond);
#endif

#ifdef VYK2_BENCH_KISS
// Debian builds this library for single precision only.
void BM_FFT_kiss(benchmark::State& state) {
  kiss_fft_cfg cfg = kiss_fft_alloc(N, 0, nullptr, nullptr);
  std::vector<kiss_fft_cpx> entree(N), sortie(N);
  const auto x = signal(N, 37);
  for (auto _ : state) {
    for (int i = 0; i < N; ++i) entree[std::size_t(i)] = {kiss_fft_scalar(x[std::size_t(i)]), 0};
    kiss_fft(cfg, entree.data(), sortie.data());
    benchmark::DoNotOptimize(sortie[1].r);
  }
  kiss_fft_free(cfg);
}
BENCHMARK(BM_FFT_kiss)->Name("BM_FFT/kiss/8192")->Unit(benchmark::kMicrosecond);
#endif

// The spectrum of one repaint: two inputs of 8192 points windowed and
// transformed to amplitudes, and the period searched on the first.
void BM_Spectre(benchmark::State& state) {
  TFft fft;
  const auto a = signal(N, 40), b = signal(N, 120);
  std::vector<double> ampA, ampB;
  for (auto _ : state) {
    fft.spectreFFT(N, a.data(), false, ampA);
    fft.spectreFFT(N, b.data(), false, ampB);
    benchmark::DoNotOptimize(fft.chercherPeriode(N, a.data()));
    benchmark::DoNotOptimize(ampB[3]);
  }
}
BENCHMARK(BM_Spectre)->Unit(benchmark::kMicrosecond);

}  // namespace
