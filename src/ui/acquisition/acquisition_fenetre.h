#pragma once
// The acquisition part of the main window: builds the "Balayage" group,
// owns the acquisition set, the state machine and its view, the exports of
// the recording (which back long recordings up), and hands the
// controls' events (acquisition buttons, edits, spins, "Monocoup", timer)
// to the state machine.

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

#include "core/acquisition/controle/controle.h"
#include "core/exchange/echange.h"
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
  TAcquisitionFenetre(TVYKmainForm& fenetre, IHorloge& horloge);
  ~TAcquisitionFenetre() override;

  TcontroleAcquisition& controle() { return *controle_; }
  TgrapheVYK& graphe() { return *graphe_; }
  // The exports of the recording (and its automatic backups).
  TechangeDonnees& echange() { return *echange_; }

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
  void relieCrochets();
  // Applies an edit's text; the edit shows the current value again when it
  // cannot be read.
  void appliqueEdit(QLineEdit* edit);

  TVYKmainForm& fenetre_;
  std::unique_ptr<TgrapheVYK> graphe_;
  std::unique_ptr<TechangeDonnees> echange_;
  std::unique_ptr<TvueAcquisitionQt> vue_;
  std::unique_ptr<TcontroleAcquisition> controle_;
  std::map<QObject*, int> genreEdit_;  // 0 duration, 1 count, 2 period, 3 frequency
  bool applique_ = false;
  bool synchroOuvert_ = false;
};
