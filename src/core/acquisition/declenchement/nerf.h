#pragma once
// Nerve stimulation: the user starts a sweep that begins with the
// stimulation pulses; the stored results are asked for right after.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementNerf : public Tdeclenchement {
 public:
  TdeclenchementNerf() : Tdeclenchement(S_nerf) {}
  // Setting the stimulation output to its start level comes with the
  // stimulation dialog; until then the trigger says it is not available.
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  bool utilisateur() const override { return true; }
  bool delaiDesLeLancement() const override { return true; }
};
