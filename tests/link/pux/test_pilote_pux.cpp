// The PUX II end to end below the window: the simulated library loaded by
// the real loader, driven by the real driver, link and acquisition control.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "banc_pux.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/counters/frequence/frequence.h"
#include "core/link/commandes/requetes.h"
#include "core/outputs/generateur/generateur_pux.h"
#include "core/outputs/generateur/table_pux.h"
#include "sim/emulator/signal.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

// ModeleSignal fields here are shape, amplitude, offset and frequency: a constant is a
// zero-amplitude signal offset to the given volts, a sine has no offset.
sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }
sim::ModeleSignal sinusoide(double amp, double f) { return {sim::Forme::sinus, amp, 0, f}; }

// Fixture on BancPux: a missing driver fails SetUp with the loader's message, and every line the
// library's emulator receives is collected in journal.
struct PilotePux : ::testing::Test {
  BancPux b;
  std::vector<std::string> journal;
  void SetUp() override {
    ASSERT_NE(b.charge.pilote, nullptr) << b.charge.chargement.message;
    b.crochets.avecEmulateur([this](sim::Emulateur& e) {
      e.setJournal([this](double, const std::string& l) { journal.push_back(l); });
    });
  }
  // The journal callback points into this fixture, so it is removed in TearDown, before the
  // fixture is destroyed.
  void TearDown() override {
    b.crochets.avecEmulateur([](sim::Emulateur& e) { e.setJournal(nullptr); });
  }
  // Copied from inside avecEmulateur, the same hook through which the callback's emulator is
  // reached, rather than read directly.
  std::vector<std::string> lignes() {
    std::vector<std::string> l;
    b.crochets.avecEmulateur([&](sim::Emulateur&) { l = journal; });
    return l;
  }
  // Returns a default Balayage when the emulator has recorded no sweep yet.
  sim::Balayage dernierBalayage() {
    sim::Balayage bal;
    b.crochets.avecEmulateur([&](sim::Emulateur& e) {
      if (e.etat().dernierBalayage) bal = *e.etat().dernierBalayage;
    });
    return bal;
  }
  // What was sent and what came, for a failure's message.
  std::string etat() {
    std::string t = "lignes:";
    for (const auto& l : lignes()) t += " [" + l + "]";
    t += " statuts:";
    for (const auto& l : b.vue.statuts0) t += " [" + l + "]";
    t += " recus " + std::to_string(b.pilote().recus()) + "/" + std::to_string(b.pilote().attendus()) +
         " points " + std::to_string(b.graphe.NbreCourant);
    return t;
  }
  // Slots 6 and 7 on inputs 8 and 9 (EAD0 and EAD1 of the PUX II).
  void deuxEntrees(sim::ModeleSignal a, sim::ModeleSignal c) {
    b.crochets.avecEmulateur([&](sim::Emulateur& e) {
      e.etat().entrees[8].signal = a;
      e.etat().entrees[9].signal = c;
    });
    // The channels' FnumBrixo must name the inputs that carry the models, or the sweep would read
    // other inputs.
    b.graphe.voie(6)->FnumBrixo = 8;
    b.graphe.voie(7)->FnumBrixo = 9;
  }
};

}  // namespace

TEST_F(PilotePux, DetecteeSurLUnOuLAutreNomDePeripherique) {
  ASSERT_TRUE(b.detecte());
  EXPECT_TRUE(b.liaison.PuxActif);
  EXPECT_EQ(b.liaison.VersionBrixo, "BRIXO PUX2 V1.06 DLL 2.0.0");
  EXPECT_EQ(b.liaison.NumeroVersion, 106);
  EXPECT_DOUBLE_EQ(b.liaison.dtPivane, 2e-7);
  EXPECT_EQ(b.vueLiaison.statut, "Brixo PUX II présente");
  // Detection leaves exactly these two lines in the emulator's journal.
  EXPECT_THAT(lignes(), ElementsAre("WRESET", "WBIN"));

  // Closing the driver first lets the next detection open it again under a different peripheral
  // setup.
  b.pilote().ferme();
  b.crochets.peripheriques(2);  // only "BrixoPUX2-1" answers now
  ASSERT_TRUE(b.detecte());
  EXPECT_TRUE(b.pilote().connecte());

  b.pilote().ferme();
  b.crochets.peripheriques(0);
  // With no peripheral answering, detection fails and the driver reports no connection.
  EXPECT_FALSE(b.detecte());
  EXPECT_FALSE(b.pilote().connecte());
  EXPECT_EQ(b.vueLiaison.statut, "Brixo VYK/PUX II non détectée");
}

