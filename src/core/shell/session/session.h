#pragma once
// The program's domain objects, made and wired here: the link, the window
// logic, the acquisition set, its exports, the acquisition control and the
// configuration files. The windows make the views and attach them. Start-up
// (the detection, then the start-up configuration) and loading a
// configuration run here, from the file to the display.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/deconnecte/deconnecte.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/base/minuterie.h"
#include "core/exchange/echange.h"
#include "core/link/liaison.h"
#include "core/link/vue_liaison.h"
#include "core/shell/configuration/configuration.h"
#include "core/shell/logique_fenetre.h"
#include "core/shell/vue_fenetre.h"

class Tsession {
 public:
  // vueLiaison and vueFenetre: the main window's views, which outlive the
  // session.
  Tsession(IPortSerie& port, IHorloge& horloge, IVueLiaison& vueLiaison, IVueFenetre& vueFenetre);
  ~Tsession();
  Tsession(const Tsession&) = delete;
  Tsession& operator=(const Tsession&) = delete;

  // The sensor lists: the first of these files that exists is read (the
  // user's, the machine's, the one installed with the program).
  void litCapteurs(const std::vector<std::string>& fichiers);
  // The window's creation: the computer's settings, the acquisition set's
  // share of them included.
  void demarre(const IMagasinReglages& utilisateur, const IMagasinReglages* machine);

  // The acquisition window's view and the acquisition timer: the control is
  // made with them, and detached before the view goes.
  void attacheAcquisition(IVueAcquisition& vue, std::unique_ptr<Iminuterie> minuterie);
  void detacheAcquisition();
  bool acquisitionAttachee() const { return controle_ != nullptr; }

  // "Ouvrir config.": the acquisition suspended while `choisit` asks for a
  // file (empty: cancelled); a file read is applied, one refused changes
  // nothing and `refus` tells it before the acquisition resumes.
  struct Touverture {
    std::string nom;  // empty when cancelled
    TlectureConfig lecture = TlectureConfig::absente;
    // What the read changed of the file's settings, for status panel 1.
    std::vector<std::string> remarques;
  };
  Touverture ouvreConfiguration(const std::function<std::string()>& choisit,
                                const std::function<void(const Touverture&)>& refus);

  TLiaison& liaison() { return liaison_; }
  TLogiqueFenetre& logique() { return logique_; }
  TgrapheVYK& graphe() { return graphe_; }
  TechangeDonnees& echange() { return echange_; }
  Tconfiguration& configuration() { return configuration_; }
  // Only once attached.
  TcontroleAcquisition& controle() { return *controle_; }
  TenregistrementDeconnecte& deconnecte() { return *deconnecte_; }
  // "Mode déconnecté": true when the window must close now, the recording
  // left to the interface (and its settings and start kept for the next
  // start).
  bool entreModeDeconnecte();

 private:
  class TvueLiaisonSession;
  void relieLogique();
  // The channels and the trigger follow the interface model just found.
  void suitModeleInterface();
  std::string litConfig(const std::string& nom);

  IHorloge& horloge_;
  IVueFenetre& vueFenetre_;
  std::unique_ptr<TvueLiaisonSession> vueLiaison_;
  TLiaison liaison_;
  TLogiqueFenetre logique_;
  TgrapheVYK graphe_;
  TechangeDonnees echange_;
  Tconfiguration configuration_;
  std::unique_ptr<TcontroleAcquisition> controle_;
  std::unique_ptr<TenregistrementDeconnecte> deconnecte_;
  void gardeDeconnecte();
};
