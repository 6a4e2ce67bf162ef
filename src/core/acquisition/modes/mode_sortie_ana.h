#pragma once
// Analog output stepped, the inputs read at each step. The ramp comes with
// the analog-output dialog; until then the mode says it is not available.

#include "core/acquisition/modes/mode_acquisition.h"

class TmodeSortieAna : public TmodeAcquisition {
 public:
  TmodeSortieAna();
  int periodeTimer(bool, int periodeSortieAna) const override {
    return periodeSortieAna > 0 ? periodeSortieAna : 250;
  }
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override { c.nonDisponible(); }
  bool boutons(TcontexteAcq&, TboutonsAcq&) override { return true; }
  Tespace espace(const TgrapheVYK&) const override { return Tespace::passe; }
};
