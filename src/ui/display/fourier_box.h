#pragma once
// The spectrum box under the oscilloscope: paints the spectrum graph, shows
// the readouts of the line under the mouse (or the one chosen with the
// arrow keys) and lets a drag on the frequency axis stretch it.

#include <QFrame>

#include "core/display/fourier/fourier.h"

class QLabel;

class TspectreBox : public QFrame {
  Q_OBJECT
 public:
  explicit TspectreBox(QWidget* parent = nullptr);

  TgrapheFourier& graphe() { return graphe_; }
  // Harmonics mode: "Période non trouvée" when no period.
  void setHarmoniques(bool h) { harmoniques_ = h; }
  bool enEtirement() const { return etirement_; }

  QLabel* LabelFFTx = nullptr;
  QLabel* LabelFFTy = nullptr;

 signals:
  // A stretch of the frequency axis changed the number of lines shown.
  void nbreAffChange(int nbre);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void leaveEvent(QEvent* e) override;

 private:
  void montreLecture(const TraieProche& r);
  void cacheLecture();
  void etire(int x, int xold);

  TgrapheFourier graphe_;
  bool harmoniques_ = false;
  bool etirement_ = false;  // a drag on the frequency axis
  int xCurseur_ = 0;
  int raieClavier_ = -1;  // line chosen with the arrow keys
};
