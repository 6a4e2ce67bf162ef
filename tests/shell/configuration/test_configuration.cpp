// Configuration files: what is written is read back whole in every mode
// and trigger; files of the other interface model, of the Windows program,
// absurd values and files that are not configurations.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "commun/separateur.h"
#include "core/fichiers/fichier_ini.h"
#include "core/numbers/texte.h"
#include "shell/configuration/programme_config.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder made fresh for each use and removed with all it holds when the object goes
// out of scope. operator/ gives the path of a name inside it as a plain string, which is what the
// configuration calls take.
class Dossier {
 public:
  Dossier() {
    // mkdtemp replaces the trailing XXXXXX in place with characters that make the name unique,
    // then creates the folder. The buffer must therefore be writable, and data() of a non-const
    // string is writable since C++17.
    std::string modele = (fs::temp_directory_path() / "vyk2-config-XXXXXX").string();
    chemin_ = ::mkdtemp(modele.data());
  }
  ~Dossier() {
    std::error_code ec;
    // Owner rights are given back first, because one test leaves the folder read-only and
    // remove_all could not delete its entries otherwise. The error_code overloads keep the
    // destructor from throwing.
    fs::permissions(chemin_, fs::perms::owner_all, ec);
    fs::remove_all(chemin_, ec);
  }
  // Joins with a single slash: d / "a" gives "<folder>/a", with no extension added here.
  std::string operator/(const std::string& nom) const { return chemin_ + "/" + nom; }
  const std::string& chemin() const { return chemin_; }

 private:
  std::string chemin_;
};

// Files of this process may not grow past `octets` while it lives.
class LimiteTailleFichier {
 public:
  // The previous limit is saved so the destructor can put it back. SIGXFSZ is ignored because a
  // write past RLIMIT_FSIZE would otherwise kill the test process. Once the signal is ignored, the
  // write fails with EFBIG instead, and the code under test sees an ordinary write error.
  explicit LimiteTailleFichier(rlim_t octets) {
    ::getrlimit(RLIMIT_FSIZE, &avant_);
    ancienSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit l = avant_;
    // Only the soft limit changes; the hard limit stays as it was, which lets an unprivileged
    // process raise the soft limit back in the destructor.
    l.rlim_cur = octets;
    ::setrlimit(RLIMIT_FSIZE, &l);
  }
  // Puts the limit and the signal disposition back, so tests run after this one write without a
  // size limit.
  ~LimiteTailleFichier() {
    ::setrlimit(RLIMIT_FSIZE, &avant_);
    std::signal(SIGXFSZ, ancienSignal_);
  }

 private:
  rlimit avant_{};
  void (*ancienSignal_)(int) = nullptr;
};

// --- round trip in every mode and trigger ---------------------------------

class AllerRetour
    : public ::testing::TestWithParam<std::tuple<TModeAcq, TModeSynchro, bool>> {};

// Writes a state filled with non-default values, reads it into a fresh program of the same model,
// writes again and compares bytes. Any key lost, renamed or altered on the way shows as a
// difference between a and b. EcritConfig returns an empty string on success and a message
// otherwise; a name given without extension is written with .VY2 added.
TEST_P(AllerRetour, LeFichierReluSeReecritALIdentiqueEtRendLEtat) {
  // One of the 128 combinations: 8 acquisition modes, 8 trigger modes, and false for the VYK model
  // or true for the PUX.
  const auto [mode, synchro, pux] = GetParam();
  Dossier d;
  ProgrammeConfig avant(pux);
  remplitNonDefaut(avant, mode, synchro);
  ASSERT_EQ(avant.conf.EcritConfig(d / "a"), "");
  const std::string a = litOctets(d / "a.VY2");
  ASSERT_FALSE(a.empty());

  ProgrammeConfig apres(pux);
  apres.vitesse = avant.vitesse;  // the computer's setting, not the file's
  ASSERT_TRUE(apres.conf.LitConfig(d / "a.VY2"));
  // One successful read counts exactly one clearing of the recording; the refused reads further
  // down must leave this count at 0.
  EXPECT_EQ(apres.effacements, 1);
  EXPECT_EQ(apres.r.nomFichierConfig, d / "a.VY2");
  ASSERT_EQ(apres.conf.EcritConfig(d / "b"), "");
  const std::string b = litOctets(d / "b.VY2");
  // Compared with == rather than EXPECT_EQ so that the failure message is the output of
  // differences, not two whole files.
  EXPECT_TRUE(a == b) << differences(a, b);

  // The same state, seen through the objects rather than the text.
  const TgrapheVYK& g1 = avant.g;
  const TgrapheVYK& g2 = apres.g;
  EXPECT_EQ(g2.ModeAcq, mode);
  EXPECT_EQ(g2.ModeSynchro, synchro);
  EXPECT_EQ(g2.nbreInter(), g1.nbreInter());
  EXPECT_EQ(g2.baseDeTemps->DureeBalayage(), g1.baseDeTemps->DureeBalayage());
  EXPECT_EQ(g2.baseDeTemps->Deltat, g1.baseDeTemps->Deltat);
  EXPECT_EQ(g2.baseDeTemps->PreAcq100(), 20);
  EXPECT_EQ(g2.seuilSynchro, g1.seuilSynchro);
  EXPECT_EQ(g2.FrontSynchro, '2');
  EXPECT_EQ(g2.Trace, sTrace{trPoint});
  // Slots 6 to 10 hold the file's sections V1 to V5, as the renumbering test below reads them.
  for (int s = 6; s <= 10; ++s) {
    SCOPED_TRACE(s);
    EXPECT_EQ(g2.voie(s)->FnumBrixo, g1.voie(s)->FnumBrixo);
    EXPECT_EQ(g2.voie(s)->nom, g1.voie(s)->nom);
    EXPECT_EQ(g2.voie(s)->nomUnite(), g1.voie(s)->nomUnite());
    EXPECT_EQ(g2.voie(s)->active, g1.voie(s)->active);
    EXPECT_EQ(g2.voie(s)->Fmini, g1.voie(s)->Fmini);
  }
  // Slot 7 is V2; its formula and that of the computed channel must come back in every mode and
  // trigger.
  EXPECT_EQ(g2.voie(7)->expression(), "V*2+1");
  EXPECT_EQ(g2.voieCalculee->expression(), "U*I");
  EXPECT_TRUE(g2.voieCalculee->active);
  EXPECT_EQ(g2.sortieAnalogique->DebutSortie, g1.sortieAnalogique->DebutSortie);
  EXPECT_EQ(g2.sortieAnalogique->FinSortie, g1.sortieAnalogique->FinSortie);
  EXPECT_EQ(g2.pivane->increment, 0.005);
  EXPECT_EQ(g2.sortiePWM->PWMi, '1');
  EXPECT_EQ(apres.r.voiesUtiles, avant.r.voiesUtiles);
  // The start date read back is dateFixe() in every combination, whatever mode the file was
  // written in.
  EXPECT_EQ(apres.r.DebutAcquisition, dateFixe());
  EXPECT_EQ(apres.r.commProtocole, avant.r.commProtocole);
}

