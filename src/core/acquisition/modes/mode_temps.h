#pragma once
// The time sweep (oscilloscope): the sweep settings program the interface,
// the trigger in force starts it, and the received points are shown as
// they come.

#include "core/acquisition/modes/mode_balayage.h"

class TmodeTemps : public TmodeBalayage {
 public:
  explicit TmodeTemps(const TtableDeclenchements& d);

  void appliqueReglage(TcontexteAcq& c) override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool monocoupObligatoire(const TgrapheVYK& g) const override;
  bool repereVisible(const TgrapheVYK& g) const override;
  bool nombreModifiable() const override { return true; }
  ModeVidage modeVidage() const override;

  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override;
  void lance(TcontexteAcq& c) override;
  void convertitFin(TcontexteAcq& c) override;
  bool laisseFinir(TcontexteAcq& c) const override;
  void apresStop(TcontexteAcq& c, bool utilisateur) override;
  void suspend(TcontexteAcq& c) override;
  bool confirmeRaz() const override { return false; }
  void apresReception(TcontexteAcq& c, std::int32_t avant) override;

 protected:
  void action(TcontexteAcq& c, TactionTick a) override;

 private:
  void progression(TcontexteAcq& c);
  // Each active slot 2..12 shows its last received value converted (the
  // computed channel: its formula on them).
  void montreDernieresValeurs(TcontexteAcq& c);
  void sauvegardeSiLongue(TcontexteAcq& c);
  // The latest a point of the running sweep may arrive, after the first
  // one, in seconds: no point is sampled before its time, nor carried
  // faster than the line allows.
  double arriveeAuPlusTard(const TcontexteAcq& c, std::int32_t point) const;
  // The stream broke off: the sweep ends with the points before the fault.
  void interrompt(TcontexteAcq& c);
};
