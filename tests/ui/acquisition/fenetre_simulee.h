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
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/exchange/echange_fenetre.h"
#include "ui/shell/configuration/config_fenetre.h"
#include "ui/shell/vykmainform.h"

class FenetreSimulee : public ::testing::Test {
 protected:
  FenetreSimulee() : port(horloge) {
    env.repertoireDonnees = (tmp.path() + "/docs/Tavelmor/").toStdString();
    env.repertoireConfig = (tmp.path() + "/config/Tavelmor/").toStdString();
    env.cheminProgramme = (tmp.path() + "/bin/vyk2").toStdString();
    emulateur.setJournal([this](double, const std::string& l) { journal.push_back(l); });
  }
  ~FenetreSimulee() override {
    if (w) w->close();
    e.reset();
    c.reset();
    a.reset();
    w.reset();
  }
  // The window on the interface as the test prepared it, shown and through
  // its first activation.
  void ouvre() {
    port.branche(1, emulateur);
    w = std::make_unique<TVYKmainForm>(port, horloge, env);
    a = std::make_unique<TAcquisitionFenetre>(*w);
    e = std::make_unique<TEchangeFenetre>(*w, *a);
    c = std::make_unique<TConfigFenetre>(*w, *a);
    w->show();
    for (int i = 0; i < 200 && w->logique().premiereFois; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  // Lets the window and the simulated interface run until the condition
  // holds (at most maxMs of real time).
  bool jusqua(const std::function<bool()>& condition, int maxMs = 8000) {
    return commun::jusquaReel(condition, maxMs, [this] {
      horloge.attends(20);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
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

  QTemporaryDir tmp;
  QString message;  // the last message box answered
  sim::HorlogeSimulee horloge;
  sim::PortEmule port;
  sim::Emulateur emulateur;
  std::vector<std::string> journal;
  EnvironnementFenetre env;
  std::unique_ptr<TVYKmainForm> w;
  std::unique_ptr<TAcquisitionFenetre> a;
  std::unique_ptr<TEchangeFenetre> e;  // the data commands of the file menu
  std::unique_ptr<TConfigFenetre> c;
};
