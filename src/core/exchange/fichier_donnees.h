#pragma once
// The companion program's data file (".qv3"): 8-bit text in sections, each
// introduced by a marker ("£" describes, "&" holds values), its count of
// lines and its name; CR LF after every line; Windows-1252 with the Greek
// letters as the companion program's one-byte codes. Two kinds: the
// automatic backup of a long recording and one page per quantity.

#include <ctime>
#include <string>

#include "core/numbers/nombres.h"
#include "core/exchange/infos_echange.h"

class TgrapheVYK;

inline constexpr const char* enteteFichierDonnees = "QUIRINEL TAVELMOR WINDOWS 1.0";
// Fewer points than this make no data file (nor XML file).
inline constexpr int minimumPointsFichier = 8;

// Bytes of the backup file: every active channel, and the date column of a
// recording longer than an hour (debut: when it started). Empty when fewer
// than 8 points are shown.
std::string octetsSauvegarde(const TgrapheVYK& g, const TinfosEchange& infos, TDateHeure debut);

// Bytes of the one-page-per-quantity file: slot 1 against each active
// channel of slots 2..12, one page each, with the page constant when the
// page dialog names one. Empty when fewer than 8 points are shown or no
// channel of 2..12 is active (no page to write).
std::string octetsPlusieursPages(const TgrapheVYK& g, const TinfosEchange& infos,
                                 const TconstantePage& page);

// Name of a backup written at local time `heure`: "VYK2_", the short day
// name, the day, the short month name, the hour, "h", the minutes, ".qv3",
// the names from the locale `locale` ("": the user's, from LC_ALL, LC_TIME
// or LANG; one that does not exist: the C locale's). A French locale at
// 16:05 on Wednesday 9 December gives "VYK2_mer. 9 déc. 16h5.qv3".
std::string nomSauvegarde(const std::tm& heure, const std::string& locale = "");

// Name of the one-page-per-quantity file.
inline constexpr const char* nomPlusieursPages = "VYK2.qv3";
