/*
 * Three list dialogs share one layout, with a list on the left and a column of buttons on the
 * right. TChoixCapteursDlg edits the user's TlisteCapteur in place by adding a copy, removing or
 * modifying, and keeps it sorted by title. TCapteurAutoDlg lists the recognised sensors and edits
 * them through the modifie callback. Both keep a change flag that a successful save clears and
 * that leaving through reject turns into a save question. TListeCapteursDlg only picks a row, or
 * -1 for the voltmeter, read afterwards through choix. A TactionsCapteurs or ajoute callback that
 * is not set makes its action do nothing.
 */
#include "ui/channels/capteurs/choix_capteurs_dlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/model/capteur.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QPushButton* bouton(QWidget* parent, const QString& texte, const QString& nom, const QString& description) {
  return nommeControle(new QPushButton(texte, parent), nom, description);
}

// The list on the left, the buttons in a column on the right.
QVBoxLayout* disposition(QDialog* d, QListWidget*& liste, const QString& description) {
  auto* h = new QHBoxLayout(d);
  liste = nommeControle(new QListWidget(d), "Liste des capteurs", description);
  liste->setMinimumSize(300, 260);
  h->addWidget(liste, 1);
  auto* v = new QVBoxLayout;
  h->addLayout(v);
  return v;
}

// Leaving with unsaved changes: the question, then the save on yes.
void quitte(const TactionsCapteurs& a, bool change) {
  // Nothing is asked when nothing changed; the save's result is not checked here, so the dialog
  // closes whether it succeeded or not.
  if (change && a.confirme && a.confirme("Sauvegarde des modifications") && a.enregistre) a.enregistre();
}

}  // namespace

TChoixCapteursDlg::TChoixCapteursDlg(TlisteCapteur& liste, TactionsCapteurs actions, QWidget* parent)
    : QDialog(parent), liste_(liste), actions_(std::move(actions)) {
  fixeContexteAide(this, aide::capteurs);
  nommeControle(this, "Capteurs", "Liste des capteurs de l'établissement");
  setWindowTitle("Capteurs");
  QVBoxLayout* v = disposition(this, Liste, "Capteurs de la liste, par titre");
  EnregistrerBtn = bouton(this, "&Enregistrer", "Enregistrer", "Enregistrer le fichier des capteurs");
  AjouterBtn = bouton(this, "&Ajouter", "Ajouter", "Ajouter une copie du capteur choisi");
  SupprimerBtn = bouton(this, "&Supprimer", "Supprimer", "Retirer le capteur choisi");
  ModifierBtn = bouton(this, "&Voir / Modifier", "Voir / Modifier", "Voir ou modifier le capteur choisi");
  QuitterBtn = bouton(this, "&Quitter", "Quitter", "Fermer la liste");
  // No button is autoDefault and Voir / Modifier is the default, so Enter opens the selected
  // sensor rather than, for example, removing it.
  for (QPushButton* b : {EnregistrerBtn, AjouterBtn, SupprimerBtn, ModifierBtn, QuitterBtn}) {
    b->setAutoDefault(false);
    v->addWidget(b);
  }
  v->addStretch();
  ModifierBtn->setDefault(true);
  connect(EnregistrerBtn, &QPushButton::clicked, this, [this] {
    // The change flag is cleared only when the save reports success, so a failed save still
    // triggers the question on leaving.
    if (actions_.enregistre && actions_.enregistre()) change_ = false;
  });
  connect(AjouterBtn, &QPushButton::clicked, this, [this] { ajouter(); });
  connect(SupprimerBtn, &QPushButton::clicked, this, [this] { supprimer(); });
  connect(ModifierBtn, &QPushButton::clicked, this, [this] { modifier(); });
  connect(Liste, &QListWidget::itemDoubleClicked, this, [this] { modifier(); });
  connect(QuitterBtn, &QPushButton::clicked, this, &TChoixCapteursDlg::reject);
  remplit();
}

// Rebuilds the rows from the model and selects row 0; Supprimer is hidden when only one sensor is
// left, so the list cannot be emptied from here.
void TChoixCapteursDlg::remplit() {
  Liste->clear();
  for (std::size_t i = 0; i < liste_.Count(); ++i) Liste->addItem(q(liste_.Get(i)->titreC));
  Liste->setCurrentRow(0);
  SupprimerBtn->setVisible(liste_.Count() > 1);
}

void TChoixCapteursDlg::ajouter() {
  // With no selection, row 0 is used; the new sensor is a copy of the chosen one, or a default
  // sensor when the list is empty. It joins the list only when ajoute returns true; otherwise the
  // unique_ptr frees it.
  const TCapteur* choisi = liste_.Get(std::size_t(std::max(Liste->currentRow(), 0)));
  auto nouveau = std::make_unique<TCapteur>();
  if (choisi) nouveau->Assign(*choisi);
  if (!ajoute || !ajoute(this, *nouveau)) return;
  liste_.Add(std::move(nouveau));
  // Sorting can move the new sensor to any row, which is why the list is refilled from the model
  // afterwards.
  liste_.TrieParTitre();
  change_ = true;
  remplit();
}

