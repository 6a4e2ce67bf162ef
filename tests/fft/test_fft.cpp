// The transform against numpy's FFT, and the spectrum's own cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <vector>

#include "core/fft/fft.h"

namespace fs = std::filesystem;

namespace {

std::vector<double> litDoubles(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::vector<double> v;
  double d;
  while (f.read(reinterpret_cast<char*>(&d), sizeof d)) v.push_back(d);
  return v;
}

// Largest difference relative to the largest reference value: elementwise
// relative error means nothing for lines that should be zero.
double ecartRelatif(const std::vector<double>& a, const std::vector<double>& ref) {
  double ecart = 0, plusGrand = 0;
  for (std::size_t i = 0; i < ref.size(); ++i) {
    ecart = std::max(ecart, std::abs(a[i] - ref[i]));
    plusGrand = std::max(plusGrand, std::abs(ref[i]));
  }
  return ecart / plusGrand;
}

class ReferenceNumpy : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dossier = fs::temp_directory_path() / ("vyk2-fft-" + std::to_string(::getpid()));
    // Debian's interpreter, where python3-numpy is installed.
    const std::string commande = "/usr/bin/python3 " VYK2_SOURCE_DIR "/tests/fft/reference_numpy.py '" +
                                 dossier.string() + "'";
    ASSERT_EQ(std::system(commande.c_str()), 0) << commande;
  }
  static void TearDownTestSuite() { fs::remove_all(dossier); }
  static inline fs::path dossier;
};

TEST_F(ReferenceNumpy, EveryCaseAgreesWithin1e9) {
  std::ifstream manifeste(dossier / "cas.txt");
  std::string nom, genre;
  int n = 0, vus = 0;
  TFft fft;
  while (manifeste >> nom >> genre >> n) {
    SCOPED_TRACE(nom);
    ++vus;
    const auto entree = litDoubles(dossier / (nom + ".in"));
    const auto attendu = litDoubles(dossier / (nom + ".out"));
    std::vector<double> obtenu;
    if (genre == "fwd" || genre == "inv") {
      ASSERT_EQ(entree.size(), std::size_t(2 * n));
      fft.initialiserFFT(n);
      ASSERT_EQ(fft.taille(), n);
      for (int i = 0; i < n; ++i) {
        fft.re()[i] = entree[2 * i];
        fft.im()[i] = entree[2 * i + 1];
      }
      fft.permute();
      fft.calculerFFT();
      if (genre == "inv") {
        fft.permute();
        fft.calculerFFTinverse();
      }
      for (int i = 0; i < n; ++i) {
        obtenu.push_back(fft.re()[i]);
        obtenu.push_back(fft.im()[i]);
      }
    } else {
      ASSERT_EQ(entree.size(), std::size_t(n));
      fft.spectreFFT(n, entree.data(), genre == "rs", obtenu);
    }
    ASSERT_EQ(obtenu.size(), attendu.size());
    EXPECT_LT(ecartRelatif(obtenu, attendu), 1e-9);
  }
  EXPECT_EQ(vus, 15);
}

std::vector<double> sinus(int n, double periodes, double amplitude = 1, double phase = 0) {
  std::vector<double> x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[std::size_t(i)] = amplitude * std::sin(2 * std::numbers::pi * periodes * i / n + phase);
  return x;
}

std::size_t plusGrandeRaie(const std::vector<double>& a, std::size_t depuis = 1) {
  std::size_t k = depuis;
  for (std::size_t i = depuis; i < a.size(); ++i)
    if (a[i] > a[k]) k = i;
  return k;
}

