// The "Mode d'acquisition" dialog's rules without widgets: the abscissa
// list of each mode and its selection, the shortened names, and what "OK"
// takes into the acquisition set.
#include <gtest/gtest.h>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/modes/dialogue_mode.h"
#include "core/channels/model/voie.h"

namespace {

TEST(TexteAbscisse, NomEtSignificationRaccourcie) {
  struct Cas {
    const char* nom;
    const char* signif;
    const char* attendu;
  };
  const Cas cas[] = {
      {"V", "Tension", "V : Tension"},
      {"Tension", "V", "Tension"},  // a meaning shorter than the name is left out
      {"EA", "", "EA"},
      {"U2", "Tension aux bornes de la resistance", "U2 : Tension au..."},
      {"UR", "Tension aux bo", "UR : Tension au..."},  // 16 characters together
      {"UR", "Tension au", "UR : Tension au"},        // 12: whole
      {"ABCDEFG", "abcdefg", "ABCDEFG : abcdefg"},
      {"ABCDEFG", "abcdefgh", "ABCDEFG : abcde..."},
      {"ABCDEFGHIJKLM", "abcdefghijklmn", "ABCDEFGHIJKLM : ..."},
      // Characters are counted, not bytes.
      {"\u0394\u03b8", "\u00e9cart angulaire", "\u0394\u03b8 : \u00e9cart angu..."},
  };
  for (const Cas& c : cas) EXPECT_EQ(texteAbscisse(c.nom, c.signif), c.attendu) << c.nom;
  const std::string deux = "U2", sens(34, 'x');
  EXPECT_EQ(texteAbscisse(deux, sens), "U2 : " + std::string(10, 'x') + "...");
}

class DialogueMode : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int s = 2; s <= slotDernier; ++s) g.voie(s)->active = false;
    g.voie(6)->active = true;
    g.voie(6)->nom = "U";
    g.voie(6)->signif = "Tension";
    g.voie(8)->active = true;
    g.voie(8)->nom = "I";
    g.voie(8)->signif = "";
    g.ModeAcq = AcqTemps;
    g.voieAbscisse = 8;
  }
  std::vector<int> slots(TModeAcq m) {
    std::vector<int> r;
    for (const auto& e : d.abscisses(m)) r.push_back(e.slot);
    return r;
  }
  TgrapheVYK g;
  TdialogueMode d{g};
};

TEST_F(DialogueMode, ListeDAbscissesParMode) {
  d.ouvre();
  EXPECT_EQ(slots(AcqTemps), (std::vector<int>{1, 6, 8}));
  EXPECT_EQ(slots(AcqPoint), (std::vector<int>{5, 6, 8}));
  EXPECT_EQ(slots(AcqCardiaque), (std::vector<int>{6, 8}));
  EXPECT_EQ(slots(AcqFiltre), (std::vector<int>{6, 8}));
  for (TModeAcq m : {AcqClavier, AcqPivane, AcqSortieAna, AcqUnMega}) EXPECT_TRUE(slots(m).empty()) << int(m);
  EXPECT_EQ(d.abscisses(AcqTemps)[1].texte, "U : Tension");
  EXPECT_EQ(d.abscisses(AcqPoint)[0].texte, "Fr\u00e9quence");
  EXPECT_FALSE(TdialogueMode::abscisseVisible(AcqClavier));
  EXPECT_TRUE(TdialogueMode::abscisseVisible(AcqPivane));  // shown, empty
  EXPECT_TRUE(TdialogueMode::topsVisibles(AcqTemps));
  EXPECT_FALSE(TdialogueMode::topsVisibles(AcqPoint));
  EXPECT_TRUE(TdialogueMode::rapideVisible(AcqUnMega));
  EXPECT_FALSE(TdialogueMode::rapideVisible(AcqTemps));
  // The fork, once active, is offered as an abscissa to the other modes.
  g.voie(4)->active = true;
  EXPECT_EQ(slots(AcqPoint), (std::vector<int>{5, 4, 6, 8}));
}

TEST_F(DialogueMode, SelectionSelonLeModeEnVigueur) {
  d.ouvre();
  auto choix = [&](TModeAcq m) { return d.indexSelection(m, d.abscisses(m)); };
  EXPECT_EQ(choix(AcqTemps), 2);      // unchanged: the current abscissa
  EXPECT_EQ(choix(AcqPoint), 0);      // newly chosen: its first entry
  EXPECT_EQ(choix(AcqCardiaque), -1); // left to the settings step
  g.ModeAcq = AcqPoint;
  d.ouvre();
  EXPECT_EQ(choix(AcqTemps), 0);  // time, for a mode newly chosen
  g.voieAbscisse = 3;             // not in the list
  EXPECT_EQ(choix(AcqPoint), -1);
}

