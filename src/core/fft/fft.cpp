/*
 * Holds one FFT engine whose tables and work arrays are sized once for NMax points. initialiserFFT
 * sets the current power-of-two size, preparerFFT loads the input into bit-reversed slots, and
 * transforme runs the butterflies in place and scales the result. spectreFFT and chercherPeriode
 * chain these steps. The work arrays re_ and im_ and the factor facteurFenetre_ are shared by
 * every call, so a result must be read before the next load overwrites it.
 */
#include "core/fft/fft.h"

#include <algorithm>
#include <cmath>
#include <numbers>

TFft::TFft() { initialiserFFT(NMax); }

int TFft::tailleFFT(int n) {
  int N = 1;
  while (N < n && N < NMax) N *= 2;
  return N;
}

void TFft::initialiserFFT(int N) {
  N = tailleFFT(N);
  if (N == N_) return;
  N_ = N;
  // The logarithm is rounded rather than truncated, so an exact power of two cannot come out one
  // short; 8192 gives 13.
  L_ = int(std::floor(std::log2(double(N)) + 0.5));
  for (int k = 0; k < N; ++k) {
    const double angle = 2 * std::numbers::pi * k / N;
    c_[k] = std::cos(angle);
    s_[k] = std::sin(-angle);
  }
  for (int i = 0; i < N; ++i) {
    int r = 0;
    for (int b = 0; b < L_; ++b)
      if (i & (1 << b)) r |= 1 << (L_ - 1 - b);
    p_[i] = r;
  }
  for (int B = 2; B <= N; B *= 2)
    for (int k = 0; k < B / 2; ++k) {
      // Stage B uses every (N/B)-th twiddle. The stages fill offsets from B/2-1 onward, N-1
      // entries in all, which stays within NMax.
      etageC_[B / 2 - 1 + k] = c_[k * (N / B)];
      etageS_[B / 2 - 1 + k] = s_[k * (N / B)];
    }
}

int TFft::preparerFFT(int n, const double* x, Mode mode) {
  n = std::clamp(n, 0, NMax);
  initialiserFFT(std::max(n, 1));
  const int N = N_;
  std::fill_n(re_.begin(), N, 0.0);
  std::fill_n(im_.begin(), N, 0.0);
  facteurFenetre_ = 1;
  // With nothing to load, the tables are set for N = 1 and the arrays are left zeroed.
  if (n == 0) return N;
  switch (mode) {
    case rectangulaire:
      for (int i = 0; i < n; ++i) re_[p_[i]] = x[i];
      break;
    case hamming: {
      const double w = 2 * std::numbers::pi / n;
      for (int i = 0; i < n; ++i) re_[p_[i]] = x[i] * (0.54 - 0.46 * std::cos(w * i)) * 1.852;
      facteurFenetre_ = double(N) / n;
      break;
    }
    case reechantillonne: {
      re_[p_[0]] = x[0];
      if (N > 1) re_[p_[N - 1]] = x[n - 1];
      // Point k of N is taken at position k·n/N of the input. With n = 100 and N = 128, k = 64
      // falls at t = 50, exactly on x[50].
      for (int k = 1; k <= N - 2; ++k) {
        const double t = double(k) * n / N;
        const int i = int(t);
        // The last interval has no right neighbour among the n points: the
        // interpolation stops at the last one instead of reading past it.
        const double suivant = i + 1 < n ? x[i + 1] : x[n - 1];
        re_[p_[k]] = x[i] + (t - i) * (suivant - x[i]);
      }
      break;
    }
  }
  return N;
}

void TFft::permute() {
  for (int i = 0; i < N_; ++i) {
    const int j = p_[i];
    // Bit reversal is its own inverse, so swapping only when j > i exchanges each pair once;
    // swapping on both visits would undo it.
    if (j > i) {
      std::swap(re_[i], re_[j]);
      std::swap(im_[i], im_[j]);
    }
  }
}