std::string nomAllerRetour(
    const ::testing::TestParamInfo<std::tuple<TModeAcq, TModeSynchro, bool>>& i) {
  // Builds names such as mode<n>_synchro<m>_VYK from the enums' integer values, since gtest
  // accepts only letters, digits and underscores in parameter names.
  return "mode" + std::to_string(std::get<0>(i.param)) + "_synchro" +
         std::to_string(std::get<1>(i.param)) + (std::get<2>(i.param) ? "_PUX" : "_VYK");
}

// 8 × 8 × 2 gives 128 instances, each run in its own folder.
INSTANTIATE_TEST_SUITE_P(
    ToutMode, AllerRetour,
    ::testing::Combine(::testing::Values(AcqClavier, AcqTemps, AcqPoint, AcqPivane, AcqSortieAna,
                                         AcqUnMega, AcqCardiaque, AcqFiltre),
                       ::testing::Values(S_front, S_seuil, S_relaxe, S_clavier, S_nerf, s_bouge,
                                         s_brulon, s_sodar),
                       ::testing::Values(false, true)),
    nomAllerRetour);

// A name that already ends in .VY2 is written as given.
TEST(Ecriture, FinsDeLigneCRLFEtCode1252) {
  Dossier d;
  ProgrammeConfig p;
  remplitNonDefaut(p, AcqTemps, S_seuil);
  ASSERT_EQ(p.conf.EcritConfig(d / "c.VY2"), "");
  const std::string t = litOctets(d / "c.VY2");
  EXPECT_NE(t.find("[Balayage]\r\n"), std::string::npos);
  // The literal is split because \xE9 followed by e would be read as one longer hex escape; the
  // same holds for \xB0 before C below.
  EXPECT_NE(t.find("Dur\xE9" "e="), std::string::npos);  // the key in its 8-bit form
  EXPECT_NE(t.find("Nom=\x8C\r\n"), std::string::npos);  // theta in the one-byte code
  EXPECT_NE(t.find("Unite=\xB0" "C\r\n"), std::string::npos);
  // Every LF is preceded by a CR.
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\n') {
      // i > 0 is tested first so that a file starting with LF fails the check instead of reading
      // before the string.
      ASSERT_TRUE(i > 0 && t[i - 1] == '\r') << i;
    }
  }
}

// ecritDocument fills an in-memory TFichierIni, so the written keys can be inspected without a
// file. With the optical sensor inactive, its section holds Active alone, and the FFT key NbreAff
// is not written either.
TEST(Ecriture, LePointDuFichierOptiqueNEstEcritQuActif) {
  ProgrammeConfig p;
  remplitNonDefaut(p, AcqTemps, S_front);
  p.g.pivane->active = false;
  TFichierIni ini;
  p.conf.ecritDocument(ini);
  EXPECT_EQ(ini.ReadSection("Pivane"), std::vector<std::string>{"Active"});
  EXPECT_FALSE(ini.ValueExists("FFT", "NbreAff"));
}

// --- the other interface model ---------------------------------------------

