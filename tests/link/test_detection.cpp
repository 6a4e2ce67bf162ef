/*
 * Tests how the link finds its interface, using a bench that joins a simulated serial port, one or
 * more emulators and a simulated clock. Each test sets up which ports are silent, busy, refused or
 * plugged. It then calls detecteInterface and checks the ports opened and their order, the
 * commands sent, what the view shows and how much simulated time passed. Later groups test the
 * ASCII receiver for the version line, how a version number is read from text, the table of
 * permissions by version and the ROM reminder counters. Each test builds its own bench, so state
 * carries over only between repeated detections in the same test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "banc_liaison.h"

using ::testing::Contains;
using ::testing::ElementsAre;

namespace {

TEST(Detection, TrouveSurCom7ApresPortsAbsentsMuetsEtOccupes) {
  BancLiaison b;
  b.port.ajouteMuet(2);
  b.port.ajouteOccupe(4);
  // The ports are opened in rising order 2, 4 and 7, and the remembered COM1 is never opened
  // because it is absent.
  b.port.branche(7, b.emulateur);
  b.liaison.NumCom = 1;  // remembered port, now absent

  EXPECT_TRUE(b.liaison.detecteInterface());

  EXPECT_THAT(b.port.ouvertures(), ElementsAre(2, 4, 7));
  EXPECT_EQ(b.liaison.NumCom, 7);
  EXPECT_TRUE(b.liaison.BrixoPresent);
  EXPECT_FALSE(b.liaison.PuxActif);
  EXPECT_EQ(b.liaison.VersionBrixo, "BRIXO VYK2 V1.29");
  EXPECT_EQ(b.liaison.NumeroVersion, 129);
  // Only one serial error status appears, although a silent port and a busy port were both tried
  // before COM7.
  EXPECT_THAT(b.vue.statuts0,
              ElementsAre("Vérification présence d'Brixo VYK ou PUX II",
                          "Erreur  gestion voie série", "Brixo VYK II présente"));
  EXPECT_THAT(b.commandes, ElementsAre("WVERSION", "WRESET", "WBIN", "WBAUDS 1"));
  EXPECT_FALSE(b.vue.brixoAbsent);
  EXPECT_EQ(b.vue.sablier, 0);
  EXPECT_EQ(b.vue.configurations, 1);
  // WBAUDS 1 moves both the port and the emulator to index 1 (19200 baud). The expected time is 18
  // × 55 = 990 ms for silent COM2, plus 1000 ms, which gives 1990 ms.
  EXPECT_EQ(b.port.vitesse(), 19200);
  EXPECT_EQ(b.emulateur.etat().indexVitesse, 1);
  EXPECT_TRUE(b.emulateur.etat().binaire);
  EXPECT_EQ(b.liaison.recepteur(), TLiaison::Recepteur::binaire);
  // A silent port costs its 1 s version wait; then WRESET and WBAUDS 500 ms each.
  EXPECT_NEAR(b.horloge.maintenantMs(), 18 * 55 + 500 + 500, 1);
}

TEST(Detection, UnPortInterditDonneLIndicationDuGroupe) {
  BancLiaison b;
  // The refusal text reaches the view unchanged, so the user sees which group to join.
  b.port.ajouteInterdit(2, "Accès refusé à /dev/ttyUSB0 : l'utilisateur doit être membre du groupe dialout");
  b.port.ajouteOccupe(3);
  EXPECT_FALSE(b.liaison.detecteInterface());
  // Both are tried (refused counts as existing) and fail at the open.
  EXPECT_THAT(b.port.ouvertures(), ElementsAre(2, 3));
  EXPECT_THAT(b.vue.statuts0, Contains("Erreur  gestion voie série"));
  // The hint stays in panel 1 beside the messages of the detection.
  EXPECT_EQ(b.vue.statut[1], "Accès refusé à /dev/ttyUSB0 : l'utilisateur doit être membre du groupe dialout");
  EXPECT_TRUE(b.vue.brixoAbsent);
}

TEST(Detection, LePortMemoriseEstEssayePremier) {
  BancLiaison b;
  sim::Emulateur autre;
  b.port.branche(2, autre);
  b.port.branche(5, b.emulateur);
  // The remembered COM5 answers at once, so the other emulator on COM2 is never opened. Index 0
  // avoids the speed change.
  b.liaison.NumCom = 5;
  b.liaison.indexVitesse = 0;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_THAT(b.port.ouvertures(), ElementsAre(5));
  EXPECT_EQ(b.liaison.NumCom, 5);
}

TEST(Detection, RienNeRepondAfficheLePanneauAbsent) {
  BancLiaison b;
  b.port.ajouteMuet(3);
  b.port.ajouteMuet(12);
  // An emulator that answers a foreign version string is rejected like a silent port.
  sim::Emulateur etranger(sim::ConfigEmulateur{.version = "MODEM OK V2.00"});
  b.port.branche(9, etranger);

  EXPECT_FALSE(b.liaison.detecteInterface());

  EXPECT_FALSE(b.liaison.BrixoPresent);
  // With no remembered port answering, the message names COM12, the last of 3, 9 and 12 to be
  // tried.
  EXPECT_EQ(b.vue.statut[0], "Brixo VYK II non détectée sur COM12");
  EXPECT_TRUE(b.vue.brixoAbsent);
  EXPECT_EQ(b.vue.commandesCoupees, 1);
  EXPECT_EQ(b.vue.sablier, 0);
  // On failure the port is closed, the command controls are disabled once, and no configuration is
  // pushed to the view.
  EXPECT_FALSE(b.port.estOuvert());
  EXPECT_EQ(b.vue.configurations, 0);
  // Nothing is sent once nothing answered.
  b.liaison.ecritBrixo("WRESET");
  EXPECT_TRUE(b.commandes.empty());
}

TEST(Detection, LeMessageNommeLePortAttenduPasLeDernierEssaye) {
  struct Cas {
    int numCom;
    const char* attendu;
  };
  // The remembered COM3 answers garbage; the machine's own COM1 and COM5
  // are silent. COM9 does not exist: then the last port tried is named.
  for (const Cas c : {Cas{3, "Brixo VYK II non détectée sur COM3"}, Cas{9, "Brixo VYK II non détectée sur COM5"}}) {
    BancLiaison b;
    b.emulateur.pannes().charabia = true;
    b.port.ajouteMuet(1);
    b.port.branche(3, b.emulateur);
    b.port.ajouteMuet(5);
    b.liaison.NumCom = c.numCom;
    EXPECT_FALSE(b.liaison.detecteInterface());
    EXPECT_EQ(b.vue.statut[0], c.attendu);
    // NumCom keeps the remembered number in both cases, even though detection failed.
    EXPECT_EQ(b.liaison.NumCom, c.numCom);
  }
}

TEST(Detection, SansAucunPortLeMessageNommeLePortMemorise) {
  BancLiaison b;
  b.liaison.NumCom = 4;
  EXPECT_FALSE(b.liaison.detecteInterface());
  // With no port present at all, the remembered COM4 is named. In the COM9 case above, the ports
  // that did exist named the message.
  EXPECT_EQ(b.vue.statut[0], "Brixo VYK II non détectée sur COM4");
  // 50 absent ports cost no time at all.
  EXPECT_EQ(b.horloge.maintenantMs(), 0);
}

TEST(Detection, AvecLaBibliothequePuxLeMessageCiteLesDeuxInterfaces) {
  BancLiaison b;
  b.liaison.puxDllChargee = true;
  EXPECT_FALSE(b.liaison.detecteInterface());
  // Once the PUX library is loaded, the message names both interfaces and no port.
  EXPECT_EQ(b.vue.statut[0], "Brixo VYK/PUX II non détectée");
}

TEST(Detection, UnPortQuiRepondDuCharabiaEstSaute) {
  BancLiaison b;
  sim::Emulateur bruyant;
  bruyant.pannes().charabia = true;
  // COM1 answers garbage and is skipped, and detection goes on to COM2.
  b.port.branche(1, bruyant);
  b.port.branche(2, b.emulateur);
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_EQ(b.liaison.NumCom, 2);
}

TEST(Detection, UneReponseTardiveDeDeuxSecondesNestPasAttendue) {
  BancLiaison b;
  // A 2000 ms delay is longer than the version wait (18 ticks, about 990 ms), so the interface
  // counts as absent.
  b.emulateur.pannes().retardMs = 2000;
  b.port.branche(1, b.emulateur);
  EXPECT_FALSE(b.liaison.detecteInterface());
}

TEST(Detection, VitesseZeroNEnvoiePasWBAUDS) {
  BancLiaison b;
  b.port.branche(1, b.emulateur);
  b.liaison.indexVitesse = 0;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_THAT(b.commandes, ElementsAre("WVERSION", "WRESET", "WBIN"));
  // With index 0 no WBAUDS is sent and the port stays at 9600 baud.
  EXPECT_EQ(b.port.vitesse(), 9600);
}

TEST(Detection, VitesseTroisEtLaLiaisonRestePraticable) {
  BancLiaison b;
  b.port.branche(1, b.emulateur);
  // The query after the switch to 57600 reads back a negative code. This shows that the link still
  // exchanges binary words correctly at the new speed.
  b.emulateur.etat().entrees[3].code = -1234;
  b.liaison.indexVitesse = 3;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_THAT(b.commandes, Contains("WBAUDS 3"));
  EXPECT_EQ(b.port.vitesse(), 57600);
  EXPECT_EQ(b.liaison.getInt("WEA 3"), -1234);
}

TEST(Detection, EnModeDeconnecteNiWRESETNiAttente) {
  BancLiaison b;
  b.port.branche(1, b.emulateur);
  b.liaison.indexVitesse = 0;
  // In disconnected mode, WRESET and its 500 ms wait are both skipped.
  b.liaison.modeDeconnecte = [] { return true; };
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_THAT(b.commandes, ElementsAre("WVERSION", "WBIN"));
}

TEST(Detection, UnClicPendantLaRechercheNeLaRelancePas) {
  BancLiaison b;
  b.port.ajouteMuet(1);
  b.port.branche(2, b.emulateur);
  int relances = 0;
  // The clock hook starts detection again each time the outer detection pumps. Every nested call
  // fails, yet each port is opened only once and the view is configured once.
  b.horloge.pendantPompe = [&] {
    if (!b.liaison.detecteInterface()) ++relances;
  };
  EXPECT_TRUE(b.liaison.detecteInterface());
  b.horloge.pendantPompe = nullptr;
  EXPECT_GT(relances, 0);
  EXPECT_EQ(b.vue.configurations, 1);
  EXPECT_THAT(b.port.ouvertures(), ElementsAre(1, 2));
}

// ---- the version line ----

TEST(LigneAscii, SautDeLigneIgnoreEtCoupureA255) {
  BancLiaison b;
  const std::string reçu = "AB\nC\r\n";
  // The LF is dropped and the CR ends the line, so "AB\nC\r\n" gives "ABC" with FinDeChaine set.
  b.liaison.TriggerAvailAsc(reinterpret_cast<const std::uint8_t*>(reçu.data()), reçu.size());
  EXPECT_EQ(b.liaison.chaineLue, "ABC");
  EXPECT_TRUE(b.liaison.FinDeChaine);

  b.liaison.chaineLue.clear();
  const std::string long_(300, 'x');
  // 300 bytes without an end of line are kept to 255.
  b.liaison.TriggerAvailAsc(reinterpret_cast<const std::uint8_t*>(long_.data()), long_.size());
  EXPECT_EQ(b.liaison.chaineLue.size(), 255u);
}

TEST(LigneAscii, ReponseAvecSautDeLigneEtReponseTropLongue) {
  // CR LF after the reply: the LF is left for later and dropped.
  BancLiaison b(sim::ConfigEmulateur{.version = "BRIXO VYK2 V1.27\r\n"});
  b.port.branche(1, b.emulateur);
  b.liaison.indexVitesse = 0;
  // TestROM is cleared so that 1.27 brings no reminder into this check.
  b.liaison.TestROM = false;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_EQ(b.liaison.VersionBrixo, "BRIXO VYK2 V1.27");
  EXPECT_EQ(b.liaison.NumeroVersion, 127);

  BancLiaison l(sim::ConfigEmulateur{.version = "BRIXO VYK2 V1.29 " + std::string(400, '#')});
  l.port.branche(1, l.emulateur);
  EXPECT_TRUE(l.liaison.detecteInterface());
  EXPECT_EQ(l.liaison.VersionBrixo.size(), 255u);
  // The version text is cut to 255 characters, but the number is still read from its start.
  EXPECT_EQ(l.liaison.NumeroVersion, 129);
}

TEST(Version, NumeroTireDeLaReponse) {
  struct Cas {
    const char* reponse;
    int numero;
  };
  const Cas cas[] = {
      {"BRIXO VYK2 V1.29", 129}, {"VYK2 V1,20", 120},   {"BRIXO VYK2 ROM V1.05xyz", 105},
      {"V2.00 VYK2", 200},       {"BRIXO VYK2", 0},     {"BRIXO VYK2 Vabc", 0},
      {"VYK2VYK2 V1.18", 118},   {"BRIXO VYK2 V1.2", 120}, {"", 0},
  };
  // The expected numbers read as the digit before the point or comma times 100, plus the two
  // digits after it. A single digit counts as tens (V1.2 gives 120), trailing letters are ignored,
  // and text with no digits or an empty answer gives 0.
  for (const Cas& c : cas) EXPECT_EQ(numeroVersionDe(c.reponse), c.numero) << c.reponse;
}

TEST(Version, TableDesPermissions) {
  struct Cas {
    int version;
    bool monocoup, preAcq, reco, base32, rappel;
  };
  const Cas cas[] = {
      {117, false, false, false, false, true}, {118, true, false, false, false, true},
      {119, true, false, false, false, true},  {120, false, false, false, false, true},
      {121, true, false, false, false, true},  {122, true, false, false, false, true},
      {123, true, true, false, false, true},   {124, true, true, true, false, true},
      {126, true, true, true, false, true},    {127, true, true, true, true, true},
      {128, true, true, true, true, false},    {129, true, true, true, true, false},
  };
  for (const Cas& c : cas) {
    // Version 120 is a gap with no single-shot sync. The reminder holds up to 127 and stops from
    // 128.
    const PermissionsVersion p = permissionsVYK2(c.version, true, true);
    EXPECT_EQ(p.SynchroMonocoupPermis, c.monocoup) << c.version;
    EXPECT_EQ(p.PreAcqPermis, c.preAcq) << c.version;
    EXPECT_EQ(p.avecReconnaissance, c.reco) << c.version;
    EXPECT_EQ(p.base32Permis, c.base32) << c.version;
    EXPECT_EQ(p.rappelRom, c.rappel) << c.version;
  }
  // The second argument set to false turns recognition off even at 129, and the third set to false
  // turns the reminder off even at 100.
  EXPECT_FALSE(permissionsVYK2(129, false, true).avecReconnaissance);
  EXPECT_FALSE(permissionsVYK2(100, true, false).rappelRom);
  // For the PUX II the reminder stops at 104, and single-shot sync is already allowed at 100.
  EXPECT_TRUE(permissionsPUX2(103, true).rappelRom);
  EXPECT_FALSE(permissionsPUX2(104, true).rappelRom);
  EXPECT_TRUE(permissionsPUX2(100, true).SynchroMonocoupPermis);
}

TEST(Version, Version120SansMonocoupDeBoutEnBout) {
  BancLiaison b(sim::ConfigEmulateur{.version = "BRIXO VYK2 V1.20"});
  b.port.branche(1, b.emulateur);
  b.liaison.TestROM = false;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_EQ(b.liaison.NumeroVersion, 120);
  EXPECT_FALSE(b.liaison.SynchroMonocoupPermis);
  EXPECT_FALSE(b.liaison.PreAcqPermis);
  EXPECT_FALSE(b.liaison.avecReconnaissance);
  // The view's recognition flag follows avecReconnaissance, here off for 1.20.
  EXPECT_FALSE(b.vue.recon);
}

TEST(Version, FichierCapteursPerimeCoupeLaReconnaissance) {
  BancLiaison b;
  b.port.branche(1, b.emulateur);
  b.liaison.fichierCapteursAJour = [] { return false; };
  b.liaison.CompteurAuto = 0;
  b.liaison.indexVitesse = 0;  // the next detection talks at 9600 again
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_FALSE(b.liaison.avecReconnaissance);
  EXPECT_FALSE(b.vue.recon);
  // CompteurAuto at 0 shows the message and moves to 1. At 16 it wraps to 0 without showing it.
  EXPECT_THAT(b.vue.erreurs, ElementsAre("Mettre à jour votre fichier vyk2.cpt"));
  EXPECT_EQ(b.liaison.CompteurAuto, 1);
  // Only every 17th start shows the message.
  b.liaison.CompteurAuto = 16;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_EQ(b.liaison.CompteurAuto, 0);
  EXPECT_EQ(b.vue.erreurs.size(), 1u);

  BancLiaison a;
  a.port.branche(1, a.emulateur);
  // A default bench has an up-to-date sensor file, so recognition is on.
  EXPECT_TRUE(a.liaison.detecteInterface());
  EXPECT_TRUE(a.liaison.avecReconnaissance);
  EXPECT_TRUE(a.vue.recon);
}

// ---- the ROM reminder ----

TEST(RappelRom, NePlusReposerLaQuestionArreteLeRappel) {
  BancLiaison b(sim::ConfigEmulateur{.version = "BRIXO VYK2 V1.27"});
  b.port.branche(1, b.emulateur);
  b.vue.reponseRappel = IVueLiaison::ReponseRappel::nePlusReposer;
  b.liaison.indexVitesse = 0;
  b.liaison.TestROM = true;
  b.liaison.CompteurROM = 0;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_THAT(b.vue.rappels, ElementsAre("Faire une mise à jour de la ROM de VYK 2"));
  // The answer "never ask again" clears TestROM, so the next detection shows no reminder even with
  // CompteurROM back at 0.
  EXPECT_FALSE(b.liaison.TestROM);
  EXPECT_EQ(b.liaison.CompteurROM, 1);
  b.liaison.CompteurROM = 0;
  EXPECT_TRUE(b.liaison.detecteInterface());
  EXPECT_EQ(b.vue.rappels.size(), 1u);
}

// The reminder waits for the user without holding the detection: the
// interface of an old firmware (1.20 here) is set up meanwhile.
TEST(RappelRom, LaDetectionSePoursuitPendantQueLeRappelAttend) {
  BancLiaison b(sim::ConfigEmulateur{.version = "BRIXO VYK2 V1.20"});
  b.port.branche(1, b.emulateur);
  // The view does not answer at once. It keeps the answer callback in reponseEnAttente, and
  // detection finishes without it.
  b.vue.repondRappel = false;
  b.liaison.indexVitesse = 0;
  b.liaison.TestROM = true;
  b.liaison.CompteurROM = 0;
  ASSERT_TRUE(b.liaison.detecteInterface());
  EXPECT_EQ(b.vue.rappels.size(), 1u);
  EXPECT_EQ(b.liaison.NumeroVersion, 120);
  EXPECT_FALSE(b.liaison.SynchroMonocoupPermis);
  EXPECT_FALSE(b.liaison.PreAcqPermis);
  EXPECT_EQ(b.vue.statuts0.back(), "Brixo VYK II présente");
  EXPECT_EQ(b.vue.configurations, 1);
  EXPECT_THAT(b.commandes, ElementsAre("WVERSION", "WRESET", "WBIN"));
  // Answered later: the answer still counts.
  ASSERT_TRUE(b.vue.reponseEnAttente);
  EXPECT_TRUE(b.liaison.TestROM);
  // Calling the stored callback after detection has ended still clears TestROM.
  b.vue.reponseEnAttente(IVueLiaison::ReponseRappel::nePlusReposer);
  EXPECT_FALSE(b.liaison.TestROM);
}

TEST(RappelRom, ReviensToutesLes33Demarrages) {
  BancLiaison b(sim::ConfigEmulateur{.version = "BRIXO VYK2 V1.27"});
  b.port.branche(1, b.emulateur);
  b.liaison.indexVitesse = 0;
  int montres = 0;
  for (int i = 0; i < 66; ++i) {
    ASSERT_TRUE(b.liaison.detecteInterface());
    montres = int(b.vue.rappels.size());
  }
  // Over 66 starts with 1.27 the reminder appears twice, once every 33 starts. The counter ends
  // back at 0 and TestROM stays set without an answer.
  EXPECT_EQ(montres, 2);
  EXPECT_TRUE(b.liaison.TestROM);
  EXPECT_EQ(b.liaison.CompteurROM, 0);

  BancLiaison a;  // 1.29 is current: never reminded
  a.port.branche(1, a.emulateur);
  EXPECT_TRUE(a.liaison.detecteInterface());
  EXPECT_TRUE(a.vue.rappels.empty());
}

}  // namespace
