/*
 * Keeps a chain of collectors: each constructor puts itself in front of the one in force, and its
 * destructor restores that one. Collectors must therefore end in the reverse order of their
 * creation.
 */
#include "core/base/messages_appelant.h"

namespace {

TmessagesAppelant*& collecteur() {
  static TmessagesAppelant* c = nullptr;
  return c;
}

}  // namespace

TmessagesAppelant::TmessagesAppelant() : precedent_(collecteur()) { collecteur() = this; }

TmessagesAppelant::~TmessagesAppelant() { collecteur() = precedent_; }

std::string TmessagesAppelant::texte() const {
  std::string t;
  for (const std::string& m : messages_) {
    if (!t.empty()) t += " ; ";
    t += m;
  }
  return t;
}

void TmessagesAppelant::ajoute(const std::string& message) {
  // The same message raised again (one per channel, say) is told once.
  for (const std::string& m : messages_)
    if (m == message) return;
  messages_.push_back(message);
}

TmessagesAppelant* TmessagesAppelant::enCours() { return collecteur(); }

bool messagePourAppelant(const std::string& message) {
  TmessagesAppelant* c = collecteur();
  // Without a collector, the message is left to the caller.
  if (c == nullptr) return false;
  c->ajoute(message);
  return true;
}