TEST(AutreModele, LesEntreesRapidesSontRenumeroteesUneFoisDansLeSensDuChangement) {
  // Two files differing only in the PUX2 flag and in input numbers; each holds the inputs as the
  // model named by its flag numbers them.
  const std::string vyk =
      "[Generation]\r\nPUX2=0\r\n[Acquisition]\r\nMode=1\r\n"
      "[V1]\r\nNumeroBrixo=10\r\n[V2]\r\nNumeroBrixo=11\r\n[V3]\r\nNumeroBrixo=8\r\n"
      "[V4]\r\nNumeroBrixo=9\r\n[V5]\r\nNumeroBrixo=6\r\n";
  const std::string pux =
      "[Generation]\r\nPUX2=1\r\n[Acquisition]\r\nMode=1\r\n"
      "[V1]\r\nNumeroBrixo=8\r\n[V2]\r\nNumeroBrixo=9\r\n[V3]\r\nNumeroBrixo=4\r\n"
      "[V4]\r\nNumeroBrixo=5\r\n[V5]\r\nNumeroBrixo=6\r\n";
  struct Cas { const std::string* fichier; bool luSurPux; std::array<int, 5> attendu; };
  // Renumbering happens only when the file's model differs from the reading one. A VYK file read
  // on a PUX maps 10, 11, 8, 9, 6 to 8, 9, 4, 5, 6, and the PUX file read on a VYK maps them back.
  // A file read on its own model keeps its numbers, so the change is never applied twice.
  const Cas cas[] = {
      {&vyk, true, {8, 9, 4, 5, 6}},
      {&vyk, false, {10, 11, 8, 9, 6}},
      {&pux, false, {10, 11, 8, 9, 6}},
      {&pux, true, {8, 9, 4, 5, 6}},
  };
  // A fresh folder and program per case, so no state carries over between readings.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.luSurPux);
    Dossier d;
    ecritOctets(d / "m.VY2", *c.fichier);
    ProgrammeConfig p(c.luSurPux);
    ASSERT_TRUE(p.conf.LitConfig(d / "m.VY2"));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(p.g.voie(6 + i)->FnumBrixo, c.attendu[i]) << i;
  }
}

// --- values read -------------------------------------------------------------

TFichierIni document(const std::string& texte) {
  // Parses text straight into an in-memory document. litDocument then reads it with no file, name
  // or encoding step, and plain LF line ends are enough.
  TFichierIni ini;
  ini.SetText(texte);
  return ini;
}

TEST(Lecture, SeuilHorsDesBornesDuModele) {
  struct Cas { int seuil; bool pux; int attendu; };
  // Out of range, the threshold takes the model's default, not the nearest bound: 300 on the VYK
  // gives 128, not 248, while 8 and 248 are kept. On the PUX, 5000 and 47 give 2048, and 2500 is
  // kept.
  const Cas cas[] = {{300, false, 128}, {7, false, 128}, {8, false, 8}, {248, false, 248},
                     {5000, true, 2048}, {47, true, 2048}, {2500, true, 2500}};
  for (const Cas& c : cas) {
    ProgrammeConfig p(c.pux);
    p.conf.litDocument(document("[Synchro]\nSeuil=" + std::to_string(c.seuil) + "\n"));
    EXPECT_EQ(p.g.seuilSynchro, c.attendu) << c.seuil << (c.pux ? " PUX" : " VYK");
  }
}

// The frequency meter's edge input: EF3 exists on the PUX II only.
TEST(Lecture, EntreeDuFrequencemetreSelonLeModele) {
  struct Cas { int voie; bool pux; int attendu; };
  // An input the model lacks falls to 0: 3 is kept on the PUX but not on the VYK, and 4 and -1 are
  // refused on the PUX.
  for (const Cas& c : {Cas{2, false, 2}, Cas{3, false, 0}, Cas{3, true, 3}, Cas{4, true, 0}, Cas{-1, true, 0}}) {
    ProgrammeConfig p(c.pux);
    p.conf.litDocument(document("[f]\nVoie=" + std::to_string(c.voie) + "\n"));
    EXPECT_EQ(p.g.frequence->numVoie, c.attendu) << c.voie << (c.pux ? " PUX" : " VYK");
  }
}

TEST(Lecture, SansSectionVoieUtileLesFonctionsOptionnellesSontRetirees) {
  ProgrammeConfig p;
  p.r.voiesUtiles = 0b111111;  // as the computer's settings enabled them
  // A document with no Affichage keys and no VoieCalc permission leaves no optional function on,
  // whatever was set before.
  p.conf.litDocument(document("[Acquisition]\nMode=1\n"));
  EXPECT_EQ(p.r.voiesUtiles, 0);
  p.conf.litDocument(document("[Affichage]\nRelais=1\nCodeur=1\n[VoieCalc]\nPermis=1\n"));
  // The three keys set exactly their three bits; the other bits of the earlier 0b111111 do not
  // come back.
  EXPECT_EQ(p.r.voiesUtiles, (1 << vRelais) | (1 << vCodeur) | (1 << vCalculee));
}

// A computed channel stored active stays so only with a formula.
TEST(Lecture, VoieCalculeeActiveSansExpressionResteInactive) {
  ProgrammeConfig p;
  // The name is read even when the active flag is refused for want of a formula.
  p.conf.litDocument(document("[VoieCalc]\nNom=P\nActive=1\nExpression=\n"));
  EXPECT_FALSE(p.g.voieCalculee->active);
  EXPECT_EQ(p.g.voieCalculee->nom, "P");
  p.conf.litDocument(document("[VoieCalc]\nNom=P\nActive=1\nExpression=1+1\n"));
  EXPECT_TRUE(p.g.voieCalculee->active);
  EXPECT_EQ(p.g.voieCalculee->expression(), "1+1");
}