TEST_F(PilotePux, RequetesEtReconnaissanceDesQuatrePrisesDB15) {
  ASSERT_TRUE(b.detecte());
  b.crochets.avecEmulateur([](sim::Emulateur& e) {
    e.etat().entrees[3].code = 1234;
    e.etat().capteursDB15Pux = {4, 0, 15, 7};
    e.etat().entrees[8].code = -200;
    e.etat().entrees[9].code = 300;
    e.etat().entrees[10].code = 5;
    e.etat().entrees[11].code = -6;
  });
  EXPECT_EQ(commandes::lisEA(b.liaison, 3), 1234);
  const pseudoWord r = commandes::lisReconnaissance(b.liaison);
  // The four DB15 indices and the codes of inputs 8 to 11 come back in the recognition answer in
  // the same order they were set.
  EXPECT_THAT((std::vector<int>{r.index(0), r.index(1), r.index(2), r.index(3)}),
              ElementsAre(4, 0, 15, 7));
  EXPECT_THAT((std::vector<int>{r.valeur(0), r.valeur(1), r.valeur(2), r.valeur(3)}),
              ElementsAre(-200, 300, 5, -6));
  EXPECT_THAT(lignes(), Contains("WRECO"));
}

TEST_F(PilotePux, BalayageDeDeuxEntreesAuxValeursDeLEmulateur) {
  ASSERT_TRUE(b.detecte());
  deuxEntrees(sinusoide(3.0, 5.0), constante(-1.5));
  b.controle->AfficheReglage();
  // Space launches the sweep with the settings AfficheReglage applied; termine() then waits for
  // the finished status.
  ASSERT_TRUE(b.controle->toucheEspace());
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.termine(); }, 10000)) << etat();
  // Two channels, 128 points, inputs 8 and 9 last; the same fields read one channel, 20 points,
  // input 8 in the 14 ms test below.
  EXPECT_THAT(lignes(), Contains("WPE 2 128 7810 1 8 9"));
  TgrapheVYK& g = b.graphe;
  ASSERT_EQ(g.NbreAff, 128);
  const sim::Balayage bal = dernierBalayage();
  double ecart6 = 0, ecart7 = 0;
  for (int i = 0; i < 128; ++i) {
    ecart6 = std::max(ecart6, std::fabs(g.voie(6)->vecteurAff[std::size_t(i)] -
                                        sinusoide(3.0, 5.0).volts(bal.instant(i, 0))));
    // Adding 1.5 measures the gap to the constant -1.5 V of input 9.
    ecart7 = std::max(ecart7, std::fabs(g.voie(7)->vecteurAff[std::size_t(i)] + 1.5));
  }
  EXPECT_LT(ecart6, 0.01);
  EXPECT_LT(ecart7, 0.01);
  EXPECT_TRUE(b.liaison.BrixoPresent);
}

TEST_F(PilotePux, BalayageDeclencheParLeSeuilDeLEntreeChoisie) {
  ASSERT_TRUE(b.detecte());
  deuxEntrees(sinusoide(3.0, 2.0), constante(1.0));
  TgrapheVYK& g = b.graphe;
  g.ModeSynchro = S_seuil;
  g.seuilSynchro = 2048;  // 0 V on the 12-bit scale
  // Slot 6 carries input 8, so the trigger command names input 8.
  g.fixeVoieSynchro(6);
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.termine(); }, 10000));
  // The trigger input first, then the 12-bit level.
  EXPECT_THAT(lignes(), Contains("WGOAR 8 2048 M"));
  ASSERT_EQ(g.NbreAff, 128);
  // The sweep starts where the sine crosses 0 V upwards.
  EXPECT_NEAR(g.voie(6)->vecteurAff[0], 0.0, 0.35);
  EXPECT_GT(g.voie(6)->vecteurAff[3], g.voie(6)->vecteurAff[0]);
  // Input 9 is a constant 1 V, so any point checks that the second channel kept its own input.
  EXPECT_NEAR(g.voie(7)->vecteurAff[64], 1.0, 0.01);
}

TEST_F(PilotePux, LaBaseAuDelaDeTreizeMillisecondesPasseEnMillisecondes) {
  ASSERT_TRUE(b.detecte());
  deuxEntrees(constante(0.5), constante(-0.5));
  TgrapheVYK& g = b.graphe;
  g.voie(7)->active = false;
  // 20 points at 14 ms: more than the PUX II's base allows.
  ASSERT_TRUE(g.balayage().editePeriode("14ms"));
  ASSERT_TRUE(g.balayage().editeDuree("0.28"));
  // 0.28 s at 14 ms per point gives 0.28 / 0.014 = 20 points.
  ASSERT_EQ(g.nbreInter(), 20);
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.controle->toucheEspace());
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.termine(); }, 10000));
  // The 14 ms period appears as 14 in the command.
  EXPECT_THAT(lignes(), Contains("WPE 1 20 1000 14 8"));
  EXPECT_EQ(g.NbreAff, 20);
  EXPECT_NEAR(g.voie(6)->vecteurAff[19], 0.5, 0.01);
}

