#pragma once
// The desktop services the core asks for, with Qt and the XDG folders.
#include <QString>
#include <functional>

#include "core/base/services_bureau.h"

class TServicesBureauQt : public TServicesBureau {
 public:
  // With "Aide" beside "OK" while a help context is set for the message
  // (TaideMessage); "Aide" leaves the box open.
  void afficheErreur(const std::string& message) override;
  std::string dossierSpecial(int identifiant) override;

  // Opens the help at a context (the window sets it).
  std::function<void(int)> aide;
};

// Messages of the core break their lines with carriage returns alone: as
// line breaks of the box.
QString lignesMessage(QString message);
QString lignesMessage(const std::string& message);
