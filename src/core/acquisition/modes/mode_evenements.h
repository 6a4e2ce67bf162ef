#pragma once
// What the two event-counting modes share (optical fork and cardiac belt):
// one of " Acquisition ", "Stop" and "RàZ" at a time, and a recording of
// too few events goes back to armed.

#include "core/acquisition/modes/mode_acquisition.h"

class TmodeEvenements : public TmodeAcquisition {
 public:
  TmodeEvenements(TModeAcq mode, const TligneTimer& ligne, int evenementsMin)
      : TmodeAcquisition(mode, ligne), evenementsMin_(evenementsMin) {}
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;

 protected:
  // The timer runs in these buttons' state.
  virtual bool timerSelonBoutons(const TboutonsAcq& b) const = 0;

 private:
  int evenementsMin_;
};
