#pragma once
// The link's and the shell's view of the main window: renders what they
// report into the window's controls and asks the user through message
// boxes. It only draws; it never calls back into the core.

#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "core/link/vue_liaison.h"
#include "core/shell/vue_fenetre.h"
#include "ui/shell/controles_fenetre.h"

class QMainWindow;
class TAboutBox;
class TFenetreAide;
class TMiseAJourRomDlg;

class TvuePrincipale : public IVueLiaison, public IVueFenetre {
 public:
  TvuePrincipale(QMainWindow& fenetre, TcontrolesFenetre& controles);
  ~TvuePrincipale() override;

  // VYK2_TRACE: one line appended per status text and window event.
  void trace(const QString& ligne);
  // The help window (made by the main window with it).
  TFenetreAide* aide = nullptr;

  // --- IVueLiaison ---
  void afficheStatut(int panneau, const std::string& texte) override;
  void afficheBrixoAbsent(bool visible) override;
  void curseurSablier(bool actif) override;
  void messageErreur(const std::string& texte) override;
  bool questionOuiNon(const std::string& texte) override;
  void rappelMiseAJourRom(const std::string& texte,
                          std::function<void(ReponseRappel)> reponse) override;
  void commandesSansInterface() override;
  void boutonReconVisible(bool visible) override;
  void chargeConfigurationEnAttente() override;
  void ouvreMiseAJourRom() override;
  void progressionMiseAJourRom(int valeur) override;
  void messageMiseAJourRom(const std::string& ligne1, const std::string& ligne2) override;
  bool arretMiseAJourDemande() override;
  void fermeMiseAJourRom() override;

  // --- IVueFenetre ---
  void afficheLegende(const std::string& texte) override;
  int hauteurNonClient() override;
  void fixePolicePanelMode(int points) override;
  PlacementFenetre placement() override;
  void restaurePlacement(const PlacementFenetre& p) override;
  std::vector<RectangleEcran> ecrans() override;
  void boutonRazVisible(bool visible) override;
  void curseurNormal() override;
  void afficheAPropos(const std::string& ligneInterface) override;
  void ouvreAide(int contexte) override;
  void fermeFenetre() override;

 private:
  QMainWindow& fenetre_;
  TcontrolesFenetre& c_;
  TAboutBox* about_ = nullptr;
  QPointer<TMiseAJourRomDlg> miseAJourRom_;
  bool sablier_ = false;
};
