#pragma once
// One mode object per TModeAcq, chosen by the mode in force.

#include <array>
#include <memory>

#include "core/acquisition/modes/mode_acquisition.h"

class TtableDeclenchements;
class TmodeCardiaque;

class TtableModes {
 public:
  explicit TtableModes(const TtableDeclenchements& declenchements);
  ~TtableModes();
  TmodeAcquisition& de(TModeAcq mode) const;
  // A later or a test mode in place of the one of its mode.
  void installe(std::unique_ptr<TmodeAcquisition> m);
  // The cardiac mode, which the stream decoders ask to count again.
  TmodeCardiaque* cardiaque() const;

 private:
  std::array<std::unique_ptr<TmodeAcquisition>, AcqFiltre + 1> table_;
  std::unique_ptr<TmodeAcquisition> inconnu_;
};
