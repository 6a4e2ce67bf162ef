#include "core/acquisition/saisie/point_courant.h"

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/vecteur.h"
#include "core/channels/model/voie.h"
#include "core/channels/numbers/nombres.h"

TresultatPoint enregistrePoint(TgrapheVYK& g, std::int32_t index) {
  TresultatPoint r;
  for (int s = 2; s <= 10; ++s) {
    const Tvoie* v = g.voie(s);
    if (!v || !v->active || v->ValeurCourante != valeurAbsente) continue;
    r.issue = TissuePoint::voieAbsente;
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
  if (index == g.NbreAff) {
    ++g.NbreAff;
    g.NbreCourant = g.NbreAff;
    r.issue = TissuePoint::nouveau;
  } else {
    r.issue = TissuePoint::corrige;
  }
  return r;
}
