// What the simulated PUX II library offers besides the maker's entry points:
// hooks for tests and the demonstration to set up the simulated interface and
// its faults. Loaded with dlsym like the rest.
#pragma once

#include "sim/emulator/emulateur.h"

extern "C" {
// Runs f(emulator, contexte) with the interface held still.
using SimPuxAvecEmulateur = void (*)(void (*f)(sim::Emulateur&, void*), void* contexte);
// Cable pulled (false) or plugged again (true).
using SimPuxBranche = void (*)(int branche);
// The named entry point ("_SendH8"...) hangs from now on until called again
// with nullptr.
using SimPuxBloque = void (*)(const char* point);
// The next read hands over fewer bytes than asked.
using SimPuxLectureCourte = void (*)();
// Which device names open: bit 0 "BrixoPUX2-0", bit 1 "BrixoPUX2-1".
using SimPuxPeripheriques = void (*)(int masque);
}

// Environment: VYK2_PUX_SIMULEE_SIGNAUX=demo puts the demonstration signals
// on the inputs when the library is loaded.
inline constexpr const char* variableSignauxPuxSimulee = "VYK2_PUX_SIMULEE_SIGNAUX";
