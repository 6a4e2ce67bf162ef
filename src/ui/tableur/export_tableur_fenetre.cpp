/*
 * Adds the spreadsheet export command to the main window and runs it. The constructor creates the
 * action, registers it under its caption in the window's action map, places it in the file menu
 * and the graph's pop-up menu when they exist, and ties its enabled state to "Copier données".
 * exporte wraps its whole run between DebutLectureParametres and FinLectureParametres. It asks the
 * exchange window for a name and gathers the workbook details from the acquisition's exchange
 * data. It then hands the workbook built by classeurTableur to the writer, while a progress dialog
 * follows the writer's reports.
 */
#include "ui/tableur/export_tableur_fenetre.h"

#include <QAction>
#include <QMenu>
#include <QProgressDialog>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/echange.h"
#include "core/tableur/classeur.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/exchange/echange_fenetre.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* description =
    "Enregistrer les données dans un classeur pour tableur, avec leur graphique";

}  // namespace

const char* const TexportTableurFenetre::texteCommande = "Exporter vers un tableur\u2026";
const char* const TexportTableurFenetre::filtreClasseur = "Classeur tableur (*.xlsx)";

TexportTableurFenetre::TexportTableurFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition,
                                             TEchangeFenetre& echange, IecrivainClasseur& ecrivain)
    : QObject(&fenetre),
      fenetre_(fenetre),
      acquisition_(acquisition),
      echange_(echange),
      ecrivain_(ecrivain) {
  // The caption is both the action's text and its key in fenetre.actions, so other code can find
  // this command by the same string.
  const QString texte = QString::fromUtf8(texteCommande);
  action_ = new QAction(texte, &fenetre);
  action_->setObjectName("ExportTableurItem");
  action_->setStatusTip(description);
  action_->setToolTip(description);
  action_->setWhatsThis(description);
  action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  action_->setShortcutContext(Qt::WindowShortcut);
  // Added to the window as well as to the menus so that Ctrl+Shift+E works anywhere in the window,
  // as WindowShortcut requires.
  fenetre.addAction(action_);
  fenetre.actions[texte] = action_;
  connect(action_, &QAction::triggered, this, &TexportTableurFenetre::exporte);
  // At the head of the file menu's data commands (the others keep their
  // places counted from the menu's end); at the end of the graph's menu.
  if (QMenu* m = fenetre.FileMenu) {
    const auto it = fenetre.actions.find(QString::fromUtf8("Enregistrer données"));
    // When "Enregistrer données" is not registered, insertAction gets a null action and Qt appends
    // the command at the menu's end.
    m->insertAction(it != fenetre.actions.end() ? it->second : nullptr, action_);
  }
  if (QMenu* m = fenetre.GraphePopupMenu) {
    m->addSeparator();
    m->addAction(action_);
  }
  // Enabled as "Copier données" is: exactly when points are shown.
  const auto copier = fenetre.actions.find(QString::fromUtf8("Copier données"));
  if (copier != fenetre.actions.end()) {
    connect(copier->second, &QAction::enabledChanged, action_, &QAction::setEnabled);
    // The signal only fires on later changes, so the current state is copied once here.
    action_->setEnabled(copier->second->isEnabled());
  } else {
    // Without "Copier données" the state is read once from the graph at construction and is not
    // updated afterwards.
    action_->setEnabled(acquisition_.graphe().NbreAff > 0);
  }
}

void TexportTableurFenetre::exporte() {
  TgrapheVYK& g = acquisition_.graphe();
  // Also guards direct calls, since a disabled action cannot trigger but exporte is public.
  if (g.NbreAff <= 0) return;
  TLogiqueFenetre& l = fenetre_.logique();
  // Every path past this line reaches FinLectureParametres, including a cancelled name dialog, so
  // the two calls always pair up.
  l.DebutLectureParametres();
  const QString nom = echange_.demandeNom(QString::fromUtf8(texteCommande),
                                          QString::fromUtf8(filtreClasseur), "xlsx");
  if (!nom.isEmpty()) {
    TechangeDonnees& e = acquisition_.echange();
    TinfosClasseur infos;
    infos.titre = l.config.titreProtocole;
    infos.commentaire = e.infos.commentaire;
    infos.nomConstante = e.infos.nomConstante;
    infos.uniteConstante = e.infos.uniteConstante;
    infos.valeurConstante = e.page.ValeurEdit;
    infos.debut = e.dateDe(acquisition_.controle().etat().DebutAcquisition);

    // A null cancel text gives the dialog no cancel button; its range is 0 to 100, in percent.
    QProgressDialog progression("Écriture du classeur\u2026", QString(), 0, 100, &fenetre_);
    progression.setObjectName("ProgressionTableur");
    progression.setWindowTitle(QString::fromUtf8(texteCommande));
    progression.setAccessibleName("Écriture du classeur");
    progression.setAccessibleDescription("Avancement de l'écriture du classeur pour tableur");
    progression.setWindowModality(Qt::WindowModal);
    // The dialog only appears when the write lasts beyond 300 ms, so short writes show nothing.
    progression.setMinimumDuration(300);
    // Without this the dialog would close itself on reaching 100; it is closed explicitly below
    // instead.
    progression.setAutoClose(false);
    // Emitted before the write starts, while the dialog is still open.
    emit progressionOuverte(&progression);
    const TresultatEcriture r =
        ecrivain_.ecrit(classeurTableur(g, infos), nom.toStdString(),
                        [&progression](double f) { progression.setValue(int(f * 100)); });
    progression.close();
    // The trace uses the path the writer reports in r.chemin; errors are left to the exchange
    // window to show.
    if (r.ok) traceProgramme("données: écrit " + q(r.chemin));
    else echange_.signaleEchec(r);
  }
  l.FinLectureParametres();
}