TEST(Lecture, DefautsDesClesAbsentes) {
  ProgrammeConfig p;
  // The state is filled with non-default values first, so each expectation below proves that the
  // default is assigned on reading rather than left over.
  remplitNonDefaut(p, AcqPoint, S_front);
  p.conf.litDocument(document("[Acquisition]\r\n"));
  const TgrapheVYK& g = p.g;
  EXPECT_EQ(g.ModeAcq, AcqTemps);
  EXPECT_EQ(g.ModeSynchro, S_clavier);
  EXPECT_EQ(g.seuilSynchro, 128);
  EXPECT_EQ(g.deltaBouge, 16);
  EXPECT_TRUE(g.monocoup);
  EXPECT_TRUE(g.montant);
  EXPECT_TRUE(g.avecGrille);
  EXPECT_EQ(g.Trace, sTrace{trLigne});
  // 0.01 s over 256 points: the nearest interval the interface makes is
  // 40 µs, so 250 points.
  EXPECT_EQ(g.nbreInter(), 250);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 0.01);
  EXPECT_EQ(g.sortieAnalogique->DebutSortie[0], 50);
  EXPECT_EQ(g.sortieAnalogique->FinSortie[0], 250);
  EXPECT_EQ(g.sortiePWM->Ffrequence, 1000);
  EXPECT_EQ(g.frequence->seuil, 128);
  EXPECT_TRUE(g.frequence->FreqEA11);
  EXPECT_TRUE(g.pivane->Negatif);
  EXPECT_EQ(g.pivane->EBi, 5);
  EXPECT_EQ(p.r.NbreMoyCardiaque, 30);
  EXPECT_TRUE(p.r.SauverConfig);  // "Defaut" absent: unchanged
  EXPECT_FALSE(g.voieCalculee->active);
  EXPECT_EQ(p.r.titreProtocole, "");  // in memory: no file name to take
}

TEST(Lecture, UneEntreeQueLInterfaceNAPasNEstPasEnregistree) {
  // Inputs 12 and -3 are refused on both models, and 11 is accepted on both.
  for (const bool pux : {false, true}) {
    ProgrammeConfig p(pux);
    p.conf.litDocument(document(std::string("[Generation]\nPUX2=") + (pux ? "1" : "0") +
                                "\n[V1]\nActive=1\nNumeroBrixo=12\n[V2]\nActive=1\nNumeroBrixo=-3\n"
                                "[V3]\nActive=1\nNumeroBrixo=11\n"));
    EXPECT_FALSE(p.g.voie(6)->active) << pux;
    EXPECT_FALSE(p.g.voie(7)->active) << pux;
    EXPECT_TRUE(p.g.voie(8)->active) << pux;
    // Each takes its slot's own input, and the user is told.
    EXPECT_EQ(p.g.voie(6)->FnumBrixo, 0);
    EXPECT_EQ(p.g.voie(7)->FnumBrixo, 1);
    // One remark per refused channel, in section order; V3 adds none.
    EXPECT_EQ(p.conf.remarques,
              (std::vector<std::string>{"V1 : l'interface n'a pas d'entr\u00e9e 12, voie inactive",
                                        "V2 : l'interface n'a pas d'entr\u00e9e -3, voie inactive"}));
  }
}

// The only input of a file is one the interface lacks: the sweep needs one
// input and takes the first slot, which then reads an input that exists
// (it polled and launched input 200 before, for a flat 0 V curve).
TEST(Lecture, UneEntreeAbsenteNEstJamaisInterrogee) {
  ProgrammeConfig p;
  p.conf.litDocument(document("[Acquisition]\nMode=1\n[V1]\nActive=1\nNumeroBrixo=200\n"
                              "[V2]\nActive=0\n[V3]\nActive=0\n[V4]\nActive=0\n[V5]\nActive=0\n"));
  // The sweep's one required input is slot 6's own input 0, and a single remark reports input 200.
  EXPECT_EQ(p.g.entreesActives(), std::vector<int>{0});
  EXPECT_EQ(p.conf.remarques.size(), 1u);
  // A file read without a fault has nothing to say.
  p.conf.litDocument(document("[V1]\nActive=1\nNumeroBrixo=10\n"));
  // Remarks are cleared at the start of each reading, so those of the previous document are gone.
  EXPECT_TRUE(p.conf.remarques.empty());
}

TEST(Lecture, LaRampeUnLEmporteSurDebutEtFin) {
  ProgrammeConfig p;
  // For ramp 0, Debut1 and Fin1 win over Debut and Fin; Debut2 goes to ramp 1.
  p.conf.litDocument(document("[SA]\nDebut=30\nFin=200\nDebut1=40\nFin1=210\nDebut2=5\n"));
  EXPECT_EQ(p.g.sortieAnalogique->DebutSortie[0], 40);
  EXPECT_EQ(p.g.sortieAnalogique->FinSortie[0], 210);
  EXPECT_EQ(p.g.sortieAnalogique->DebutSortie[1], 5);
}

