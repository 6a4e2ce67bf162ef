#include "core/acquisition/modes/mode_balayage.h"

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/flux/flux.h"
#include "core/link/liaison.h"

Tdeclenchement& TmodeBalayage::declenchement(const TgrapheVYK& g) const {
  return declenchements_.de(g.ModeSynchro);
}

void TmodeBalayage::origineAuDeclenchement(TcontexteAcq& c) const {
  TgrapheVYK& g = c.graphe;
  if (g.baseDeTemps->comptePreAcq() > 0 || declenchement(g).origineAuSeuil()) g.setOrigineTemps();
}

bool TmodeBalayage::boutons(TcontexteAcq& c, TboutonsAcq& b) {
  const TgrapheVYK& g = c.graphe;
  const TetatAcq etat = c.etat.etatAcq;
  const bool points = g.NbreAff > 0;
  // Stopped by the user with nothing shown: " Acquisition " arms again.
  const bool arrete = etat == eaTerminee && !points && c.etat.arretUtilisateur;
  if (etat == eaTerminee && !points && !arrete) {
    c.etapes.arme();
    return false;
  }
  const Tdeclenchement& d = declenchement(g);
  b.razVisible = etat == eaTerminee && g.monocoup && points;
  b.acquisitionVisible = (etat == eaAttenteSynchro && d.utilisateur()) || arrete;
  const bool balayage = etat == eaAttenteResul || etat == eaMajResul;
  c.timer(c.liaison.BrixoPresent && ((b.acquisitionVisible && !arrete) || balayage));
  b.acquisitionIndice = texteAcq::indiceLance;
  b.stopVisible = balayage || d.surveillanceEnCours();
  // A short or shifted sweep on screen keeps saying so until the next one.
  const bool douteux = (etat == eaTerminee || (etat == eaAttenteSynchro && points)) &&
                       (c.etat.balayageIncomplet || c.etat.valeursDecalees);
  if (douteux) c.statut(0, texteAcq::finBalayage(g.NbreAff, g.nbreInter(), c.etat.valeursDecalees));
  else if (etat == eaAttenteSynchro) c.statut(0, d.texteArme(g));
  else c.statut(0, texteEtatAcq(etat));
  return true;
}

Tespace TmodeBalayage::espace(const TgrapheVYK& g) const {
  return declenchement(g).utilisateur() ? Tespace::lance : Tespace::avale;
}

void TmodeBalayage::suspend(TcontexteAcq& c) {
  if (c.etat.etatAcq != eaAttenteResul) return;
  c.liaison.arreteEtVide();
  c.etat.etatAcq = eaTerminee;
  // A first sweep is shown as it comes: cut now, it stays short.
  const TgrapheVYK& g = c.graphe;
  if (c.etat.PremiereAcquisition && g.NbreAff > 0 && g.NbreAff < g.nbreInter())
    c.etat.balayageIncomplet = true;
}

bool TmodeBalayage::interfaceChange(TcontexteAcq& c, bool presente) {
  const TetatAcq e = c.etat.etatAcq;
  if (presente || (e != eaAttenteResul && e != eaMajResul)) return false;
  // What arrived is the recording: the interface, reset when it is found
  // again, streams no more of it.
  c.flux.desarme();
  if (c.graphe.NbreCourant > 0) c.etat.fluxInterrompu = true;
  c.etat.etatAcq = eaMajResul;
  c.etapes.finBalayage();
  return true;
}
