#pragma once
// A main window that shows nothing of what the link tells it: for tests and
// benchmarks that drive the link without a screen. It keeps the last text
// of status panel 0 and answers questions as told.

#include <functional>
#include <string>

#include "core/link/vue_liaison.h"

namespace sim {

struct VueLiaisonMuette : IVueLiaison {
  std::string statut;               // status panel 0
  bool reponseOuiNon = true;        // the answer to every question
  bool repondRappel = false;        // the ROM reminder answered "do not ask again"

  void afficheStatut(int panneau, const std::string& t) override {
    if (panneau == 0) statut = t;
  }
  void afficheBrixoAbsent(bool) override {}
  void curseurSablier(bool) override {}
  void messageErreur(const std::string&) override {}
  bool questionOuiNon(const std::string&) override { return reponseOuiNon; }
  void rappelMiseAJourRom(const std::string&, std::function<void(ReponseRappel)> r) override {
    if (repondRappel && r) r(ReponseRappel::nePlusReposer);
  }
  void commandesSansInterface() override {}
  void boutonReconVisible(bool) override {}
  void chargeConfigurationEnAttente() override {}
  void ouvreMiseAJourRom() override {}
  void progressionMiseAJourRom(int) override {}
  void messageMiseAJourRom(const std::string&, const std::string&) override {}
  bool arretMiseAJourDemande() override { return false; }
  void fermeMiseAJourRom() override {}
};

}  // namespace sim