template <bool inverse>
void TFft::transforme() {
  const int N = N_;
  double* zr = re_.data();
  double* zi = im_.data();
  // Span 2: the twiddle is 1.
  for (int u = 0; u + 1 < N; u += 2) {
    const double wr = zr[u + 1], wi = zi[u + 1];
    zr[u + 1] = zr[u] - wr;
    zi[u + 1] = zi[u] - wi;
    zr[u] += wr;
    zi[u] += wi;
  }
  // Span 4: twiddles 1 and -i (+i for the inverse).
  if (N >= 4)
    for (int u = 0; u < N; u += 4) {
      double wr = zr[u + 2], wi = zi[u + 2];
      zr[u + 2] = zr[u] - wr;
      zi[u + 2] = zi[u] - wi;
      zr[u] += wr;
      zi[u] += wi;
      wr = inverse ? -zi[u + 3] : zi[u + 3];
      wi = inverse ? zr[u + 3] : -zr[u + 3];
      zr[u + 3] = zr[u + 1] - wr;
      zi[u + 3] = zi[u + 1] - wi;
      zr[u + 1] += wr;
      zi[u + 1] += wi;
    }
  // Two spans per pass over the data (B and 2B): the same butterflies in
  // the same order, half the trips through memory.
  int B = 8;
  // B runs 8, 32, 128 and so on while its double fits. N = 64 does spans (8, 16) and (32, 64)
  // here. N = 32 does (8, 16) here and leaves span 32 to the loop below.
  for (; 2 * B <= N; B *= 4) {
    const int q = B / 2;
    const double* t1c = etageC_.data() + q - 1;
    const double* t1s = etageS_.data() + q - 1;
    const double* t2c = etageC_.data() + B - 1;
    const double* t2s = etageS_.data() + B - 1;
    for (int debut = 0; debut < N; debut += 2 * B) {
      double* __restrict r0 = zr + debut;
      double* __restrict i0 = zi + debut;
      double* __restrict r1 = r0 + q;
      double* __restrict i1 = i0 + q;
      double* __restrict r2 = r0 + B;
      double* __restrict i2 = i0 + B;
      double* __restrict r3 = r2 + q;
      double* __restrict i3 = i2 + q;
      for (int k = 0; k < q; ++k) {
        // Span B: (0, 1) and (2, 3) with the twiddle of k.
        double cr = t1c[k], ci = inverse ? -t1s[k] : t1s[k];
        double wr = cr * r1[k] - ci * i1[k], wi = cr * i1[k] + ci * r1[k];
        double a0r = r0[k] + wr, a0i = i0[k] + wi;
        double a1r = r0[k] - wr, a1i = i0[k] - wi;
        wr = cr * r3[k] - ci * i3[k];
        wi = cr * i3[k] + ci * r3[k];
        double a2r = r2[k] + wr, a2i = i2[k] + wi;
        double a3r = r2[k] - wr, a3i = i2[k] - wi;
        // Span 2B: (0, 2) with the twiddle of k, (1, 3) with that of k + B/2.
        cr = t2c[k];
        ci = inverse ? -t2s[k] : t2s[k];
        wr = cr * a2r - ci * a2i;
        wi = cr * a2i + ci * a2r;
        r0[k] = a0r + wr;
        i0[k] = a0i + wi;
        r2[k] = a0r - wr;
        i2[k] = a0i - wi;
        cr = t2c[k + q];
        ci = inverse ? -t2s[k + q] : t2s[k + q];
        wr = cr * a3r - ci * a3i;
        wi = cr * a3i + ci * a3r;
        r1[k] = a1r + wr;
        i1[k] = a1i + wi;
        r3[k] = a1r - wr;
        i3[k] = a1i - wi;
      }
    }
  }
  for (; B <= N; B *= 2) {
    const int moitie = B / 2;
    const double* tc = etageC_.data() + moitie - 1;
    const double* ts = etageS_.data() + moitie - 1;
    for (int debut = 0; debut < N; debut += B) {
      double* __restrict ar = zr + debut;
      double* __restrict ai = zi + debut;
      double* __restrict br = ar + moitie;
      double* __restrict bi = ai + moitie;
      for (int k = 0; k < moitie; ++k) {
        const double cr = tc[k], ci = inverse ? -ts[k] : ts[k];
        const double wr = cr * br[k] - ci * bi[k];
        const double wi = cr * bi[k] + ci * br[k];
        br[k] = ar[k] - wr;
        bi[k] = ai[k] - wi;
        ar[k] += wr;
        ai[k] += wi;
      }
    }
  }
  // facteurFenetre_ is reset after use, so a Hamming correction set by one load scales only the
  // transform that follows it.
  const double echelle = 2.0 / N * facteurFenetre_;
  for (int k = 0; k < N; ++k) {
    zr[k] *= echelle;
    zi[k] *= echelle;
  }
  zr[0] *= 2;
  zi[0] *= 2;
  facteurFenetre_ = 1;
}

void TFft::calculerFFT() { transforme<false>(); }
void TFft::calculerFFTinverse() { transforme<true>(); }
int TFft::spectreFFT(int n, const double* x, bool harmoniques, std::vector<double>& amplitudes) {
  amplitudes.clear();
  n = std::min(n, NMax);
  if (n < 1) return 0;
  const int N = preparerFFT(n, x, harmoniques ? reechantillonne : hamming);
  calculerFFT();
  amplitudes.resize(std::size_t(N / 2 + 1));
  // hypot: values near 1e300 give their amplitude, not an overflow.
  for (int k = 0; k <= N / 2; ++k) amplitudes[std::size_t(k)] = std::hypot(re_[k], im_[k]);
  return N;
}

int TFft::chercherPeriode(int n, const double* x) {
  const int m = std::min(n, NMax);
  if (m < 2) return 0;
  const int N = preparerFFT(m, x, rectangulaire);
  calculerFFT();
  for (int k = 0; k < N; ++k) {
    // The squared magnitude with a zero imaginary part is the power spectrum. Its inverse
    // transform gives the autocorrelation, once permute has restored the bit-reversed order the
    // transform expects.
    re_[k] = re_[k] * re_[k] + im_[k] * im_[k];
    im_[k] = 0;
  }
  permute();
  calculerFFTinverse();
  double somme = 0;
  for (int k = 0; k < N; ++k) somme += re_[k];
  const double mu = somme / m;
  int i = 1;
  while (i < N && !(re_[i] < mu)) ++i;
  if (i >= N) i = m + 1;
  int lag = 0;
  double plusGrand = mu;
  for (int j = i + 1; j <= N / 2; ++j)
    if (re_[j] > plusGrand) {
      plusGrand = re_[j];
      lag = j;
    }
  return lag < 32 ? 0 : lag;
}
