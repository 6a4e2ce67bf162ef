/*
 * Holds the shared trigger behaviour and the table of trigger objects indexed by mode.
 * prepareDeclenchement first bounds the trigger settings for the link's PUX state. It then lets
 * the trigger fill a summary and force single-shot where its description requires it. The
 * constructor installs eight triggers, each in its own mode's slot. Lookups out of range fall back
 * to the keyboard trigger, and stop and watch calls are forwarded across the table.
 */
#include "core/acquisition/declenchement/declenchement.h"

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/declenchement/bouge.h"
#include "core/acquisition/declenchement/brulon.h"
#include "core/acquisition/declenchement/clavier.h"
#include "core/acquisition/declenchement/nerf.h"
#include "core/acquisition/declenchement/sodar.h"
#include "core/acquisition/declenchement/sur_interface.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"

bool Tdeclenchement::monocoupPropose(bool) const { return false; }

void Tdeclenchement::prepare(TcontexteAcq& c, TresumeDeclenchement& r) {
  const TdescriptionSynchro& d = descriptionSynchro(mode_);
  r.libelles[0] = d.nom;
  // The mode's rule forces single-shot off or on; any other rule leaves the current choice
  // untouched.
  if (d.monocoup == TregleMonocoup::jamais) c.graphe.monocoup = false;
  if (d.monocoup == TregleMonocoup::toujours) c.graphe.monocoup = true;
}

TresumeDeclenchement prepareDeclenchement(TcontexteAcq& c, Tdeclenchement& d) {
  borneReglagesSynchro(c.graphe, c.liaison.PuxActif);
  TresumeDeclenchement r;
  d.prepare(c, r);
  return r;
}

std::string fleche(bool montant) { return montant ? "\u2191" : "\u2193"; }

std::string Tdeclenchement::texteArme(const TgrapheVYK&) const {
  return utilisateur() ? texteAcq::invitation : texteAcq::attenteDeclenchement;
}

TtableDeclenchements::TtableDeclenchements() {
  installe(std::make_unique<TdeclenchementFront>());
  installe(std::make_unique<TdeclenchementSeuil>());
  installe(std::make_unique<TdeclenchementRelaxe>());
  installe(std::make_unique<TdeclenchementClavier>());
  installe(std::make_unique<TdeclenchementNerf>());
  installe(std::make_unique<TdeclenchementBouge>());
  installe(std::make_unique<TdeclenchementBrulon>());
  installe(std::make_unique<TdeclenchementSodar>());
}

TtableDeclenchements::~TtableDeclenchements() = default;

Tdeclenchement& TtableDeclenchements::de(TModeSynchro mode) const {
  // A stored mode out of range behaves as the keyboard start.
  return mode < table_.size() ? *table_[mode] : *table_[S_clavier];
}

void TtableDeclenchements::arreteTout(TcontexteAcq& c) {
  for (auto& d : table_)
    if (d) d->arrete(c);
}

void TtableDeclenchements::surveille(TcontexteAcq& c) {
  // Only triggers whose watch is running get the tick, so one watch timer serves whichever trigger
  // started it.
  for (auto& d : table_)
    if (d && d->surveillanceEnCours()) d->surveille(c);
}

void TtableDeclenchements::installe(std::unique_ptr<Tdeclenchement> d) {
  const TModeSynchro m = d->mode();
  // Installing again for the same mode replaces and destroys the earlier object in that slot.
  table_[m] = std::move(d);
}
