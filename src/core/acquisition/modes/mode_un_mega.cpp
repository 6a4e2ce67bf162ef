#include "core/acquisition/modes/mode_un_mega.h"

#include <algorithm>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/commandes/commandes.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"
#include "core/numbers/nombres.h"

namespace {

// A sweep starts at least this long after the previous one's launch.
constexpr double ecartLancementsMs = 1000;
// The previous stream is over once no byte came for this long ...
constexpr double silenceFinFluxMs = 20;
// ... or, at the latest, this long after the wait began.
constexpr double attenteFinFluxMaxMs = 2000;

}  // namespace

TmodeUnMega::TmodeUnMega(const TtableDeclenchements& d)
    : TmodeBalayage(AcqUnMega,
                    {TactionTick::rien, TactionTick::progressionMega, TactionTick::fin,
                     TactionTick::rien},
                    d) {}

void TmodeUnMega::appliqueReglage(TcontexteAcq& c) {
  // The fast inputs always start on their threshold.
  c.graphe.ModeSynchro = S_seuil;
  c.graphe.balayage().dureeChangee();
}

void TmodeUnMega::panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const {
  p.libelleMode = "Echantillonnage 1 MHz";
  const Tvoie* a = g.voie(g.voieAbscisse);
  p.libelleAbscisse = std::string("Abscisse") + "=" + (a ? a->nom : std::string());
  p.balayage = true;
  p.declenchement = true;
  p.voies8a10 = false;
  p.progression = true;
  p.unMega = true;
}

void TmodeUnMega::resumeDeclenchement(TgrapheVYK& g, TresumeDeclenchement& r) const {
  const Tvoie* v = g.voie(g.lireVoieSynchro());
  r.libelles[0] = std::string("Seuil") + " " + (v ? v->nom : std::string());
  r.libelles[1] = "Synchro sur EAD1";
  // The fast inputs take no signal type: its label and help would speak of
  // a choice this mode does not make.
  r.libelles[2].clear();
  r.aideVisible = false;
}

void TmodeUnMega::enregistre(TcontexteAcq& c) {
  if (c.etat.arretUtilisateur) c.etapes.arme();
}

bool TmodeUnMega::arme(TcontexteAcq& c) {
  c.etapes.lanceBalayage();
  return true;
}

bool TmodeUnMega::pretALancer(TcontexteAcq& c) {
  TfluxResultats& f = c.flux;
  const double maintenant = c.maintenantMs();
  if (f.AttenteMegaEnCours) {
    if (maintenant - c.etat.DebutAcquisition < ecartLancementsMs) return false;
    f.AttenteMegaEnCours = false;
  }
  if (f.MegaEnCours && !c.liaison.PuxActif) {
    // The VYK II may still stream the previous sweep after its stop.
    if (limiteFinFlux_ < 0) limiteFinFlux_ = maintenant + attenteFinFluxMaxMs;
    if (maintenant - c.etat.dernierOctetMs < silenceFinFluxMs && maintenant < limiteFinFlux_)
      return false;
    f.MegaEnCours = false;
  }
  limiteFinFlux_ = -1;
  return true;
}

void TmodeUnMega::lance(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  g.NbreAff = g.nbreInter();
  g.fixeNbreInter(g.nbreInter());  // block values
  c.boutons.dureeVisible = false;
  c.boutons.repereVisible = false;
  c.etat.ordreLanceR =
      commandes::WMEGA(g.seuilSynchro, g.montant, g.NbreVoie, g.nbreBlocMega, g.FreqMega);
  if (c.etat.PremiereAcquisition) {
    for (int s : {6, 7}) {
      double* v = g.voie(s)->vecteurAff.data();
      std::fill(v, v + tailleVecteur, valeurAbsente);
    }
  }
  c.flux.arme(eaResulUnMega);
  c.liaison.ecritBrixo(c.etat.ordreLanceR);
  c.flux.MegaEnCours = true;
  c.flux.AttenteMegaEnCours = true;
}

void TmodeUnMega::convertitFin(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  g.NbreCourant = g.nbreInter();
  g.CourantVersAff();
  // The sweep starts on the threshold crossing: time 0 goes there.
  origineAuDeclenchement(c);
}

void TmodeUnMega::action(TcontexteAcq& c, TactionTick a) {
  if (a != TactionTick::progressionMega) return;
  TgrapheVYK& g = c.graphe;
  TetatAcquisition& e = c.etat;
  if (g.NbreCourant == 0 && c.flux.NbreUnMega == 0 && c.secondesDepuisDebut() > 1)
    c.statut(1, texteAcq::signalNonTrouve);
  if (e.PremiereAcquisition) {
    if (e.PremierPassage) c.vue.redessine();
    else c.vue.traceNouveauxPoints();
    e.PremierPassage = false;
  }
  c.vue.progression(g.NbreCourant, g.nbreInter());
}

ModeVidage TmodeUnMega::modeVidage() const { return ModeVidage::rapide; }
