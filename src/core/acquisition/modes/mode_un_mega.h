#pragma once
// 1 MHz sampling of one or two fast inputs: armed, the interface waits for
// the threshold and sends the blocks of the sweep; a sweep starts only once
// the previous one's stream is over.

#include "core/acquisition/modes/mode_balayage.h"

class TmodeUnMega : public TmodeBalayage {
 public:
  explicit TmodeUnMega(const TtableDeclenchements& d);

  void appliqueReglage(TcontexteAcq& c) override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  // Always the threshold of the fast input.
  void resumeDeclenchement(TgrapheVYK& g, TresumeDeclenchement& r) const override;
  ModeVidage modeVidage() const override;

  bool arme(TcontexteAcq& c) override;
  // The sweep starts on arming; " Acquisition " only arms again after a stop.
  void enregistre(TcontexteAcq& c) override;
  bool pretALancer(TcontexteAcq& c) override;
  void lance(TcontexteAcq& c) override;
  void convertitFin(TcontexteAcq& c) override;

 protected:
  void action(TcontexteAcq& c, TactionTick a) override;

 private:
  // Clock time up to which a stream still coming after its stop is waited
  // for; negative while no such wait runs.
  double limiteFinFlux_ = -1;
};
