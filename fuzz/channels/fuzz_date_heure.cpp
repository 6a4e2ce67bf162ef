// Any typed date and time: either refused, or a real date that is written
// and read back to the same instant.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/fichiers/date_heure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  TDateHeure t{};
  if (!essaieTexteVersDateHeure(texte, t)) return 0;
  for (const std::string& ecrit : {formatDateHeure(t), texteDateHeure(t)}) {
    TDateHeure relu{};
    if (!essaieTexteVersDateHeure(ecrit, relu) || relu != t) std::abort();
  }
  return 0;
}
