// A settings store in memory and a view that records what the window would
// show, for the shell's logic.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/link/vue_liaison.h"
#include "core/shell/logique_fenetre.h"

// Keeps settings in a map keyed "section/key". Saving only counts calls, so a test can check that
// a save was asked for.
class MagasinMemoire : public IMagasinReglages {
 public:
  // An unset key gives nullopt rather than an empty string, so a test can tell "never written"
  // from "written empty".
  std::optional<std::string> litValeur(std::string_view s, std::string_view c) const override {
    const auto it = valeurs.find(std::string(s) + "/" + std::string(c));
    if (it == valeurs.end()) return std::nullopt;
    return it->second;
  }
  void ecritValeur(std::string_view s, std::string_view c, std::string_view v) override {
    valeurs[std::string(s) + "/" + std::string(c)] = std::string(v);
  }
  void enregistre() override { ++enregistrements; }
  std::map<std::string, std::string> valeurs;
  int enregistrements = 0;
};

// Records what the window would show.
class VueEnregistree : public IVueLiaison, public IVueFenetre {
 public:
  // Must be set before chargeConfigurationEnAttente is called, since that forward dereferences it
  // without a check.
  TLogiqueFenetre* logique = nullptr;
  std::vector<std::string> statuts;
  std::vector<std::string> erreurs;
  std::string legende;
  bool brixoAbsent = false;
  bool raz = true;
  // Depth of the acquisition's suspension, when a test lends it one.
  int suspensions = 0;
  bool sablier = false;
  int nonClient = 30;
  int policeMode = 0;
  int ouverturesAide = 0;
  std::string ligneAPropos;
  // Set by afficheAPropos: true when the box was shown while the acquisition was suspended.
  bool suspenduPendantAPropos = false;
  // Placement the window reports; each restore replaces it, so placement() returns the last one
  // restored.
  PlacementFenetre actuel{0, 829, 1072, 100, 200};
  std::vector<PlacementFenetre> restaurations;
  bool fermee = false;

  // Only messages for panel 0 are recorded; every other panel is dropped.
  void afficheStatut(int p, const std::string& t) override {
    if (p == 0) statuts.push_back(t);
  }
  void afficheBrixoAbsent(bool v) override { brixoAbsent = v; }
  void curseurSablier(bool a) override { sablier = a; }
  void messageErreur(const std::string& t) override { erreurs.push_back(t); }
  // Every yes/no question is answered no.
  bool questionOuiNon(const std::string&) override { return false; }
  void rappelMiseAJourRom(const std::string&, std::function<void(ReponseRappel)>) override {}
  void commandesSansInterface() override {}
  void boutonReconVisible(bool) override {}
  void chargeConfigurationEnAttente() override { logique->chargeConfigurationEnAttente(); }
  void ouvreMiseAJourRom() override {}
  void progressionMiseAJourRom(int) override {}
  void messageMiseAJourRom(const std::string&, const std::string&) override {}
  bool arretMiseAJourDemande() override { return false; }
  void fermeMiseAJourRom() override {}

  void afficheLegende(const std::string& t) override { legende = t; }
  int hauteurNonClient() override { return nonClient; }
  void fixePolicePanelMode(int p) override { policeMode = p; }
  PlacementFenetre placement() override { return actuel; }
  void restaurePlacement(const PlacementFenetre& p) override {
    restaurations.push_back(p);
    actuel = p;
  }
  // One 1920×1080 screen by default; a test can replace the list to try other layouts.
  std::vector<RectangleEcran> ecranList{{0, 0, 1920, 1080}};
  std::vector<RectangleEcran> ecrans() override { return ecranList; }
  void boutonRazVisible(bool v) override { raz = v; }
  void curseurNormal() override { sablier = false; }
  void afficheAPropos(const std::string& l) override {
    ligneAPropos = l;
    suspenduPendantAPropos = suspensions > 0;
  }
  void ouvreAide(int) override { ++ouverturesAide; }
  void fermeFenetre() override { fermee = true; }
};
