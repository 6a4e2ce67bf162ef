#pragma once
// The XML data file: UTF-8, root "racine" with the source, one "VARIABLE"
// per channel holding a "Page" of its values, and the comment. Built with
// pugixml; values written as in the companion data file.

#include <string>

#include "core/numbers/nombres.h"
#include "core/exchange/infos_echange.h"
#include "core/fichiers/ecriture_sure.h"

class TgrapheVYK;

inline constexpr const char* logicielXml = "VYK 2";

// Writes the document to `sortie`; false (nothing written) when fewer than
// 8 points are shown. A time recording longer than an hour starts with a
// "Date" variable (debut: when it started).
bool ecritXml(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut,
              TflotOctets& sortie);
// The document's text; empty when fewer than 8 points are shown.
std::string documentXml(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut);
