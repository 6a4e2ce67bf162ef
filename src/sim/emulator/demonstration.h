// The signals of the demonstration interface: what a physics class
// recognises at a glance on the default inputs, so that the default sweep
// (1 s) and a long one (20 s) both show something move.
#pragma once

#include "sim/emulator/emulateur.h"

namespace sim {

// EAD0 (10): sine 2 V, 3 Hz. EAD1 (11): square 1.5 V, 2 Hz around 0.5 V.
// EA0 (0): slow sine 1 V around 2.5 V, period 20 s (a temperature-like drift).
// EF0: TTL square 5 Hz, for edge triggers.
void prepareDemonstration(Emulateur& e);
// The same signals on the PUX II, whose EAD0 and EAD1 are inputs 8 and 9.
void prepareDemonstrationPux(Emulateur& e);

}  // namespace sim
