#pragma once
// The main window: builds its controls, owns the link and the shell's logic
// and hands their events to them; TvuePrincipale renders what they report.
#include <QMainWindow>
#include <QPointer>
#include <map>
#include <memory>

#include "core/link/liaison.h"
#include "core/shell/logique_fenetre.h"
#include "core/shell/session/session.h"
#include "ui/shell/controles_fenetre.h"
#include "ui/shell/vue_principale.h"

class QAction;
class QWidget;
class TFenetreAide;

// Where the window keeps its settings and files; the program fills it from
// the XDG folders, tests from temporary ones.
struct EnvironnementFenetre {
  std::string repertoireDonnees;  // ends with '/'
  std::string repertoireConfig;   // ends with '/'
  std::string cheminProgramme;
  std::string fichierLigneCommande;
  // The program's own configuration; beside the program when empty.
  std::string fichierConfigProgramme;
  bool configProgrammeModifiable = true;
};

class TVYKmainForm : public QMainWindow, public TcontrolesFenetre {
  Q_OBJECT
 public:
  TVYKmainForm(IPortSerie& port, IHorloge& horloge, const EnvironnementFenetre& env,
               QWidget* parent = nullptr);
  ~TVYKmainForm() override;

  // The domain objects: the windows attach their views to them.
  Tsession& session() { return *session_; }
  TLiaison& liaison() { return session_->liaison(); }
  TLogiqueFenetre& logique() { return session_->logique(); }

  // Restores the window and brings it to the front (second start).
  void amenePremierPlan();

  // What the link and the shell show through.
  TvuePrincipale& vue() { return *vue_; }

  // The menu items by caption, rather than QWidget's own action list.
  using TcontrolesFenetre::actions;

  // The help window (created with the main window).
  TFenetreAide* aide() const;

 protected:
  bool event(QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void construitBarreOutils();
  void construitMenus();
  QWidget* construitPanelMode();
  QWidget* construitPanelVoies();
  QWidget* construitPanelOscillo();
  void construitBrixoAbsent(QWidget* parent);
  void activation();

  EnvironnementFenetre env_;
  std::unique_ptr<TvuePrincipale> vue_;
  std::unique_ptr<Tsession> session_;
  TLiaison* liaison_ = nullptr;
  TLogiqueFenetre* logique_ = nullptr;
  bool fermee_ = false;
};
