#pragma once
// The program's command service: commands from the session bus and from
// files opened while the program runs reach the main window's logic here.
#include <QObject>
#include <memory>
#include <string>

#include "core/shell/serveur_commandes.h"

class TServeurBus;
class TVYKmainForm;

class TServeurFenetre : public QObject {
  Q_OBJECT
 public:
  explicit TServeurFenetre(TVYKmainForm& fenetre);
  ~TServeurFenetre() override;

  // Takes the program's name on the session bus; false when there is no bus
  // or another program holds it (commands then come only from files).
  bool publie();

  // Runs one command given on this side (a file opened while the program
  // runs), in turn with those of the bus; what it could not do shows in
  // status panel 1.
  void execute(const std::string& commande);
  // The same for the command a second start handed on (its file is read
  // even when it is the configuration in use).
  void executeSecondLancement(const std::string& commande);

  TServeurDDE& serveur() { return serveur_; }
  TServeurBus& bus() { return *bus_; }

 private:
  TVYKmainForm& fenetre_;
  TServeurDDE serveur_;
  std::unique_ptr<TServeurBus> bus_;
};
