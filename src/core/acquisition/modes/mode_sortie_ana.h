#pragma once
// Analog output stepped through its ramps, the inputs read at each step: a
// characteristic curve, input against output.

#include "core/acquisition/modes/mode_acquisition.h"

class TmodeSortieAna : public TmodeAcquisition {
 public:
  TmodeSortieAna();
  int periodeTimer(bool, int periodeSortieAna) const override {
    return periodeSortieAna > 0 ? periodeSortieAna : 250;
  }
  void appliqueReglage(TcontexteAcq& c) override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override;
  void action(TcontexteAcq& c, TactionTick a) override;
  bool stop(TcontexteAcq& c, bool) override;
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;
  Tespace espace(const TgrapheVYK&) const override { return Tespace::passe; }
  bool enregistrementEnFlux() const override { return false; }
  bool interfaceChange(TcontexteAcq& c, bool presente) override;

 private:
  void pas(TcontexteAcq& c);
  void termine(TcontexteAcq& c);
  // When the first step was read (clock ms).
  double debutMs_ = 0;
};
