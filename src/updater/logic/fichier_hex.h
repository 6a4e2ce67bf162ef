// The firmware file: where its version record is and what it says.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace majvyk2 {

inline constexpr const char* nomFichierFirmware = "codevyk2.hex";
// Data record of 21 bytes at 0x0100 that starts with "VYK2 V".
inline constexpr const char* marqueurVersion = ":1501000056594B322056";
inline constexpr int lignesMaxVersion = 201;

// The four version characters of the record (eight hex digits after the
// marker), searched in the first 201 lines; nullopt when absent, or when the
// digits are not hexadecimal or do not spell printable ASCII.
std::optional<std::string> chercheVersion(std::istream& texte, int* ligneTrouvee = nullptr);

// The first fault of an Intel-HEX text: every line that is not empty is a
// record (":" then hexadecimal digits: length, address, type, data,
// checksum) whose length matches its data, whose type is known and whose
// checksum is right, and an end-of-file record closes the file with nothing
// after it. A file cut short fails on its cut line or on the missing end.
struct DefautHex {
  int ligne = 0;       // 1-based
  std::string raison;  // French
};
std::optional<DefautHex> verifieHex(std::string_view texte);
// French message naming the file and the line; nothing was sent.
std::string texteDefautHex(const std::string& chemin, const DefautHex& d);

// The program memory of the interface: a firmware holds no more bytes.
inline constexpr std::size_t memoireProgramme = 64 * 1024;
// Bytes of the data records of an Intel-HEX text.
std::size_t octetsProgramme(std::string_view texte);
// The French message for a firmware file that holds more than the program
// memory (a file of another device, or a wrong one: an hour of transfer
// for nothing); nothing when it fits. Nothing was sent.
std::optional<std::string> texteTropGrand(const std::string& chemin, std::string_view texte);

struct LectureFichier {
  bool ok = false;
  std::string contenu;
  std::string erreur;  // French text for a message box
};

// Whole file, bytes unchanged.
LectureFichier lireFichier(const std::string& chemin, std::size_t tailleMax = 64u << 20);

// French text for a failed open of the firmware file.
std::string texteErreurFichier(const std::string& chemin, int err);

}  // namespace majvyk2
