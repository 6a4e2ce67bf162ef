#pragma once
// Clap: the ultrasound module's echo starts the sweep.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementBrulon : public Tdeclenchement {
 public:
  TdeclenchementBrulon() : Tdeclenchement(s_brulon) {}
  // Launched at once: the interface waits for the clap.
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  // The channel awaits its echo delay.
  void apresLancement(TcontexteAcq& c) override;
  bool rearmeApresStop() const override { return true; }
};
