/*
 * Installs the demonstration signal models on analog inputs 0, 10 and 11 and on edge input 0. The
 * PUX II variant does the same, then copies the models of inputs 10 and 11 onto inputs 8 and 9.
 */
#include "sim/emulator/demonstration.h"

namespace sim {

void prepareDemonstration(Emulateur& e) {
  auto& s = e.etat();
  s.entrees[10].signal = ModeleSignal{Forme::sinus, 2.0, 0.0, 3.0};
  s.entrees[11].signal = ModeleSignal{Forme::carre, 1.5, 0.5, 2.0};
  s.entrees[0].signal = ModeleSignal{Forme::sinus, 1.0, 2.5, 0.05};
  s.entreesFront[0] = ModeleSignal{Forme::carre, 2.5, 2.5, 5.0};
}

void prepareDemonstrationPux(Emulateur& e) {
  prepareDemonstration(e);
  auto& s = e.etat();
  s.entrees[8].signal = s.entrees[10].signal;
  s.entrees[9].signal = s.entrees[11].signal;
}

}  // namespace sim
