#include "core/acquisition/modes/mode_temps.h"

#include <algorithm>
#include <cmath>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/numbers/nombres.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/link/commandes/commandes.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"

namespace {

// How late a point may come, and how long the stream may stay silent,
// beyond what sampling and the line allow, before the stream is taken as
// broken (the window's own delays stay well below).
constexpr double toleranceRetardS = 1.0;
constexpr double toleranceSilenceS = 1.5;

// How long the values have been awaited: since the launch, or since the
// fetch of a recording left in the interface.
double secondesAttente(TcontexteAcq& c) {
  if (c.etat.recuperation) return (c.maintenantMs() - c.etat.debutRecuperationMs) / 1000.0;
  return c.secondesDepuisDebut();
}

}  // namespace

TmodeTemps::TmodeTemps(const TtableDeclenchements& d)
    : TmodeBalayage(AcqTemps,
                    {TactionTick::mesureSiUtilisateur, TactionTick::progression, TactionTick::fin,
                     TactionTick::rien},
                    d) {}

void TmodeTemps::appliqueReglage(TcontexteAcq& c) {
  c.graphe.fixeNbreInter(c.graphe.nbreInter());
  c.graphe.balayage().appliqueMode();
}

void TmodeTemps::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Temporel";
  p.abscisse = true;
  p.balayage = true;
  p.declenchement = true;
  p.progression = true;
  p.voieCalculee = true;
}

bool TmodeTemps::monocoupObligatoire(const TgrapheVYK& g) const {
  return g.baseDeTemps->DureeBalayage() > 20;
}

bool TmodeTemps::repereVisible(const TgrapheVYK& g) const {
  return g.baseDeTemps->DureeBalayage() > 10;
}

bool TmodeTemps::arme(TcontexteAcq& c) { return declenchement(c.graphe).arme(c); }

void TmodeTemps::enregistre(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  if (c.etat.arretUtilisateur) {
    c.etat.PremiereAcquisition = true;
    c.etapes.arme();
    return;
  }
  if (!declenchement(g).demarrageDisponible()) {
    c.nonDisponible();
    return;
  }
  if (g.remanence) g.SauvePage();
  c.etat.PremiereAcquisition = true;
  g.NbreAff = 0;
  c.etapes.lanceBalayage();
}

void TmodeTemps::lance(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  const Tdeclenchement& d = declenchement(g);
  if (c.etat.modeDeconnecte) {
    // The recording left in the interface comes back through "WRESUL".
    c.liaison.lanceReceptionPux(int(g.nbreInter()) * g.NbreVoie * 2, g.NbreVoie);
    c.etat.recuperation = true;
    c.etat.debutRecuperationMs = c.maintenantMs();
    c.flux.arme(eaResul);
    c.liaison.ecritBrixo(commandes::WRESUL(long(g.nbreInter()) * g.NbreVoie));
  } else {
    // The lines come from the settings as they stand now.
    const TparametresLancement p = g.balayage().instantane();
    const TordresLancement o = d.ordres(p);
    c.etat.ordreLanceR = o.lanceR;
    c.liaison.ecritBrixo(ordreProgramme(p));
    c.liaison.lanceReceptionPux(int(g.nbreInter()) * g.NbreVoie * 2, g.NbreVoie);
    c.flux.arme(eaResul);
    c.horloge.attends(10);
    c.liaison.ecritBrixo(o.lanceR);
    if (!o.resultats.empty()) {
      c.horloge.attends(10);
      c.liaison.ecritBrixo(o.resultats);
    }
  }
  c.boutons.dureeVisible = g.baseDeTemps->DureeBalayage() > 10;
  c.boutons.repereActif = true;
  declenchement(g).apresLancement(c);
}

void TmodeTemps::convertitFin(TcontexteAcq& c) {
  c.graphe.CourantVersAff();
  origineAuDeclenchement(c);
}

bool TmodeTemps::laisseFinir(TcontexteAcq& c) const {
  return c.etat.PremiereAcquisition && declenchement(c.graphe).laisseFinirCourt() &&
         c.graphe.baseDeTemps->DureeBalayage() <= 0.01;
}

void TmodeTemps::apresStop(TcontexteAcq& c, bool utilisateur) {
  if (utilisateur && c.graphe.NbreAff == 0 && declenchement(c.graphe).rearmeApresStop())
    c.etapes.arme();
}

void TmodeTemps::suspend(TcontexteAcq& c) {
  if (c.etat.etatAcq != eaAttenteResul) return;
  TmodeBalayage::suspend(c);
  c.boutons.dureeVisible = false;
  c.boutons.repereActif = false;
}

void TmodeTemps::action(TcontexteAcq& c, TactionTick a) {
  if (a == TactionTick::mesureSiUtilisateur) {
    if (declenchement(c.graphe).utilisateur()) c.etapes.mesureCourante();
  } else if (a == TactionTick::progression) {
    progression(c);
  }
}

