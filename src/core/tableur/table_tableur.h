#pragma once
// The recording as a spreadsheet takes it: one header row "name (unit)",
// then one row per point shown, each cell a number or empty where the
// value is missing (rows are never left out, so every column keeps its
// points in step). The graph's abscissa comes first, then the other
// active channels in slot order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/numbers/nombres.h"

class TgrapheVYK;

struct TcolonneTableur {
  std::string nom;
  std::string unite;
  std::string signif;
  const double* valeurs = nullptr;  // nullptr: a channel never written (0)
  // "name (unit)", or the name alone without a unit.
  std::string entete() const;
};

struct TtableTableur {
  std::vector<TcolonneTableur> colonnes;  // the abscissa first
  std::int32_t lignes = 0;
  // The value of a cell to 7 significant digits, as the other exports
  // write it; nothing when missing or not finite.
  std::optional<double> valeur(std::size_t colonne, std::int32_t ligne) const;
};

TtableTableur tableTableur(const TgrapheVYK& g);

// The earlier sweeps the afterglow display keeps, the latest first, each
// with the columns of tableTableur that were recorded then (a channel
// switched on since has no values in them and no column).
std::vector<TtableTableur> balayagesPrecedents(const TgrapheVYK& g);

// What the workbook says about the experiment besides the values.
struct TinfosClasseur {
  std::string titre;        // the configuration's title
  std::string commentaire;  // the page comment
  std::string nomConstante, uniteConstante, valeurConstante;
  TDateHeure debut{};       // start of the recording
};

// One line of the information sheet: a label and a text or a number.
struct TligneInfo {
  std::string libelle;
  std::string texte;
  std::optional<double> nombre;
  bool date = false;  // the number is the start date (TDateHeure in `debut`)
};

// A sheet of values without a chart.
struct TfeuilleTableur {
  std::string nom;  // valid
  TtableTableur table;
};

struct TclasseurTableur {
  std::string feuilleDonnees;    // the data sheet's name, valid
  std::string feuilleExperience; // the information sheet's name, valid
  TtableTableur table;
  // After the information sheet: the earlier sweeps of the afterglow
  // display, one sheet each ("Balayage précédent 1" the latest).
  std::vector<TfeuilleTableur> precedents;
  std::vector<TligneInfo> infos;
  TDateHeure debut{};
  std::string titreGraphe;
  std::string titreX, titreY;  // the chart's axes
};

TclasseurTableur classeurTableur(const TgrapheVYK& g, const TinfosClasseur& infos);

// A name spreadsheets accept for a sheet: none of : \ / ? * [ ], no
// control character, at most 31 characters, no apostrophe at either end,
// not "History" (reserved), not empty and none of `pris` (compared without
// case); otherwise made so, or `parDefaut`.
std::string nomFeuilleValide(const std::string& nom, const std::vector<std::string>& pris,
                             const std::string& parDefaut = "Feuille");
