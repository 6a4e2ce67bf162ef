/*
 * Turns the graph's pivane channel into an incremental encoder and back, through a reference taken
 * at construction. ouvre and choisitEntree clamp the edge input to 0 or 1, clear the count and
 * return the position command followed by the channel's encoder code. activer writes the dialog
 * fields only once the increment reads, and change_ records whether the active state flipped.
 */
#include "core/counters/codeur/reglage_codeur.h"

#include <algorithm>
#include <cmath>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/pivane/pivane.h"
#include "core/link/commandes/commandes.h"
#include "core/numbers/nombres.h"

// The graph must hold a pivane for as long as this object lives, since every call writes through
// p_.
TreglageCodeur::TreglageCodeur(TgrapheVYK& graphe) : graphe_(graphe), p_(*graphe.pivane) {}

TchampsCodeur TreglageCodeur::champs() const {
  TchampsCodeur c;
  c.nom = p_.nom;
  c.increment = formatNombre(p_.increment, 15);
  c.unite = p_.nomUnite();
  c.signif = p_.signif;
  c.mini = formatNombre(p_.Mini(), 5);
  c.maxi = formatNombre(p_.Maxi(), 5);
  c.couleur = p_.couleur;
  c.motif = static_cast<int>(p_.Motif);
  // A stored input outside 0..1 shows as the nearest valid one; for example, 3 shows as 1.
  c.entree = std::clamp<int>(p_.EFi, 0, 1);
  return c;
}

std::vector<std::string> TreglageCodeur::ouvre() {
  p_.isCodeurInc = true;
  p_.EFi = static_cast<std::uint8_t>(std::clamp<int>(p_.EFi, 0, 1));
  change_ = false;
  p_.compteCodeur.raz();
  return {commandes::WRPOSITION, p_.codeCodeurInc()};
}

std::vector<std::string> TreglageCodeur::choisitEntree(int entree) {
  p_.EFi = static_cast<std::uint8_t>(std::clamp(entree, 0, 1));
  p_.compteCodeur.raz();
  return {commandes::WRPOSITION, p_.codeCodeurInc()};
}

std::string TreglageCodeur::raz() {
  p_.compteCodeur.raz();
  return commandes::WRPOSITION;
}

std::string TreglageCodeur::libellePosition(std::uint16_t brut) {
  return p_.NomValeurUnite(p_.positionCodeur(brut));
}

bool TreglageCodeur::activer(const TchampsCodeur& c, std::string& erreur) {
  double increment = 0;
  try {
    increment = evalueNombre(c.increment);
  } catch (const EGetFloatError& e) {
    erreur = e.what();
    return false;
  }
  // An empty or unreadable number is no increment: a count would be lost.
  if (increment == valeurAbsente || !std::isfinite(increment) || increment == 0) {
    erreur = msgErreurNombre;
    return false;
  }
  p_.increment = increment;
  p_.nom = c.nom.substr(0, nomMax);
  p_.setNomUnite(c.unite);
  p_.signif = c.signif.substr(0, signifMax);
  p_.couleur = c.couleur;
  p_.EFi = static_cast<std::uint8_t>(std::clamp(c.entree, 0, 1));
  p_.Motif = static_cast<Tmotif>(std::clamp(c.motif, 0, 4));
  p_.isCodeurInc = true;
  // The bounds are saved first so that when the two reads leave Fmini not below Fmaxi (mini 5,
  // maxi 2, for example), both go back to their previous values together.
  const double mini = p_.Fmini, maxi = p_.Fmaxi;
  litNombreSiPossible(c.mini, p_.Fmini);
  litNombreSiPossible(c.maxi, p_.Fmaxi);
  // An empty range would draw nothing: the previous one stays.
  if (!(p_.Fmini < p_.Fmaxi)) {
    p_.Fmini = mini;
    p_.Fmaxi = maxi;
  }
  // change_ is set only on an inactive-to-active transition, so activating an already active
  // channel leaves it untouched.
  if (!p_.active) change_ = true;
  p_.active = true;
  return true;
}

void TreglageCodeur::desactiver() {
  if (p_.active) change_ = true;
  p_.active = false;
}

std::string TreglageCodeur::ferme() {
  p_.codeurActif = false;
  return commandes::WPOSITION_ARRET;
}
