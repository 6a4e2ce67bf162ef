#pragma once
// Point by point, on demand, automatically or on an edge. The point
// recording comes with the point-mode controls; until then the mode says it
// is not available.

#include "core/acquisition/modes/mode_acquisition.h"

class TmodePoint : public TmodeAcquisition {
 public:
  TmodePoint();
  int periodeTimer(bool frequenceLente, int) const override { return frequenceLente ? 1000 : 250; }
  bool gardeFrequence() const override { return true; }
  ModeVidage modeVidage() const override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override { c.nonDisponible(); }
  bool stop(TcontexteAcq& c, bool utilisateur) override;
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;

 protected:
  TmodePoint(TModeAcq mode, const TligneTimer& ligne) : TmodeAcquisition(mode, ligne) {}
};
