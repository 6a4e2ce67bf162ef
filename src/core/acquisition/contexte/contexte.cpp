/*
 * Out-of-line steps of the acquisition context: the timer period is stored in the shared state as
 * it is set, and elapsed time is read from the shared clock.
 */
#include "core/acquisition/contexte/contexte.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/base/horloge.h"
#include "core/base/minuterie.h"

void TcontexteAcq::fixePeriode(int ms) {
  etat.periodeTimer = ms;
  minuterie.fixePeriode(ms);
}

void TcontexteAcq::timer(bool actif) { actif ? minuterie.demarre() : minuterie.arrete(); }

double TcontexteAcq::maintenantMs() { return horloge.maintenantMs(); }

double TcontexteAcq::secondesDepuisDebut() {
  // Both times are clock milliseconds, so a start at 2000 ms read at 5500 ms gives 3.5 s.
  return (horloge.maintenantMs() - etat.DebutAcquisition) / 1000.0;
}

void TcontexteAcq::nonDisponible() { statut(1, texteAcq::nonDisponible); }
