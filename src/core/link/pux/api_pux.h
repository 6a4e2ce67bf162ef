// The PUX II maker library as this program calls it: its 13 entry points,
// looked up by name, and the block its generator start takes. A library that
// the program loads (the maker's, or the simulated one) exports exactly these
// C symbols with these signatures.
#pragma once

#include <array>
#include <cstdint>

extern "C" {

inline constexpr int echantillonsGenerateurPux = 16000;

struct DATA_GENERATEUR {
  std::int32_t NbreData;      // samples per period
  std::uint8_t BaseDeTemps;   // clock index: 0 = 48 MHz, 1 = 12 MHz, 2 = 4 MHz
  std::int32_t Reload;
  std::int32_t BufferOut[echantillonsGenerateurPux];
};

// Device names are wide text (UTF-16), as the maker's calls take them.
using PuxSetPortOpen = std::uint32_t (*)(const char16_t* nom);
using PuxSetPortClose = void (*)(std::uint32_t handle);
using PuxGetVersion = void (*)(std::uint32_t handle, char* texte256);
using PuxLanceTHREAD = void (*)(std::uint32_t handle);
using PuxStopTHREAD = void (*)();
using PuxIsRunTHREAD = std::int32_t (*)();
using PuxEmptyBuffer = std::int32_t (*)();
using PuxSendH8 = void (*)(const std::uint8_t* octets, std::int32_t n);
using PuxGetH8 = std::int32_t (*)(std::uint8_t* dest, std::int32_t n, std::int32_t zero);
using PuxGetLenH8 = std::int32_t (*)();
using PuxLanceGenerateur = void (*)(std::uint32_t handle, std::int32_t un, DATA_GENERATEUR* bloc);
using PuxStopGenerateur = void (*)(std::uint32_t handle);
using PuxChangeVitesse = void (*)(std::uint32_t handle, std::int32_t vitesse);
}

// The entry points, once every one of them was found.
struct TpointsEntreePux {
  PuxSetPortOpen SetPortOpen = nullptr;
  PuxSetPortClose SetPortClose = nullptr;
  PuxGetVersion GetVersion = nullptr;
  PuxLanceTHREAD LanceTHREAD = nullptr;
  PuxStopTHREAD StopTHREAD = nullptr;
  PuxIsRunTHREAD IsRunTHREAD = nullptr;
  PuxEmptyBuffer EmptyBuffer = nullptr;
  PuxSendH8 SendH8 = nullptr;
  PuxGetH8 GetH8 = nullptr;
  PuxGetLenH8 GetLenH8 = nullptr;
  PuxLanceGenerateur LanceGenerateur = nullptr;
  PuxStopGenerateur StopGenerateur = nullptr;
  PuxChangeVitesse ChangeVitesse = nullptr;  // looked up, never called
};

// Names as exported, in the order of the fields above.
inline constexpr std::array<const char*, 13> nomsPointsEntreePux = {
    "_SetPortOpen", "_SetPortClose", "_GetVersion",     "_LanceTHREAD",     "_StopTHREAD",
    "_IsRunTHREAD", "_EmptyBuffer",  "_SendH8",         "_GetH8",           "_GetLenH8",
    "_LanceGenerateur", "_StopGenerateur", "_ChangeVitesse"};
