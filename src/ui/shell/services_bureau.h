#pragma once
// The desktop services the core asks for, with Qt and the XDG folders.
#include "core/base/services_bureau.h"

class TServicesBureauQt : public TServicesBureau {
 public:
  void afficheErreur(const std::string& message) override;
  std::string dossierSpecial(int identifiant) override;
};
