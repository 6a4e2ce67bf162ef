/*
 * A dialog prepares the channels for the phase and RMS modules. It shows two tabs, each a label of
 * wiring notes from preselection::notesBranchement, and pux picks the title and the notes. After
 * the dialog closes, avecPhase reports which tab was left current.
 */
#include "ui/outputs/phase_valeur_dlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/acquisition/preselections/preselections.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

TphaseValeurDlg::TphaseValeurDlg(bool pux, QWidget* parent) : QDialog(parent) {
  fixeContexteAide(this, aide::generateurs);
  const QString titre = pux ? "Modules phase et valeur efficace PUX 2" : "Modules phase et valeur efficace";
  setWindowTitle(titre);
  nommeControle(this, titre, "Prépare les voies pour mesurer la phase et la valeur efficace");
  auto* v = new QVBoxLayout(this);
  pages_ = nommeControle(new QTabWidget(this), "Pages", "Modules utilisés");
  // The notes label takes focus and can be selected by keyboard so its text can be read. Its
  // description joins the lines with " ; ".
  for (int p = 0; p < 2; ++p) {
    auto* page = new QWidget(pages_);
    auto* l = new QVBoxLayout(page);
    QStringList lignes;
    for (const std::string& n : preselection::notesBranchement(p, pux)) lignes << QString::fromStdString(n);
    auto* notes = nommeControle(new QLabel(lignes.join('\n'), page), QString("Branchement %1").arg(p + 1),
                                lignes.join(" ; "));
    notes->setTextInteractionFlags(Qt::TextSelectableByKeyboard);
    notes->setFocusPolicy(Qt::StrongFocus);
    l->addWidget(notes);
    l->addStretch();
    pages_->addTab(page, QString::fromUtf8(preselection::titrePages[p]));
  }
  v->addWidget(pages_);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Cancel)->setText("Annuler");
  // The accessible names reuse the button texts without the mnemonic '&'.
  for (QAbstractButton* b : boutons->buttons()) b->setAccessibleName(b->text().remove('&'));
  v->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// This is true only when the first tab is current. It reads the tab at the moment it is called,
// not the way the dialog was closed.
bool TphaseValeurDlg::avecPhase() const { return pages_->currentIndex() == 0; }
