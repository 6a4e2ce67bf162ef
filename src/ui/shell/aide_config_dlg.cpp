/*
 * Builds the modal protocol-information dialog: a title line, a type list that is not saved, and a
 * multi-line description, with OK, Annuler and Aide buttons. The caller fills it with fixe, runs
 * it, and on acceptance reads titre and description. The accessors return the controls themselves.
 * Aide calls the function given to the constructor with the protocol page's context, and the same
 * context is set on the dialog.
 */
#include "ui/shell/aide_config_dlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/fenetre_aide.h"
#include "core/shell/aide.h"

namespace {

// Context number of the protocol page of the help.
constexpr int aideProtocole = aide::configuration;

// Tab leaves the description rather than typing a tab into it, so the
// dialog is used from the keyboard like the others.
class TDescriptionEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  // An ignored event stays unconsumed, so no tab character is inserted and the key can move the
  // focus instead.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) {
      e->ignore();
      return;
    }
    QPlainTextEdit::keyPressEvent(e);
  }
};

}  // namespace

// aide may be empty; the Aide handler checks it before calling.
TAideConfigDlg::TAideConfigDlg(std::function<void(int)> aide, QWidget* parent) : QDialog(parent) {
  setObjectName("AideConfigDlg");
  setWindowTitle(QString::fromUtf8("Renseignements g\u00e9n\u00e9raux sur le protocole"));
  setAccessibleName(windowTitle());
  setAccessibleDescription("Titre et description enregistrés avec la configuration");
  auto* v = new QVBoxLayout(this);
  auto* f = new QFormLayout;
  titre_ = new QLineEdit(this);
  titre_->setObjectName("EditTitre");
  titre_->setAccessibleName("Titre");
  titre_->setAccessibleDescription("Titre du protocole");
  titre_->setMinimumWidth(360);
  description_ = new TDescriptionEdit(this);
  description_->setObjectName("EditDescription");
  description_->setAccessibleName("Description");
  description_->setAccessibleDescription("Description du protocole");
  description_->setTabChangesFocus(true);
  auto* lt = new QLabel("&Titre", this);
  lt->setBuddy(titre_);
  auto* ld = new QLabel("&Description", this);
  ld->setBuddy(description_);
  // Offered to help the teacher think of the experiment; files keep no type.
  type_ = new QComboBox(this);
  type_->setObjectName("TypeCombo");
  type_->setAccessibleName("Type");
  type_->setAccessibleDescription("Domaine de l'expérience (non enregistré)");
  // "Autre", the first item, is the one shown at opening.
  type_->addItems({"Autre", QString::fromUtf8("Electricit\u00e9"), QString::fromUtf8("M\u00e9canique"), "Chimie",
                   "Biologie", "Thermo."});
  auto* ly = new QLabel("T&ype", this);
  ly->setBuddy(type_);
  f->addRow(lt, titre_);
  f->addRow(ly, type_);
  f->addRow(ld, description_);
  // The keyboard order follows the rows: title, type, description.
  setTabOrder(titre_, type_);
  setTabOrder(type_, description_);
  v->addLayout(f);

  auto* boutons = new QDialogButtonBox(this);
  QPushButton* ok = boutons->addButton("OK", QDialogButtonBox::AcceptRole);
  ok->setObjectName("ok");
  ok->setAccessibleName("OK");
  ok->setAccessibleDescription("Enregistre la configuration avec ces renseignements");
  // Default, so Enter in the title line accepts the dialog.
  ok->setDefault(true);
  QPushButton* annuler = boutons->addButton("Annuler", QDialogButtonBox::RejectRole);
  annuler->setObjectName("annuler");
  annuler->setAccessibleName("Annuler");
  annuler->setAccessibleDescription("N'enregistre pas la configuration");
  QPushButton* aideBtn = boutons->addButton("&Aide", QDialogButtonBox::HelpRole);
  aideBtn->setObjectName("aide");
  aideBtn->setAccessibleName("Aide");
  aideBtn->setAccessibleDescription("Aide sur les renseignements du protocole");
  v->addWidget(boutons);
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(aideBtn, &QPushButton::clicked, this, [aide] {
    if (aide) aide(aideProtocole);
  });
  // The protocol page is also set as the dialog's help context, where contexteDe finds it for the
  // dialog and its children.
  TFenetreAide::fixeContexte(this, aideProtocole);
  titre_->setFocus();
}

void TAideConfigDlg::fixe(const QString& titre, const QString& description) {
  titre_->setText(titre);
  // The whole title is selected, so typing replaces a proposed title.
  titre_->selectAll();
  description_->setPlainText(description);
}

QString TAideConfigDlg::titre() const { return titre_->text(); }

// One line in the file: the line breaks typed become blanks.
QString TAideConfigDlg::description() const {
  // For example, "ligne 1\nligne 2" comes back as "ligne 1 ligne 2".
  return description_->toPlainText().replace('\n', ' ');
}
