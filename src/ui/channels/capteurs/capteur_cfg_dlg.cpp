/*
 * Builds the sensor configuration dialog on two tabs and fills every field from textesCapteur, the
 * text form of the sensor. On OK it gathers the fields back into a TtextesCapteur, which
 * appliqueTextes reads into a copy of the sensor. While the user types, majLibelles relabels the
 * slope row and the display group from the symbol and unit. majExpression shows either the
 * straight-line fields or the formula field. The sensor reference is held for the dialog's
 * lifetime and is overwritten only once the copy has been taken without error.
 */
#include "ui/channels/capteurs/capteur_cfg_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/model/capteur.h"
#include "ui/channels/capteurs/boutons_dialogue.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"
#include "ui/shell/services_bureau.h"

#include <QTabBar>

namespace {

// Conversions between the core's std::string text form and the widgets' QString, used both when
// filling the fields and when reading them back.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TCapteurCfgDlg::TCapteurCfgDlg(TCapteur& capteur, std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), capteur_(capteur) {
  fixeContexteAide(this, aide::capteurs);
  nommeControle(this, "Configuration des capteurs", "Description d'un capteur de la liste");
  setWindowTitle("Configuration des capteurs");
  // Default error box, whose message is passed through lignesMessage before display; the sensor
  // window replaces it with its own erreur.
  erreur = [this](const QString& m) { QMessageBox::critical(this, "Erreur", lignesMessage(m)); };
  auto* v = new QVBoxLayout(this);
  Pages = nommeControle(new QTabWidget(this), "Pages", "Options et grandeur du capteur");
  v->addWidget(Pages);

  auto* options = new QWidget;
  auto* fo = new QFormLayout(options);
  EAcombo = nommeControle(new QComboBox(options), "EA par défaut", "Entrée proposée pour ce capteur");
  // Ten inputs EA0 to EA9 and then EAD0 and EAD1 give indices 0 to 11; the sensor's entree is used
  // directly as this index, so 10 selects EAD0.
  for (int i = 0; i < 10; ++i) EAcombo->addItem(QString("EA%1").arg(i));
  EAcombo->addItems({"EAD0", "EAD1"});
  fo->addRow("&EA par défaut", EAcombo);
  PotarCB = nommeControle(new QCheckBox("&Potentiomètre d'étalonnage", options), "Potentiomètre d'étalonnage",
                          "Le capteur a un potentiomètre d'étalonnage");
  AmpliCB = nommeControle(new QCheckBox("Avec a&mplificateur", options), "Avec amplificateur",
                          "Le capteur passe par un amplificateur");
  fo->addRow(PotarCB);
  fo->addRow(AmpliCB);
  TitreEdit = champNomme(options, "Capteur", "Titre du capteur dans la liste");
  AideEdit = champNomme(options, "Aide", "Texte d'aide du capteur");
  fo->addRow("&Capteur", TitreEdit);
  fo->addRow("&Aide", AideEdit);
  AffichageGB = nommeControle(new QGroupBox(options), "Affichage", "Domaine d'affichage");
  auto* fa = new QFormLayout(AffichageGB);
  MiniEdit = champNomme(AffichageGB, "Minimum", "Bas de l'affichage");
  MaxiEdit = champNomme(AffichageGB, "Maximum", "Haut de l'affichage");
  fa->addRow("M&inimum", MiniEdit);
  fa->addRow("Ma&ximum", MaxiEdit);
  fo->addRow(AffichageGB);
  Pages->addTab(options, "&Options");

  auto* grandeur = new QWidget;
  auto* fg = new QFormLayout(grandeur);
  // The symbol's description promises at most 8 characters; the extra argument, 8 here and 20 for
  // the unit, is passed to champNomme.
  NomEdit = champNomme(grandeur, "Symbole", "Symbole de la grandeur (8 caractères au plus)", 8);
  UniteEdit = champNomme(grandeur, "Unité", "Unité de la grandeur", 20);
  SignifEdit = champNomme(grandeur, "Signification", "Ce que mesure le capteur");
  fg->addRow("&Symbole", NomEdit);
  fg->addRow("&Unité", UniteEdit);
  fg->addRow("Si&gnification", SignifEdit);
  ExpressionCB = nommeControle(new QCheckBox("Etalonnage par e&xpression", grandeur),
                               "Etalonnage par expression", "Une formule en V au lieu d'une droite");
  fg->addRow(ExpressionCB);
  ZeroEdit = champNomme(grandeur, "Valeur0V", "Valeur de la grandeur pour 0 V");
  PenteEdit = champNomme(grandeur, "Pente", "Variation de la grandeur pour 1 V");
  ExpressionEdit = champNomme(grandeur, "Expression", "Formule en V donnant la grandeur");
  // The 0 V and slope labels are real widgets rather than row strings, so majExpression can hide
  // them together with their fields.
  ZeroLabel = new QLabel("Valeur0V", grandeur);
  ZeroLabel->setBuddy(ZeroEdit);
  // The slope label starts empty; majLibelles gives it text built from the symbol and unit.
  PenteLabel = new QLabel(grandeur);
  PenteLabel->setBuddy(PenteEdit);
  fg->addRow(ZeroLabel, ZeroEdit);
  fg->addRow(PenteLabel, PenteEdit);
  fg->addRow("&Formule", ExpressionEdit);
  Pages->addTab(grandeur, "&Grandeur");
  nommeControle(Pages->tabBar(), "Onglets", "Pages Options et Grandeur");

