// Any typed whole number: read strictly as [sign] digits within 32 bits,
// exactly as the standard reader does, and written back unchanged.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/numbers/nombres.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  std::int32_t v = 12345;
  const bool lu = essaieTexteVersEntier(texte, v);
  // The reference: from_chars takes no '+', so it is set aside first.
  std::string_view t = texte;
  if (!t.empty() && t[0] == '+' && (t.size() < 2 || t[1] != '-')) t.remove_prefix(1);
  std::int32_t attendu = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), attendu);
  const bool reference = !t.empty() && r.ec == std::errc() && r.ptr == t.data() + t.size() && t[0] != '+';
  if (lu != reference) std::abort();
  if (!lu) {
    if (v != 12345) std::abort();  // untouched when unreadable
    return 0;
  }
  if (v != attendu) std::abort();
  std::int32_t relu = 0;
  if (!essaieTexteVersEntier(std::to_string(v), relu) || relu != v) std::abort();
  return 0;
}
