// An interface that answers late (a slow adapter, a radio link): every value
// shown or recorded must belong to the input it is shown for. The live
// display and a sweep run on the real link and acquisition control, in
// simulated time, against delays below and above the query budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../../acquisition/controle/banc_acquisition.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/numbers/nombres.h"
#include "sim/emulator/signal.h"

namespace {

// V1 (slot 6, input 10): a sine between 3 and 7 V. V2 (slot 7, input 11):
// -3 V. A value of one shown on the other, or a missing answer shown as
// 0 V, falls outside its channel's own range.
constexpr double tolerance = 0.01;
bool deV1(double v) { return v >= 3 - tolerance && v <= 7 + tolerance; }
bool deV2(double v) { return std::fabs(v + 3) <= tolerance; }

struct Releve {
  int lectures = 0;             // live refreshes
  int v1 = 0, v2 = 0;           // values shown
  std::vector<std::string> fautes;
};

class Retard : public ::testing::TestWithParam<int> {
protected:
  void SetUp() override {
    ASSERT_TRUE(b.liaison.BrixoPresent);
    b.emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 2.0, 5.0, 0.5};
    b.emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::constante, 0, -3.0, 1};
    b.emulateur.pannes().retardMs = GetParam();
  }
  TgrapheVYK& g() { return b.graphe; }

  // Runs the live display for `ms` of simulated time and checks every
  // refresh of V1 and V2.
  void live(double ms, Releve& r) {
    const double fin = b.maintenant() + ms;
    int vus = b.vue.valeurs;
    while (b.maintenant() < fin) {
      b.horloge.pompe(5);
      if (b.vue.valeurs == vus) continue;
      vus = b.vue.valeurs;
      ++r.lectures;
      const double v1 = g().voie(6)->valeurAff, v2 = g().voie(7)->valeurAff;
      if (v1 != valeurAbsente) {
        ++r.v1;
        if (!deV1(v1)) r.fautes.push_back("V1 = " + std::to_string(v1));
      }
      if (v2 != valeurAbsente) {
        ++r.v2;
        if (!deV2(v2)) r.fautes.push_back("V2 = " + std::to_string(v2));
      }
    }
  }

  // One sweep started from the keyboard; every recorded point checked.
  void balayage(std::vector<std::string>& fautes) {
    const std::size_t avant = b.vue.statuts0.size();
    ASSERT_TRUE(b.controle->toucheEspace());
    ASSERT_TRUE(b.jusqua(
        [&] {
          return std::find(b.vue.statuts0.begin() + long(avant), b.vue.statuts0.end(),
                           std::string(texteAcq::terminee)) != b.vue.statuts0.end();
        },
        20000));
    ASSERT_EQ(g().NbreAff, 128);
    for (int i = 0; i < g().NbreAff; ++i) {
      const double v1 = g().voie(6)->vecteurAff[std::size_t(i)];
      const double v2 = g().voie(7)->vecteurAff[std::size_t(i)];
      if (!deV1(v1)) fautes.push_back("point " + std::to_string(i) + " V1 = " + std::to_string(v1));
      if (!deV2(v2)) fautes.push_back("point " + std::to_string(i) + " V2 = " + std::to_string(v2));
    }
  }

  BancAcquisition b;
};

TEST_P(Retard, ChaqueVoieMontreSonPropreSignal) {
  b.controle->AfficheReglage();
  Releve r;
  std::vector<std::string> fautes;
  for (int i = 0; i < 3; ++i) {
    live(4000, r);
    balayage(fautes);
  }
  live(4000, r);
  for (const auto& f : r.fautes) ADD_FAILURE() << "live " << f;
  for (std::size_t i = 0; i < fautes.size() && i < 10; ++i) ADD_FAILURE() << "sweep " << fautes[i];
  EXPECT_TRUE(fautes.empty()) << fautes.size() << " wrong points";
  ASSERT_GT(r.lectures, 0);
  // Within the query budget the values are all there; beyond it a late
  // answer is never taken for another input's, so values may be missing
  // but none is wrong.
  if (GetParam() < 250) {
    EXPECT_EQ(r.v1, r.lectures);
    EXPECT_EQ(r.v2, r.lectures);
  }
}

INSTANTIATE_TEST_SUITE_P(Delais, Retard, ::testing::Values(0, 50, 150, 300, 1000),
                         [](const auto& i) { return std::to_string(i.param) + "ms"; });

}  // namespace