  auto* boutons = boutonsDialogue(this, aide, {"Prendre la description", "Laisser le capteur tel quel", "Annuler", 10});
  v->addWidget(boutons);

  // The fields are filled before the signals are connected, so none of these setText calls fires
  // majLibelles; the two explicit calls at the end bring the labels and visibility in line with
  // the loaded values.
  const TtextesCapteur t = textesCapteur(capteur);
  EAcombo->setCurrentIndex(t.entree);
  PotarCB->setChecked(t.potar);
  AmpliCB->setChecked(t.ampli);
  TitreEdit->setText(q(t.titre));
  AideEdit->setText(q(t.aide));
  MiniEdit->setText(q(t.mini));
  MaxiEdit->setText(q(t.maxi));
  NomEdit->setText(q(t.nom));
  UniteEdit->setText(q(t.unite));
  SignifEdit->setText(q(t.signif));
  ZeroEdit->setText(q(t.zero));
  PenteEdit->setText(q(t.pente));
  ExpressionCB->setChecked(t.parExpression);
  ExpressionEdit->setText(q(t.expression));
  connect(NomEdit, &QLineEdit::textChanged, this, [this] { majLibelles(); });
  connect(UniteEdit, &QLineEdit::textChanged, this, [this] { majLibelles(); });
  connect(ExpressionCB, &QCheckBox::toggled, this, [this] { majExpression(); });
  majLibelles();
  majExpression();
}

// Both texts are computed by the core from the current field contents, so each keystroke in the
// symbol or unit updates the slope label and the display group's title.
void TCapteurCfgDlg::majLibelles() {
  PenteLabel->setText(q(libellePente(s(NomEdit), s(UniteEdit))));
  AffichageGB->setTitle(q(legendeAffichage(s(UniteEdit))));
}

// Shows either the straight line (the 0 V value and slope, with their labels) or the formula,
// never both, as the checkbox says.
void TCapteurCfgDlg::majExpression() {
  const bool formule = ExpressionCB->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(ZeroEdit), static_cast<QWidget*>(PenteEdit),
                     static_cast<QWidget*>(ZeroLabel), static_cast<QWidget*>(PenteLabel)})
    w->setVisible(!formule);
  ExpressionEdit->setVisible(formule);
  // The formula row was added with a string label, so its QLabel is reached through the page's
  // form layout; if that layout is not a form, the label is left as it is.
  if (auto* f = qobject_cast<QFormLayout*>(ExpressionEdit->parentWidget()->layout()))
    if (QWidget* l = f->labelForField(ExpressionEdit)) l->setVisible(formule);
}

// Every field is read back, visible or not, so a hidden straight line or formula is kept in the
// texts as well.
void TCapteurCfgDlg::accept() {
  TtextesCapteur t;
  t.signif = s(SignifEdit);
  t.titre = s(TitreEdit);
  t.aide = s(AideEdit);
  t.nom = s(NomEdit);
  t.unite = s(UniteEdit);
  t.potar = PotarCB->isChecked();
  t.ampli = AmpliCB->isChecked();
  t.zero = s(ZeroEdit);
  t.pente = s(PenteEdit);
  t.entree = EAcombo->currentIndex();
  t.parExpression = ExpressionCB->isChecked();
  t.expression = s(ExpressionEdit);
  t.mini = s(MiniEdit);
  t.maxi = s(MaxiEdit);
  // Taken on a copy: a number that does not read leaves the sensor whole
  // and the dialog open on the field to mend.
  TCapteur copie = capteur_;
  // A non-empty message means a value did not read; the dialog switches to page index 1, the
  // Grandeur tab, shows the message and stays open.
  if (const std::string m = appliqueTextes(copie, t); !m.empty()) {
    Pages->setCurrentIndex(1);
    erreur(q(m));
    return;
  }
  // Only here is the caller's sensor overwritten, with the whole copy at once.
  capteur_ = copie;
  QDialog::accept();
}