TEST(Lecture, ValeursAbsurdesDonnentDefautsOuLimites) {
  // 10 << 20 is 10 485 760 digits, far more than any integer or double can hold, so the parsers
  // must neither overflow nor take the text as a usable number.
  const std::string enorme(10 << 20, '9');
  struct Cas { std::string texte; };
  const Cas cas[] = {
      {"[Balayage]\nNombre=-5\nDur\xE9" "e=nan\n"},
      {"[Balayage]\nNombre=99999999\nDur\xE9" "e=1e308\n"},
      {"[Balayage]\nNombre=" + enorme + "\nDur\xE9" "e=-1e308\n"},
      {"[Acquisition]\nMode=99\n[Synchro]\nMode=-3\nFront=9\nSeuil=" + enorme + "\n"},
      {"[V1]\nMini=1e999\nMaxi=-inf\nMotif=99\nMoyenne=100000\nCapteurAuto=-7\n"},
      {"[SA]\nDebut=-40\nFin=9999\nNrampes=0\nCode=7\nNbrePulse=-1\nLargPulse=99999\n"},
      {"[Affichage]\nAbscisse=0\nLigne=0\nPoints=0\nDimPoint=-2\nPenWidth=1000000\n"},
      {"[Pivane]\nActive=1\nincrement=nan\nEBi=300\nFront=-1\n[f]\nminiF=-1e400\nSeuil=7\n"},
  };
  // Each case starts from a fresh program and checks the same invariants, whichever section held
  // the absurd values. 1e999 and -1e400 lie outside the double range.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte.substr(0, 60));
    ProgrammeConfig p;
    p.conf.litDocument(document(c.texte));
    const TgrapheVYK& g = p.g;
    EXPECT_GE(g.nbreInter(), 8);
    EXPECT_LE(g.nbreInter(), 60000);
    EXPECT_TRUE(std::isfinite(g.baseDeTemps->DureeBalayage()));
    EXPECT_GT(g.baseDeTemps->DureeBalayage(), 0);
    EXPECT_GT(g.baseDeTemps->Deltat, 0);
    EXPECT_LE(g.ModeAcq, AcqFiltre);
    EXPECT_LE(g.ModeSynchro, s_sodar);
    EXPECT_TRUE(g.FrontSynchro >= '0' && g.FrontSynchro <= '2');
    EXPECT_GE(g.seuilSynchro, 8);
    // 248 is the VYK's upper bound, whose default is 128; a PUX default of 2048 would not pass
    // this check.
    EXPECT_LE(g.seuilSynchro, 248);
    EXPECT_TRUE(std::isfinite(g.voie(6)->Fmini) && std::isfinite(g.voie(6)->Fmaxi));
    EXPECT_LT(g.voie(6)->Motif, nbreMotifs);
    for (auto n : g.sortieAnalogique->DebutSortie) EXPECT_TRUE(n >= 0 && n <= 255);
    for (auto n : g.sortieAnalogique->FinSortie) EXPECT_TRUE(n >= 0 && n <= 255);
    EXPECT_TRUE(g.sortieAnalogique->NbreRampes >= 1 && g.sortieAnalogique->NbreRampes <= 6);
    EXPECT_TRUE(g.sortieAnalogique->SAi == '0' || g.sortieAnalogique->SAi == '1');
    EXPECT_GE(g.sortieAnalogique->nbrePulse, 0);
    EXPECT_TRUE(g.voieAbscisse >= 1 && g.voieAbscisse <= 12);
    EXPECT_FALSE(g.Trace.vide());
    EXPECT_GE(g.dimPoint, 1);
    EXPECT_LE(g.largeurLigne, 20);
    EXPECT_TRUE(std::isfinite(g.pivane->increment));
    EXPECT_LE(g.pivane->EBi, 7);
    EXPECT_TRUE(std::isfinite(g.frequence->miniF));
    EXPECT_GE(g.frequence->seuil, 16);
  }
}

// The first reading may bring values within limits. texte() renders the document without a file,
// and a second program reading that text must render it identically, so the limits are applied
// once and stay stable.
TEST(Lecture, CeQuiEstEcritApresUneLectureSeRelitALIdentique) {
  // Files whose values are brought within limits on reading: what is
  // written then reads back to itself.
  const char* cas[] = {
      // A range beyond the input's +-10 V without a sensor.
      "[Acquisition]\nMode=1\n[V4]\nMini=100\nMaxi=10000\nNumeroBrixo=-1\n",
      "[Acquisition]\nMode=1\n[V1]\nMini=-50\nMaxi=-20\nNumeroBrixo=6\n",
      // A DB15 sensor index on a channel that takes none.
      "[Acquisition]\nMode=3\n[Pivane]\nActive=1\nCapteurAuto=5\nangle=1\n",
  };
  for (const char* texte : cas) {
    SCOPED_TRACE(texte);
    ProgrammeConfig p;
    p.conf.litDocument(document(texte));
    const std::string premier = p.conf.texte();
    ProgrammeConfig q;
    q.conf.litDocument(document(premier));
    const std::string second = q.conf.texte();
    EXPECT_TRUE(premier == second) << differences(premier, second);
  }
}

// --- a file of the Windows program, under either locale ---------------------

// Written as the Windows program writes: Windows-1252, CR LF, decimal
// commas, the one-byte code for the Greek symbol and the degree sign.
const std::string fichierWindows =
    "[Constante1]\r\nNom=\r\nUnite=\r\n"
    "[Aide]\r\nTitre=Refroidissement\r\nComm=Thermom\xE8tre dans l'eau ti\xE8" "de\r\n"
    "[Acquisition]\r\nDefaut=0\r\nMode=1\r\n"
    "[Generation]\r\nPUX2=0\r\n"
    "[Synchro]\r\nBouge=16\r\nMontant=1\r\nMonocoup=1\r\nSeuil=160\r\nModeSeuil=1\r\n"
    "Front=0\r\nMode=1\r\n"
    "[Balayage]\r\nFreqMega=1\r\nDebutAcq=05/06/2015 14:30:00\r\nDur\xE9" "e=0,2\r\n"
    "Nombre=500\r\n"
    "[PreAcq]\r\nPourCent=10\r\n"
    "[V1]\r\nEtalonnage=0\r\nCapteur=1\r\nNom=\x8C\r\nUnite=\xB0" "C\r\n"
    "Signif=Temp\xE9rature\r\nMini=-12,5\r\nMaxi=102,75\r\nOffset=-1,25\r\nUnVolt=25,5\r\n"
    "Active=1\r\nMoyenne=1\r\nNumeroBrixo=10\r\nCouleur=255\r\nMotif=2\r\n"
    "CapteurAuto=0\r\nExpression=\r\n"
    "[V2]\r\nNom=U\r\nUnite=V\r\nActive=1\r\nNumeroBrixo=2\r\nMini=-5\r\nMaxi=5\r\n"
    "[V3]\r\nActive=0\r\n[V4]\r\nActive=0\r\n[V5]\r\nActive=0\r\n";

