#pragma once
// The PUX II's generator on G0, as its driver offers it: the frequency asked
// fixes how many samples a period has, then a table of that many codes is
// handed over and played in a loop.

#include <cstdint>
#include <span>

// What the driver chose for a frequency.
struct TfrequenceGBF {
  int reload = 0;
  int horloge = 0;   // 0 = 48 MHz, 1 = 12 MHz, 2 = 4 MHz
  int nombre = 0;    // samples per period
  int frequence = 0; // Hz actually produced
};

class IGenerateurPux {
public:
  virtual ~IGenerateurPux() = default;
  virtual const TfrequenceGBF& fixeFreqGBF(int hz) = 0;
  virtual void LanceGenerateur(std::span<const std::int32_t> echantillons) = 0;
  virtual void StopGenerateur() = 0;
};
