// The computed waveform sent back after a sweep, against the simulated
// interface: the table's size, bytes and period, and what stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "banc_acquisition.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/emission/emission_sa.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {

struct EmissionSA : ::testing::Test {
  BancAcquisition b;
  TemissionSA e{b.graphe, b.liaison, b.horloge};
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

// Repeated sweeps (Relaxé, single shot off): the control sends the table at
// the end of each one, before the next streams, whatever the window shows
// (nothing here is drawn at all).
TEST_F(EmissionSA, LeControleEnvoieLaTableApresChaqueBalayage) {
  TemissionSA& e = b.controle->emission();
  e.demandee = [] { return true; };
  e.numeroSortie = [] { return 1; };
  b.graphe.sortieAnalogique->expressionFiltre = "V1[i]*0.3";
  b.graphe.ModeSynchro = S_relaxe;
  b.graphe.monocoup = false;
  b.controle->AfficheReglage();
  std::vector<bool> timerPendant;
  std::vector<bool> spinsPendant;
  b.emulateur.setJournal([&](double, const std::string& l) {
    journal.push_back(l);
    if (l.rfind("WTELE", 0) == 0) {
      timerPendant.push_back(b.timerActif());
      spinsPendant.push_back(b.vue.boutons.spinDureeActif || b.vue.boutons.spinNombreActif);
    }
  });
  const auto n = [&](const char* debut) {
    return std::count_if(journal.begin(), journal.end(), [&](const std::string& l) { return l.rfind(debut, 0) == 0; });
  };
  ASSERT_TRUE(b.jusqua([&] { return n("WGOR") >= 9; }, 60000));
  EXPECT_GE(n("WTELE "), 8);  // whole periods of each sweep: 128 samples or fewer
  EXPECT_GE(n("WSYNTH 1 7810 0"), 8);
  // Each table between the end of a sweep and the launch of the next.
  for (std::size_t i = 0; i < journal.size(); ++i) {
    if (journal[i].rfind("WTELE", 0) != 0) continue;
    std::size_t j = i + 1;
    while (j < journal.size() && journal[j].rfind("WGOR", 0) != 0 && journal[j] != "WPE") ++j;
    for (std::size_t k = i; k < j; ++k) EXPECT_NE(journal[k], "WGOR");
  }
  // The acquisition held meanwhile: timer stopped, spins disabled.
  ASSERT_FALSE(timerPendant.empty());
  for (bool t : timerPendant) EXPECT_FALSE(t);
  for (bool s : spinsPendant) EXPECT_FALSE(s);
  EXPECT_TRUE(e.joue());
}

// Settings edited (a dialog, a typed interval): a playing table stops first,
// "WSYNTH 2" with 10 ms for the interface to take it, and stays stopped until
// a sweep is complete again.
TEST_F(EmissionSA, UneEditionArreteLaTableQuiJoue) {
  TemissionSA& e = b.controle->emission();
  e.demandee = [] { return true; };
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_TRUE(e.valide("V1[i]*0.3"));
  ASSERT_TRUE(b.controle->lanceEmissionSA());
  ASSERT_TRUE(b.emulateur.etat().synthese.active);
  std::vector<std::pair<double, std::string>> recu;
  b.emulateur.setJournal([&](double t, const std::string& l) { recu.emplace_back(t, l); });
  b.controle->DebutLectureParametres();
  ASSERT_FALSE(recu.empty());
  EXPECT_EQ(recu.front().second, "WSYNTH 2");
  EXPECT_FALSE(e.joue());
  EXPECT_FALSE(b.emulateur.etat().synthese.active);
  if (recu.size() > 1) {
    EXPECT_GE(recu[1].first - recu.front().first, 10.0);
  }
  b.controle->FinLectureParametres();
  b.horloge.attends(500);
  EXPECT_FALSE(e.joue());
  // A typed interval does the same.
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_TRUE(b.controle->lanceEmissionSA());
  recu.clear();
  b.controle->editePeriode("5ms");
  ASSERT_FALSE(recu.empty());
  EXPECT_EQ(recu.front().second, "WSYNTH 2");
}

}  // namespace
