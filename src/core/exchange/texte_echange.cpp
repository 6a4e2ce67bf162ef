/*
 * Builds the cell texts, slot lists, point counts and per-point date texts that the export writers
 * share. Names are edited in place on the graph, values are read from each channel's displayed
 * vector, and dates are formatted once per distinct second.
 */
#include "core/exchange/texte_echange.h"

#include <chrono>
#include <cmath>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/fichiers/date_heure.h"
#include "core/numbers/texte.h"

namespace echange {

std::string cellule(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    char32_t c = lisCaractere(texte, i);
    // Every C0 control and the whole range 0x7F to 0x9F, DEL included, becomes a blank, so a cell
    // can never break a line or a tab-separated row.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) c = U' ';
    else if (c == 0xFFFE || c == 0xFFFF) c = 0xFFFD;
    ajouteCaractere(r, c);
  }
  return r;
}

std::string cellule8bits(std::string_view texte, bool grec) {
  const std::string c = cellule(texte);
  return versWindows1252(grec ? versSymbole(c) : c);
}

std::vector<int> slotsActifs(const TgrapheVYK& g) {
  std::vector<int> s;
  for (int i = slotPremier; i <= slotDernier; ++i)
    if (const Tvoie* v = g.voie(i); v && v->active) s.push_back(i);
  return s;
}

void rendNomsUniques(TgrapheVYK& g) {
  for (int i = slotPremier; i <= slotDernier; ++i) {
    Tvoie* a = g.voie(i);
    if (!a || !a->active) continue;
    // Slots 11 and 12 are never the second of a pair.
    for (int j = i + 1; j <= 10; ++j) {
      Tvoie* b = g.voie(j);
      if (!b || !b->active || b->nom != a->nom) continue;
      a->nom += std::to_string(i);
      b->nom += std::to_string(j);
    }
  }
}

std::int32_t nbrePoints(const TgrapheVYK& g) {
  // NbreAff is kept within 0..tailleVecteur, so a negative or oversized count never indexes
  // outside the vectors.
  return std::clamp<std::int32_t>(g.NbreAff, 0, static_cast<std::int32_t>(tailleVecteur));
}

double valeur(const Tvoie& v, std::int32_t k) { return v.vecteurAff[std::size_t(k)]; }

bool avecDate(const TgrapheVYK& g) {
  return g.ModeAcq == AcqTemps && g.baseDeTemps->DureeBalayage() > 3600;
}

const std::string& TdatesPoints::texte(std::int32_t k) {
  using namespace std::chrono;
  const double t = valeur(*g_.baseDeTemps, k);
  // A time that no date can hold (missing, not finite) is written from the start.
  const double s = std::isfinite(t) && std::fabs(t) < 1e10 ? t : 0.0;
  const TDateHeure instant = debut_ + duration_cast<system_clock::duration>(duration<double>(s));
  const long long seconde = floor<seconds>(instant).time_since_epoch().count();
  // dejaVu_ is needed because seconde_ starts at 0, which is also a real second. Points 10.2 s and
  // 10.7 s after the start fall in the same second and share one formatDateHeure call.
  if (!dejaVu_ || seconde != seconde_) {
    texte_ = formatDateHeure(instant);
    seconde_ = seconde;
    dejaVu_ = true;
  }
  return texte_;
}

}  // namespace echange
