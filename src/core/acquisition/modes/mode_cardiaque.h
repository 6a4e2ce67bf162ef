#pragma once
// Heart rate from the cardiac belt: " Acquisition " posts a window message
// whose handler starts the recording with its 500 ms ticks. The beat
// counting on the interface comes with the cardiac dialog; until then the
// mode says it is not available.

#include "core/acquisition/modes/mode_evenements.h"

// Posted window message that starts the cardiac recording.
inline constexpr int messageCardiaque = 1030;

class TmodeCardiaque : public TmodeEvenements {
 public:
  TmodeCardiaque();
  int periodeTimer(bool, int) const override { return 500; }
  bool gardeFrequence() const override { return true; }
  void appliqueReglage(TcontexteAcq& c) override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool dureeSeule() const override { return true; }

  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override;
  void message(TcontexteAcq& c, int message) override;
  void suspend(TcontexteAcq& c) override;

  // The beat counting starts (or starts again) on the interface.
  virtual bool comptageDisponible() const { return false; }
  virtual void demarreComptage(TcontexteAcq&) {}

 protected:
  bool timerSelonBoutons(const TboutonsAcq&) const override { return true; }
};
