#pragma once
// Movement: a worker watches one input while armed and starts the sweep
// when it changes. Not on the PUX II.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementBouge : public Tdeclenchement {
 public:
  TdeclenchementBouge() : Tdeclenchement(s_bouge) {}
  // The watching worker comes later; until then the trigger says so.
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  bool instantAuxPremieresValeurs() const override { return true; }
  bool permisSurPux() const override { return false; }
  std::string texteArme(const TgrapheVYK& g) const override;
};
