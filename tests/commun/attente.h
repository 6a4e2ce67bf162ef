// Waiting until a condition holds, the one way every test does it: a step
// lets time run (the program's clock, simulated or real, or the wall clock)
// and a deadline says when to give up. Never a fixed sleep in its place.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "core/base/horloge.h"

namespace commun {

// Runs `pas` (given the time left) until `condition` holds; false once
// `maxMs` of `maintenant` have passed.
inline bool jusqua(const std::function<bool()>& condition, double maxMs,
                   const std::function<double()>& maintenant,
                   const std::function<void(double reste)>& pas) {
  const double fin = maintenant() + maxMs;
  while (!condition()) {
    const double reste = fin - maintenant();
    if (reste <= 0) return false;
    pas(reste);
  }
  return true;
}

// On the program's clock, letting its events run pasMs at most at a time.
inline bool jusqua(IHorloge& horloge, const std::function<bool()>& condition, double maxMs,
                   double pasMs = 20) {
  return jusqua(
      condition, maxMs, [&] { return horloge.maintenantMs(); },
      [&](double reste) { horloge.pompe(std::min(pasMs, reste)); });
}

inline double msReelles() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// In real time, for other processes: `pas` between checks (by default a
// 20 ms sleep; a Qt test lets its events run instead).
inline bool jusquaReel(const std::function<bool()>& condition, double maxMs,
                       const std::function<void()>& pas = [] {
                         std::this_thread::sleep_for(std::chrono::milliseconds(20));
                       }) {
  return jusqua(condition, maxMs, msReelles, [&](double) { pas(); });
}

}  // namespace commun
