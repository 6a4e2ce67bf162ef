#pragma once
// Optical fork and incremental encoder: events timed by the interface. The
// recording itself comes with the optical-fork dialogs; until then the mode
// says it is not available.

#include "core/acquisition/modes/mode_evenements.h"

class TmodePivane : public TmodeEvenements {
 public:
  TmodePivane();
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override { c.nonDisponible(); }
  bool stop(TcontexteAcq& c, bool) override;

 protected:
  bool timerSelonBoutons(const TboutonsAcq& b) const override { return b.stopVisible; }
};
