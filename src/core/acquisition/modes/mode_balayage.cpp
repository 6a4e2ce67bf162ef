#include "core/acquisition/modes/mode_balayage.h"

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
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
  c.statut(0, etat == eaAttenteSynchro ? d.texteArme(g) : texteEtatAcq(etat));
  return true;
}

Tespace TmodeBalayage::espace(const TgrapheVYK& g) const {
  return declenchement(g).utilisateur() ? Tespace::lance : Tespace::avale;
}

void TmodeBalayage::suspend(TcontexteAcq& c) {
  if (c.etat.etatAcq != eaAttenteResul) return;
  c.liaison.arreteEtVide();
  c.etat.etatAcq = eaTerminee;
}
