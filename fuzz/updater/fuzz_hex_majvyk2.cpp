// Any firmware file given to majvyk2: the version search and the record
// check end, agree with what they report, and name a line of the file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "updater/logic/fichier_hex.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  std::istringstream in(texte);
  int ligne = 0;
  const auto version = majvyk2::chercheVersion(in, &ligne);
  if (version) {
    if (version->size() != 4 || ligne < 1 || ligne > majvyk2::lignesMaxVersion) std::abort();
    for (const char c : *version)
      if (c < 0x20 || c > 0x7E) std::abort();
    if (texte.find(majvyk2::marqueurVersion) == std::string::npos) std::abort();
  }
  // Lines as the check counts them: CR, LF or CR LF end one.
  std::size_t lignes = 1;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    if ((texte[i] == '\r' || texte[i] == '\n') && i + 1 < texte.size()) ++lignes;
  }
  const auto defaut = majvyk2::verifieHex(texte);
  if (defaut) {
    if (defaut->ligne < 1 || std::size_t(defaut->ligne) > lignes || defaut->raison.empty()) std::abort();
    const std::string message = majvyk2::texteDefautHex("codevyk2.hex", *defaut);
    if (message.find("ligne " + std::to_string(defaut->ligne) + " : ") == std::string::npos) std::abort();
  } else {
    // A sound file has its end record, and nothing but records.
    std::string majuscules = texte;
    std::transform(majuscules.begin(), majuscules.end(), majuscules.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    bool fin = false;
    std::istringstream l(majuscules);
    for (std::string r; std::getline(l, r, '\n');) {
      while (!r.empty() && r.back() == '\r') r.pop_back();
      if (r.size() == 11 && r.compare(0, 3, ":00") == 0 && r.compare(7, 2, "01") == 0) fin = true;
    }
    if (!fin && texte.find('\r') == std::string::npos) std::abort();
  }
  return 0;
}
