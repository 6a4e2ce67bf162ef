#include "core/acquisition/contexte/contexte.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/base/horloge.h"

void TcontexteAcq::fixePeriode(int ms) {
  etat.periodeTimer = ms;
  vue.periodeTimer(ms);
}

double TcontexteAcq::maintenantMs() { return horloge.maintenantMs(); }

double TcontexteAcq::secondesDepuisDebut() {
  return (horloge.maintenantMs() - etat.DebutAcquisition) / 1000.0;
}

void TcontexteAcq::nonDisponible() { statut(1, texteAcq::nonDisponible); }
