// The VYK II generator's 256-code table, its frequency and its update as the
// interface receives and plays it; the PUX II table and its window's settings.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "core/numbers/nombres.h"
#include "core/outputs/generateur/generateur_pux.h"
#include "core/outputs/generateur/generateur_vyk.h"
#include "core/outputs/generateur/table_pux.h"
#include "link/banc_liaison.h"

using ::testing::ElementsAre;

namespace {

TEST(GenerateurVYK, TriangleAtHalfDuty) {
  TgenerateurVYK g;  // triangle, amplitude 100, offset 127, duty 50 %
  EXPECT_EQ(g.echantillon(0), 27);
  EXPECT_EQ(g.echantillon(64), 127);
  EXPECT_EQ(g.echantillon(128), 227);
  EXPECT_EQ(g.echantillon(255), 29);  // 100 - round(198.4375) + 127
}

TEST(GenerateurVYK, SquareDutyIsKeptAboveOnePercent) {
  TgenerateurVYK g;
  g.fixeForme(TformeGBF::carre);
  g.fixeDuty(1);  // 2 samples of 256, raised to 2
  for (int a : {0, 1, 2}) EXPECT_EQ(g.echantillon(a), 227) << a;
  for (int a : {3, 100, 255}) EXPECT_EQ(g.echantillon(a), 27) << a;
}

TEST(GenerateurVYK, SineAndConstantAreClampedToTheOutput) {
  TgenerateurVYK g;
  g.fixeForme(TformeGBF::sinus);
  g.fixeAmplitude(127);
  g.fixeOffset(200);
  EXPECT_EQ(g.echantillon(0), 200);
  EXPECT_EQ(g.echantillon(64), 255);  // 327 clamped
  EXPECT_EQ(g.echantillon(192), 73);
  g.fixeForme(TformeGBF::continu);
  EXPECT_EQ(g.echantillon(10), 200);
}

TEST(GenerateurVYK, FormulaOfTheIndexInVoltsPerOutput) {
  TgenerateurVYK g;
  g.fixeForme(TformeGBF::arbitraire);
  g.fixeOffset(50);  // no offset is added to a formula
  std::string message;
  ASSERT_TRUE(g.fixeExpression(" i * 5 / 255 ", message)) << message;
  EXPECT_EQ(g.expression(), "i*5/255");
  for (int a : {0, 1, 128, 255}) EXPECT_EQ(g.echantillon(a), a) << "SA0 " << a;
  g.fixeSortie(1);
  EXPECT_EQ(g.echantillon(0), 128);  // round(127.5), halves to even
  EXPECT_EQ(g.echantillon(255), 255);
  // A sample the formula cannot give is played at 0 V.
  ASSERT_TRUE(g.fixeExpression("ln(i)", message));
  EXPECT_EQ(g.echantillon(0), 128);
  g.fixeSortie(0);
  EXPECT_EQ(g.echantillon(0), 0);
}

TEST(GenerateurVYK, AFormulaThatDoesNotReadKeepsThePreviousOne) {
  TgenerateurVYK g;
  g.fixeForme(TformeGBF::arbitraire);
  std::string message;
  ASSERT_TRUE(g.fixeExpression("2.5", message));
  EXPECT_FALSE(g.fixeExpression("i*(2", message));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(g.expression(), "2.5");
  EXPECT_EQ(g.echantillon(7), 128);  // round(2.5 * 51), halves to even
}

TEST(GenerateurVYK, TypedFrequencyTruncatesThePeriodAndKeepsItInRange) {
  const struct {
    const char* texte;
    int periode;
  } cas[] = {
      {"1000", 20},     // 3 µs, raised: about 195.3 Hz
      {"3.90625", 1000},  // exact decimal: 10^6 / 3.90625 / 256 is 1000 exactly
      {"100", 39},      // 39.0625 truncated
      {"0.01", 32767},  // 390625 lowered
      {"1.5k", 20},
  };
  for (const auto& c : cas) {
    TgenerateurVYK g;
    EXPECT_EQ(g.fixeFrequence(c.texte), "") << c.texte;
    EXPECT_EQ(g.periode(), c.periode) << c.texte;
  }
  TgenerateurVYK g;
  g.fixeFrequence("1000");
  EXPECT_NEAR(g.frequence(), 195.3125, 1e-9);
  for (const char* faux : {"abc", "", "0", "-5", "1E+"}) {
    TgenerateurVYK h;
    EXPECT_NE(h.fixeFrequence(faux), "") << faux;
    EXPECT_EQ(h.periode(), 1000) << faux;
  }
}

TEST(GenerateurVYK, SpinArrowsStepByATwentiethWithinTheLimits) {
  TgenerateurVYK g;
  g.frequencePlus();
  EXPECT_EQ(g.periode(), 950);
  g.frequenceMoins();
  EXPECT_EQ(g.periode(), 997);  // 950 + 47
  g.fixeFrequence("1000");
  g.frequencePlus();  // 20 - 1, kept at 20
  EXPECT_EQ(g.periode(), 20);
  g.fixeFrequence("0.001");
  g.frequenceMoins();
  EXPECT_EQ(g.periode(), 32767);
}

TEST(GenerateurVYK, VoltsShownForEachOutput) {
  TgenerateurVYK g;
  EXPECT_NEAR(g.offsetVolts(), 127 * 5.0 / 255, 1e-12);
  EXPECT_NEAR(g.amplitudeVolts(), 100 * 5.0 / 255, 1e-12);
  g.fixeSortie(1);
  EXPECT_NEAR(g.offsetVolts(), (1270.0 - 1270) / 255, 1e-12);
  EXPECT_NEAR(g.amplitudeVolts(), 1000.0 / 255, 1e-12);
}

TEST(GenerateurVYK, UpdateSendsTheTableOnlyWhenItChanged) {
  TgenerateurVYK g;
  g.fixeSortie(1);
  auto m = g.miseAJour();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].ligne, "WSYNTH 2");
  EXPECT_EQ(m[1].ligne, "WTELE 256");
  ASSERT_EQ(m[1].octets.size(), 256u);
  EXPECT_EQ(m[1].octets[128], 227);
  EXPECT_EQ(m[2].ligne, "WSYNTH 1 1000 0");
  EXPECT_FALSE(g.modifSignal());
  g.fixeFrequence("10");  // a frequency alone does not change the table
  m = g.miseAJour();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].ligne, "WSYNTH 1 390 0");
  g.fixeForme(TformeGBF::continu);
  g.fixeOffset(300);
  m = g.miseAJour();
  ASSERT_EQ(m.size(), 2u);
  EXPECT_EQ(m[1].ligne, "WDAC 1 255");
}