TEST(Spectre, LinesSizesAndPaddingOfTheSweepsUsers) {
  TFft fft;
  std::vector<double> a;
  // 1 V over 8 periods in 1024 samples: line 8 at about 1 V.
  auto x = sinus(1024, 8);
  EXPECT_EQ(fft.spectreFFT(1024, x.data(), false, a), 1024);
  ASSERT_EQ(a.size(), 513u);
  EXPECT_EQ(plusGrandeRaie(a), 8u);
  EXPECT_NEAR(a[8], 1.0, 0.01);
  // 1000 points padded to 1024; 10000 points: the first 8192 only.
  x = sinus(1000, 10);
  EXPECT_EQ(fft.spectreFFT(1000, x.data(), false, a), 1024);
  EXPECT_EQ(a.size(), 513u);
  x = sinus(10000, 100);
  EXPECT_EQ(fft.spectreFFT(10000, x.data(), false, a), 8192);
  EXPECT_EQ(a.size(), 4097u);
  // Only 8192 of 10000 samples: 100 × 8192 / 10000 = 81.92 periods shown.
  EXPECT_EQ(plusGrandeRaie(a), 82u);
  // A constant 1: zero-frequency line of 4 × 0.54 × 1.852.
  std::vector<double> un(1024, 1.0);
  fft.spectreFFT(1024, un.data(), false, a);
  EXPECT_NEAR(a[0], 4 * 0.54 * 1.852, 1e-9);
  EXPECT_LT(a[5], 1e-12);
}

TEST(Spectre, HarmonicsOfOnePeriodOfASquareWave) {
  TFft fft;
  std::vector<double> carre(201);
  for (std::size_t i = 0; i < carre.size(); ++i) carre[i] = i < 100 ? 1.0 : -1.0;
  std::vector<double> a;
  EXPECT_EQ(fft.spectreFFT(201, carre.data(), true, a), 256);
  const double h1 = a[1];
  EXPECT_NEAR(h1, 4 / std::numbers::pi, 0.05);
  EXPECT_NEAR(a[3] / h1, 1.0 / 3, 0.05 / 3);
  EXPECT_NEAR(a[5] / h1, 1.0 / 5, 0.05 / 5);
  EXPECT_LT(a[2] / h1, 0.02);
  EXPECT_LT(a[4] / h1, 0.02);
}

TEST(Periode, FoundFromTheAutocorrelationAndRefusedBelow32Samples) {
  TFft fft;
  struct Cas {
    int n;
    double periode;
    int attendu;
    int tolerance;
  };
  // With zero padding (1000 → 1024) the circular autocorrelation wraps a
  // little of the end onto the start: the lag may be off by one sample,
  // which the finer period search of the recording then corrects.
  for (const Cas c : {Cas{1000, 100, 100, 1}, Cas{4096, 256, 256, 0}, Cas{1024, 32, 32, 0},
                      Cas{1000, 40, 40, 1}, Cas{1000, 20, 0, 0}, Cas{1024, 16, 0, 0}}) {
    SCOPED_TRACE(c.periode);
    const auto x = sinus(c.n, c.n / c.periode);
    EXPECT_NEAR(fft.chercherPeriode(c.n, x.data()), c.attendu, c.tolerance);
  }
  std::vector<double> plat(1000, 0.0);
  EXPECT_EQ(fft.chercherPeriode(1000, plat.data()), 0);
  EXPECT_EQ(fft.chercherPeriode(1, plat.data()), 0);
}

// Values a recording may hold: what comes out is either finite or the
// caller's to refuse, never a crash or a read past the input.
TEST(Spectre, BadInputNeverCrashes) {
  TFft fft;
  std::vector<double> a;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double mauvais : {nan, 1e300, -1e300, std::numeric_limits<double>::infinity()}) {
    auto x = sinus(600, 6);
    x[300] = mauvais;
    EXPECT_EQ(fft.spectreFFT(600, x.data(), false, a), 1024);
    EXPECT_EQ(fft.spectreFFT(600, x.data(), true, a), 1024);
    fft.chercherPeriode(600, x.data());
  }
  // Huge but finite values give finite amplitudes.
  std::vector<double> grand(513, 1e300);
  fft.spectreFFT(513, grand.data(), false, a);
  for (const double v : a) EXPECT_TRUE(std::isfinite(v));
  // Empty and single-point inputs.
  EXPECT_EQ(fft.spectreFFT(0, grand.data(), false, a), 0);
  EXPECT_TRUE(a.empty());
  EXPECT_EQ(fft.spectreFFT(1, grand.data(), true, a), 1);
}

}  // namespace
