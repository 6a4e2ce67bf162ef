/*
 * Edge, threshold and immediate triggers share one arming: a poll of the current values, then an
 * immediate launch. They differ in their launch lines and in what prepare adds to the summary or
 * tells the interface.
 */
#include "core/acquisition/declenchement/sur_interface.h"

#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"

// No waiting state is set here; arming always reports success.
bool TdeclenchementInterface::arme(TcontexteAcq& c) {
  c.etapes.mesureCourante();
  c.etapes.lanceBalayage();
  return true;
}

TordresLancement TdeclenchementFront::ordres(const TparametresLancement& p) const {
  return ordresFront(p);
}

void TdeclenchementFront::prepare(TcontexteAcq& c, TresumeDeclenchement& r) {
  Tdeclenchement::prepare(c, r);
  const TgrapheVYK& g = c.graphe;
  // The arrow, "Front", " EF" and the edge input's character go in front of the label the base
  // prepare wrote. WCONFEF then gives the interface the same edge and direction.
  r.libelles[0] = fleche(g.montant) + "Front" + " EF" + g.FrontSynchro + " " + r.libelles[0];
  c.liaison.ecritBrixo(commandes::WCONFEF(g.FrontSynchro, g.montant));
}

void TdeclenchementSeuil::prepare(TcontexteAcq& c, TresumeDeclenchement& r) {
  Tdeclenchement::prepare(c, r);
  TgrapheVYK& g = c.graphe;
  // The trigger slot may have no channel; the name and the threshold text are then empty.
  const Tvoie* v = g.voie(g.lireVoieSynchro());
  r.libelles[0] += " " + (v ? v->nom : std::string());
  r.libelles[1] = fleche(g.montant) + (v ? v->formatUnite(g.seuilSynchroReal()) : std::string());
  // Only the VYK II's newer firmware takes a signal type.
  r.aideVisible = !c.liaison.PuxActif && c.liaison.SynchroMonocoupPermis;
  // The stored type index is clamped to 0..2 before indexing typesSeuil.
  if (r.aideVisible)
    r.libelles[2] = std::string("Signal ") +
                    typesSeuil[std::size_t(bornesSynchro::typeSeuil.borne(g.modeSeuilSynchroVYK2))];
  // Values of the last poll would stand beside a threshold they do not meet.
  for (int s = 2; s <= slotDernier; ++s)
    if (Tvoie* x = g.voie(s)) x->valeurAff = valeurAbsente;
}

TordresLancement TdeclenchementSeuil::ordres(const TparametresLancement& p) const {
  return ordresSeuil(p);
}

TordresLancement TdeclenchementRelaxe::ordres(const TparametresLancement& p) const {
  return ordresImmediat(p);
}
