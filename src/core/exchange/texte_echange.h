#pragma once
// What the export forms share: the missing-value rule, cells made safe for
// line- and tab-structured text, and the chosen columns.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"

class TgrapheVYK;

namespace echange {

// The no-value marker or not a number.
inline bool absente(double v) { return v == valeurAbsente || v != v; }

// A name, unit, meaning or comment as one cell: valid UTF-8 (a broken
// sequence becomes U+FFFD), control characters (line breaks, tabs) as a
// blank (the C1 controls too: in the data file their bytes are Greek
// letters), the two non-characters U+FFFE and U+FFFF as U+FFFD.
std::string cellule(std::string_view texte);

// A cell for an 8-bit file: `cellule`, then Windows-1252 bytes, a
// character the code page lacks written "?". With grec, the Greek letters
// first take the companion program's one-byte codes.
std::string cellule8bits(std::string_view texte, bool grec);

// The active slots among 1..12, in slot order.
std::vector<int> slotsActifs(const TgrapheVYK& g);

// Equal names of active channels made distinct, in the channels themselves:
// for each active slot i and each later active slot j up to 10 whose name
// equals slot i's as both stand at that moment, i is appended to slot i's
// name and j to slot j's ("U", "U" in 6 and 8 give "U6", "U8").
void rendNomsUniques(TgrapheVYK& g);

// Values of a slot, nullptr for a vector never written (all 0).
inline const double* valeurs(const Tvoie& v) { return v.vecteurAff.donnees(); }

// Points shown, within the vectors.
std::int32_t nbrePoints(const TgrapheVYK& g);

// Value k of a slot (0 for a vector never written).
double valeur(const Tvoie& v, std::int32_t k);

// Value k of values from `valeurs`.
inline double valeur(const double* v, std::int32_t k) { return v ? v[k] : 0.0; }

// The date column of a long time recording (more than an hour).
bool avecDate(const TgrapheVYK& g);

// Date and time of point k: the start plus slot 1's seconds at k, in the
// short date and long time formats. Consecutive points in the same second
// share one conversion.
class TdatesPoints {
 public:
  TdatesPoints(const TgrapheVYK& g, TDateHeure debut) : g_(g), debut_(debut) {}
  const std::string& texte(std::int32_t k);

 private:
  const TgrapheVYK& g_;
  TDateHeure debut_;
  long long seconde_ = 0;
  bool dejaVu_ = false;
  std::string texte_;
};

}  // namespace echange