void TmodeTemps::progression(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  TetatAcquisition& e = c.etat;
  const Tdeclenchement& d = declenchement(g);
  auto prendInstant = [&] {
    if (d.instantAuxPremieresValeurs() && !e.synchroDetecte) {
      e.DebutAcquisition = c.maintenantMs();
      e.synchroDetecte = true;
    }
  };
  if (g.NbreCourant > 0) {
    if (e.PremiereAcquisition) {
      const std::int32_t avant = g.NbreAff;
      g.CourantVersAff();
      if (avant == 0 || g.NbreCourant < avant) {
        c.vue.redessine();
        prendInstant();
      } else {
        c.vue.traceNouveauxPoints();
      }
    } else {
      prendInstant();
    }

    // Values that stopped coming (adapter unplugged, interface off, line
    // cut): the sweep ends with the points received, short, rather than
    // waiting for ever or making up the missing ones. The stream counts as
    // stopped once it stays silent longer than its points can be apart.
    const bool enCours = e.etatAcq == eaAttenteResul && g.NbreCourant < g.nbreInter();
    const double pas = std::max(g.baseDeTemps->Deltat,
                                std::max(g.NbreVoie, 1) * dureeTransmissionValeur(c.liaison.indexVitesse));
    const bool muet = (c.maintenantMs() - e.dernierOctetMs) / 1000.0 > pas + toleranceSilenceS;
    const bool delai = (d.delaiDesLeLancement() || e.synchroDetecte) && secondesAttente(c) > e.dureeResulMax;
    if (enCours && (muet || delai)) interrompt(c);

    if (g.baseDeTemps->Deltat > 1 && g.NbreAff > 0) {
      for (int s = slotPremier; s <= slotDernier; ++s)
        if (Tvoie* v = g.voie(s)) v->valeurAff = v->vecteurAff[std::size_t(g.NbreAff - 1)];
      c.vue.afficheValeurs();
      sauvegardeSiLongue(c);
    } else {
      montreDernieresValeurs(c);
    }
    c.vue.progression(g.NbreCourant, g.nbreInter());
  } else if (d.finSansValeur() && secondesAttente(c) > e.dureeResulMax) {
    // Nothing at all came back: the same timeout ends the sweep.
    e.etatAcq = eaMajResul;
    c.flux.desarme();
  }
  c.vue.dureeEcoulee(formatHMS(std::fmod(c.secondesDepuisDebut(), 86400.0)));
  const bool tavelmor = g.baseDeTemps->DureeBalayage() > 600 && g.NbreAff > 0;
  if (tavelmor != c.boutons.tavelmorActif) {
    c.boutons.tavelmorActif = tavelmor;
    c.montreBoutons();
  }
}

double TmodeTemps::arriveeAuPlusTard(const TcontexteAcq& c, std::int32_t point) const {
  const TgrapheVYK& g = c.graphe;
  const double deltat = g.baseDeTemps->Deltat;
  const std::int32_t pre = g.baseDeTemps->comptePreAcq();
  // Generous line time of one point (all its values).
  const double ligne = std::max(g.NbreVoie, 1) * dureeTransmissionValeur(c.liaison.indexVitesse);
  return std::max(std::max(point - pre, 0) * deltat, point * ligne) + ligne;
}

// Points that arrive later than they can have been sampled and sent came
// after a gap in the stream (the line was cut meanwhile, their bytes lost):
// their place in time is unknown, so the sweep ends before them.
void TmodeTemps::apresReception(TcontexteAcq& c, std::int32_t avant) {
  TgrapheVYK& g = c.graphe;
  if (c.etat.etatAcq != eaAttenteResul && c.etat.etatAcq != eaMajResul) return;
  if (c.etat.fluxInterrompu || g.NbreCourant <= avant || avant <= 0) return;
  const double retard = c.horloge.maintenantMs() / 1000.0 - c.flux.dateDebutReception -
                        arriveeAuPlusTard(c, g.NbreCourant - 1);
  if (retard <= toleranceRetardS) return;
  g.NbreCourant = avant;
  interrompt(c);
}

void TmodeTemps::interrompt(TcontexteAcq& c) {
  c.flux.desarme();
  if (c.graphe.NbreCourant > 0) c.etat.fluxInterrompu = true;
  c.etat.etatAcq = eaMajResul;
}

void TmodeTemps::montreDernieresValeurs(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  const std::size_t n =
      std::size_t(std::min<std::int32_t>(g.NbreCourant, std::int32_t(tailleVecteur)));
  if (n == 0) return;
  for (int s = 2; s <= slotDernier; ++s) {
    Tvoie* v = g.voie(s);
    if (!v || !v->active || v == g.voieCalculee) continue;
    const TVecteurInt& codes = v->vecteurCourant;  // read without allocating
    v->valeurAff = v->ValeurReal(codes[n - 1]);
  }
  if (g.voieCalculee->active) g.voieCalculee->valeurAff = g.voieCalculee->CalcValeurAffichee();
  c.vue.afficheValeurs();
}

void TmodeTemps::sauvegardeSiLongue(TcontexteAcq& c) {
  TetatAcquisition& e = c.etat;
  const double duree = c.graphe.baseDeTemps->DureeBalayage();
  if (!e.Sauvegarde || duree < 600) return;
  const double depuis = (c.maintenantMs() - e.derniereSauvegarde) / 1000.0;
  if (depuis > 600 && depuis > duree / 32) {
    if (!c.etapes.sauvegardeAutomatique()) e.Sauvegarde = false;
    e.derniereSauvegarde = c.maintenantMs();
  }
}

ModeVidage TmodeTemps::modeVidage() const { return ModeVidage::temps; }
