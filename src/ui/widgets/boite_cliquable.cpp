/*
 * Turns a panel box and its optional labels into a button-like control through one event filter
 * that watches both the box and the labels. Taking the focus runs `choisie` and lets the event
 * through. A left-button release, or Return or Enter, runs `ouvre` and consumes the event.
 */
#include "ui/widgets/boite_cliquable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

TBoiteCliquable::TBoiteCliquable(QWidget* boite, const QString& infobulle, std::function<void()> ouvre,
                                 std::function<void()> choisie)
    : QObject(boite), ouvre_(std::move(ouvre)), choisie_(std::move(choisie)) {
  // The filter is parented to the box, so it lives exactly as long as the box does.
  boite->installEventFilter(this);
  boite->setFocusPolicy(Qt::StrongFocus);
  boite->setToolTip(infobulle);
}

void TBoiteCliquable::ajouteEtiquette(QWidget* etiquette) { etiquette->installEventFilter(this); }

bool TBoiteCliquable::eventFilter(QObject*, QEvent* e) {
  switch (e->type()) {
    case QEvent::FocusIn:
      // Focus-in is reported but not consumed, so the widget still gets its normal focus handling.
      if (choisie_) choisie_();
      return false;
    case QEvent::MouseButtonRelease:
      // Only the release is acted on; right and middle clicks pass through to the widget.
      if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) return false;
      break;
    case QEvent::KeyPress: {
      const int k = static_cast<QKeyEvent*>(e)->key();
      if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
      break;
    }
    default:
      return false;
  }
  ouvre_();
  return true;
}
