#pragma once
// Low-frequency phase: at each tick the interface's filter measurement
// gives the entry and exit values, the phase of the exit behind the entry
// and the frequency; a point of them is recorded on demand or
// automatically, as in the point mode.

#include "core/acquisition/modes/mode_point.h"

class TmodeFiltre : public TmodePoint {
 public:
  TmodeFiltre();
  int periodeTimer(bool, int) const override { return 1000; }
  ModeVidage modeVidage() const override;
  void appliqueReglage(TcontexteAcq& c) override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool stop(TcontexteAcq&, bool) override { return false; }
  // The filter sweep programmed ("WPE 2 30000 ...").
  bool arme(TcontexteAcq& c) override;
  // The current point (never an edge capture).
  void enregistre(TcontexteAcq& c) override { pointCourant(c); }
  void suspend(TcontexteAcq&) override {}

 protected:
  void action(TcontexteAcq& c, TactionTick a) override;
};

class TgrapheVYK;
namespace commandes {
struct TresultatFiltre;
}
// The measurement into the filter's slots (entry, exit, phase, frequency);
// false (nothing changed) when no period was measured.
bool appliqueFiltre(TgrapheVYK& g, const commandes::TresultatFiltre& r);
// The automatic rule of this mode: no point yet, or 100 × the sum of the
// changes of frequency, entry, exit and phase since the last point, each
// over its channel's maximum, above `pourCent`.
bool variationFiltreSuffisante(const TgrapheVYK& g, int pourCent);
