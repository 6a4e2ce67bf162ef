#pragma once
// The lines that program and start a time sweep. They are built when a sweep
// is launched, from a snapshot of the settings: pure functions, the
// programming line and one launch builder per trigger family.

#include <span>
#include <string>
#include <vector>

// Pulses of the nerve-stimulation launch (fields of the analog output).
struct TstimulationNerf {
  char sortie = '0';  // SAi
  int niveau = 255;   // FinSortie: level of the pulses
  long nbrePulse = 2;
  long largeurPulse = 2;
  long distancePulse = 10;
  long debutPulse = 2;
  bool base32Micro = false;
};

// Everything the lines of a sweep depend on, read from the settings at launch.
struct TparametresLancement {
  char front = '1';  // FrontSynchro, edge input digit
  bool montant = true;
  int seuil = 128;  // seuilSynchro
  int modeSeuil = 0;  // modeSeuilSynchroVYK2
  bool pux = false;
  int entreeSynchro = 11;  // numeroSynchro
  bool monocoupPermis = false;  // firmware allows single-shot threshold triggering
  long pointsAvant = 0;  // comptePreAcq
  // Ultrasound channel: edge input of the echo and binary output of the emitter.
  int frontEcho = 0;
  int sortieEmetteur = 8;
  TstimulationNerf nerf;
  // Sweep size: points, and the input numbers of the active analog inputs in
  // slot order.
  long nbreInter = 0;
  int nbreVoie = 1;
  std::vector<int> entrees;
  // Sampling interval, seconds (already one the interface can produce).
  double deltat = 1.0 / 128;
};

struct TordresLancement {
  std::string lanceR;  // streamed launch (ordreLanceR)
  std::string lance;   // not streamed (ordreLance); empty when none exists
  // Sent 10 ms after lanceR in S_nerf ("WRESUL 0 N"), empty otherwise.
  std::string resultats;
};

// Launch lines of each trigger family: on an edge, on a threshold, at once
// (also the start of the keyboard, relaxed and movement triggers), the
// sodar, the nerve stimulation and the ultrasound clap.
TordresLancement ordresFront(const TparametresLancement& p);
TordresLancement ordresSeuil(const TparametresLancement& p);
TordresLancement ordresImmediat(const TparametresLancement& p);
TordresLancement ordresSodar(const TparametresLancement& p);
TordresLancement ordresNerf(const TparametresLancement& p);
TordresLancement ordresBrulon(const TparametresLancement& p);

// Base period (µs, a multiple of 10) and multiplier of "WPE".
struct TperiodeBalayage {
  long baseUs = 10;
  long multiplicateur = 1;
  // Interval the interface produces, in seconds.
  double deltat() const;
};
// Base period limit in units of 10 µs: 3200 on the VYK II, 1300 on the PUX II.
long limiteBase(bool pux);
// The period arguments for a sampling interval: a base of whole 10 µs up to
// the interface's limit, otherwise a 1 ms base and a multiplier 1..65535.
TperiodeBalayage periodeBalayage(double deltat, bool pux);

// The programming line: inputs, points after the trigger, period, inputs.
std::string ordreProgramme(long nbreInter, long pointsAvant, const TperiodeBalayage& periode,
                           std::span<const int> entrees);
// The same from the snapshot of the settings.
std::string ordreProgramme(const TparametresLancement& p);
