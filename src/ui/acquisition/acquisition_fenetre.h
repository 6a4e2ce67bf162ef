#pragma once
// The acquisition part of the main window: builds the "Balayage" group,
// makes the state machine's view and attaches it to the session (which
// owns the acquisition set, the state machine and the exports of the
// recording), and hands the controls' events (acquisition buttons, edits,
// spins, "Monocoup") to the state machine.

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

#include "core/acquisition/controle/controle.h"
#include "core/exchange/echange.h"
#include "core/shell/session/session.h"
#include "ui/acquisition/vue_acquisition_qt.h"

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;
class QCheckBox;
class TVYKmainForm;

class TAcquisitionFenetre : public QObject, public TcontrolesBalayage {
  Q_OBJECT
 public:
  explicit TAcquisitionFenetre(TVYKmainForm& fenetre);
  ~TAcquisitionFenetre() override;

  TcontroleAcquisition& controle() { return session_.controle(); }
  TgrapheVYK& graphe() { return session_.graphe(); }
  // The exports of the recording (and its automatic backups).
  TechangeDonnees& echange() { return session_.echange(); }

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  void construitBalayage();
  // The trigger summary in the "Déclenchement" group and what opens the
  // "Synchronisation" dialog.
  void construitSynchro();
  // The "Synchronisation" dialog, modal, with the activity suspended.
  void ouvreSynchro();
  void relieBoutons();
  // Applies an edit's text; the edit shows the current value again when it
  // cannot be read.
  void appliqueEdit(QLineEdit* edit);

  TVYKmainForm& fenetre_;
  Tsession& session_;
  std::unique_ptr<TvueAcquisitionQt> vue_;
  // The session's control, once attached.
  TcontroleAcquisition* controle_ = nullptr;
  std::map<QObject*, int> genreEdit_;  // 0 duration, 1 count, 2 period, 3 frequency
  bool applique_ = false;
  bool synchroOuvert_ = false;
};
