#pragma once
// Optical fork: a striped rule falling through it or a striped disc
// swinging in it; the interface time-stamps each edge. The recording runs
// until the stop window's button, its countdown, a dying swing or 2.5 s
// without an event, then is cleaned up.

#include "core/acquisition/modes/mode_evenements.h"

class TmodePivane : public TmodeEvenements {
 public:
  TmodePivane();
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  void enregistre(TcontexteAcq& c) override;
  bool stop(TcontexteAcq& c, bool) override;
  void action(TcontexteAcq& c, TactionTick a) override;
  void message(TcontexteAcq& c, int message) override;
  // A dialog, an unplugged interface: the recording ends with what came.
  void suspend(TcontexteAcq& c) override;
  // Unplugged: the recording ends at once (no tick comes to complete it),
  // its stop window closed.
  bool interfaceChange(TcontexteAcq& c, bool presente) override;

 protected:
  bool timerSelonBoutons(const TboutonsAcq& b) const override { return b.stopVisible; }

 private:
  void progression(TcontexteAcq& c);
  void termine(TcontexteAcq& c);
  void fin(TcontexteAcq& c);
  void compteARebours(TcontexteAcq& c);

  std::int32_t oldNbrePivane_ = 0;
  int NbreStopPivane_ = 0;
  double debutMs_ = 0;  // the stop window appeared
  int restant_ = -1;    // seconds of the countdown last shown
  bool enCours_ = false;
};
