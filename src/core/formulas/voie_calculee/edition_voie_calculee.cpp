/*
 * Moves the computed channel's settings between the dialog's text fields and the channel.
 * champsVoieCalculee fills the fields, active writes every field to the channel once both range
 * ends read, desactive switches the channel off, and formule sets only the formula. The edition
 * object keeps whether the channel was active when it was built, so modifie reports whether this
 * edition switched it on or off.
 */
#include "core/formulas/voie_calculee/edition_voie_calculee.h"

#include <stdexcept>

#include "core/numbers/nombres.h"
#include "core/formulas/voie_calculee/voie_calculee.h"

namespace {

// True for an empty text or one made only of spaces and tabs.
bool vide(const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; }

// An empty end takes its default; a text that does not read is an error
// (a missing value as a range end would draw nothing).
double borne(const std::string& t, double siVide) {
  if (vide(t)) return siVide;
  const double v = evalueNombre(t);
  if (v == valeurAbsente) throw EGetFloatError(msgErreurNombre);
  return v;
}

}  // namespace

TchampsVoieCalculee champsVoieCalculee(const TvoieCalculee& c) {
  TchampsVoieCalculee f;
  f.nom = c.nom;
  f.unite = c.nomUnite();
  f.signif = c.signif;
  f.mini = formatNombre(c.Fmini, 5);
  f.maxi = formatNombre(c.Fmaxi, 5);
  f.expression = c.expression();
  f.couleur = c.couleur;
  f.motif = c.Motif;
  return f;
}

std::string libelleFormuleCalcul(const std::string& nom) { return nom + "="; }

void appliqueBornesCalcul(TvoieCalculee& c, const std::string& mini, const std::string& maxi) {
  // Each end is read on its own, so a readable minimum is taken even when the maximum does not
  // read; setMinMax then runs in every case.
  litNombreSiPossible(mini, c.Fmini);
  litNombreSiPossible(maxi, c.Fmaxi);
  c.setMinMax();
}

TeditionVoieCalculee::TeditionVoieCalculee(TvoieCalculee& c) : c_(c), etaitActive_(c.active) {}

std::optional<std::string> TeditionVoieCalculee::active(const TchampsVoieCalculee& f) {
  double maxi = 0, mini = 0;
  try {
    // Both ends are read before any field of the channel changes. The maximum is read first, so
    // when both fail the message returned is the maximum's. Empty ends give 10 and -10.
    maxi = borne(f.maxi, 10);
    mini = borne(f.mini, -10);
  } catch (const EGetFloatError& e) {
    return std::string(e.what());
  }
  // modifie_ is only ever set, never cleared: switching on a channel that was off when the edition
  // began counts as a change, re-activating an already active one does not.
  modifie_ = modifie_ || !etaitActive_;
  std::string formule = f.expression;
  enleveBlancs(formule);
  // A formula of blanks alone leaves the channel inactive, though all other fields are still
  // taken.
  c_.active = !formule.empty();
  c_.nom = f.nom;
  c_.setNomUnite(f.unite);
  c_.signif = f.signif;
  c_.Fmaxi = maxi;
  c_.Fmini = mini;
  c_.setMinMax();
  c_.couleur = f.couleur;
  // A pattern index outside 0..nbreMotifs-1, such as -1, falls back to mCroix.
  c_.Motif = f.motif >= 0 && f.motif < nbreMotifs ? Tmotif(f.motif) : mCroix;
  // Set last, after active was decided from the stripped text: setExpression turns active off
  // again when the text does not compile.
  c_.setExpression(f.expression);
  return std::nullopt;
}

void TeditionVoieCalculee::desactive() {
  modifie_ = modifie_ || etaitActive_;
  c_.active = false;
}

void TeditionVoieCalculee::formule(const std::string& texte) { c_.setExpression(texte); }
