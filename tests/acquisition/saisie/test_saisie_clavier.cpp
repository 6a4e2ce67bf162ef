// The keyboard entry's rules without widgets: the keys the edit cell takes,
// the validation messages, the range, the correction of an earlier row, and
// a point refused for a channel without a value.
#include <gtest/gtest.h>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/saisie/saisie_clavier.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"

namespace {

TEST(FiltreToucheClavier, SeparateurEtCaracteresPermis) {
  struct Cas {
    char32_t touche;
    char32_t attendu;
  };
  const Cas cas[] = {{U'.', U','}, {U',', U','}, {U'7', U'7'}, {U'E', U'E'}, {U'e', U'e'},
                     {U'-', U'-'}, {U'+', U'+'}, {U'%', U'%'}, {8, 8},         {12, 12},
                     {U'a', 0},    {U'x', 0},    {U'F', 0},    {U' ', 0},      {U'/', 0}};
  for (const Cas& c : cas) EXPECT_EQ(filtreToucheClavier(c.touche, U','), c.attendu) << int(c.touche);
  EXPECT_EQ(filtreToucheClavier(U',', U'.'), U'.');
}

class SaisieClavier : public ::testing::Test {
 protected:
  void SetUp() override {
    g.ModeAcq = AcqClavier;
    for (int s = 2; s <= slotDernier; ++s) g.voie(s)->active = false;
    x().active = true;
    x().nom = "X";
    x().Fmini = 0;
    x().Fmaxi = 5;
    for (int s : {6, 8}) {
      g.voie(s)->active = true;
      g.voie(s)->ValeurCourante = s;
    }
    saisie.prepare();
  }
  Tvoie& x() { return *g.voie(3); }
  TgrapheVYK g;
  TsaisieClavier saisie{g};
};

TEST_F(SaisieClavier, ColonnesEtLignes) {
  EXPECT_EQ(saisie.colonnes(), (std::vector<int>{3, 6, 8}));
  EXPECT_EQ(x().ValeurCourante, 0);  // the minimum until a value is typed
  EXPECT_EQ(saisie.texte(0, 0), "X");
  EXPECT_EQ(saisie.nombreLignes(), 2);
  EXPECT_EQ(saisie.ligneEdition(), 1);
  // Three inputs at most; the ultrasound channel only while fewer.
  for (int s : {7, 9, 10, 12}) g.voie(s)->active = true;
  saisie.prepare();
  EXPECT_EQ(saisie.colonnes(), (std::vector<int>{3, 6, 7, 8}));
  for (int s : {7, 8, 9, 10}) g.voie(s)->active = false;
  saisie.prepare();
  EXPECT_EQ(saisie.colonnes(), (std::vector<int>{3, 6, 12}));
}

TEST_F(SaisieClavier, TroisPointsEtUneCorrection) {
  for (const char* t : {"1", "2,5", "4"}) {
    const TresultatSaisie r = saisie.valide(saisie.ligneEdition(), t);
    ASSERT_EQ(r.issue, TissueSaisie::point) << t;
    EXPECT_EQ(r.point.issue, TissuePoint::nouveau) << t;
    g.voie(6)->ValeurCourante += 1;
  }
  ASSERT_EQ(g.NbreAff, 3);
  EXPECT_EQ(x().vecteurAff[1], 2.5);
  EXPECT_EQ(g.voie(6)->vecteurAff[2], 8);
  EXPECT_EQ(saisie.nombreLignes(), 5);
  EXPECT_FALSE(saisie.texte(2, 0).empty());
  EXPECT_TRUE(saisie.texte(4, 0).empty());  // the edit row

  // Row 2 corrected: point 1, and only it.
  const TresultatSaisie r = saisie.valide(2, "3");
  ASSERT_EQ(r.issue, TissueSaisie::point);
  EXPECT_EQ(r.point.issue, TissuePoint::corrige);
  EXPECT_EQ(g.NbreAff, 3);
  EXPECT_EQ(x().vecteurAff[0], 1);
  EXPECT_EQ(x().vecteurAff[1], 3);
  EXPECT_EQ(x().vecteurAff[2], 4);
  EXPECT_EQ(g.voie(6)->vecteurAff[1], 9);  // measured again with it
  EXPECT_EQ(g.voie(6)->vecteurAff[2], 8);
  // A row past the edit row records nothing.
  EXPECT_EQ(saisie.valide(9, "1").issue, TissueSaisie::ignore);
  EXPECT_EQ(g.NbreAff, 3);
}

TEST_F(SaisieClavier, MalEcritEtHorsBornesNeDonnentPasDePoint) {
  TresultatSaisie r = saisie.valide(1, "deux");
  EXPECT_EQ(r.issue, TissueSaisie::malEcrit);
  EXPECT_EQ(r.message, "Nombre mal \u00e9crit");
  EXPECT_EQ(x().ValeurCourante, valeurAbsente);
  r = saisie.valide(1, "5,001");
  EXPECT_EQ(r.issue, TissueSaisie::horsBornes);
  EXPECT_EQ(r.message, "0< X <5");
  EXPECT_EQ(saisie.valide(1, "-0,1").issue, TissueSaisie::horsBornes);
  EXPECT_EQ(g.NbreAff, 0);
  // The maximum itself is in range.
  r = saisie.valide(1, "5");
  EXPECT_EQ(r.issue, TissueSaisie::point);
  EXPECT_EQ(g.NbreAff, 1);
  // A correction that does not read leaves the typed value alone.
  x().ValeurCourante = 5;
  EXPECT_EQ(saisie.valide(1, "?").issue, TissueSaisie::malEcrit);
  EXPECT_EQ(x().ValeurCourante, 5);
  EXPECT_EQ(x().vecteurAff[0], 5);
}

TEST_F(SaisieClavier, VoieSansValeurEmpecheLePoint) {
  g.voie(8)->ValeurCourante = valeurAbsente;
  TresultatSaisie r = saisie.valide(1, "1");
  EXPECT_EQ(r.point.issue, TissuePoint::voieAbsente);
  EXPECT_TRUE(r.point.signale);
  EXPECT_EQ(g.NbreAff, 0);
  // The optical fork without a value prevents it silently.
  g.voie(8)->ValeurCourante = 1;
  g.voie(4)->active = true;
  g.voie(4)->ValeurCourante = valeurAbsente;
  r = saisie.valide(1, "1");
  EXPECT_EQ(r.point.issue, TissuePoint::voieAbsente);
  EXPECT_FALSE(r.point.signale);
  EXPECT_EQ(g.NbreAff, 0);
}

TEST(PointCourant, LeDernierPointPossiblePuisPlein) {
  TgrapheVYK g;
  for (int s = 2; s <= slotDernier; ++s) g.voie(s)->active = false;
  g.voie(6)->active = true;
  g.voie(6)->ValeurCourante = 1.5;
  g.NbreAff = 59999;
  EXPECT_EQ(enregistrePoint(g, g.NbreAff).issue, TissuePoint::nouveau);
  EXPECT_EQ(g.NbreAff, 60000);
  EXPECT_EQ(g.voie(6)->vecteurAff[59999], 1.5);
  EXPECT_EQ(enregistrePoint(g, g.NbreAff).issue, TissuePoint::plein);
  EXPECT_EQ(g.NbreAff, 60000);
  EXPECT_EQ(enregistrePoint(g, -1).issue, TissuePoint::plein);
}

}  // namespace

