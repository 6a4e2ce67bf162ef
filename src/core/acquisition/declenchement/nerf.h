#pragma once
// Nerve stimulation: the user starts a sweep that begins with the
// stimulation pulses; the stored results are asked for right after.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementNerf : public Tdeclenchement {
 public:
  TdeclenchementNerf() : Tdeclenchement(S_nerf) {}
  // Armed with the stimulation output at its low level.
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  // The output channel is recorded with the inputs: its values are the
  // pulses the interface will give.
  void prepare(TcontexteAcq& c, TresumeDeclenchement& r) override;
  bool utilisateur() const override { return true; }
  bool demarrageDisponible() const override { return true; }
  bool delaiDesLeLancement() const override { return true; }
};