TEST_F(PilotePux, TableDuGenerateurJusquAG0) {
  ASSERT_TRUE(b.detecte());
  b.pilote().fixeFreqGBF(100);
  const TfrequenceGBF f = b.pilote().frequence();
  EXPECT_EQ(f.nombre, 13333);
  EXPECT_EQ(f.frequence, 100);
  EXPECT_EQ(f.reload, 65533);
  EXPECT_EQ(f.horloge, 2);
  // The table holds f.nombre samples, so it has the length the driver set for 100 Hz.
  const auto table = tablePUX::calcule(TsignalPUX::sinus, 5.0, 0.0, 0.5, f.nombre);
  b.pilote().LanceGenerateur(table);
  sim::EtatInterface::GenerateurG0 g0;
  b.crochets.avecEmulateur([&](sim::Emulateur& e) { g0 = e.etat().generateurG0; });
  EXPECT_TRUE(g0.actif);
  EXPECT_EQ(g0.nombre, 13333);
  EXPECT_EQ(g0.horloge, 2);
  EXPECT_EQ(g0.reload, 65533);
  ASSERT_EQ(g0.echantillons.size(), 13333u);
  // G0 must hold every sample, in the same order as the table sent.
  EXPECT_TRUE(std::equal(g0.echantillons.begin(), g0.echantillons.end(), table.begin()));
  // The library's reception runs again: queries still answer.
  b.crochets.avecEmulateur([](sim::Emulateur& e) { e.etat().entrees[2].code = 77; });
  EXPECT_EQ(commandes::lisEA(b.liaison, 2), 77);
  b.pilote().StopGenerateur();
  b.crochets.avecEmulateur([&](sim::Emulateur& e) { g0 = e.etat().generateurG0; });
  // Stopping clears G0's active flag.
  EXPECT_FALSE(g0.actif);
}

// The window's generator through the real driver: the table of the
// frequency the driver produces reaches G0, and its stop too.
TEST_F(PilotePux, GenerateurDeLaFenetreJusquAG0) {
  ASSERT_TRUE(b.detecte());
  TgenerateurPUX g;
  g.fixeForme(TsignalPUX::carre);
  // An empty string from fixeFrequence means the value was accepted.
  ASSERT_EQ(g.fixeFrequence("5000"), "");
  g.marche(b.pilote());
  EXPECT_EQ(g.frequence(), 5000);
  ASSERT_EQ(g.nombre(), 9600);
  sim::EtatInterface::GenerateurG0 g0;
  b.crochets.avecEmulateur([&](sim::Emulateur& e) { g0 = e.etat().generateurG0; });
  EXPECT_TRUE(g0.actif);
  ASSERT_EQ(g0.echantillons.size(), 9600u);
  EXPECT_TRUE(std::equal(g0.echantillons.begin(), g0.echantillons.end(), g.table().begin()));
  // The square table starts on the -5 V code and ends on the +5 V code.
  EXPECT_EQ(g0.echantillons.front(), tablePUX::code(-5));
  EXPECT_EQ(g0.echantillons.back(), tablePUX::code(5));
  g.arret(b.pilote());
  b.crochets.avecEmulateur([&](sim::Emulateur& e) { g0 = e.etat().generateurG0; });
  EXPECT_FALSE(g0.actif);
}

// The frequency meter's "Test" on the PUX II: its period count, read
// through the library at the PUX II's own tick, gives the source's 440 Hz.
TEST_F(PilotePux, FrequencemetreLitLaPeriodeAuPasDeLaPux) {
  ASSERT_TRUE(b.detecte());
  b.crochets.avecEmulateur([](sim::Emulateur& e) {
    e.etat().entreesFront[0] = sim::ModeleSignal{sim::Forme::carre, 2.5, 2.5, 440};
  });
  Tfrequence& f = *b.graphe.frequence;
  f.FreqEA11 = false;
  f.numVoie = 0;
  // The count comes from a single long-word query built by Commande; reponseSure confirms a real
  // answer came back.
  const std::uint32_t n = b.liaison.getLongWord(f.Commande(true));
  ASSERT_TRUE(b.liaison.reponseSure());
  EXPECT_EQ(b.liaison.dtPivane, 2e-7);
  // At 0.2 µs per tick one 440 Hz period is 1 / 440 / 2e-7 ≈ 11364 ticks; the frequency derived
  // from it must land within 0.1 % of 440.
  ASSERT_TRUE(f.litCompte(n, true, b.liaison.dtPivane));
  EXPECT_NEAR(f.ValeurCourante, 440.0, 440.0 * 0.001);
}

