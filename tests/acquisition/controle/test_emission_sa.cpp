// The computed waveform sent back after a sweep, against the simulated
// interface: the table's size, bytes and period, and what stops it.
#include <gtest/gtest.h>

#include <cmath>

#include "banc_acquisition.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/outputs/emission/emission_sa.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

struct EmissionSA : ::testing::Test {
  BancAcquisition b;
  TemissionSA e{b.graphe, b.liaison};
  std::vector<std::string> journal;
  EmissionSA() {
    b.emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    b.emulateur.setJournal([this](double, const std::string& l) { journal.push_back(l); });
  }
  void balayage() {
    b.controle->AfficheReglage();
    b.controle->EnregistreBtnClick();
    ASSERT_TRUE(b.jusqua([&] { return b.graphe.NbreAff == 128 && b.etat() != eaAttenteResul; }));
  }
  bool vu(const std::string& l) const { return std::find(journal.begin(), journal.end(), l) != journal.end(); }
};

TEST_F(EmissionSA, TheTableOfAnExpressionOfTheSweep) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_TRUE(e.valide("V1[i]*0.3+1"));
  journal.clear();
  ASSERT_TRUE(e.lance(0));
  EXPECT_TRUE(e.joue());
  // 128 samples of a 2 Hz sine over 1 s: two whole periods of 64.
  const int n = int(e.echantillons().size());
  EXPECT_EQ(n, 128);
  for (int i = 0; i < n; ++i)
    EXPECT_NEAR(e.echantillons()[std::size_t(i)], b.graphe.voie(6)->vecteurAff[std::size_t(i)] * 0.3 + 1, 1e-12);
  EXPECT_EQ(e.periode(), 7810);  // the interval the sweep was sampled at, in µs
  EXPECT_TRUE(vu("WTELE 128"));
  EXPECT_TRUE(vu("TELE 128 octets"));
  EXPECT_TRUE(vu("WSYNTH 0 7810 0"));
  EXPECT_TRUE(b.emulateur.etat().synthese.active);
  const auto& table = b.emulateur.etat().table;
  ASSERT_EQ(table.size(), 128u);
  EXPECT_EQ(table[0], emissionSA::code(e.echantillons()[0], 0));
  // A new table stops the playing one first; "arrete" stops it.
  journal.clear();
  ASSERT_TRUE(e.lance(1));
  EXPECT_EQ(journal.front(), "WSYNTH 2");
  EXPECT_TRUE(vu("WSYNTH 1 7810 0"));
  e.arrete();
  EXPECT_FALSE(e.joue());
  EXPECT_FALSE(b.emulateur.etat().synthese.active);
}

TEST_F(EmissionSA, NothingSentForABadExpressionOrAnIncompleteSweep) {
  EXPECT_FALSE(e.valide("V1[i"));
  EXPECT_EQ(e.erreur(), "Manque ] : Y0[i]");
  journal.clear();
  // No sweep yet.
  EXPECT_FALSE(e.lance(0));
  EXPECT_TRUE(journal.empty());
  ASSERT_NO_FATAL_FAILURE(balayage());
  // Not compiled: every sample 2 V.
  ASSERT_TRUE(e.lance(0));
  for (const double x : e.echantillons()) EXPECT_EQ(x, 2);
  EXPECT_EQ(b.emulateur.etat().table.front(), 102);
  EXPECT_EQ(e.texteVariables(), "Variables :  V1 V2 Vsa");
  EXPECT_EQ(e.indiceSyntaxe(), "Syntaxe : V1[i]*0.3V2[i]*0.3Vsa[i-1]*0.1");
}

}  // namespace
