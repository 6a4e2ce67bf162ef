#pragma once
// One point per key entry: the live values run all the time and the typed
// value is recorded with them. The keyboard grid comes with the keyboard
// entry; until then the mode says it is not available.

#include "core/acquisition/modes/mode_acquisition.h"

class TmodeClavier : public TmodeAcquisition {
 public:
  TmodeClavier();
  int periodeTimer(bool frequenceLente, int) const override { return frequenceLente ? 1000 : 250; }
  bool gardeFrequence() const override { return true; }
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override { c.nonDisponible(); }
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;
  Tespace espace(const TgrapheVYK&) const override { return Tespace::passe; }
};