void TChoixCapteursDlg::supprimer() {
  const int i = Liste->currentRow();
  const TCapteur* c = liste_.Get(std::size_t(std::max(i, 0)));
  // Refuses to remove the last sensor and asks before every removal, naming the sensor's title.
  if (!c || liste_.Count() <= 1) return;
  if (!actions_.confirme || !actions_.confirme(QString("Suppression de %1").arg(q(c->titreC)))) return;
  liste_.Delete(std::size_t(i < 0 ? 0 : i));
  change_ = true;
  remplit();
}

void TChoixCapteursDlg::modifier() {
  // modifie edits the sensor in place; on OK its title may have changed, hence the re-sort.
  const int i = std::max(Liste->currentRow(), 0);
  if (!liste_.Get(std::size_t(i)) || !actions_.modifie || !actions_.modifie(this, i)) return;
  liste_.TrieParTitre();
  change_ = true;
  remplit();
}

// Quitter, Escape and closing the window all go through reject, so the save question comes on
// every way out.
void TChoixCapteursDlg::reject() {
  quitte(actions_, change_);
  QDialog::reject();
}

TCapteurAutoDlg::TCapteurAutoDlg(TactionsCapteurs actions, QWidget* parent)
    : QDialog(parent), actions_(std::move(actions)) {
  fixeContexteAide(this, aide::capteurs);
  nommeControle(this, "Capteurs automatiques", "Capteurs reconnus sur les prises DB15");
  setWindowTitle("Capteurs automatiques");
  QVBoxLayout* v = disposition(this, Liste, "Code et titre de chaque capteur reconnu");
  ModifierBtn = bouton(this, "&Voir / Modifier", "Voir / Modifier", "Voir ou modifier le capteur choisi");
  EnregistrerBtn = bouton(this, "&Enregistrer", "Enregistrer", "Enregistrer le fichier des capteurs");
  QuitterBtn = bouton(this, "&Quitter", "Quitter", "Fermer la liste");
  for (QPushButton* b : {ModifierBtn, EnregistrerBtn, QuitterBtn}) {
    b->setAutoDefault(false);
    v->addWidget(b);
  }
  v->addStretch();
  ModifierBtn->setDefault(true);
  // The row is selected again after the refill because remplit does not select one; recognised
  // sensors keep a fixed order, so the row still names the same sensor.
  const auto modifier = [this] {
    const int i = std::max(Liste->currentRow(), 0);
    if (actions_.modifie && actions_.modifie(this, i)) {
      change_ = true;
      remplit();
      Liste->setCurrentRow(i);
    }
  };
  connect(ModifierBtn, &QPushButton::clicked, this, modifier);
  connect(Liste, &QListWidget::itemDoubleClicked, this, modifier);
  connect(EnregistrerBtn, &QPushButton::clicked, this, [this] {
    if (actions_.enregistre && actions_.enregistre()) change_ = false;
  });
  connect(QuitterBtn, &QPushButton::clicked, this, &TCapteurAutoDlg::reject);
  remplit();
  Liste->setCurrentRow(0);
}

void TCapteurAutoDlg::remplit() {
  Liste->clear();
  // One line per code from 1 to nbreCapteursAuto, so row r shows code r + 1, which matches the
  // row-to-code shift the edit callback applies.
  for (int code = 1; code <= nbreCapteursAuto; ++code) Liste->addItem(q(ligneCapteurAuto(*capteurAuto(code))));
  // A fixed-width face keeps the codes in a column.
  QFont f("Courier New");
  f.setStyleHint(QFont::Monospace);
  Liste->setFont(f);
}

void TCapteurAutoDlg::reject() {
  quitte(actions_, change_);
  QDialog::reject();
}

TListeCapteursDlg::TListeCapteursDlg(const TlisteCapteur& liste, QWidget* parent) : QDialog(parent) {
  fixeContexteAide(this, aide::capteurs);
  nommeControle(this, "Capteurs", "Choix du capteur branché sur la voie");
  setWindowTitle("Capteurs");
  QVBoxLayout* v = disposition(this, Liste, "Capteurs de la liste, par titre");
  for (std::size_t i = 0; i < liste.Count(); ++i) Liste->addItem(q(liste.Get(i)->titreC));
  Liste->setCurrentRow(0);
  OKBtn = bouton(this, "&OK", "OK", "Relier la voie au capteur choisi");
  VoltmetreBtn = bouton(this, "&Voltmètre", "Voltmètre", "La voie mesure une tension, sans capteur");
  AnnulerBtn = bouton(this, "Annuler", "Annuler", "Fermer sans rien changer");
  for (QPushButton* b : {OKBtn, VoltmetreBtn, AnnulerBtn}) v->addWidget(b);
  v->addStretch();
  OKBtn->setDefault(true);
  // OK with no row selected leaves the dialog open; a double-click goes through the same handler
  // by clicking OK.
  connect(OKBtn, &QPushButton::clicked, this, [this] {
    choix_ = Liste->currentRow();
    if (choix_ >= 0) accept();
  });
  connect(Liste, &QListWidget::itemDoubleClicked, OKBtn, &QPushButton::click);
  // The voltmeter is an accepted dialog with choix -1, which keeps it apart from Annuler, a
  // rejected dialog.
  connect(VoltmetreBtn, &QPushButton::clicked, this, [this] {
    choix_ = -1;
    accept();
  });
  connect(AnnulerBtn, &QPushButton::clicked, this, &QDialog::reject);
}
