// The "Codeur incrémental" dialog's rules on slot 4: the lines it sends,
// the live position, "Activer" with a good or an unreadable increment,
// "Désactiver", and what closing leaves.
#include <gtest/gtest.h>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/codeur/reglage_codeur.h"
#include "core/counters/frequencemetre/reglage_frequencemetre.h"
#include "core/counters/pivane/pivane.h"

namespace {

using Lignes = std::vector<std::string>;

TEST(ReglageCodeur, OpeningStartsTheCountAndTheLabelFollowsIt) {
  TgrapheVYK g;
  Tpivane& p = *g.pivane;
  p.EFi = 1;
  p.increment = 0.002;
  TreglageCodeur r(g);
  EXPECT_EQ(r.ouvre(), (Lignes{"WRPOSITION", "WPOSITION 1 5"}));
  EXPECT_TRUE(p.isCodeurInc);
  EXPECT_TRUE(p.codeurActif);
  EXPECT_EQ(r.champs().entree, 1);
  // 250 counts up from the origin: 0.5 m, named as the channel shows it.
  EXPECT_EQ(r.libellePosition(30250), p.NomValeurUnite(0.5));
  EXPECT_DOUBLE_EQ(p.compteCodeur.compte(), 250);
  // Another input and "RàZ" start the count from the origin again.
  EXPECT_EQ(r.choisitEntree(0), (Lignes{"WRPOSITION", "WPOSITION 0 5"}));
  EXPECT_EQ(p.EFi, 0);
  EXPECT_EQ(p.compteCodeur.compte(), 0);
  r.libellePosition(29000);
  EXPECT_EQ(r.raz(), "WRPOSITION");
  EXPECT_EQ(p.compteCodeur.compte(), 0);
  // Closed without "Activer": the count stops, the encoder mode and the
  // chosen input stay, nothing changed.
  EXPECT_EQ(r.ferme(), "WPOSITION");
  EXPECT_FALSE(p.codeurActif);
  EXPECT_TRUE(p.isCodeurInc);
  EXPECT_EQ(p.EFi, 0);
  EXPECT_FALSE(r.change());
}

TEST(ReglageCodeur, ActivateTakesTheFieldsOrNothing) {
  TgrapheVYK g;
  Tpivane& p = *g.pivane;
  p.active = false;
  const double mini = p.Mini();
  TreglageCodeur r(g);
  r.ouvre();
  TchampsCodeur c = r.champs();
  std::string erreur;
  // An unreadable increment: its message, and nothing taken.
  for (const char* faux : {"2*", "", "0"}) {
    c.increment = faux;
    c.nom = "x";
    EXPECT_FALSE(r.activer(c, erreur)) << faux;
    EXPECT_FALSE(erreur.empty()) << faux;
    EXPECT_EQ(p.nom, "z") << faux;
    EXPECT_FALSE(p.active) << faux;
    EXPECT_FALSE(r.change()) << faux;
  }
  // Good fields; an unreadable minimum is skipped, the name and meaning cut.
  c.increment = "1/400";
  c.nom = "angle_du_disque";
  c.unite = "tr";
  c.signif = "Rotation du disque de la roue";
  c.mini = "?";
  c.maxi = "50";
  c.motif = 3;
  c.entree = 1;
  ASSERT_TRUE(r.activer(c, erreur));
  EXPECT_DOUBLE_EQ(p.increment, 0.0025);
  EXPECT_EQ(p.nom, "angle_du");
  EXPECT_EQ(p.signif, "Rotation du disque d");
  EXPECT_EQ(p.nomUnite(), "tr");
  EXPECT_DOUBLE_EQ(p.Mini(), mini);
  EXPECT_DOUBLE_EQ(p.Maxi(), 50);
  EXPECT_EQ(p.Motif, Tmotif(3));
  EXPECT_EQ(p.EFi, 1);
  EXPECT_TRUE(p.active);
  EXPECT_TRUE(r.change());
  // A range turned upside down keeps the previous one.
  TreglageCodeur r2(g);
  c.mini = "60";
  ASSERT_TRUE(r2.activer(c, erreur));
  EXPECT_DOUBLE_EQ(p.Mini(), mini);
  EXPECT_DOUBLE_EQ(p.Maxi(), 50);
  EXPECT_FALSE(r2.change()) << "already active";
}

TEST(ReglageCodeur, DeactivatingTheAbscissaGivesTheFirstActiveInput) {
  TgrapheVYK g;
  Tpivane& p = *g.pivane;
  p.active = true;
  g.voieAbscisse = indiceVoie(4);
  g.voie(6)->active = false;
  g.voie(7)->active = true;
  TreglageCodeur r(g);
  r.ouvre();
  r.desactiver();
  EXPECT_TRUE(r.change());
  EXPECT_FALSE(p.active);
  abscisseApresDesactivation(g, 4);
  EXPECT_EQ(g.voieAbscisse, indiceVoie(7));
  // Already inactive: no change.
  TreglageCodeur r2(g);
  r2.desactiver();
  EXPECT_FALSE(r2.change());
}

}  // namespace