// Parameterised by the system's decimal separator; the macro after the test instantiates it under
// both.
class FichierWindows : public AvecSeparateur {};

// The file holds decimal commas; each value must read the same whether the system uses a point or
// a comma.
TEST_P(FichierWindows, LesValeursSontLuesQuelQueSoitLeSeparateurDuSysteme) {
  Dossier d;
  ecritOctets(d / "windows.VY2", fichierWindows);
  ProgrammeConfig p;
  ASSERT_TRUE(p.conf.LitConfig(d / "windows.VY2"));
  const TgrapheVYK& g = p.g;
  EXPECT_EQ(g.ModeAcq, AcqTemps);
  EXPECT_EQ(g.ModeSynchro, S_seuil);
  EXPECT_EQ(g.seuilSynchro, 160);
  EXPECT_EQ(g.nbreInter(), 500);
  EXPECT_DOUBLE_EQ(g.baseDeTemps->DureeBalayage(), 0.2);
  EXPECT_EQ(g.baseDeTemps->PreAcq100(), 10);
  const Tvoie& v1 = *g.voie(6);
  EXPECT_EQ(v1.nom, "\u03b8");
  EXPECT_EQ(v1.nomUnite(), "\u00b0C");
  EXPECT_EQ(v1.signif, "Temp\u00e9rature");
  EXPECT_DOUBLE_EQ(v1.Fmini, -12.5);
  EXPECT_DOUBLE_EQ(v1.Fmaxi, 102.75);
  EXPECT_DOUBLE_EQ(v1.Offset, -1.25);
  EXPECT_DOUBLE_EQ(v1.UnVolt, 25.5);
  EXPECT_EQ(v1.FnumBrixo, 10);
  EXPECT_EQ(v1.Motif, mCercle);
  EXPECT_TRUE(v1.active);
  EXPECT_EQ(g.voie(7)->FnumBrixo, 2);
  EXPECT_TRUE(g.voie(7)->active);
  // Active inputs are listed in slot order: V1's 10, then V2's 2.
  EXPECT_EQ(g.entreesActives(), (std::vector<int>{10, 2}));
  EXPECT_EQ(p.r.titreProtocole, "Refroidissement");
  EXPECT_EQ(p.r.commProtocole, "Thermom\u00e8tre dans l'eau ti\u00e8" "de");
  // Defaut=0 under Acquisition turns SauverConfig off.
  EXPECT_FALSE(p.r.SauverConfig);
  EXPECT_EQ(formatDateHeure(p.r.DebutAcquisition), "05/06/2015 14:30:00");

  // Written back with this system's separator; it reads the same.
  ASSERT_EQ(p.conf.EcritConfig(d / "retour"), "");
  const std::string t = litOctets(d / "retour.VY2");
  // sep gives the expected line with this system's separator in place of the point.
  EXPECT_NE(t.find(sep("Mini=-12.5\r\n")), std::string::npos);
  ProgrammeConfig q;
  ASSERT_TRUE(q.conf.LitConfig(d / "retour.VY2"));
  EXPECT_DOUBLE_EQ(q.g.voie(6)->Fmaxi, 102.75);
  EXPECT_EQ(q.g.voie(6)->nom, "\u03b8");
}

VYK2_SOUS_LES_DEUX_SEPARATEURS(FichierWindows);

TEST(FichierWindows, FinsDeLigneLFSeules) {
  // The same file with every CR removed, as an editor might save it.
  std::string lf;
  for (char c : fichierWindows)
    if (c != '\r') lf += c;
  Dossier d;
  ecritOctets(d / "lf.VY2", lf);
  ProgrammeConfig p;
  ASSERT_TRUE(p.conf.LitConfig(d / "lf.VY2"));
  EXPECT_EQ(p.g.nbreInter(), 500);
  EXPECT_EQ(p.g.voie(6)->nom, "\u03b8");
}

// --- files an editor or another program wrote --------------------------------

// What such a file holds is read and the rest takes its defaults: the last
// line without its line end, sections left out, UTF-8 without a mark.
TEST(FichierEdite, CeQuIlContientEstLuEtLeResteParDefaut) {
  struct Cas { const char* nom; std::string octets; };
  const Cas cas[] = {
      {"sans fin de ligne", "[V2]\r\nNom=U\r\nActive=1\r\nNumeroBrixo=3"},
      {"une section seule", "[V2]\nNom=U\nActive=1\nNumeroBrixo=3\n"},
      {"utf-8", "[V2]\nNom=U\nSignif=Temp\xC3\xA9rature\nActive=1\nNumeroBrixo=3\n"},
  };
  // The sweep of a file that gives none, as the interface can make it.
  Dossier d;
  // The expected sweep is whatever a reading of a file that gives none produces, rather than
  // numbers written here.
  ecritOctets(d / "defauts.VY2", "[Acquisition]\r\nMode=1\r\n");
  ProgrammeConfig defauts;
  ASSERT_TRUE(defauts.conf.LitConfig(d / "defauts.VY2"));
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ecritOctets(d / "edite.VY2", c.octets);
    ProgrammeConfig p;
    // Non-default state first, so the keys the edited file lacks must take their defaults on
    // reading.
    remplitNonDefaut(p, AcqPoint, S_front);
    // lit returns the outcome as a TlectureConfig rather than a bool; lue means the file was read.
    ASSERT_EQ(p.conf.lit(d / "edite.VY2"), TlectureConfig::lue);
    const Tvoie& v2 = *p.g.voie(7);
    EXPECT_EQ(v2.nom, "U");
    EXPECT_EQ(v2.FnumBrixo, 3);
    EXPECT_TRUE(v2.active);
    // The keys the file lacks take their read defaults.
    EXPECT_EQ(p.g.ModeAcq, AcqTemps);
    EXPECT_EQ(p.g.nbreInter(), defauts.g.nbreInter());
    EXPECT_EQ(p.g.baseDeTemps->DureeBalayage(), defauts.g.baseDeTemps->DureeBalayage());
    EXPECT_EQ(p.g.ModeSynchro, S_clavier);
    EXPECT_FALSE(p.g.voie(6)->active);
    EXPECT_EQ(p.r.nomFichierConfig, d / "edite.VY2");
  }
}

