// A small library with the PUX II entry points, to test the loader against a
// real shared object. SANS_POINT leaves one of them out.
#include <cstring>

#include "core/link/pux/api_pux.h"

#define EXPORTE extern "C" __attribute__((visibility("default")))

EXPORTE std::uint32_t _SetPortOpen(const char16_t*) { return 7; }
EXPORTE void _SetPortClose(std::uint32_t) {}
EXPORTE void _GetVersion(std::uint32_t handle, char* texte) {
  std::strcpy(texte, handle == 7 ? "FAUSSE PUX2" : "?");
}
EXPORTE void _LanceTHREAD(std::uint32_t) {}
EXPORTE void _StopTHREAD() {}
EXPORTE std::int32_t _IsRunTHREAD() { return 1; }
EXPORTE std::int32_t _EmptyBuffer() { return 0; }
EXPORTE void _SendH8(const std::uint8_t*, std::int32_t) {}
EXPORTE std::int32_t _GetH8(std::uint8_t*, std::int32_t, std::int32_t) { return 0; }
#ifndef SANS_POINT
EXPORTE std::int32_t _GetLenH8() { return 42; }
#endif
EXPORTE void _LanceGenerateur(std::uint32_t, std::int32_t, DATA_GENERATEUR*) {}
EXPORTE void _StopGenerateur(std::uint32_t) {}
EXPORTE void _ChangeVitesse(std::uint32_t, std::int32_t) {}
