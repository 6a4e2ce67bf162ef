/*
 * Tests editing of the computed channel of a TgrapheVYK: TeditionVoieCalculee wraps the channel,
 * active() takes a set of field texts and returns nothing when they are accepted or an error text
 * otherwise, modifie() tells whether the channel changed, and champsVoieCalculee gives the fields
 * back as texts. The range fields are read as expressions, so "-2*3", "1k" and comma decimals are
 * accepted, and empty fields give -10 and 10. Messages registers itself with fixeVueVoies for its
 * lifetime so the tests can see the messages shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/model/vue_voies.h"
#include "core/numbers/nombres.h"
#include "core/formulas/voie_calculee/edition_voie_calculee.h"
#include "core/formulas/voie_calculee/voie_calculee.h"

namespace {

struct Messages : IVueVoies {
  std::vector<std::string> textes;
  void afficheMessage(const std::string& m) override { textes.push_back(m); }
  // Registered on construction and removed in the destructor, so the view never outlives the test
  // that made it.
  Messages() { fixeVueVoies(this); }
  ~Messages() override { fixeVueVoies(nullptr); }
};

TchampsVoieCalculee puissance() {
  TchampsVoieCalculee f;
  f.nom = "P";
  f.unite = "W";
  f.signif = "puissance";
  f.mini = "0";
  f.maxi = "2";
  f.expression = "V2*V1/15.2";
  f.couleur = 0x808000;
  f.motif = 2;
  return f;
}

}  // namespace

TEST(EditionVoieCalculee, ActiverPrendTousLesChamps) {
  TgrapheVYK g;
  TvoieCalculee& c = *g.voieCalculee;
  TeditionVoieCalculee e(c);
  ASSERT_FALSE(e.active(puissance()));
  EXPECT_TRUE(e.modifie());  // it was inactive
  EXPECT_TRUE(c.active);
  EXPECT_EQ(c.nom, "P");
  EXPECT_EQ(c.nomUnite(), "W");
  EXPECT_EQ(c.signif, "puissance");
  EXPECT_EQ(c.Fmini, 0);
  EXPECT_EQ(c.Fmaxi, 2);
  EXPECT_EQ(c.couleur, 0x808000);
  EXPECT_EQ(c.Motif, mCercle);
  g.voie(6)->ValeurCourante = 3.04;
  g.voie(7)->ValeurCourante = 5;
  // The formula multiplies the two values, 3.04 × 5 = 15.2, and divides by 15.2, giving 1.
  EXPECT_NEAR(c.CalcValeur(), 1.0, 1e-12);

  const TchampsVoieCalculee relu = champsVoieCalculee(c);
  EXPECT_EQ(relu.expression, "V2*V1/15.2");
  // The range is given back through formatNombre with 5 digits, not as it was typed.
  EXPECT_EQ(relu.maxi, formatNombre(2, 5));

  // Opened again on the active channel: "&Activer" alone is no change.
  TeditionVoieCalculee encore(c);
  ASSERT_FALSE(encore.active(relu));
  EXPECT_FALSE(encore.modifie());
  encore.desactive();
  EXPECT_TRUE(encore.modifie());
  EXPECT_FALSE(c.active);
}

TEST(EditionVoieCalculee, Bornes) {
  struct Cas {
    const char *mini, *maxi;
    bool lu;
    double fmini, fmaxi;
  };
  const Cas cas[] = {
      {"", "", true, -10, 10},       {"-2*3", "1k", true, -6, 1000},
      {"1,5", "2,5", true, 1.5, 2.5}, {"abc", "1", false, 0, 0},
      {"0", "1E+", false, 0, 0},
  };
  // On a refusal, such as "abc" or the incomplete "1E+", the channel stays inactive with its name
  // "X" and its old range.
  for (const Cas& k : cas) {
    SCOPED_TRACE(std::string(k.mini) + " / " + k.maxi);
    TgrapheVYK g;
    TvoieCalculee& c = *g.voieCalculee;
    const double avantMin = c.Fmini, avantMax = c.Fmaxi;
    TchampsVoieCalculee f = puissance();
    f.mini = k.mini;
    f.maxi = k.maxi;
    TeditionVoieCalculee e(c);
    const auto erreur = e.active(f);
    EXPECT_EQ(!erreur, k.lu);
    if (k.lu) {
      EXPECT_DOUBLE_EQ(c.Fmini, k.fmini);
      EXPECT_DOUBLE_EQ(c.Fmaxi, k.fmaxi);
    } else {
      // The dialog stays open: nothing is taken.
      EXPECT_FALSE(erreur->empty());
      EXPECT_FALSE(c.active);
      EXPECT_EQ(c.nom, "X");
      EXPECT_EQ(c.Fmini, avantMin);
      EXPECT_EQ(c.Fmaxi, avantMax);
    }
  }
}

TEST(EditionVoieCalculee, FormuleVideOuFausse) {
  TgrapheVYK g;
  TvoieCalculee& c = *g.voieCalculee;
  Messages m;
  TchampsVoieCalculee f = puissance();
  f.expression = "  ";
  // A blank formula leaves the channel inactive without any message; a bad one also shows the
  // formula with the syntax error, and the channel's value is then valeurAbsente.
  TeditionVoieCalculee(c).active(f);
  EXPECT_FALSE(c.active);
  EXPECT_TRUE(m.textes.empty());

  f.expression = "V1*(V2";
  TeditionVoieCalculee(c).active(f);
  EXPECT_FALSE(c.active);
  EXPECT_EQ(m.textes, std::vector<std::string>{"V1*(V2 : erreur de syntaxe"});
  EXPECT_EQ(c.CalcValeur(), valeurAbsente);
}

// Enter in a range field: what reads is taken, the rest stays.
TEST(EditionVoieCalculee, BornesEnCoursDeSaisie) {
  TgrapheVYK g;
  TvoieCalculee& c = *g.voieCalculee;
  const double maxi = c.Fmaxi;
  // Each field is applied alone: "-1" is read and taken, while the unreadable maximum leaves the
  // old one.
  appliqueBornesCalcul(c, "-1", "oups");
  EXPECT_EQ(c.Fmini, -1);
  EXPECT_EQ(c.Fmaxi, maxi);
  EXPECT_EQ(legendeAffichage("W"), "Affichage de W)");
  EXPECT_EQ(libelleFormuleCalcul("P"), "P=");
}