// The update reaches the simulated interface, which plays the table on the
// output, so that an input wired to it reads the waveform.
TEST(GenerateurVYK, TheInterfacePlaysTheTableOnItsOutput) {
  BancLiaison b;
  b.port.branche(1, b.emulateur);
  b.liaison.indexVitesse = 0;
  ASSERT_TRUE(b.liaison.detecteInterface());
  b.commandes.clear();
  b.emulateur.etat().bouclages[0] = 1;  // input 0 wired to SA1

  TgenerateurVYK g;
  g.fixeSortie(1);
  g.fixeForme(TformeGBF::carre);
  g.fixeFrequence("50");  // 78 µs a sample: a period of 19.968 ms
  envoieMiseAJour(b.liaison, g.miseAJour());
  b.horloge.attends(5);
  EXPECT_THAT(b.commandes, ElementsAre("WSYNTH 2", "WTELE 256", "TELE 256 octets", "WSYNTH 1 78 0"));
  const auto& e = b.emulateur.etat();
  ASSERT_EQ(e.table.size(), 256u);
  EXPECT_EQ(e.table[0], 227);
  EXPECT_TRUE(e.synthese.active);
  const double t0 = e.synthese.debutMs;
  // Samples 0..128 high, 129..255 low, one period every 256 x 78 µs.
  const double periodeMs = 256 * 0.078;
  EXPECT_EQ(b.emulateur.codeEntree(0, t0 + 0.5), b.emulateur.codeEntree(0, t0 + periodeMs + 0.5));
  EXPECT_GT(b.emulateur.codeEntree(0, t0 + 0.5), b.emulateur.codeEntree(0, t0 + periodeMs * 0.75));

  envoieMiseAJour(b.liaison, {{TgenerateurVYK::commandeArret(), {}}});
  b.horloge.attends(5);
  EXPECT_FALSE(b.emulateur.etat().synthese.active);
}

TEST(TablePUX, CodesOfLevels) {
  EXPECT_EQ(tablePUX::code(-10), 16384);
  EXPECT_EQ(tablePUX::code(0), 8192);
  EXPECT_EQ(tablePUX::code(10), 0);
  EXPECT_EQ(tablePUX::code(-20), 16384);
  EXPECT_EQ(tablePUX::code(25), 0);
}

TEST(TablePUX, SquareOfAHundredSamplesAtHalfDuty) {
  const auto d = tablePUX::calcule(TsignalPUX::carre, 5, 0, 0.5, 100);
  ASSERT_EQ(d.size(), 16001u);
  for (int i = 0; i <= 50; ++i) ASSERT_EQ(d[std::size_t(i)], tablePUX::code(-5)) << i;
  for (int i = 51; i < 100; ++i) ASSERT_EQ(d[std::size_t(i)], tablePUX::code(5)) << i;
  for (std::size_t i = 100; i < d.size(); ++i) ASSERT_EQ(d[i], 0) << i;
}

