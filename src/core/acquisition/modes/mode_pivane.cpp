/*
 * Optical fork mode: arming zeroes the interface's position unless the fork is in fall mode, and
 * enregistre clears the graph, arms the edge stream, sends the counting orders and starts a 250 ms
 * timer. Progression ticks move received events to the display, widen the time axis and end the
 * run on a dying swing, on a stalled count or when the countdown runs out. termine stops the
 * stream and cleans up the events, guarded by enCours_ so that it runs once per recording, and fin
 * marks the run finished, possibly keeping only every second event.
 */
#include "core/acquisition/modes/mode_pivane.h"

#include <algorithm>
#include <cmath>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/pivane/pivane.h"
#include "core/link/commandes/commandes.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"

// Only the middle timer entries act (progression, then end), and a finished run of fewer than 30
// events falls back to armed.
TmodePivane::TmodePivane()
    : TmodeEvenements(AcqPivane,
                      {TactionTick::rien, TactionTick::pivaneProgression, TactionTick::pivaneFin,
                       TactionTick::rien},
                      30) {}

void TmodePivane::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Fourche optique";
  p.fourche = true;
  p.base.maxProgression = 256;
}

bool TmodePivane::arme(TcontexteAcq& c) {
  c.etat.etatAcq = eaAttenteSynchro;
  if (c.graphe.pivane->chute()) {
    c.statut(0, texteAcq::fourche);
  } else {
    // The count starts from here: the mobile at rest is position 0.
    c.liaison.ecritBrixo(commandes::WRPOSITION);
    c.statut(0, texteAcq::pivaneLacher);
  }
  return true;
}

void TmodePivane::enregistre(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  Tpivane& p = *g.pivane;
  TetatAcquisition& e = c.etat;
  // The timer is stopped while the run is set up and is restarted at the end only if the interface
  // is present.
  c.timer(false);
  c.flux.indexOctet = 0;
  g.NbreAff = 0;
  c.vue.progression(0, 256);
  c.boutons.acquisitionVisible = false;
  c.boutons.acquisitionActif = false;
  c.boutons.stopVisible = true;
  c.montreBoutons();
  e.etatAcq = eaAttenteResul;
  c.fixePeriode(250);
  c.flux.arme(eaPivane);
  // In fall mode the chosen edge input is configured before the counting code is sent.
  if (p.chute()) c.liaison.ecritBrixo(commandes::WCONFEF(char('0' + p.EFi), true));
  c.liaison.ecritBrixo(p.codePivane());
  c.liaison.ecritBrixo(commandes::WCIRESUL);
  c.flux.indexPivane = 0;
  g.NbreCourant = 0;
  oldNbrePivane_ = 0;
  NbreStopPivane_ = 0;
  // Example: TraitPivaneE 10 gives Fmaxi 640, a range of 0..640 for a fall and -640..640 for a
  // swing.
  p.Fmaxi = 64 * p.TraitPivaneE;
  p.Fmini = p.chute() ? 0 : -p.Fmaxi;
  // The sweep starts at the auto-stop duration, or at 2 s, and progression doubles it whenever an
  // event passes it.
  g.baseDeTemps->fixeDureeBalayage(p.ArretAuto ? g.dureeArretPivane : 2);
  c.statut(0, "Attente Pivane");
  debutMs_ = c.maintenantMs();
  // -1 differs from any count shown, so the first compteARebours call always updates the stop
  // window.
  restant_ = -1;
  enCours_ = true;
  compteARebours(c);
  c.timer(c.liaison.BrixoPresent);
}

void TmodePivane::action(TcontexteAcq& c, TactionTick a) {
  if (a == TactionTick::pivaneProgression) progression(c);
  else if (a == TactionTick::pivaneFin) fin(c);
}

void TmodePivane::message(TcontexteAcq& c, int message) {
  if (message == messageArretPivane && enCours_) termine(c);
}

void TmodePivane::suspend(TcontexteAcq& c) {
  if (enCours_) termine(c);
}

bool TmodePivane::interfaceChange(TcontexteAcq& c, bool presente) {
  if (presente || !enCours_) return false;
  termine(c);
  fin(c);
  return true;
}

bool TmodePivane::stop(TcontexteAcq& c, bool) {
  if (enCours_) termine(c);
  return true;
}

// The countdown of "Arrêt auto. après": n from PivaneSE + 2, decreased at
// once and then each second; at 0 the recording ends.
void TmodePivane::compteARebours(TcontexteAcq& c) {
  const TgrapheVYK& g = c.graphe;
  if (!g.pivane->ArretAuto) {
    if (restant_ < 0) c.vue.fenetreArretPivane(true, "");
    restant_ = 0;
    return;
  }
  const auto ecoule = static_cast<int>(std::floor((c.maintenantMs() - debutMs_) / 1000));
  // Example: dureeArretPivane 5 shows 6 at the start and 4 after 2.3 s, and reaches 0 after 6 s.
  const int n = g.dureeArretPivane + 1 - ecoule;
  // The window text is rewritten only when the second changes.
  if (n == restant_) return;
  restant_ = n;
  if (n <= 0) {
    termine(c);
    return;
  }
  c.vue.fenetreArretPivane(true, texteArretPivane(n));
}

