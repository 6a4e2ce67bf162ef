#pragma once
// What the two sweep modes share (time sweep and 1 MHz sampling): the
// trigger in force decides what the buttons and the space bar do, and a
// suspension stops the stream of a running sweep.

#include "core/acquisition/declenchement/declenchement.h"
#include "core/acquisition/modes/mode_acquisition.h"

class TmodeBalayage : public TmodeAcquisition {
 public:
  TmodeBalayage(TModeAcq mode, const TligneTimer& ligne, const TtableDeclenchements& d)
      : TmodeAcquisition(mode, ligne), declenchements_(d) {}
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;
  Tespace espace(const TgrapheVYK& g) const override;
  void suspend(TcontexteAcq& c) override;
  bool interfaceChange(TcontexteAcq& c, bool presente) override;

 protected:
  Tdeclenchement& declenchement(const TgrapheVYK& g) const;
  // End of a sweep: time 0 moves to the trigger when points came before it
  // or the sweep started on the threshold.
  void origineAuDeclenchement(TcontexteAcq& c) const;

 private:
  const TtableDeclenchements& declenchements_;
};