TEST(TablePUX, TriangleAndSineReachTheirPeaks) {
  const auto t = tablePUX::calcule(TsignalPUX::triangle, 5, 1, 0.25, 400);
  EXPECT_EQ(t[0], tablePUX::code(-4));
  EXPECT_EQ(t[100], tablePUX::code(6));  // the peak at c = 100
  EXPECT_EQ(t[250], tablePUX::code(1 + 5 + 100 * (10.0 / 300) - 250 * (10.0 / 300)));
  const auto s = tablePUX::calcule(TsignalPUX::sinus, 2, 0, 0.5, 1000);
  EXPECT_EQ(s[0], 8192);
  EXPECT_EQ(s[250], tablePUX::code(2));
  EXPECT_EQ(s[750], tablePUX::code(-2));
}

// Stands for the driver: a period of a hundred samples, at a frequency a
// little off the one asked, as the real divider gives.
struct FauxG0 : IGenerateurPux {
  TfrequenceGBF f;
  std::vector<int> demandes;
  std::vector<std::int32_t> joue;
  int arrets = 0;
  const TfrequenceGBF& fixeFreqGBF(int hz) override {
    demandes.push_back(hz);
    f.nombre = 100;
    f.frequence = hz + 1;
    return f;
  }
  void LanceGenerateur(std::span<const std::int32_t> e) override { joue.assign(e.begin(), e.end()); }
  void StopGenerateur() override { ++arrets; }
};

TEST(GenerateurPUX, PlaysTheTableOfTheProducedFrequencyAndLevels) {
  TgenerateurPUX g;  // triangle, 5 V peak, no offset, 50 %, 100 Hz
  EXPECT_DOUBLE_EQ(g.amplitudeVolts(), 5.0);
  g.fixeForme(TsignalPUX::carre);
  g.fixeOffset(40);  // +2 V
  FauxG0 p;
  g.marche(p);
  EXPECT_EQ(p.demandes, std::vector<int>{100});
  EXPECT_EQ(g.frequence(), 101);  // what the driver produces replaces the request
  ASSERT_EQ(p.joue.size(), 100u);
  EXPECT_EQ(p.joue[0], tablePUX::code(-3));
  EXPECT_EQ(p.joue[99], tablePUX::code(7));
  EXPECT_TRUE(g.enMarche());
  g.arret(p);
  EXPECT_EQ(p.arrets, 1);
  EXPECT_FALSE(g.enMarche());
  // Controls beyond their range are kept within it.
  g.fixeOffset(500);
  g.fixeAmplitude(-3);
  g.fixeDuty(100);
  EXPECT_EQ(g.offset(), 100);
  EXPECT_EQ(g.amplitude(), 0);
  EXPECT_EQ(g.duty(), 99);
}

TEST(GenerateurPUX, FrequencyArrowsAndTyping) {
  struct Cas {
    const char* tape;
    int plus, moins;
  };
  // 5 % from 100 Hz, rounded halves to even; one hertz below; never under 10.
  for (const Cas& c : {Cas{"100", 105, 95}, Cas{"99", 100, 98}, Cas{"1000", 1050, 950},
                       Cas{"110", 116, 104}, Cas{"10", 11, 10}, Cas{"3", 10, 10},
                       Cas{"99999", 99999, 94999}}) {
    TgenerateurPUX g;
    ASSERT_EQ(g.fixeFrequence(c.tape), "") << c.tape;
    TgenerateurPUX h = g;
    g.frequencePlus();
    h.frequenceMoins();
    EXPECT_EQ(g.frequence(), c.plus) << c.tape;
    EXPECT_EQ(h.frequence(), c.moins) << c.tape;
  }
  TgenerateurPUX g;
  EXPECT_EQ(g.fixeFrequence("2.5"), "");
  EXPECT_EQ(g.frequence(), 2);  // to the nearest hertz, halves to even
  for (const char* faux : {"abc", "0", "-50", ""}) {
    EXPECT_NE(g.fixeFrequence(faux), "") << faux;
    EXPECT_EQ(g.frequence(), 2) << faux;
  }
  EXPECT_EQ(g.fixeFrequence("1e12"), "");
  EXPECT_EQ(g.frequence(), TgenerateurPUX::frequenceMaxi);
}

TEST(GenerateurPUX, UpdateFallsDueOnlyAfterThreeSecondsWithoutChange) {
  TgenerateurPUX g;
  g.fixeDuty(30);
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(g.tic()) << i;  // 2640 ms
  g.fixeAmplitude(20);  // a change starts the count again
  for (int i = 1; i <= 6; ++i) EXPECT_FALSE(g.tic()) << i;
  EXPECT_TRUE(g.tic());  // 3080 ms after the last change
}

}  // namespace
