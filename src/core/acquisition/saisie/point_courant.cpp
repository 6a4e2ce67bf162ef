/*
 * Copies the current values of the active channels into one row of the recording, once each has a
 * value and the row fits; also measures how far the shown values moved from the last row.
 */
#include "core/acquisition/saisie/point_courant.h"

#include <cmath>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/vecteur.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"

TresultatPoint enregistrePoint(TgrapheVYK& g, std::int32_t index) {
  TresultatPoint r;
  for (int s = 2; s <= 10; ++s) {
    const Tvoie* v = g.voie(s);
    if (!v || !v->active || v->ValeurCourante != valeurAbsente) continue;
    r.issue = TissuePoint::voieAbsente;
    // Any missing value refuses the point; only a gap outside slots 3 and 4 asks for the error
    // message.
    r.signale = r.signale || (s != 3 && s != 4);
  }
  if (r.issue == TissuePoint::voieAbsente) return r;
  // A recording holds at most maxPointsBalayage points; a row past the end
  // cannot be corrected.
  if (index < 0 || index > g.NbreAff || index >= std::int32_t(maxPointsBalayage)) {
    r.issue = TissuePoint::plein;
    return r;
  }
  for (int s = 3; s <= slotDernier; ++s) {
    Tvoie* v = g.voie(s);
    if (!v || !v->active) continue;
    v->vecteurAff[std::size_t(index)] = v->ValeurCourante;
    v->valeurAff = v->ValeurCourante;
  }
  // Example: with NbreAff 5, index 5 appends and NbreAff becomes 6, while index 2 replaces row 2.
  if (index == g.NbreAff) {
    ++g.NbreAff;
    g.NbreCourant = g.NbreAff;
    r.issue = TissuePoint::nouveau;
  } else {
    r.issue = TissuePoint::corrige;
  }
  return r;
}

bool variationSuffisante(const TgrapheVYK& g, int pourCent) {
  if (g.NbreAff <= 0) return true;
  const std::size_t dernier = std::size_t(g.NbreAff - 1);
  double somme = 0;
  for (int s = 5; s <= 10; ++s) {
    const Tvoie* v = g.voie(s);
    if (!v || !v->active || v->Fmaxi == v->Fmini) continue;
    if (v->valeurAff == valeurAbsente || v->vecteurAff[dernier] == valeurAbsente) continue;
    // Channels with no range or a missing value are skipped. Example: range 0..10, shown 3, last 2
    // adds 0.1, and 10 > pourCent 5 holds.
    somme += std::fabs(v->valeurAff - v->vecteurAff[dernier]) / (v->Fmaxi - v->Fmini);
  }
  return 100 * somme > pourCent;
}
