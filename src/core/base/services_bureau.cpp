/*
 * Routes error messages and folder lookups to the installed desktop services, falling back to a
 * default that prints to stderr. Also keeps the help context for the next error box.
 */
#include "core/base/services_bureau.h"

#include <atomic>
#include <iostream>

#include "core/base/messages_appelant.h"

namespace {

class TServicesParDefaut : public TServicesBureau {
 public:
  void afficheErreur(const std::string& message) override { std::cerr << message << '\n'; }
  std::string dossierSpecial(int) override { return {}; }
};

TServicesParDefaut gServicesParDefaut;
// Each thread has its own help context; TaideMessage saves and restores it, so nested scopes
// unwind in order.
thread_local int gContexteAide = 0;
std::atomic<TServicesBureau*> gServices{nullptr};

}  // namespace

void fixeServicesBureau(TServicesBureau* services) { gServices.store(services); }

TServicesBureau& servicesBureau() {
  TServicesBureau* s = gServices.load();
  return s != nullptr ? *s : gServicesParDefaut;
}

void afficheErreur(const std::string& message) {
  // While a command from another program runs, the message is collected instead of opening a box.
  if (!messagePourAppelant(message)) servicesBureau().afficheErreur(message);
}

TaideMessage::TaideMessage(int contexte) : avant_(gContexteAide) { gContexteAide = contexte; }

TaideMessage::~TaideMessage() { gContexteAide = avant_; }

int contexteAideMessage() { return gContexteAide; }

std::string dossierSpecial(int identifiant) {
  std::string r = servicesBureau().dossierSpecial(identifiant);
  // Example: "docs" becomes "docs/"; an empty result stays empty.
  if (!r.empty() && r.back() != '/') r += '/';
  return r;
}
