#pragma once
// The range panel of the channel dialog: a bar for the values the input can
// give, with the display maximum's splitter (bounding the upper zone) and
// the minimum's (bounding the lower zone). Dragged with the mouse, or from
// the keyboard: Up/Down move the maximum's splitter, with Shift the
// minimum's.
#include <QWidget>
#include <algorithm>
#include <functional>

class TPanneauCalibre : public QWidget {
  Q_OBJECT
 public:
  explicit TPanneauCalibre(QWidget* parent = nullptr);

  // Pixels the splitters run over (the panel less a margin at each end, so
  // that a splitter at an end still shows).
  int hauteurUtile() const { return std::max(height() - 2 * marge, 1); }
  int haut() const { return haut_; }
  int bas() const { return bas_; }
  void place(int haut, int bas);
  // May the splitters go there (the dialog's rule)?
  std::function<bool(int haut, int bas)> permis;

  QSize sizeHint() const override { return {48, 260}; }

 signals:
  void maxiDeplace(int position);
  void miniDeplace(int position);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  static constexpr int marge = 4;
  bool deplace(int haut, int bas);
  enum class Prise { aucune, maxi, mini };
  Prise prise_ = Prise::aucune;
  int haut_ = 0;
  int bas_ = 0;
};
