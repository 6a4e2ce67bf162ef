#pragma once
// The spectrum's transform: an in-place radix-2 FFT of up to 8192 points on
// fixed arrays with precomputed tables, so it can run at every repaint of
// the oscilloscope, with the Hamming window, the resampling of one period
// and the period search the harmonics view needs.
//
// Scaling is the one the spectrum draws with: every coefficient × 2/N and
// the zero-frequency one × 2 again, so a sine of amplitude A gives a line of
// height A and a constant c a zero-frequency line of 4c.

#include <array>
#include <cstddef>
#include <vector>

class TFft {
 public:
  static constexpr int NMax = 8192;

  // Loading modes of preparerFFT.
  enum Mode { rectangulaire = 0, hamming = 1, reechantillonne = 2 };

  TFft();

  // The smallest power of two ≥ n, within 1..NMax.
  static int tailleFFT(int n);

  // Tables of size N (a power of two ≤ NMax): twiddles and bit reversal.
  // Cheap when N is already the current size.
  void initialiserFFT(int N);
  int taille() const { return N_; }

  // The first min(n, NMax) values of x, loaded bit-reversed into the work
  // arrays (imaginary parts 0, zero padding up to N). Returns N. In mode
  // hamming the window is applied and calculerFFT will scale by N/n.
  int preparerFFT(int n, const double* x, Mode mode);

  // Forward and inverse transforms of the work arrays, in place, from
  // bit-reversed order to natural order, with the scaling above.
  void calculerFFT();
  void calculerFFTinverse();

  // The work arrays (N values each meaningful).
  double* re() { return re_.data(); }
  double* im() { return im_.data(); }
  const double* re() const { return re_.data(); }
  const double* im() const { return im_.data(); }
  // Reorders re/im (natural order) into bit-reversed order, for a transform
  // of values put there by the caller.
  void permute();

  // Amplitudes of lines 0..N/2 of the first min(n, NMax) values, Hamming
  // windowed, or resampled to N points in harmonics mode (one period). N
  // is returned; amplitudes gets N/2 + 1 values (empty for n < 2).
  int spectreFFT(int n, const double* x, bool harmoniques, std::vector<double>& amplitudes);

  // The period of x in samples, from the circular autocorrelation; 0 when
  // none is found or when it is shorter than 32 samples.
  int chercherPeriode(int n, const double* x);

 private:
  template <bool inverse>
  void transforme();

  int N_ = 0;
  int L_ = 0;
  double facteurFenetre_ = 1;  // N/n after a Hamming load, applied once
  std::array<double, NMax> c_{}, s_{};
  std::array<int, NMax> p_{};
  // The twiddles of each stage side by side (span B from offset B/2 - 1),
  // so the inner loop reads them in order instead of with a stride.
  std::array<double, NMax> etageC_{}, etageS_{};
  std::array<double, NMax> re_{}, im_{};
};
