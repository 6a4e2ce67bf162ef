#pragma once
// The companion program on the session bus: it runs when its name has an
// owner; it is started as a program of its own and waited for until the
// name appears; a command is its method Execute(s), delivered without
// waiting for the companion to carry it out. Every wait lets the window
// repaint (user input waits).
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "core/exchange/tavelmor/lien_tavelmor.h"

class TtransportBus : public ItransportTavelmor {
 public:
  explicit TtransportBus(QString nom);
  ~TtransportBus() override;

  bool enMarche() override;
  bool lance(const std::string& programme) override;
  bool lanceEnCours() override;
  bool attends(int ms) override;
  Issue execute(const std::string& commande) override;
  void refusTardif(std::function<void()> rappel) override { refusTardif_ = std::move(rappel); }

  // How long a refusal is waited for before the command counts as
  // delivered (ms); how long a late answer is still listened for.
  int delaiRefus = 1000;
  int delaiReponse = 120000;

 private:
  QString nom_;
  qint64 pid_ = 0;
  std::function<void()> refusTardif_;
  // Holds the calls whose answer has not come yet.
  std::unique_ptr<QObject> appels_;
};
