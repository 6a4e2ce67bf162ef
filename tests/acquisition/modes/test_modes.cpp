// The tables of acquisition modes and triggers: what a tick does in each
// mode and state, the timer periods, and the launch lines of each trigger.
#include <gtest/gtest.h>

#include "core/acquisition/declenchement/declenchement.h"
#include "core/acquisition/modes/table_modes.h"
#include "core/link/commandes/lancement.h"

namespace {

// The tick action depends on the state only for some modes: AcqTemps and AcqUnMega change with it,
// while AcqClavier, AcqCardiaque and AcqFiltre give one action in all four states. A mode value
// made by casting 9 falls back to rien.
TEST(TableModes, ActionsEtPeriodesParMode) {
  const TtableDeclenchements declenchements;
  // The mode table is built from the trigger table, so the trigger table is made first.
  const TtableModes modes(declenchements);
  auto actionTick = [&](TModeAcq m, TetatAcq e) { return modes.de(m).actionTick(e); };
  // The second argument is the slow flag and the third the analog output period. Only AcqSortieAna
  // is given a nonzero period, and it comes back as is: 40 gives 40 ms.
  auto periodeTimerMs = [&](TModeAcq m, bool lente, int sortieAna) {
    return modes.de(m).periodeTimer(lente, sortieAna);
  };
  EXPECT_EQ(actionTick(AcqTemps, eaAttenteSynchro), TactionTick::mesureSiUtilisateur);
  EXPECT_EQ(actionTick(AcqTemps, eaAttenteResul), TactionTick::progression);
  EXPECT_EQ(actionTick(AcqTemps, eaMajResul), TactionTick::fin);
  EXPECT_EQ(actionTick(AcqTemps, eaTerminee), TactionTick::rien);
  EXPECT_EQ(actionTick(AcqUnMega, eaAttenteSynchro), TactionTick::rien);
  EXPECT_EQ(actionTick(AcqUnMega, eaAttenteResul), TactionTick::progressionMega);
  EXPECT_EQ(actionTick(AcqUnMega, eaMajResul), TactionTick::fin);
  for (TetatAcq e : {eaAttenteSynchro, eaAttenteResul, eaMajResul, eaTerminee}) {
    EXPECT_EQ(actionTick(AcqClavier, e), TactionTick::mesure);
    EXPECT_EQ(actionTick(AcqCardiaque, e), TactionTick::cardiaque);
    EXPECT_EQ(actionTick(AcqFiltre, e), TactionTick::filtre);
  }
  EXPECT_EQ(actionTick(AcqSortieAna, eaAttenteResul), TactionTick::sortieAnaPas);
  EXPECT_EQ(actionTick(AcqPivane, eaMajResul), TactionTick::pivaneFin);
  EXPECT_EQ(actionTick(static_cast<TModeAcq>(9), eaAttenteResul), TactionTick::rien);

  EXPECT_EQ(periodeTimerMs(AcqPoint, false, 0), 250);
  EXPECT_EQ(periodeTimerMs(AcqClavier, true, 0), 1000);
  // The slow flag lengthens AcqClavier to 1000 ms but leaves AcqTemps at 250 ms.
  EXPECT_EQ(periodeTimerMs(AcqTemps, true, 0), 250);
  EXPECT_EQ(periodeTimerMs(AcqUnMega, false, 0), 250);
  EXPECT_EQ(periodeTimerMs(AcqCardiaque, false, 0), 500);
  EXPECT_EQ(periodeTimerMs(AcqFiltre, false, 0), 1000);
  EXPECT_EQ(periodeTimerMs(AcqSortieAna, false, 40), 40);
}

// Only the trigger mode and the points-before count change between cases; every other launch
// parameter is the same. The expected strings therefore show which fields each mode puts on its
// lines: the front '2' gives "2", threshold 100 with montant false gives "100 D", and a nonzero
// count moves front and threshold modes to a pre-trigger line with an empty lance.
TEST(Lancement, ParModeDeDeclenchement) {
  struct Cas {
    TModeSynchro mode;
    long avant;
    const char* lanceR;
    const char* lance;
    const char* resultats;
  };
  const Cas cas[] = {
      {S_front, 0, "WGOFR 2", "WGOF 2", ""},
      {S_front, 10, "WFPREAC 10 2", "", ""},
      {S_seuil, 0, "WGOAR 100 D 0", "WGOA 100 D 0", ""},
      {S_seuil, 7, "WAPREAC 7 100 D", "", ""},
      {S_relaxe, 0, "WGOR", "WGO", ""},
      {S_clavier, 0, "WGOR", "WGO", ""},
      {s_bouge, 0, "WGOR", "WGO", ""},
      {s_sodar, 0, "WSODAR", "WSODAR", ""},
      {s_brulon, 0, "WBRULON 1 6", "WGO", ""},
      {S_nerf, 0, "WGENEACQUI 1 200 3 4 12 5 1", "WGO", "WRESUL 0 1000"},
  };
  const TtableDeclenchements declenchements;
  for (const Cas& c : cas) {
    TparametresLancement p;
    p.front = '2';
    p.montant = false;
    p.seuil = 100;
    p.monocoupPermis = true;
    p.pointsAvant = c.avant;
    // frontEcho and sortieEmetteur appear only in the brulon line, as "WBRULON 1 6".
    p.frontEcho = 1;
    p.sortieEmetteur = 6;
    // The nerf fields come out in this order in "WGENEACQUI 1 200 3 4 12 5 1", with true written
    // as 1.
    p.nerf = {'1', 200, 3, 4, 12, 5, true};
    p.nbreInter = 500;
    p.nbreVoie = 2;
    const TordresLancement o = declenchements.de(c.mode).ordres(p);
    // The mode is streamed as an int so that a failing case names its trigger.
    EXPECT_EQ(o.lanceR, c.lanceR) << int(c.mode);
    EXPECT_EQ(o.lance, c.lance) << int(c.mode);
    EXPECT_EQ(o.resultats, c.resultats) << int(c.mode);
  }
}

}  // namespace
