#pragma once
// Heart rate from the cardiac belt: the interface time-stamps each beat on
// an edge input, the stream decoder turns the intervals into a filtered
// rate, and a recording keeps one point per beat. " Acquisition " posts a
// window message whose handler starts the recording with its 500 ms ticks.

#include <string>

#include "core/acquisition/modes/mode_evenements.h"

// Posted window message that starts the cardiac recording.
inline constexpr int messageCardiaque = 1030;

// The filtered rate a counting starts from: a rate outside 30..150 per
// minute (none yet, or left from an odd reading) becomes 60.
double rythmeDeDepart(double battementsParMinute);

// The status text of a recording cut by the interface going away.
std::string texteCardiaqueCoupe(int battements);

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
  bool interfaceChange(TcontexteAcq& c, bool presente) override;

  // The beat counting starts (or starts again) on the interface.
  void demarreComptage(TcontexteAcq& c);

 protected:
  bool timerSelonBoutons(const TboutonsAcq&) const override { return true; }
  void action(TcontexteAcq& c, TactionTick a) override;

 private:
  // The points received so far to the display.
  void montrePoints(TcontexteAcq& c);
};
