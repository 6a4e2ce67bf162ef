// Any command sent to the program's service: it is cut into a word and an
// argument only when it holds one line (a final line break allowed), neither
// holds a line break, and the word holds no "(".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/shell/serveur_commandes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string texte(reinterpret_cast<const char*>(data), size);
  const auto c = analyseCommande(texte);
  if (c) {
    if (c->mot.find_first_of("\r\n(") != std::string::npos) std::abort();
    if (c->argument.find_first_of("\r\n") != std::string::npos) std::abort();
    if (c->mot.size() + c->argument.size() > size) std::abort();
  }
  std::size_t coupures = 0;
  for (std::size_t i = 0; i < size; ++i)
    if (texte[i] == '\n' || (texte[i] == '\r' && (i + 1 == size || texte[i + 1] != '\n'))) ++coupures;
  const bool finale = size > 0 && (texte.back() == '\n' || texte.back() == '\r');
  if (c && coupures > (finale ? 1u : 0u)) std::abort();
  if (!c && size > 0 && coupures == 0) std::abort();
  return 0;
}
