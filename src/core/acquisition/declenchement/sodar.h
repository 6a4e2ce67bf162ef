#pragma once
// Sodar: the user starts a sweep that the interface opens with its sound
// burst.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementSodar : public Tdeclenchement {
 public:
  TdeclenchementSodar() : Tdeclenchement(s_sodar) {}
  // The sodar's set-up comes later; until then the trigger says so.
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  bool utilisateur() const override { return true; }
  bool delaiDesLeLancement() const override { return true; }
};