// A hand-edited file read once and written is the file read the next time:
// what the program writes, it reads back to the same bytes.
TEST(FichierEdite, CeQuiEstEcritSeRelitALIdentique) {
  // Compared are the second and third generations, not the hand-written text, since the first
  // reading may reshape it.
  const char* cas[] = {
      // A DB15 sensor named on an output, with a scale of its own (found by
      // fuzzing: read again, the output became one with a sensor).
      "[Acquisition]\r\nMode=0\r\n[PWM]\r\nCapteurAuto=5\r\nUnVolt=0\r\n",
      "[Acquisition]\r\nMode=0\r\n[f]\r\nCapteurAuto=2\r\nOffset=0.5\r\nCapteur=0\r\n",
  };
  Dossier d;
  // The system separator is saved here and restored after the loop.
  const char ancien = separateurDecimal();
  std::vector<std::pair<std::string, char>> fichiers;
  for (const char* c : cas) fichiers.emplace_back(c, '.');
  // The fuzzer's own input, read with "," as the decimal separator.
  const std::string trouve =
      litOctets(std::string(VYK2_SOURCE_DIR) + "/fuzz/shell/corpus/config/sans-capteur-auto-hors-entrees");
  ASSERT_FALSE(trouve.empty());
  // Only what follows the corpus file's first byte is written as the configuration, paired with a
  // comma separator.
  fichiers.emplace_back(trouve.substr(1), ',');
  // A channel saved with its recognised sensor, its range in the sensor's
  // units (found by fuzzing: read again, 100..10000 became 10..10.02).
  const std::string domaine = litOctets(std::string(VYK2_SOURCE_DIR) +
                                        "/fuzz/shell/corpus/config/capteur-db15-domaine-hors-entree");
  ASSERT_FALSE(domaine.empty());
  fichiers.emplace_back(domaine.substr(1), ',');
  fichiers.emplace_back("[Acquisition]\r\nMode=0\r\n[V1]\r\nNumeroBrixo=0\r\nCapteurAuto=3\r\nMini=0\r\n"
                        "Maxi=100\r\nActive=0\r\n", '.');
  // For each file: set the separator, read it, write a, read a into a fresh program, write b; a
  // and b must match byte for byte.
  for (const auto& [c, separateur] : fichiers) {
    SCOPED_TRACE(c.substr(0, 120));
    fixeSeparateurDecimal(separateur);
    ecritOctets(d / "edite.VY2", c);
    ProgrammeConfig p;
    ASSERT_TRUE(p.conf.LitConfig(d / "edite.VY2"));
    ASSERT_EQ(p.conf.EcritConfig(d / "a"), "");
    ProgrammeConfig q;
    ASSERT_TRUE(q.conf.LitConfig(d / "a.VY2"));
    ASSERT_EQ(q.conf.EcritConfig(d / "b"), "");
    const std::string a = litOctets(d / "a.VY2"), b = litOctets(d / "b.VY2");
    EXPECT_TRUE(a == b) << differences(a, b);
  }
  fixeSeparateurDecimal(ancien);
}

TEST(FichierEdite, Utf8SeLitCommeLaCodePageEtSeReecritEnCodePage) {
  // The Windows file converted to UTF-8; a third copy starts with the UTF-8 byte order mark.
  std::string utf8 = depuisWindows1252(fichierWindows);
  const std::string marque = "\xEF\xBB\xBF";
  Dossier d;
  ecritOctets(d / "windows.VY2", fichierWindows);
  ecritOctets(d / "utf8.VY2", utf8);
  ecritOctets(d / "marque.VY2", marque + utf8);
  ProgrammeConfig reference;
  ASSERT_TRUE(reference.conf.LitConfig(d / "windows.VY2"));
  for (const char* nom : {"utf8.VY2", "marque.VY2"}) {
    SCOPED_TRACE(nom);
    ProgrammeConfig p;
    ASSERT_TRUE(p.conf.LitConfig(d / nom));
    EXPECT_EQ(p.g.voie(6)->signif, "Temp\u00e9rature");
    EXPECT_EQ(p.g.voie(6)->nom, "\u03b8");
    EXPECT_EQ(p.r.commProtocole, "Thermom\u00e8tre dans l'eau ti\u00e8" "de");
    // The names are made equal so that texte() can differ only by what was read.
    p.r.nomFichierConfig = reference.r.nomFichierConfig;
    EXPECT_EQ(p.conf.texte(), reference.conf.texte());
    ASSERT_EQ(p.conf.EcritConfig(d / nom), "");
    // 0xC3 is the UTF-8 lead byte of é and è; its absence shows the rewrite is back in the
    // one-byte code page.
    EXPECT_EQ(litOctets(d / nom).find("\xC3"), std::string::npos);
  }
}

