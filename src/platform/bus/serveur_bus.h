#pragma once
// The program's command service on the session bus: the name fr.vyk2.VYK2,
// the object /ServeurDDE and its method Execute(s), which runs one command
// line and answers when it is done: what the program had to say about it
// (empty when nothing), or a D-Bus error (noms_bus.h) with a French message
// when the command was not carried out or was dropped. Only the user's own
// programs reach a session bus.
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "core/shell/serveur_commandes.h"

class TServeurBus : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "fr.vyk2.ServeurDDE")
 public:
  // execute: the command line as received (UTF-8), run; its answer.
  explicit TServeurBus(std::function<TreponseServeur(const std::string&, bool secondLancement)> execute,
                       QObject* parent = nullptr);
  ~TServeurBus() override;

  // Publishes the object and takes the name; false without a session bus
  // or when the name is taken (the program runs without the service).
  bool publie(const QString& nom);

  // While held (a transfer waiting for the companion, a command running),
  // commands wait their turn, their callers still waiting for the answer,
  // and run once it ends.
  void retiens(bool tenu);

  // Commands that may wait their turn; those beyond are dropped, and their
  // callers told so at once.
  static constexpr int attenteMaxi = 64;

  // A command from this program's own side (a file opened while it runs,
  // handed on by a second start), in turn with those of the bus; nobody
  // waits for its answer.
  void executeLocale(const QString& commande, bool secondLancement);

 public slots:
  QString Execute(const QString& commande);

 private:
  struct Attente {
    QString commande;
    bool secondLancement = false;
    std::optional<QDBusMessage> appel;  // the caller on the bus, if any
    std::optional<QDBusConnection> connexion;
  };
  QString recoit(const QString& commande, bool parBus, bool secondLancement);
  TreponseServeur lance(const QString& commande, bool secondLancement);
  void repond(const Attente& a, const TreponseServeur& r);

  std::function<TreponseServeur(const std::string&, bool secondLancement)> execute_;
  QString nom_;
  int retenues_ = 0;
  std::deque<Attente> enAttente_;
};
