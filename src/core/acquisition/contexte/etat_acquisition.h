#pragma once
// Where the current recording stands: the acquisition fields of the main
// window. The control owns them; its modes and triggers work on them while
// it lends them its context.

#include <string>

#include "core/channels/model/enumerations.h"

// What one tick of the acquisition timer does in a mode and state.
enum class TactionTick {
  rien,
  mesure,              // the live values (mesureCourante)
  mesureSiUtilisateur, // the live values in the user-started trigger modes only
  progression,         // sweep progress of a time sweep
  progressionMega,     // 1 MHz progress
  fin,                 // end of the sweep (finBalayage)
  point,               // point-mode tick (unless "sur Front" while "Stop" shows)
  pivaneProgression,
  pivaneFin,
  sortieAnaPas,        // next analog-output step
  cardiaque,           // cardiac tick
  filtre               // filter tick
};

struct TetatAcquisition {
  TetatAcq etatAcq = eaTerminee;
  // The next sweep is the first after a change: the graph is redrawn fully
  // as values arrive.
  bool PremiereAcquisition = true;
  // First timer pass of the current 1 MHz sweep.
  bool PremierPassage = true;
  // The first values of the current sweep arrived (trigger instant taken).
  bool synchroDetecte = false;
  double DebutAcquisition = 0;   // ms of the clock
  double dureeResulMax = 0;      // s
  double derniereSauvegarde = 0; // ms of the clock
  // Automatic saving of long recordings allowed (cleared when one fails).
  bool Sauvegarde = true;
  // AfficheReglage is running (check-box events are ignored).
  bool reglageEnCours = false;
  // The user stopped the wait for a trigger: armed again only on request.
  bool arretUtilisateur = false;
  // Timer state kept by DebutLectureParametres.
  bool sauveTimer = false;
  bool CardiaqueEnCours = false;
  bool ajoutePermis = false;
  // A recording is left in the interface (the program may close meanwhile).
  bool modeDeconnecte = false;
  // The sweep under way fetches it ("WRESUL"): its wait is timed from the
  // fetch, not from the recording's start hours before.
  bool recuperation = false;
  double debutRecuperationMs = 0;
  // Fetches that did not bring every value, one after the other.
  int essaisRecuperation = 0;
  int NbreMoyCardiaque = 30;
  int periodeTimer = 250;  // ms
  // Clock time of the last byte the stream brought (ms).
  double dernierOctetMs = -1e300;
  // How the sweep shown ended: with fewer points than it was to have, or
  // with values its stream may have shifted. Cleared by the next launch.
  bool balayageIncomplet = false;
  bool valeursDecalees = false;
  // The stream broke off (silence, a gap in time, the interface lost): the
  // sweep ends with the points received before, and is not repeated.
  bool fluxInterrompu = false;
  // The streamed launch of the running sweep, sent again by the
  // edge-triggered point capture.
  std::string ordreLanceR;
};