// --- files that are not read -------------------------------------------------

TEST(FichierRefuse, RienNeChangeEtLeMessageLeDit) {
  Dossier d;
  // The length is given because the literal holds NUL bytes; 17 stops just before the final
  // newline. The literal is split so that the E after \x7F is not taken into the escape.
  ecritOctets(d / "binaire.VY2", std::string("\x7F" "ELF\0\0\x01[Balayage]\n", 17));
  ecritOctets(d / "texte.VY2", "Liste de courses\r\nPain\r\nLait\r\n");
  ecritOctets(d / "vide.VY2", "");
  // A folder bearing the configuration extension, which exists but cannot be read as a file.
  fs::create_directory(d / "dossier.VY2");
  struct Cas { std::string nom; TlectureConfig attendu; const char* motMessage; };
  const Cas cas[] = {
      {"absent.VY2", TlectureConfig::absente, "introuvable"},
      {"binaire.VY2", TlectureConfig::pasConfiguration, "n'est pas une configuration"},
      {"texte.VY2", TlectureConfig::pasConfiguration, "n'est pas une configuration"},
      {"vide.VY2", TlectureConfig::pasConfiguration, "n'est pas une configuration"},
      {"dossier.VY2", TlectureConfig::illisible, "Impossible de lire"},
  };
  // Each refusal runs over a filled state: texte, file name and recording count must all be as
  // before, and the message names both the cause and the path.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    ProgrammeConfig p;
    remplitNonDefaut(p, AcqTemps, S_front);
    const std::string avant = p.conf.texte();
    const std::string nomAvant = p.r.nomFichierConfig;
    EXPECT_EQ(p.conf.lit(d / c.nom), c.attendu);
    EXPECT_EQ(p.conf.texte(), avant);
    EXPECT_EQ(p.r.nomFichierConfig, nomAvant);
    EXPECT_EQ(p.effacements, 0);  // refused means unchanged, the recording too
    const std::string m = messageLectureConfig(c.attendu, d / c.nom);
    EXPECT_NE(m.find(c.motMessage), std::string::npos) << m;
    EXPECT_NE(m.find(d / c.nom), std::string::npos) << m;
  }
}

// --- names and failed writes -----------------------------------------------

TEST(Nom, ExtensionForceeEtFichierExistantEnMinusculesGarde) {
  Dossier d;
  ProgrammeConfig p;
  // A wrong extension is replaced, so manip.txt is written as manip.VY2.
  ASSERT_EQ(p.conf.EcritConfig(d / "manip.txt"), "");
  EXPECT_TRUE(fs::exists(d / "manip.VY2"));
  // A new file's lower-case extension becomes .VY2, and no neuf.vy2 is left.
  ASSERT_EQ(p.conf.EcritConfig(d / "neuf.vy2"), "");
  EXPECT_TRUE(fs::exists(d / "neuf.VY2"));
  EXPECT_FALSE(fs::exists(d / "neuf.vy2"));
  // An existing file with a lower-case extension is found and overwritten when the name is given
  // without one, and its name is the one recorded. On a case-sensitive file system, two files
  // would otherwise result.
  ecritOctets(d / "eleve.vy2", "[Acquisition]\r\nMode=1\r\n");
  ASSERT_EQ(p.conf.EcritConfig(d / "eleve"), "");
  EXPECT_FALSE(fs::exists(d / "eleve.VY2"));
  EXPECT_NE(litOctets(d / "eleve.vy2").find("[Balayage]"), std::string::npos);
  EXPECT_EQ(p.r.nomFichierConfig, d / "eleve.vy2");
  ProgrammeConfig q;
  // Reading by the bare name finds the lower-case file too.
  EXPECT_TRUE(q.conf.LitConfig(d / "eleve"));
}

TEST(Ecriture, UnEchecLaisseLAncienFichierEntierEtDonneUnMessage) {
  Dossier d;
  ProgrammeConfig p;
  remplitNonDefaut(p, AcqTemps, S_seuil);
  ASSERT_EQ(p.conf.EcritConfig(d / "prof"), "");
  const std::string ancien = litOctets(d / "prof.VY2");
  // State and name are changed, so that a partial write or a newly recorded name would show.
  p.g.ModeAcq = AcqPoint;
  p.r.nomFichierConfig = "avant";
  std::string message;
  {
    // A disk that fills up after 100 bytes, whoever runs the test.
    LimiteTailleFichier limite(100);
    message = p.conf.EcritConfig(d / "prof");
  }
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(litOctets(d / "prof.VY2"), ancien);
  EXPECT_EQ(p.r.nomFichierConfig, "avant");
  // The folder holds prof.VY2 alone: nothing is left behind by the failed attempt.
  EXPECT_EQ(std::distance(fs::directory_iterator(d.chemin()), fs::directory_iterator()), 1);

  // Root is not held back by the folder's permissions, so this part runs only for another user.
  if (::geteuid() != 0) {
    // Read and enter only, so no new file can be created in the folder.
    fs::permissions(d.chemin(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(p.conf.EcritConfig(d / "prof").empty());
    // Owner rights are given back so the old file can be read and the folder removed.
    fs::permissions(d.chemin(), fs::perms::owner_all);
    EXPECT_EQ(litOctets(d / "prof.VY2"), ancien);
  }
}

}  // namespace