TEST_F(DialogueMode, OKAbscisseParModeEtVoieActivee) {
  struct Cas {
    TModeAcq mode;
    int choisie;
    int attendue;
  };
  const Cas cas[] = {{AcqClavier, 6, 3}, {AcqPivane, 6, 1}, {AcqUnMega, 8, 1},
                     {AcqSortieAna, 6, 2}, {AcqPoint, 5, 5}, {AcqTemps, 6, 6}};
  for (const Cas& c : cas) {
    SetUp();
    g.voie(5)->active = false;
    TdialogueMode dlg(g);
    TvaleursMode v = dlg.ouvre();
    v.mode = c.mode;
    v.abscisse = c.choisie;
    const bool modif = dlg.applique(v);
    EXPECT_EQ(g.ModeAcq, c.mode);
    EXPECT_EQ(g.voieAbscisse, c.attendue) << int(c.mode);
    EXPECT_TRUE(g.voie(c.attendue)->active) << int(c.mode);
    EXPECT_EQ(modif, c.mode != AcqTemps) << int(c.mode);
    EXPECT_EQ(dlg.clavierDemande(), c.mode == AcqClavier);
  }
}

TEST_F(DialogueMode, OKSansChangementNeDemandeRien) {
  TvaleursMode v = d.ouvre();
  v.abscisse = 6;
  EXPECT_FALSE(d.applique(v));
  EXPECT_EQ(g.voieAbscisse, 6);
  // An inactive abscissa is made active, and that is a change.
  v = d.ouvre();
  v.abscisse = 1;
  g.voie(1)->active = false;
  EXPECT_TRUE(d.applique(v));
  EXPECT_TRUE(g.voie(1)->active);
  // Already in keyboard mode: the entry dialog is not opened again.
  g.ModeAcq = AcqClavier;
  g.voie(3)->active = true;  // as keyboard mode keeps it
  v = d.ouvre();
  EXPECT_FALSE(d.applique(v));
  EXPECT_FALSE(d.clavierDemande());
  // No entry selected: the abscissa is left to the settings step.
  g.ModeAcq = AcqCardiaque;
  g.voieAbscisse = 8;
  v = d.ouvre();
  v.abscisse = 0;
  d.applique(v);
  EXPECT_EQ(g.voieAbscisse, 8);
}

TEST_F(DialogueMode, FourcheGardeEtRendLesVoiesActives) {
  TvaleursMode v = d.ouvre();
  v.mode = AcqPivane;
  ASSERT_TRUE(d.applique(v));
  for (int s : {2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) EXPECT_FALSE(g.voie(s)->active) << s;
  EXPECT_TRUE(g.voie(4)->active);
  EXPECT_TRUE(g.voie(1)->active);
  v = d.ouvre();
  v.mode = AcqTemps;
  v.abscisse = 1;
  ASSERT_TRUE(d.applique(v));
  EXPECT_FALSE(g.voie(4)->active);
  for (int s = 2; s <= slotDernier; ++s) EXPECT_EQ(g.voie(s)->active, s == 6 || s == 8) << s;
}

TEST_F(DialogueMode, OptionsDAffichage) {
  TvaleursMode v = d.ouvre();
  v.remanence = true;
  v.sinc = true;
  v.motifs = false;
  v.ligne = false;
  v.palier = true;
  v.dimPoint = 9;  // beyond the spin's range
  v.largeurLigne = 3;
  v.grille = true;
  v.axeVertical = false;
  v.courbesSeparees = true;
  v.loupeAuto = true;
  g.Trace.inclut(trCardiaque);
  d.applique(v);
  EXPECT_TRUE(g.remanence);
  EXPECT_TRUE(g.Trace.contient(trSinc));
  EXPECT_TRUE(g.Trace.contient(trPalier));
  EXPECT_FALSE(g.Trace.contient(trPoint));
  EXPECT_FALSE(g.Trace.contient(trLigne));
  EXPECT_TRUE(g.Trace.contient(trCardiaque));  // not the dialog's to change
  EXPECT_EQ(g.dimPoint, 5);
  EXPECT_EQ(g.largeurLigne, 3);
  EXPECT_TRUE(g.avecGrille);
  EXPECT_FALSE(g.avecAxeVertical);
  EXPECT_TRUE(g.courbesSeparees);
  EXPECT_TRUE(g.loupeAuto);
  TvaleursMode rien = d.ouvre();
  rien.sinc = rien.motifs = rien.ligne = rien.palier = false;
  d.applique(rien);
  EXPECT_TRUE(g.Trace.contient(trLigne));  // never no style at all
  v.ligne = false;
  d.applique(v);
  const TvaleursMode relu = d.ouvre();
  EXPECT_TRUE(relu.sinc && relu.palier && !relu.motifs && !relu.ligne && relu.remanence);
  EXPECT_EQ(relu.dimPoint, 5);
}

TEST(LibellesModes, UnParModeDansLOrdre) {
  const auto& l = libellesModes();
  EXPECT_STREQ(l[AcqClavier], "&Clavier");
  EXPECT_STREQ(l[AcqTemps], "&Temporel");
  EXPECT_STREQ(l[AcqPoint], "&Point par point");
  EXPECT_STREQ(l[AcqPivane], "&Fourche optique");
  EXPECT_STREQ(l[AcqSortieAna], "&Sortie analogique");
  EXPECT_STREQ(l[AcqUnMega], "&Rapide");
  EXPECT_STREQ(l[AcqCardiaque], "C&einture cardiaque");
  EXPECT_STREQ(l[AcqFiltre], "Filtre &basse fr\u00e9quence");
}

}  // namespace
