// The real main window with its acquisition part and data commands (offscreen) on the
// simulated interface in simulated time, and the journal of what the
// interface received.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commun/attente.h"
#include "commun/banc_fenetre.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/exchange/echange_fenetre.h"
#include "ui/shell/configuration/config_fenetre.h"
#include "ui/shell/vykmainform.h"

class FenetreSimulee : public BancFenetre {
 protected:
  ~FenetreSimulee() override {
    if (w) w->close();
    e.reset();
    c.reset();
    a.reset();
    w.reset();
  }
  // The window on the interface as the test prepared it, shown and through
  // its first activation, with its acquisition part and data commands.
  void ouvre() {
    port.branche(1, emulateur);
    montreFenetre([this] {
      a = std::make_unique<TAcquisitionFenetre>(*w);
      e = std::make_unique<TEchangeFenetre>(*w, *a);
      c = std::make_unique<TConfigFenetre>(*w, *a);
    });
  }

  // Answers the next message box, keeping its text in `message`.
  void repondMessage() {
    auto* t = new QTimer(w.get());
    QObject::connect(t, &QTimer::timeout, t, [this, t] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        message = m->text();
        m->buttons().front()->click();
        t->deleteLater();
      }
    });
    t->start(10);
  }

  QString message;  // the last message box answered
  std::unique_ptr<TAcquisitionFenetre> a;
  std::unique_ptr<TEchangeFenetre> e;  // the data commands of the file menu
  std::unique_ptr<TConfigFenetre> c;
};
