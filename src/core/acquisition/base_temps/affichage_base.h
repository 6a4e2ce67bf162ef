#pragma once

#include <cstdint>
#include <string>

// What the "Balayage" group shows.
struct TaffichageBase {
  std::string periode;    // "T échant."
  std::string frequence;  // "F échant."
  std::string nombre;     // "N points"
  std::string duree;      // both "Durée" edits
  std::int32_t maxProgression = 0;
  bool repereVisible = false;  // "Repère" only for sweeps longer than 10 s
};
