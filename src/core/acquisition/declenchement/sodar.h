#pragma once
// Sodar: the user starts a sweep that the interface opens with its sound
// burst.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementSodar : public Tdeclenchement {
 public:
  TdeclenchementSodar() : Tdeclenchement(s_sodar) {}
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  // The emitter's lines low and its 40 kHz clock running.
  void prepare(TcontexteAcq& c, TresumeDeclenchement& r) override;
  bool utilisateur() const override { return true; }
  bool demarrageDisponible() const override { return true; }
  bool delaiDesLeLancement() const override { return true; }
};