TEST(FrequenceGBF, HorlogeEtDiviseurSelonLaFrequence) {
  struct Cas {
    int demande, nombre, frequence, reload, horloge;
  };
  // The asked frequency can be rounded (99999 gives 100000) or raised (0 gives 1); 5000 and 100000
  // keep reload and horloge at 0, 1000 uses horloge 1, and 100, 10 and 1 use horloge 2.
  for (const Cas& c : {Cas{5000, 9600, 5000, 0, 0}, Cas{99999, 480, 100000, 0, 0},
                       Cas{100, 13333, 100, 65533, 2}, Cas{10, 15384, 10, 65510, 2},
                       Cas{1000, 12000, 1000, 65535, 1}, Cas{0, 15936, 1, 65285, 2}}) {
    const TfrequenceGBF f = frequenceGBF(c.demande);
    EXPECT_EQ(f.nombre, c.nombre) << c.demande;
    EXPECT_EQ(f.frequence, c.frequence) << c.demande;
    EXPECT_EQ(f.reload, c.reload) << c.demande;
    EXPECT_EQ(f.horloge, c.horloge) << c.demande;
  }
}

TEST_F(PilotePux, DebrancheePendantUnBalayagePuisRebranchee) {
  ASSERT_TRUE(b.detecte());
  deuxEntrees(sinusoide(2.0, 3.0), constante(1.0));
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.controle->toucheEspace());
  // Waiting for more than 10 points makes sure the unplugging happens inside the sweep.
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.graphe.NbreCourant > 10; }, 5000));
  b.crochets.branche(false);
  // The loss reaches the test through liaison.interfacePerdue, which sets perdue.
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.perdue; }, 5000));
  EXPECT_FALSE(b.liaison.BrixoPresent);
  EXPECT_EQ(b.vueLiaison.statut, "Brixo VYK/PUX II non détectée");
  EXPECT_EQ(b.vue.statut[1], texteAcq::interrompue);
  // Fewer than 128 points: the sweep stopped where the interface was lost.
  EXPECT_LT(b.graphe.NbreCourant, 128);

  b.crochets.branche(true);
  ASSERT_TRUE(b.detecte());
  // interfaceRetrouvee, after a new detection, lets the control launch a sweep again.
  b.controle->interfaceRetrouvee();
  // termine() searches every status recorded so far, so the first sweep's statuses are cleared
  // before the second is judged.
  b.vue.statuts0.clear();
  ASSERT_TRUE(b.controle->toucheEspace());
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.termine(); }, 10000));
  EXPECT_EQ(b.graphe.NbreAff, 128);
}

TEST_F(PilotePux, OctetsPerdusDansLaBibliothequeFinissentLeBalayageCourt) {
  ASSERT_TRUE(b.detecte());
  deuxEntrees(sinusoide(2.0, 3.0), constante(1.0));
  b.controle->AfficheReglage();
  ASSERT_TRUE(b.controle->toucheEspace());
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.graphe.NbreCourant > 10; }, 5000));
  // lectureCourte makes the library drop bytes while the sweep is running.
  b.crochets.lectureCourte();
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.vue.statut[1] == texteAcq::interrompue; }, 5000));
  // The sweep ends short instead of waiting forever for bytes that will not come.
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.controle->etat().etatAcq != eaMajResul; }, 5000));
  EXPECT_LT(b.graphe.NbreAff, 128);
  EXPECT_GT(b.graphe.NbreAff, 10);
  // Every point kept is whole: the constant input never shows a shifted byte.
  for (int i = 0; i < b.graphe.NbreAff; ++i)
    ASSERT_NEAR(b.graphe.voie(7)->vecteurAff[std::size_t(i)], 1.0, 0.01) << i;
  // The interface stays in use; the next sweep is whole.
  EXPECT_TRUE(b.liaison.BrixoPresent);
  // Cleared for the same reason as in the unplugging test, so only this sweep's finish counts.
  b.vue.statuts0.clear();
  ASSERT_TRUE(b.controle->toucheEspace());
  ASSERT_TRUE(b.boucle.jusqua([&] { return b.termine(); }, 10000));
  EXPECT_EQ(b.graphe.NbreAff, 128);
}

