// Any typed expression: a value, or EGetFloatError with one of its messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/numbers/nombres.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The low bit of the first byte picks the decimal separator and the rest is the expression, so
  // the same texts run under both separators.
  fixeSeparateurDecimal((data[0] & 1) != 0 ? ',' : '.');
  const std::string_view texte(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    (void)evalueNombre(texte);
  } catch (const EGetFloatError& e) {
    bool connu = false;
    // An error passes only if its text matches one of these messages by content; any other message
    // aborts.
    for (const char* m : {msgErreurNombre, msgIdentificateurTropLong, msgTropComplexe,
                          msgErreurParentheseOuvrante, msgErreurParentheseFermante,
                          msgErreurInterne, msgDivisionParZero, msgDepassementCapacite})
      connu = connu || std::strcmp(e.what(), m) == 0;
    if (!connu) std::abort();
  }
  return 0;
}
