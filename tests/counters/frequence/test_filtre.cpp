// The "Filtre basse fréquence" dialog's rules: the input entries, the
// integer range, entering and leaving the phase mode.
#include <gtest/gtest.h>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "core/counters/frequencemetre/reglage_filtre.h"

namespace {

TEST(Filtre, LibelleDesEntrees) {
  const struct { const char* nom; const char* signif; const char* libelle; } cas[] = {
      {"Ue", "U", "Ue"},                          // meaning shorter: the name alone
      {"U", "U", "U : U"},                        // as long: both
      {"Ue", "Entrée", "Ue : Entrée"},            // 8 characters together
      {"Ue", "Tension du filtre", "Ue : Tension du..."},  // cut to 12 - 2 characters
      {"V1", "Déphasage", "V1 : Déphasage"},      // accents count as one character
      {"Longnom", "Tension filtrée", "Longnom : Tensi..."},
  };
  for (const auto& c : cas) EXPECT_EQ(libelleEntreeFiltre(c.nom, c.signif), c.libelle) << c.nom;
}

TEST(Filtre, EntreesActivesDansLOrdre) {
  TgrapheVYK g;
  for (int s = 6; s <= 10; ++s) g.voie(s)->active = false;
  g.voie(9)->active = true;
  g.voie(7)->active = true;
  const auto e = entreesFiltre(g);
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].slot, 7);
  EXPECT_EQ(e[1].slot, 9);
}

TEST(Filtre, BornesEntieresEtActivation) {
  TgrapheVYK g;
  g.frequence->miniF = 2.5;  // halves to even
  g.frequence->maxiF = 305;
  TreglageFiltre r(g);
  EXPECT_EQ(r.mini(), 2);
  EXPECT_EQ(r.maxi(), 305);
  EXPECT_EQ(r.miniMax(), 30);  // a tenth of the maximum, rounded
  r.fixeMini(50);
  EXPECT_EQ(r.mini(), 30);
  r.fixeMaxi(100);
  EXPECT_EQ(r.maxi(), 300);  // ten times the minimum at least
  r.log = true;
  r.entree = 9;
  r.sortie = 10;
  r.phase = 6;
  r.activer();
  EXPECT_EQ(g.ModeAcq, AcqFiltre);
  EXPECT_DOUBLE_EQ(g.frequence->miniF, 30);
  EXPECT_DOUBLE_EQ(g.frequence->maxiF, 300);
  EXPECT_TRUE(g.frequence->axeLog);
  EXPECT_EQ(g.voieFiltreEntree, 9);
  EXPECT_EQ(g.voieFiltreSortie, 10);
  EXPECT_EQ(g.voieFiltrePhase, 6);
  TreglageFiltre(g).desactiver();
  EXPECT_EQ(g.ModeAcq, AcqTemps);
}

}  // namespace
