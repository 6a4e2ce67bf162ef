#pragma once
// Filter response: amplitude and phase at each frequency, point by point.
// The measurement comes with the filter dialog; until then the mode says it
// is not available.

#include "core/acquisition/modes/mode_point.h"

class TmodeFiltre : public TmodePoint {
 public:
  TmodeFiltre();
  int periodeTimer(bool, int) const override { return 1000; }
  ModeVidage modeVidage() const override;
  void appliqueReglage(TcontexteAcq& c) override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool stop(TcontexteAcq&, bool) override { return false; }
};
