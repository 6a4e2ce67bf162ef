#pragma once
// The transfer table: tab-separated text, one column per channel, every
// cell followed by a TAB. It goes to the clipboard ("Copier données", and
// before each transfer to the companion program), to a text file
// ("Enregistrer données"), and, meant for the companion program, carries
// the page constant, the graph settings and the markers after the values.
// The builders only read the set and return UTF-8 text with `finLigne`
// after every line.

#include <cstdint>
#include <string>

#include "core/exchange/infos_echange.h"

class TgrapheVYK;

inline constexpr const char* titreTable = "Acquisition par Brixo VYK-2";

struct TformeTable {
  // The companion program's blocks after the values.
  bool versTavelmor = false;
  // The three clipboard lines first: program, title or empty line, comment.
  bool pressePapiers = false;
  const char* finLigne = "\n";
};

// Point-by-point mode with the order kept, without frequency and without
// "sur Front": the first column is the point number ("num"), held in slot 1.
bool numerosDePoints(const TgrapheVYK& g, const TinfosEchange& infos);

// The table of the shown points, in the form the mode asks for (the
// abscissa first, or the plain columns of the point-by-point mode without
// numbers); a point where an active channel has no value gives no line.
// Expects slot 1 to hold the point numbers when numerosDePoints.
std::string tableTransfert(const TgrapheVYK& g, const TinfosEchange& infos,
                           const TconstantePage& page, const TformeTable& forme);

// New columns: an empty line, then the names, units, meanings and every
// point of the active slots 6..12, missing values included.
std::string colonnesAjoutees(const TgrapheVYK& g, const char* finLigne = "\n");

// New rows: the header lines of every active slot, then the points debut
// to fin (within those shown), those with a missing value left out.
std::string lignesAjoutees(const TgrapheVYK& g, std::int32_t debut, std::int32_t fin,
                           const char* finLigne = "\n");
