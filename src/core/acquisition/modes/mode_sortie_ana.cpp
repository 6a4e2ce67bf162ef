#include "core/acquisition/modes/mode_sortie_ana.h"

#include <algorithm>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

TmodeSortieAna::TmodeSortieAna()
    : TmodeAcquisition(AcqSortieAna, {TactionTick::mesure, TactionTick::sortieAnaPas,
                                      TactionTick::rien, TactionTick::mesure}) {}

void TmodeSortieAna::appliqueReglage(TcontexteAcq& c) {
  TgrapheVYK& g = c.graphe;
  TsortieAnalogique& s = *g.sortieAnalogique;
  s.calcVecteur();
  TmodeAcquisition::appliqueReglage(c);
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
  c.liaison.ecritBrixo(commandes::WDAC(s.SAi, premier));
  s.ValeurCourante = s.ValeurReal(premier);
  s.valeurAff = s.ValeurCourante;
  c.vue.afficheValeurs();
  c.boutons.acquisitionVisible = false;
  c.boutons.razVisible = false;
  c.boutons.stopVisible = true;
  c.montreBoutons();
  c.fixePeriode(std::max(s.DeltatSA, 1));
  c.statut(0, "");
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
  g.NbreAff = k + 1;
  g.NbreCourant = g.NbreAff;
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
  c.statut(0, texteAcq::terminee);
  c.vue.redessine();
  c.etapes.majBoutons();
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