TEST_F(PilotePux, UnPointDEntreeQuiNeRevientPasNeBloquePasLaFenetre) {
  ASSERT_TRUE(b.detecte());
  // _SendH8 is made never to return, so the next write hangs inside the library.
  b.crochets.bloque("_SendH8");
  bool evenement = false;
  // The event is posted from another thread and joined, so it is queued before the blocking write
  // starts and can only run while the write waits.
  std::thread autre([&] { b.boucle.poste([&] { evenement = true; }); });
  autre.join();
  const double t0 = commun::msReelles();
  b.liaison.ecritBrixo("WEA 1");
  const double duree = commun::msReelles() - t0;
  // The write gives up after about TPUX2::delaiAppelMs, no more than 50 ms early and under 1 s
  // late.
  EXPECT_GE(duree, TPUX2::delaiAppelMs - 50);
  EXPECT_LT(duree, TPUX2::delaiAppelMs + 1000);
  EXPECT_TRUE(evenement);  // the window's events ran meanwhile
  EXPECT_TRUE(b.pilote().bloquee());
  // After the timeout the interface counts as lost and interfacePerdue has run.
  EXPECT_FALSE(b.liaison.BrixoPresent);
  EXPECT_TRUE(b.perdue);
  // Never called again: a new detection gives up at once.
  const double t1 = commun::msReelles();
  EXPECT_FALSE(b.liaison.detecteInterface());
  EXPECT_LT(commun::msReelles() - t1, 1000);
  // Releases the blocked entry point before the fixture is torn down.
  b.crochets.bloque(nullptr);
}

TEST_F(PilotePux, UnSecondProgrammeEstRefuseAvecUnMessage) {
  ASSERT_TRUE(b.detecte());
  // A second loaded driver uses the same private run-time folder, hence the same exclusivity lock
  // as the first.
  PiloteCharge autre(b.boucle, [](int) {});
  ASSERT_NE(autre.pilote, nullptr);
  sim::HorlogeSimulee h;
  sim::PortEmule p{h};
  sim::VueLiaisonMuette v;
  // A separate link of its own on the same loop, over an emulated port with nothing plugged into
  // it.
  TLiaison l{p, b.boucle, v};
  l.puxDllChargee = true;
  l.pilotePux = autre.pilote.get();
  EXPECT_FALSE(l.detecteInterface());
  // The refusal's status carries texteOccupationPux after the usual not-detected text.
  EXPECT_EQ(v.statut, std::string("Brixo VYK/PUX II non détectée : ") + texteOccupationPux);
  // Once the first one lets go, the second gets it.
  b.pilote().ferme();
  EXPECT_TRUE(l.detecteInterface());
  EXPECT_TRUE(l.PuxActif);
  // The second driver is closed too before both go out of scope.
  autre.pilote->ferme();
}

TEST_F(PilotePux, LaReceptionSArreteAuCompteDemande) {
  ASSERT_TRUE(b.detecte());
  // One channel, 100 points, on input 3, while the reception asks for only 10 bytes.
  b.liaison.ecritBrixo("WPE 1 100 1000 1 3");
  b.pilote().lanceReception(10, 1);
  b.liaison.ecritBrixo("WGOR");
  // The reception ends once its count is reached, well before the stream does.
  ASSERT_TRUE(b.boucle.jusqua([&] { return !b.pilote().receptionEnCours(); }, 5000));
  // The stream goes on (100 points) but the buffer holds the 10 bytes asked.
  ASSERT_TRUE(b.boucle.jusqua([&] { return dernierBalayage().prog.pointsApres == 100; }, 2000));
  std::uint8_t t[64];
  // Drains whatever the queued driver messages have not already taken.
  b.pilote().lit(t, sizeof t);  // what the window's messages left, if anything
  EXPECT_EQ(b.pilote().recus(), 10);
  EXPECT_EQ(b.pilote().getChar(), 0);  // nothing beyond, and no step past the end
  EXPECT_EQ(b.pilote().getChar(), 0);
  // Reaching the asked count is not a short reception.
  EXPECT_FALSE(b.pilote().receptionCourte());
  // The rest is still waiting in the library: the next query drains it first.
  b.crochets.avecEmulateur([](sim::Emulateur& e) { e.etat().entrees[3].code = 321; });
  // The query gets 321 back, so the leftover stream bytes were drained and did not end up in its
  // answer.
  EXPECT_EQ(commandes::lisEA(b.liaison, 3), 321);
}
