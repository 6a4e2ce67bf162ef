/*
 * Builds the nerve-stimulation dialog and connects it to the main window's "Nerf" action. TNerfDlg
 * holds two tab pages of wiring instructions and reports the chosen page through page().
 * TnerfFenetre connects the action to Nerf1Click, which opens the dialog inside the acquisition
 * control's parameter-reading calls. On OK it applies the set-up for that page to the acquisition
 * graph, clears the acquisition and asks the oscilloscope for a full redraw. The dialog is created
 * on first use and reused, so the page chosen last stays selected.
 */
#include "ui/counters/nerf_fenetre.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/display/oscillo.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "core/shell/aide.h"

namespace {

constexpr int contexteNerf = aide::nerf;

// One page: its wiring lines, readable from the keyboard.
QWidget* pageTexte(const QString& nom, const QString& description, const QStringList& lignes) {
  // The page widget gets the name and description given, and its label gets nom + "Texte" with the
  // full instructions as its description, so each page and its text can be found by object name.
  auto* w = nommeControle(new QWidget, nom, description);
  auto* v = new QVBoxLayout(w);
  const QString texte = lignes.join("\n");
  auto* l = nommeControle(new QLabel(texte, w), nom + "Texte", texte);
  // The label is selectable by keyboard as well as by mouse, so the wiring lines can be reached
  // and read without a pointer; the stretch below keeps them at the top of the page.
  l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  v->addWidget(l);
  v->addStretch();
  return w;
}

}  // namespace

TNerfDlg::TNerfDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Stimulation réception nerf"));
  setObjectName("NerfDlg");
  setAccessibleName(windowTitle());
  TFenetreAide::fixeContexte(this, contexteNerf);
  setAccessibleDescription(
      QString::fromUtf8("Branchement des modules de stimulation et de réception ; OK prépare l'acquisition"));
  auto* v = new QVBoxLayout(this);
  pages_ = nommeControle(new QTabWidget(this), "Modules",
                         QString::fromUtf8("Modules branchés ; Ctrl+Tab change de page"));
  // Page order matters: page() maps index 1 to stimulation alone and any other index to
  // stimulation with reception.
  pages_->addTab(pageTexte("StimulReceptionTS", QString::fromUtf8("Voie 0 : stimulation sur G, voie 1 : réception sur H"),
                      {QString::fromUtf8("Brancher le module réception sur la prise H"),
                       QString::fromUtf8("Brancher le module stimulation sur la prise G")}),
                 QString::fromUtf8("Modules stimulation et réception"));
  pages_->addTab(pageTexte("StimulationTS", QString::fromUtf8("Voie 0 : stimulation sur G"),
                      {QString::fromUtf8("Brancher le module stimulation sur la prise G")}),
                 QString::fromUtf8("Module stimulation seul"));
  // Both page names whole: the dialog is as wide as they are.
  pages_->tabBar()->setUsesScrollButtons(false);
  pages_->tabBar()->setElideMode(Qt::ElideNone);
  nommeControle(pages_->tabBar(), "Pages", QString::fromUtf8("Choix des modules branchés ; flèches pour changer"));
  v->addWidget(pages_);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  QPushButton* ok = boutons->button(QDialogButtonBox::Ok);
  QPushButton* annuler = boutons->button(QDialogButtonBox::Cancel);
  nommeControle(ok, "OK", QString::fromUtf8("Prépare l'enregistrement de la stimulation et efface l'acquisition"));
  annuler->setText("Annuler");
  nommeControle(annuler, "Annuler", QString::fromUtf8("Ferme sans rien changer"));
  // OK is the default button, so Enter accepts the dialog from either page.
  ok->setDefault(true);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(boutons);
  // Focus starts on the tab widget, so Ctrl+Tab switches pages at once.
  pages_->setFocus();
}

TNerfDlg::~TNerfDlg() = default;

TpageNerf TNerfDlg::page() const {
  // Index 1 gives stimulationSeule; index 0, and -1 when no page is current, give
  // stimulationReception.
  return pages_->currentIndex() == 1 ? TpageNerf::stimulationSeule : TpageNerf::stimulationReception;
}

// ---------------------------------------------------------------------------

TnerfFenetre::TnerfFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  const auto it = fenetre_.actions.find("Nerf");
  // Without a "Nerf" action nothing is connected and this object stays inert, so Nerf1Click is
  // never reached from the menu.
  if (it == fenetre_.actions.end()) return;
  connect(it->second, &QAction::triggered, this, [this] { Nerf1Click(); });
  fenetre_.livre(it->second);
}

TnerfFenetre::~TnerfFenetre() = default;

bool TnerfFenetre::Nerf1Click() {
  TcontroleAcquisition& c = acquisition_.controle();
  // Parameter reading starts before the dialog opens; a cancel ends it with FinLectureParametres.
  c.DebutLectureParametres();
  // The dialog is parented to the main window, so Qt deletes it with that window; it is kept
  // between calls, so the tab chosen last time shows again.
  if (!dialogue_) dialogue_ = new TNerfDlg(&fenetre_);
  traceProgramme("nerf: dialogue ouvert");
  if (dialogue_->exec() != QDialog::Accepted) {
    c.FinLectureParametres();
    traceProgramme(QString::fromUtf8("nerf: annulé"));
    return false;
  }
  // The set-up depends on the page chosen and on the link's PuxActif value; the acquisition is
  // then cleared and the settings shown again before the redraw.
  appliqueNerf(acquisition_.graphe(), dialogue_->page(), fenetre_.liaison().PuxActif);
  c.effaceAcquisition();
  c.AfficheReglage();
  // Only a TOscillo is asked to redraw; any other widget in Oscillo, or none, is left alone.
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->redessine();
  // The trace records the raw tab index, 0 or 1.
  traceProgramme(QString("nerf: OK, page %1").arg(dialogue_->pages()->currentIndex()));
  return true;
}
