#pragma once
// The program's command service on the session bus: the name fr.vyk2.VYK2,
// the object /ServeurDDE and its method Execute(s), which runs one command
// line and returns when it is done. Only the user's own programs reach a
// session bus.
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <string>

class TServeurBus : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "fr.vyk2.ServeurDDE")
 public:
  // execute: the command line as received (UTF-8).
  explicit TServeurBus(std::function<void(const std::string&)> execute, QObject* parent = nullptr);
  ~TServeurBus() override;

  // Publishes the object and takes the name; false without a session bus
  // or when the name is taken (the program runs without the service).
  bool publie(const QString& nom);

  // While held (a transfer waiting for the companion), commands wait their
  // turn and run once it ends.
  void retiens(bool tenu);
  // Runs work of the program's own (a command a second start handed on)
  // in turn with the commands, under the same rule.
  void enTour(std::function<void()> travail);

 public slots:
  void Execute(const QString& commande);

 private:
  std::function<void(const std::string&)> execute_;
  QString nom_;
  // A command that arrives while one runs (a nested wait) waits its turn.
  int retenues_ = 0;
  std::deque<std::function<void()>> enAttente_;
};
