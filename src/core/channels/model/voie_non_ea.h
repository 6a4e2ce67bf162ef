#pragma once
// Common base of the channels that are not analog inputs (time base,
// outputs, keyboard entry, counters, computed channel): only the range
// normalisation differs (no clamping to the converter, engineering prefix).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/channels/model/voie.h"

class TvoieNonEA : public Tvoie {
 public:
  // Channel of slot Anumero named Anom in unit Aunite: inactive, range
  // -10..10, no averaging.
  TvoieNonEA(const std::string& Anom, const std::string& Aunite, const std::string& Asignif,
             int Anumero);
  ~TvoieNonEA() override;
  void setMinMax() override;
  // A plain TvoieNonEA changes neither ValeurReal nor ValeurVolt and keeps
  // the block fast path; any further derived class gets the loop over its
  // own ValeurReal unless it overrides this again.
  void ValeurRealBloc(const std::int16_t* codes, double* valeurs, std::size_t n) const override;
};
