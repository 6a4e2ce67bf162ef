#pragma once
// The companion program on the session bus: it runs when its name has an
// owner; it is started as a program of its own and waited for until the
// name appears; a command is its method Execute(s), answered within a
// bounded time. Every wait lets the window repaint (user input waits).
#include <QString>

#include "core/exchange/tavelmor/lien_tavelmor.h"

class TtransportBus : public ItransportTavelmor {
 public:
  explicit TtransportBus(QString nom);

  bool enMarche() override;
  bool lance(const std::string& programme) override;
  bool attends(int ms) override;
  Issue execute(const std::string& commande) override;

  // How long an answer is awaited (ms).
  int delaiReponse = 5000;

 private:
  QString nom_;
};
