// The firmware file as the link pushes it: checked whole before a single
// character leaves, since a file cut short leaves the interface with half a
// firmware.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ErreurFichierRom {
  int ligne = 0;       // 1-based line of the fault
  std::string motif;   // French
};

// Every line that is not empty must be an Intel-HEX record: ":" followed by
// hexadecimal digits giving the data length, the address, the type (00..05),
// the data and a checksum that brings the sum of all bytes to 0 mod 256;
// the end-of-file record (type 01, no data) must come, and nothing after it.
std::optional<ErreurFichierRom> defautFichierRom(std::string_view contenu);

// "Fichier codevyk2.hex invalide, ligne N : motif." and what it means.
std::string texteErreurFichierRom(const ErreurFichierRom& e);
