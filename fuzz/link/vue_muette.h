// A main window that says nothing and answers no to every question, for the
// link's harnesses.
#pragma once

#include <string>

#include "core/link/vue_liaison.h"

// Every method is empty or returns false, so the link under test sees a window that shows nothing
// and declines every yes/no question and every request to stop a ROM update.
struct VueMuette : IVueLiaison {
  void afficheStatut(int, const std::string&) override {}
  void afficheBrixoAbsent(bool) override {}
  void curseurSablier(bool) override {}
  void messageErreur(const std::string&) override {}
  bool questionOuiNon(const std::string&) override { return false; }
  // The callback is dropped without being called, so no answer to the reminder ever reaches the
  // link.
  void rappelMiseAJourRom(const std::string&, std::function<void(ReponseRappel)>) override {}
  void commandesSansInterface() override {}
  void boutonReconVisible(bool) override {}
  void chargeConfigurationEnAttente() override {}
  void ouvreMiseAJourRom() override {}
  void progressionMiseAJourRom(int) override {}
  void messageMiseAJourRom(const std::string&, const std::string&) override {}
  bool arretMiseAJourDemande() override { return false; }
  void fermeMiseAJourRom() override {}
};