namespace {

// One input of range 0..10 V at 1 %: 0.11 V is enough, 0.09 V is not.
TEST(PointCourant, SeuilDuModeAutomatique) {
  TgrapheVYK g;
  for (int s = 2; s <= slotDernier; ++s) g.voie(s)->active = false;
  Tvoie& v = *g.voie(6);
  v.active = true;
  v.Fmini = 0;
  v.Fmaxi = 10;
  EXPECT_TRUE(variationSuffisante(g, 1));  // nothing recorded yet
  v.ValeurCourante = 2;
  ASSERT_EQ(enregistrePoint(g, 0).issue, TissuePoint::nouveau);
  struct Cas {
    double valeur;
    int pourCent;
    bool attendu;
  };
  const Cas cas[] = {{2.11, 1, true}, {2.09, 1, false}, {1.89, 1, true}, {2.5, 5, false}, {2.51, 5, true}};
  for (const Cas& c : cas) {
    v.valeurAff = c.valeur;
    EXPECT_EQ(variationSuffisante(g, c.pourCent), c.attendu) << c.valeur << " " << c.pourCent;
  }
  // Changes add up over the inputs.
  Tvoie& w = *g.voie(7);
  w.active = true;
  w.Fmini = -5;
  w.Fmaxi = 5;
  w.vecteurAff[0] = 0;
  w.valeurAff = 0.06;
  v.valeurAff = 2.06;
  EXPECT_TRUE(variationSuffisante(g, 1));
}

}  // namespace
