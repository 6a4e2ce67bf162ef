/*
 * Drives a repeating timer from the simulated clock. The timer registers itself as a source whose
 * next event is its next tick, and the clock calls its delivery once time reaches that tick. A
 * stopped timer reports HUGE_VAL, so the clock never advances for it.
 */
#include "sim/transport/minuterie_simulee.h"

#include <cmath>

namespace sim {

MinuterieSimulee::MinuterieSimulee(HorlogeSimulee& horloge, int periodeMs)
    : horloge_(horloge), periode_(periodeMs) {
  source_ = horloge_.ajouteSource({[this] { return active_ ? prochain_ : HUGE_VAL; },
                                   [this](double t) {
                                     if (!active_ || t < prochain_) return;
                                     // The next tick counts from the delivery time t, not from the
                                     // tick that was missed.
                                     prochain_ = t + periode_;
                                     ++tics_;
                                     if (tic_) tic_();
                                   }});
}

MinuterieSimulee::~MinuterieSimulee() { horloge_.retireSource(source_); }

void MinuterieSimulee::demarre() {
  if (!active_) prochain_ = horloge_.maintenantMs() + periode_;
  active_ = true;
}

// The next tick stays where it was; the new period counts from it.
void MinuterieSimulee::fixePeriode(int ms) { periode_ = ms; }

}  // namespace sim