void TmodePivane::progression(TcontexteAcq& c) {
  if (!enCours_) return;
  TgrapheVYK& g = c.graphe;
  Tpivane& p = *g.pivane;
  if (g.NbreCourant > 0 && g.NbreAff < g.NbreCourant) {
    g.CourantVersAff();
    // Time of the last displayed event, with the index held at 0 or above.
    const double b = g.baseDeTemps->vecteurAff[std::size_t(std::max(g.NbreAff - 1, 0))];
    // Example: with a 2 s axis, an event at 2.4 s sets it to 4.8 s.
    if (b > g.baseDeTemps->DureeBalayage()) g.baseDeTemps->fixeDureeBalayage(2 * b);
    c.vue.progression(std::min(g.NbreCourant, 256), 256);
    c.vue.redessine();
    // Only in swing mode does a swing that petiteOscillation finds too small end the run.
    if (!p.chute() &&
        petiteOscillation(g.baseDeTemps->vecteurAff.data(), p.vecteurCourant.data(), g.NbreCourant,
                          p.DureeOscillation, p.OscilMin)) {
      termine(c);
      return;
    }
  }
  if (g.NbreCourant == 0) {
    NbreStopPivane_ = 0;
  } else if (g.NbreCourant == oldNbrePivane_) {
    // 2.5 s without an event once the first one came.
    if (++NbreStopPivane_ > 9) {
      termine(c);
      return;
    }
  } else {
    NbreStopPivane_ = 0;
  }
  oldNbrePivane_ = g.NbreCourant;
  compteARebours(c);
}

void TmodePivane::termine(TcontexteAcq& c) {
  // Repeated calls from the message, suspend, stop or countdown do nothing once the run has ended.
  if (!enCours_) return;
  enCours_ = false;
  TgrapheVYK& g = c.graphe;
  Tpivane& p = *g.pivane;
  c.flux.desarme();
  const std::string arret = p.stopPivane();
  // When stopPivane gives an empty order, nothing is sent.
  if (!arret.empty()) c.liaison.ecritBrixo(arret);
  c.etat.etatAcq = eaMajResul;
  c.vue.fenetreArretPivane(false, "");
  g.CourantVersAff();
  const double dernier = g.NbreCourant > 0 ? g.baseDeTemps->vecteurAff[std::size_t(g.NbreCourant - 1)] : 0;
  // Under 3 events the axis is 0.25 s; otherwise it is the last event's time, but at least 0.25 s.
  g.baseDeTemps->fixeDureeBalayage(g.NbreCourant < 3 ? 0.25 : std::max(dernier, 0.25));
  g.fixeNbreInter(std::max(g.NbreCourant, 1));
  TevenementsPivane ev{g.baseDeTemps->vecteurAff.data(), p.vecteurCourant.data(), p.vecteurAff.data(),
                       g.NbreCourant, g.nbreInter()};
  const bool lineaire = !p.modeAngulaire();
  if (p.chute()) {
    nettoieChute(ev, lineaire);
  } else if (nettoieOscillation(ev, lineaire, p.Synchro, p.Montant)) {
    // When the swing cleanup reports true, the interval count follows the kept event count.
    ev.NbreInter = ev.NbreCourant;
  }
  g.NbreCourant = std::max(ev.NbreCourant, 0);
  g.fixeNbreInter(std::max(ev.NbreInter, 1));
  // The displayed count never exceeds the cleaned event count.
  g.NbreAff = std::min(g.NbreAff, g.NbreCourant);
  c.vue.redessine();
}

void TmodePivane::fin(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  Tpivane& p = *g.pivane;
  // There is no enCours_ check here: interfaceChange calls termine and then fin directly.
  c.timer(false);
  c.etat.etatAcq = eaTerminee;
  g.CourantVersAff();
  if (p.PasEntier && !p.chute()) {
    // Every second event: whole stripe periods.
    g.NbreAff /= 2;
    double* t = g.baseDeTemps->vecteurAff.data();
    double* z = p.vecteurAff.data();
    for (std::int32_t i = 0; i < g.NbreAff; ++i) {
      t[i] = t[2 * i];
      z[i] = z[2 * i];
    }
  }
  c.vue.redessine();
  c.statut(0, "Acquisition termin\u00e9e");
  c.etapes.majBoutons();
}
