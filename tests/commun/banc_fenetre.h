// The real main window (offscreen) on the simulated interface in simulated
// time, in private folders, with the journal of what the interface received.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commun/attente.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "ui/shell/vykmainform.h"

class BancFenetre : public ::testing::Test {
 protected:
  BancFenetre() : port(horloge) {
    env.repertoireDonnees = (tmp.path() + "/docs/Tavelmor/").toStdString();
    env.repertoireConfig = (tmp.path() + "/config/Tavelmor/").toStdString();
    env.cheminProgramme = (tmp.path() + "/bin/vyk2").toStdString();
    emulateur.setJournal([this](double, const std::string& l) { journal.push_back(l); });
  }
  // The window shown and through its first activation (the test plugs the
  // interface in beforehand, or not); `complete` adds the window's parts
  // before it shows.
  void montreFenetre(const std::function<void()>& complete = {}) {
    w = std::make_unique<TVYKmainForm>(port, horloge, env);
    if (complete) complete();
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

  QTemporaryDir tmp;
  sim::HorlogeSimulee horloge;
  sim::PortEmule port;
  sim::Emulateur emulateur;
  std::vector<std::string> journal;
  EnvironnementFenetre env;
  std::unique_ptr<TVYKmainForm> w;
};
