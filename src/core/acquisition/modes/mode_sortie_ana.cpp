#include "core/acquisition/modes/mode_sortie_ana.h"

#include <algorithm>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

TmodeSortieAna::TmodeSortieAna()
    : TmodeAcquisition(AcqSortieAna, {TactionTick::mesure, TactionTick::sortieAnaPas,
                                      TactionTick::rien, TactionTick::mesure}) {}

namespace {

// The time column of a ramp sweep: one step every DeltatSA ms (each step's
// own time is put in as it is read).
void tempsDesPas(TgrapheVYK& g) {
  double* t = g.baseDeTemps->vecteurAff.data();
  const double pas = g.sortieAnalogique->DeltatSA / 1000.0;
  for (std::size_t i = 0; i < tailleVecteur; ++i) t[i] = static_cast<double>(i) * pas;
}

}  // namespace

void TmodeSortieAna::appliqueReglage(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  TsortieAnalogique& s = *g.sortieAnalogique;
  s.calcVecteur();
  TmodeAcquisition::appliqueReglage(c);
  // Not the sweep's interval: the steps'.
  tempsDesPas(g);
  g.fixeNbreInter(std::max(s.NbreInterSA, 1));
  // The output waits at the start of the first ramp.
  if (c.liaison.BrixoPresent) c.liaison.ecritBrixo(commandes::WDAC(s.SAi, s.DebutSortie[0]));
}

void TmodeSortieAna::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.libelleMode = "Sortie analogique";
  p.sortieAnalogique = true;
  p.frequence = true;
  p.voieCalculee = true;
  p.progression = true;
  p.base.maxProgression = 256;
}

bool TmodeSortieAna::arme(TcontexteAcq& c) {
  c.etat.etatAcq = eaAttenteSynchro;
  c.statut(0, texteAcq::invitation);
  return true;
}

void TmodeSortieAna::enregistre(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  TsortieAnalogique& s = *g.sortieAnalogique;
  c.timer(false);
  c.etat.etatAcq = eaAttenteResul;
  g.NbreCourant = 0;
  g.NbreAff = 0;
  g.fixeNbreInter(std::max(s.NbreInterSA, 1));
  c.vue.progression(0, std::max(s.NbreInterSA, 1));
  const int premier = s.vecteurCourant[0];
  tempsDesPas(g);
  c.liaison.ecritBrixo(commandes::WDAC(s.SAi, premier));
  s.ValeurCourante = s.ValeurReal(premier);
  s.valeurAff = s.ValeurCourante;
  c.vue.afficheValeurs();
  c.boutons.acquisitionVisible = false;
  c.boutons.razVisible = false;
  c.boutons.stopVisible = true;
  c.montreBoutons();
  c.fixePeriode(std::max(s.DeltatSA, 1));
  c.statut(0, texteAcq::attenteValeurs);
  c.timer(c.liaison.BrixoPresent);
}

void TmodeSortieAna::action(TcontexteAcq& c, TactionTick a) {
  if (a == TactionTick::sortieAnaPas) pas(c);
}

// One step: the inputs read at the output's level, recorded, then the next
// level.
void TmodeSortieAna::pas(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  TsortieAnalogique& s = *g.sortieAnalogique;
  const std::int32_t k = g.NbreAff;
  if (k >= s.NbreInterSA) {
    termine(c);
    return;
  }
  for (int slot = 6; slot <= 10; ++slot) {  // the analog inputs
    Tvoie* v = g.voie(slot);
    if (!v || !v->active) continue;
    const std::int16_t code = c.liaison.getInt(commandes::WEA(v->FnumBrixo));
    if (c.liaison.reponseSure()) v->nouvelleLecture(code);
    else v->lectureManquee();
    v->vecteurCourant[std::size_t(k)] = code;
    v->vecteurAff[std::size_t(k)] = v->ValeurCourante;
    v->valeurAff = v->ValeurCourante;
  }
  // The time this step was read at, from the first one.
  if (k == 0) debutMs_ = c.maintenantMs();
  g.baseDeTemps->vecteurAff[std::size_t(k)] = (c.maintenantMs() - debutMs_) / 1000.0;
  g.NbreAff = k + 1;
  g.NbreCourant = g.NbreAff;
  // The output's box shows the level this point was read at.
  s.valeurAff = s.ValeurCourante;
  c.vue.progression(g.NbreAff, s.NbreInterSA);
  c.vue.afficheValeurs();
  c.vue.traceNouveauxPoints();
  if (g.NbreAff >= s.NbreInterSA) {
    termine(c);
    return;
  }
  const int suivant = s.vecteurCourant[std::size_t(g.NbreAff)];
  c.liaison.ecritBrixo(commandes::WDAC(s.SAi, suivant));
  s.ValeurCourante = s.ValeurReal(suivant);
}

void TmodeSortieAna::termine(TcontexteAcq& c) {
  c.etat.etatAcq = eaTerminee;
  // Stopped (or cut) before the last step, it says so.
  const TgrapheVYK& g = c.graphe;
  c.statut(0, texteAcq::finBalayage(g.NbreAff, std::max(g.sortieAnalogique->NbreInterSA, 1), false));
  c.vue.redessine();
  c.etapes.majBoutons();
}

bool TmodeSortieAna::interfaceChange(TcontexteAcq& c, bool presente) {
  TsortieAnalogique& s = *c.graphe.sortieAnalogique;
  if (presente) {
    // Back at rest: the start of the first ramp, not the level it was cut at.
    c.liaison.ecritBrixo(commandes::WDAC(s.SAi, s.DebutSortie[0]));
    s.ValeurCourante = s.ValeurReal(s.DebutSortie[0]);
    return false;
  }
  if (c.etat.etatAcq != eaAttenteResul) return false;
  termine(c);
  return true;
}

bool TmodeSortieAna::stop(TcontexteAcq& c, bool) {
  if (c.etat.etatAcq == eaAttenteResul) termine(c);
  return true;
}

bool TmodeSortieAna::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  const TetatAcq e = c.etat.etatAcq;
  b.stopVisible = e == eaAttenteResul;
  b.acquisitionVisible = !b.stopVisible;
  b.razVisible = e == eaTerminee && c.graphe.NbreAff > 0;
  b.acquisitionIndice = texteAcq::indiceLance;
  c.timer(c.liaison.BrixoPresent);
  return true;
}
