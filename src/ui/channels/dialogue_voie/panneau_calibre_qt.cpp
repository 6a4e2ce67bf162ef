/*
 * Draws and drives the range panel through two splitter positions, haut_ and bas_. Both are pixels
 * from the top of the usable height and are drawn marge pixels lower. place sets them for the
 * dialog with no check and no signal. deplace, used by the mouse and keyboard, clamps them, asks
 * permis, and then emits maxiDeplace or miniDeplace for each splitter that moved. A left press
 * near a splitter grabs it until release, and move events drag the grabbed one.
 */
#include "ui/channels/dialogue_voie/panneau_calibre_qt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

#include "core/channels/dialogue_voie/panneau_calibre.h"

namespace {
constexpr int prisePixels = 4;  // a splitter is caught this close
}

TPanneauCalibre::TPanneauCalibre(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(36, 120);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void TPanneauCalibre::place(int haut, int bas) {
  haut_ = haut;
  bas_ = bas;
  update();
}

bool TPanneauCalibre::deplace(int haut, int bas) {
  // Both positions are clamped to 0..hauteurUtile. With a height of 128, the usable height is 120,
  // so a drag to y = -10 gives 0 and a drag to y = 130 gives 120.
  haut = std::clamp(haut, 0, hauteurUtile());
  bas = std::clamp(bas, 0, hauteurUtile());
  // A refused move leaves both splitters where they were and emits nothing.
  if (permis && !permis(haut, bas)) return false;
  const bool maxi = haut != haut_, mini = bas != bas_;
  haut_ = haut;
  bas_ = bas;
  update();
  // The signals are emitted after the state is updated, so receivers calling haut() or bas() see
  // the new positions.
  if (maxi) emit maxiDeplace(haut);
  if (mini) emit miniDeplace(bas);
  return true;
}

void TPanneauCalibre::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect r = rect();
  p.fillRect(r, palette().color(QPalette::Mid));
  // What is shown: between the splitters.
  p.fillRect(QRect(0, marge + haut_, r.width(), bas_ - haut_), QColor(0x1f, 0x3a, 0x5a));
  p.setPen(QPen(QColor(0xff, 0x8c, 0x00), 3));
  p.drawLine(0, marge + haut_, r.width(), marge + haut_);
  p.drawLine(0, marge + bas_, r.width(), marge + bas_);
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

void TPanneauCalibre::mousePressEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  // Removing the top margin puts the click in the splitters' coordinates.
  const int y = int(e->position().y()) - marge;
  // The maximum's splitter is tested first, so when both are within 4 pixels of the click, the
  // upper one is grabbed.
  if (std::abs(y - haut_) <= prisePixels) prise_ = Prise::maxi;
  else if (std::abs(y - bas_) <= prisePixels) prise_ = Prise::mini;
  // A click in a zone shrinks it.
  else if (y < haut_) deplace(std::max(0, haut_ - pasClicZone), bas_);
  else if (y > bas_) deplace(haut_, std::min(hauteurUtile(), bas_ + pasClicZone));
}

void TPanneauCalibre::mouseMoveEvent(QMouseEvent* e) {
  const int y = int(e->position().y()) - marge;
  // Moves without a grab do nothing. Drags go through deplace, so permis can stop them at any
  // pixel.
  if (prise_ == Prise::maxi) deplace(y, bas_);
  else if (prise_ == Prise::mini) deplace(haut_, y);
}

void TPanneauCalibre::mouseReleaseEvent(QMouseEvent*) { prise_ = Prise::aucune; }

void TPanneauCalibre::keyPressEvent(QKeyEvent* e) {
  // Only Up and Down are handled, and any other key goes to QWidget. Up gives -1 because y grows
  // downwards.
  const int pas = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
  if (pas == 0) {
    QWidget::keyPressEvent(e);
    return;
  }
  if (e->modifiers() & Qt::ShiftModifier) deplace(haut_, bas_ + pas);
  else deplace(haut_ + pas, bas_);
}
