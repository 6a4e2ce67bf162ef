#pragma once
// The keyboard-entry grid without its widget: its columns (the keyboard
// channel, then up to three measured ones), the text of each cell, the keys
// the edit cell takes, and the validation of a typed row.

#include <cstdint>
#include <string>
#include <vector>

#include "core/acquisition/saisie/point_courant.h"

class TgrapheVYK;

inline constexpr const char* texteNombreMalEcrit = "Nombre mal \u00e9crit";

// A key typed in the edit column: the character to insert (a full stop or a
// comma becomes `separateur`), or 0 when the key is dropped. Backspace and
// form feed pass.
char32_t filtreToucheClavier(char32_t c, char32_t separateur);

enum class TissueSaisie {
  malEcrit,    // "Nombre mal écrit"
  horsBornes,  // the range message
  ignore,      // a row past the edit row: nothing done
  point,       // the point went to the recording (or was refused: see point)
};

struct TresultatSaisie {
  TissueSaisie issue = TissueSaisie::ignore;
  std::string message;  // shown in a box (malEcrit, horsBornes)
  TresultatPoint point;
};

class TsaisieClavier {
 public:
  explicit TsaisieClavier(TgrapheVYK& graphe) : g_(graphe) {}

  // The mode is armed: the keyboard channel's value at its minimum, the
  // columns chosen again.
  void prepare();
  const std::vector<int>& colonnes() const { return colonnes_; }
  // Rows of the grid with the edit row open: header, NbreAff points, edit.
  std::int32_t nombreLignes() const;
  std::int32_t ligneEdition() const;
  // Row 0: the channel's name; row r: its point r - 1 while recorded.
  std::string texte(std::int32_t ligne, int colonne) const;

  // Validates the text typed in row `ligne` (1-based: row r is point r - 1).
  TresultatSaisie valide(std::int32_t ligne, const std::string& texte);
  // "Minimum< X <Maximum".
  std::string messageBornes() const;

 private:
  TgrapheVYK& g_;
  std::vector<int> colonnes_;
};
