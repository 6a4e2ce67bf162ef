#pragma once
// Point by point: the current point of the active channels recorded on
// demand (" Acquisition ", the space bar), automatically when the values
// have changed enough, or at each edge of an edge input ("sur Front").

#include "core/acquisition/modes/mode_acquisition.h"

// The "Point par point" controls.
struct TreglagePoint {
  bool automatique = false;
  int pourCent = 1;      // 1..9
  bool front = false;    // "sur Front"
  int entreeFront = 0;   // EF0..EF2
  int unSur = 1;         // "Un point sur" 1..5
};

class TmodePoint : public TmodeAcquisition {
 public:
  TmodePoint();
  int periodeTimer(bool frequenceLente, int) const override { return frequenceLente ? 1000 : 250; }
  bool gardeFrequence() const override { return true; }
  ModeVidage modeVidage() const override;
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  // The current point, or the edge capture started ("sur Front").
  void enregistre(TcontexteAcq& c) override;
  bool stop(TcontexteAcq& c, bool utilisateur) override;
  // A dialog opens: a capture being streamed stops first.
  void suspend(TcontexteAcq& c) override;
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;

  // A capture of the edge stream complete (every "Un point sur"-th one).
  void pointSurFront(TcontexteAcq& c);
  // The status text of the controls in force.
  const char* texteStatut() const;

  TreglagePoint reglage;

 protected:
  TmodePoint(TModeAcq mode, const TligneTimer& ligne) : TmodeAcquisition(mode, ligne) {}
  void action(TcontexteAcq& c, TactionTick a) override;
  // The current point recorded at NbreAff; false when it was not.
  bool pointCourant(TcontexteAcq& c);

 private:
  void demarreFront(TcontexteAcq& c);
  void arreteCapture(TcontexteAcq& c);
  bool capture_ = false;
  bool sortieHaute_ = false;
};
