#pragma once
// Recording the current values of the active channels as one point: a
// typed point of the keyboard entry (new or a correction of an earlier
// row), or the current point of the point-by-point modes.

#include <cstdint>

class TgrapheVYK;

inline constexpr const char* texteErreurVoie = "Erreur d'acquisition sur une voie";

enum class TissuePoint {
  nouveau,      // NbreAff grew by one
  corrige,      // an earlier point was replaced
  voieAbsente,  // an active channel has no current value: nothing recorded
  plein,        // no room left: nothing recorded
};

struct TresultatPoint {
  TissuePoint issue = TissuePoint::nouveau;
  // Status panel 1 is to say texteErreurVoie (the keyboard and optical-fork
  // channels stay silent).
  bool signale = false;
  bool enregistre() const { return issue == TissuePoint::nouveau || issue == TissuePoint::corrige; }
};

// Point `index` (0..NbreAff) of the active slots 3..12 := their current
// values, shown values too.
TresultatPoint enregistrePoint(TgrapheVYK& g, std::int32_t index);

// The automatic point rule: no point yet, or 100 × the sum over the active
// slots 5..10 of |shown value − last recorded| / range above `pourCent`.
bool variationSuffisante(const TgrapheVYK& g, int pourCent);
