#pragma once
// The acquisition control's view of the main window: renders the state
// machine's status texts, buttons, panels, progress and values into the
// window's controls. It only draws; it never calls back into the core.

#include <map>
#include <QString>
#include <array>
#include <functional>
#include <string>

#include "core/acquisition/contexte/vue_acquisition.h"
#include "ui/shell/controles_fenetre.h"
#include "ui/shell/vue_principale.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QWidget;
class QDialog;
class TgrapheVYK;

// Up and down buttons of an edit.
struct TspinBoutons {
  QToolButton* haut = nullptr;
  QToolButton* bas = nullptr;
  QWidget* cadre = nullptr;
};

// The "Balayage" group's edits and spins, the mode labels and "Monocoup".
struct TcontrolesBalayage {
  QLineEdit *DureeEdit = nullptr, *NbreEdit = nullptr, *PeriodeEdit = nullptr,
            *FreqEdit = nullptr;
  // The cardiac mode's "Balayage": its duration only.
  QLineEdit* DureeCardEdit = nullptr;
  TspinBoutons DureeSpin, NbreSpin, PeriodeSpin, FreqSpin;
  QLabel* LabelMode = nullptr;
  QLabel* LabelAbscisseMega = nullptr;
  QCheckBox* MonocoupCB = nullptr;
  // The trigger summary of the "Déclenchement" group and its "?" button.
  QPushButton* ZoneSynchro = nullptr;
  QLabel* LabelSynchro[3] = {nullptr, nullptr, nullptr};
  QPushButton* AideSeuilBtn = nullptr;
  // The watch timer of the movement trigger.
  QTimer* TimerSurveillance = nullptr;
};

class TvueAcquisitionQt : public IVueAcquisition {
 public:
  // graphe: read for the channel boxes' values and titles.
  TvueAcquisitionQt(QWidget& fenetre, TcontrolesFenetre& controles, TcontrolesBalayage& balayage,
                    TvuePrincipale& principale, const TgrapheVYK& graphe);

  // Posts a window message to the window (handled once the current
  // handler is done).
  std::function<void(int)> recoitMessage;
  // The options offer the computed channel: its box shows, inactive, where
  // the mode allows it, so that it can be defined.
  std::function<bool()> voieCalculeeProposee;
  // The options ask for the relay buttons.
  std::function<bool()> relaisProposes;
  // SB0 and SB1 down, as the configuration read says.
  std::function<std::array<bool, 2>()> relaisEnfonces;
  // The options offer the incremental encoder.
  std::function<bool()> codeurPermis;
  bool codeurPropose() const override { return codeurPermis && codeurPermis(); }
  // The "Balayage" edits show these texts.
  void montreTextesBase(const TaffichageBase& a);

  void afficheStatut(int panneau, const std::string& texte) override;
  void appliqueBoutons(const TboutonsAcq& b) override;
  void appliquePanneaux(const TpanneauxAcq& p) override;
  void minuterieSurveillance(int periodeMs) override;
  void progression(int valeur, int maximum) override;
  void dureeEcoulee(const std::string& texte) override;
  void redessine() override;
  void traceNouveauxPoints() override;
  void afficheValeurs() override;
  void messageErreur(const std::string& texte) override;
  bool questionOuiNon(const std::string& texte) override;
  void posteMessage(int message) override;
  void fenetreArretPivane(bool visible, const std::string& compteARebours) override;
  // The fork's stop window while it is shown (tests look at it).
  QDialog* arretPivane() const { return arretPivane_; }

 private:
  void tracePoints();
  // The "Fréquence" box's error button follows the last live query.
  void montreErreurFrequence();
  void montreErreurBrulon();
  // The fork's channel box: the last position recorded.
  void montreFourche();
  void montreResume(const TresumeDeclenchement& r);
  QWidget& fenetre_;
  TcontrolesFenetre& c_;
  TcontrolesBalayage& b_;
  TvuePrincipale& principale_;
  const TgrapheVYK& graphe_;
  QDialog* arretPivane_ = nullptr;
  bool unMega_ = false;
  int pointsTraces_ = 0;
  bool barreDeconnecte_ = false;
  QString axeTrace_;
  // By slot: what the box last showed ("cachée" when hidden), and whether
  // its next value goes to the trace.
  std::map<int, QString> etatsBoites_;
  std::map<int, bool> valeurATracer_;
};
