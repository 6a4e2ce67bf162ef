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

 protected:
  void action(TcontexteAcq& c, TactionTick a) override;

 private:
  void progression(TcontexteAcq& c);
  // Each active slot 2..12 shows its last received value converted (the
  // computed channel: its formula on them).
  void montreDernieresValeurs(TcontexteAcq& c);
  void sauvegardeSiLongue(TcontexteAcq& c);
};
