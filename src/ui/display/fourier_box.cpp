/*
 * Shows the spectrum graph in a frame and lets the user read it and stretch it. paintEvent lends
 * the graph a canvas over the painter for the length of one paint. Mouse moves either show the two
 * readout labels for the line nearest the pointer or, after a left press on the frequency axis,
 * stretch the axis through etire. etire emits nbreAffChange whenever the number of lines shown
 * changes. The arrow keys and + / - reach the same readout and stretch paths without a mouse.
 */
#include "ui/display/fourier_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "ui/display/canevas_qt.h"

namespace {

Tcouleur depuisQt(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

// Readout labels start hidden and let mouse events through, so hovering over a label still reaches
// the box's own mouseMoveEvent.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& description) {
  auto* l = new QLabel(parent);
  l->setObjectName(nom);
  l->setAccessibleName(nom);
  l->setAccessibleDescription(description);
  l->setAttribute(Qt::WA_TransparentForMouseEvents);
  l->hide();
  return l;
}

}  // namespace

TspectreBox::TspectreBox(QWidget* parent) : QFrame(parent) {
  // Tracking makes mouseMoveEvent fire with no button held, which the hover readouts need;
  // StrongFocus lets the box take the keys.
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  LabelFFTx = etiquette(this, "LabelFFTx", "Fréquence de la raie désignée");
  LabelFFTy = etiquette(this, "LabelFFTy", "Amplitude de la raie désignée");
}

void TspectreBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  TcanevasQt canevas(p);
  const QRect r = contentsRect();
  graphe_.Canvas = &canevas;
  // QRect::right() and bottom() are inclusive, hence the +1: a 200-pixel-wide contents rect at
  // left 0 gives Right = 200.
  graphe_.LimiteFenetre = Trect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
  graphe_.couleurFond = depuisQt(palette().color(QPalette::Window));
  graphe_.couleurTexte = depuisQt(palette().color(QPalette::WindowText));
  graphe_.Peint(harmoniques_);
  // The canvas lives only in this call, so the pointer is cleared rather than left pointing at it.
  graphe_.Canvas = nullptr;
  drawFrame(&p);
}

void TspectreBox::montreLecture(const TraieProche& r) {
  // The labels take the colour of the curve the line belongs to; they sit 8 px right of the point
  // and 32 and 16 px above it, and the box's accessible description repeats both texts.
  const Tcouleur c = graphe_.voieBrixo[std::size_t(r.courbe)].couleur;
  const QString style = QString("color: %1;").arg(TcanevasQt::couleurQt(c).name());
  LabelFFTx->setText(QString::fromStdString(graphe_.texteFrequence(r)));
  LabelFFTy->setText(QString::fromStdString(graphe_.texteAmplitude(r)));
  for (QLabel* l : {LabelFFTx, LabelFFTy}) {
    l->setStyleSheet(style);
    l->adjustSize();
    l->show();
  }
  LabelFFTx->move(r.x + 8, r.y - 32);
  LabelFFTy->move(r.x + 8, r.y - 16);
  setAccessibleDescription(LabelFFTx->text() + " " + LabelFFTy->text());
}

void TspectreBox::cacheLecture() {
  LabelFFTx->hide();
  LabelFFTy->hide();
}

void TspectreBox::etire(int x, int xold) {
  if (graphe_.changeEchelleX(x, xold)) {
    // The signal and the repaint come only when changeEchelleX reports a change.
    emit nbreAffChange(graphe_.NbreAff);
    update();
  }
}

void TspectreBox::mouseMoveEvent(QMouseEvent* e) {
  const int x = e->position().toPoint().x(), y = e->position().toPoint().y();
  if (etirement_) {
    // During a drag the axis is stretched in steps of more than 8 px, each measured from the last
    // applied position: from 100, a move to 105 does nothing, while a move to 110 stretches from
    // 100 to 110 and moves the reference to 110.
    if (std::abs(x - xCurseur_) > 8) {
      etire(x, xCurseur_);
      xCurseur_ = x;
    }
    return;
  }
  setCursor(graphe_.isAxeX(x, y) ? Qt::SizeHorCursor : Qt::ArrowCursor);
  if (const auto r = graphe_.PointProche(x, y))
    montreLecture(*r);
  else
    cacheLecture();
}

void TspectreBox::mousePressEvent(QMouseEvent* e) {
  const QPoint p = e->position().toPoint();
  if (e->button() == Qt::LeftButton && graphe_.isAxeX(p.x(), p.y())) {
    etirement_ = true;
    xCurseur_ = p.x();
  }
  QFrame::mousePressEvent(e);
}

void TspectreBox::mouseReleaseEvent(QMouseEvent* e) {
  if (etirement_) {
    etirement_ = false;
    const int x = e->position().toPoint().x();
    // The remainder, smaller than a step, is applied on release.
    if (x != xCurseur_) etire(x, xCurseur_);
  }
  QFrame::mouseReleaseEvent(e);
}

void TspectreBox::leaveEvent(QEvent* e) {
  // Readouts stay shown while a drag goes on outside the box.
  if (!etirement_) cacheLecture();
  QFrame::leaveEvent(e);
}

// Without a mouse: Left/Right walk the lines of the first curve with their
// readouts, + and - stretch or shrink the frequency axis by a quarter.
void TspectreBox::keyPressEvent(QKeyEvent* e) {
  const int L = graphe_.LimiteCourbe.Left, R = graphe_.LimiteCourbe.Right;
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
      if (!graphe_.FFTok || graphe_.NbreAff < 1) break;
      int courbe = -1;
      // The keyboard readouts follow the first active curve of the five.
      for (int i = 0; i < 5 && courbe < 0; ++i)
        if (graphe_.voieBrixo[std::size_t(i)].active) courbe = i;
      if (courbe < 0) break;
      raieClavier_ = std::clamp(raieClavier_ + (e->key() == Qt::Key_Right ? 1 : -1), 0, graphe_.NbreAff - 1);
      const TCourbeFourier& c = graphe_.voieBrixo[std::size_t(courbe)];
      const double v = c.vecteurAff[std::size_t(raieClavier_)];
      const int x = graphe_.voieT.XWindow(graphe_.voieT.vecteurAff[std::size_t(raieClavier_)]);
      // On a decibel curve, and when XWindow returns -1, the readout is placed at the bottom of
      // the curve.
      const int y = c.decibel ? c.courbeBottom : c.XWindow(v);
      montreLecture(TraieProche{courbe, raieClavier_, x, y == -1 ? c.courbeBottom : y});
      return;
    }
    case Qt::Key_Plus:
    case Qt::Key_Minus: {
      // The stretch runs from the middle to 5/8 or 3/8 of the curve width: with L = 0 and R = 800,
      // xold is 400 and x is 500 for + or 300 for -.
      const int xold = L + (R - L) / 2;
      const int x = e->key() == Qt::Key_Plus ? L + (R - L) * 5 / 8 : L + (R - L) * 3 / 8;
      etire(x, xold);
      return;
    }
    default:
      break;
  }
  // Other keys, and arrows with no spectrum or no active curve, go on to QFrame.
  QFrame::keyPressEvent(e);
}
