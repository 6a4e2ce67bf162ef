/*
 * Applies the two frequency-response presets to the acquisition set: it switches slots off, wires
 * each module's output to an input with its sensor, and sets the frequency counter and the mode.
 * It also gives the wiring notes for each dialog page. The pux flag picks the inputs and frequency
 * channel used on the PUX II.
 */
#include "core/acquisition/preselections/preselections.h"

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/counters/frequence/frequence.h"

namespace preselection {

namespace {

// The sensor search runs first, so whatever input it sets is then overwritten by the module's
// wiring. A slot that does not exist is skipped and nothing changes.
void avecCapteur(TgrapheVYK& g, int slot, TGenreCapteur genre, int entree) {
  Tvoie* v = g.voie(slot);
  if (!v) return;
  v->ChercheCapteur(genre);
  // The module's output is wired to this input, whatever the sensor says.
  v->FnumBrixo = entree;
  v->active = true;
}

}  // namespace

void phaseValeurEfficace(TgrapheVYK& g, bool avecPhase, bool pux) {
  // Slots 6 to 10 are cleared first, so only the ones set up below stay active; slots outside that
  // range keep their state.
  for (int s = 6; s <= 10; ++s)
    if (Tvoie* v = g.voie(s)) v->active = false;
  if (avecPhase) {
    avecCapteur(g, 8, gPhase, pux ? 4 : 9);
    // 0 with pux and 1 otherwise, to match the EF0 and EF1 sockets named in the notes.
    g.frequence->numVoie = pux ? 0 : 1;
    g.frequence->FreqEA11 = false;
    g.frequence->active = true;
  }
  avecCapteur(g, 6, gEntree, pux ? 6 : 8);
  avecCapteur(g, 7, gSortie, 10);
  g.voieAbscisse = 5;
  g.ModeAcq = AcqPoint;
}

std::vector<std::string> notesBranchement(int page, bool pux) {
  const std::string rms = pux ? "Brancher le module valeur efficace sur la prise I"
                              : "Brancher le module valeur efficace sur la prise G";
  // Page 1 gives the two RMS notes; any other page, even one out of range, gets the seven notes of
  // the phase and RMS page.
  if (page == 1) return {rms, "Entrée fil vert, sortie fil jaune"};
  return {pux ? "Brancher le module phase sur la prise G" : "Brancher le module phase sur la prise H",
          rms,
          "Phase=(vert,jaune)",
          "Entrée fil vert, sortie fil jaune",
          pux ? "Mesure de fréquence sur EF0" : "Mesure de fréquence sur EF1",
          "fréquence comprise entre 30 Hz et 50 kHz",
          "tension comprise entre 40 mV et 5 V"};
}

void phaseTBF(TgrapheVYK& g) {
  for (int s = 1; s <= 12; ++s)
    if (Tvoie* v = g.voie(s)) v->active = false;
  // With no such slot, phi is skipped while f and the mode are still set.
  if (Tvoie* phi = g.voie(g.voieFiltrePhase)) {
    phi->nom = "phi";
    phi->setNomUnite("°");
    phi->Fmini = 0;
    phi->Fmaxi = 360;
    phi->AvecCapteur = true;
    phi->UnVolt = 18;
  }
  Tfrequence& f = *g.frequence;
  f.nom = "f";
  f.setNomUnite("Hz");
  f.Fmini = 0;
  f.Fmaxi = 300;
  f.axeLog = false;
  f.miniF = 0;
  f.maxiF = 300;
  g.ModeAcq = AcqFiltre;
}

}  // namespace preselection
