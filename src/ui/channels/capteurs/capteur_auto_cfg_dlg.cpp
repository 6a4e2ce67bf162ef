/*
 * A dialog that edits a recognised sensor's description: tabs for each potentiometer, and two
 * quantity pages. The constructor builds the pages, then fills them from textesCapteurAuto.
 * majUnite keeps each quantity page's labels and its line-versus-formula fields in step as the
 * user edits. accept reads every field back into a TtextesCapteurAuto and applies it to the sensor
 * with appliqueTextes, so cancelling leaves the sensor untouched.
 */
#include "ui/channels/capteurs/capteur_auto_cfg_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/model/capteur.h"
#include "ui/channels/capteurs/boutons_dialogue.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

#include <QTabBar>

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

// Tab titles, in order, for the potentiometers.
const char* const nomsPotars[] = {"offset zoom", "gain zoom", "offset", "gain", "Seuil"};
// Order matches the combo's indexes, which are stored as modeAcq.
const char* const modes[] = {"Clavier",           "Temps",       "Point par point", "Pivane",
                             "Sortie analogique", "Temps 1 MHz", "Burette",         "Spectre"};

}  // namespace

TCapteurAutoCfgDlg::TCapteurAutoCfgDlg(TCapteurAuto& capteur, std::function<void(int)> aide,
                                       QWidget* parent)
    : QDialog(parent), capteur_(capteur) {
  fixeContexteAide(this, aide::capteurs);
  nommeControle(this, "Configuration des capteurs auto",
                QString("Description du capteur reconnu de code %1").arg(capteur.CodeAuto));
  setWindowTitle("Configuration des capteurs auto");
  const TtextesCapteurAuto t = textesCapteurAuto(capteur);
  auto* v = new QVBoxLayout(this);
  Pages = nommeControle(new QTabWidget(this), "Pages", "Potentiomètres et grandeurs du capteur");
  v->addWidget(Pages);

  PagesPotars = nommeControle(new QTabWidget, "Potentiomètres", "Un onglet par potentiomètre");
  // The fixed-potentiometer checkbox is built on the third page ("offset").
  for (std::size_t k = 0; k < potars.size(); ++k) {
    const QString n = nomsPotars[k];
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    Potar& p = potars[k];
    p.actif = nommeControle(new QCheckBox("&Actif", page), "Actif " + n, "Le potentiomètre " + n + " est réglé");
    p.aide = nommeControle(new QLineEdit(page), "Aide " + n, "Consigne montrée pendant l'étalonnage");
    p.valeur = nommeControle(new QLineEdit(page), "Valeur " + n, "Valeur attendue du capteur pour ce réglage");
    p.reglage = nommeControle(new QSpinBox(page), "Réglage " + n, "Réglage mémorisé, de 0 à 1024");
    p.reglage->setRange(0, 1024);
    f->addRow(p.actif);
    f->addRow("A&ide", p.aide);
    f->addRow("&Valeur", p.valeur);
    f->addRow("&Réglage", p.reglage);
    p.actif->setChecked(t.potars[k].actif);
    p.aide->setText(q(t.potars[k].aide));
    p.valeur->setText(q(t.potars[k].valeur));
    p.reglage->setValue(t.potars[k].reglage);
    if (k == 2) {
      PotarFigeCB = nommeControle(new QCheckBox("Potentiomètre &fixe", page), "Potentiomètre fixe",
                                  "Les potentiomètres ne se règlent pas : étalonnage par lectures");
      PotarFigeCB->setChecked(t.potarFige);
      f->addRow(PotarFigeCB);
    }
    PagesPotars->addTab(page, n);
  }
  Pages->addTab(PagesPotars, "&Potentiomètres");
  Pages->addTab(pageUnite(0), "&Grandeur");
  Pages->addTab(pageUnite(1), "grandeur &Bis");
  nommeControle(Pages->tabBar(), "Onglets", "Pages Potentiomètres, Grandeur et grandeur Bis");
  nommeControle(PagesPotars->tabBar(), "Onglets des potentiomètres", "Un onglet par potentiomètre");
  // Runs after both pageUnite calls, which build the fields and also SynchroCB and ModeCombo,
  // filled further down.
  for (int u = 0; u < 2; ++u) {
    const TtextesUniteAuto& x = t.unites[std::size_t(u)];
    Unite& w = unites[std::size_t(u)];
    w.nom->setText(q(x.nom));
    w.unite->setText(q(x.unite));
    w.signif->setText(q(x.signif));
    w.titre->setText(q(x.titre));
    w.zero->setText(q(x.zero));
    w.pente->setText(q(x.pente));
    w.mini->setText(q(x.mini));
    w.maxi->setText(q(x.maxi));
    w.expression->setText(q(x.expression));
    if (w.lineaire) w.lineaire->setChecked(x.lineaire);
    // Setting the texts already calls majUnite through textChanged; this call also covers empty
    // texts, which emit no change.
    majUnite(u);
  }
  SynchroCB->setChecked(t.synchro);
  ModeCombo->setCurrentIndex(t.modeAcq);

  // OK takes the description, cancel leaves the sensor as it is, and help opens context 10.
  auto* boutons = boutonsDialogue(this, aide, {"Prendre la description", "Laisser le capteur tel quel", "Annuler", 10});
  v->addWidget(boutons);
}

// Builds a quantity page and stores its fields in unites[u]. Only the second quantity gets the
// "Linéaire" box; the first has no formula choice, and the sync and mode controls live on its
// page.
QWidget* TCapteurAutoCfgDlg::pageUnite(int u) {
  auto* page = new QWidget;
  auto* f = new QFormLayout(page);
  Unite& w = unites[std::size_t(u)];
  const QString de = u == 0 ? " (grandeur)" : " (grandeur bis)";
  const auto champ = [&](const QString& nom, const QString& description) {
    return nommeControle(new QLineEdit(page), nom + de, description);
  };
  w.nom = champ("Symbole", "Symbole de la grandeur");
  w.nom->setMaxLength(8);
  w.unite = champ("Unité", "Unité de la grandeur");
  w.unite->setMaxLength(20);
  w.signif = champ("Signification", "Ce que mesure le capteur");
  w.titre = champ("Capteur", "Titre du capteur");
  w.zero = champ("valeur pour 0 V", "Valeur de la grandeur pour 0 V");
  w.pente = champ("Pente", "Variation de la grandeur pour 1 V");
  w.mini = champ("Mini", "Bas de l'affichage");
  w.maxi = champ("Maxi", "Haut de l'affichage");
  w.expression = champ("Expression", "Formule en V donnant la grandeur");
  w.penteLabel = new QLabel(page);
  w.penteLabel->setBuddy(w.pente);
  w.expressionLabel = new QLabel(page);
  w.expressionLabel->setBuddy(w.expression);
  // A null checkbox marks the first quantity; majUnite and accept then treat it as always linear.
  w.lineaire = nullptr;
  f->addRow("&Symbole", w.nom);
  f->addRow("&Unité", w.unite);
  f->addRow("Si&gnification", w.signif);
  f->addRow("&Capteur", w.titre);
  if (u == 1) {
    w.lineaire = nommeControle(new QCheckBox("&Linéaire", page), "Linéaire",
                               "Une droite (valeur pour 0 V et pente) au lieu d'une formule");
    f->addRow(w.lineaire);
    connect(w.lineaire, &QCheckBox::toggled, this, [this] { majUnite(1); });
  }
  f->addRow("valeur pour &0 V", w.zero);
  f->addRow(w.penteLabel, w.pente);
  f->addRow(w.expressionLabel, w.expression);
  if (u == 0) {
    SynchroCB = nommeControle(new QCheckBox("S&ynchro", page), "Synchro", "Le capteur sert de déclenchement");
    ModeCombo = nommeControle(new QComboBox(page), "Mode d'acquisition", "Mode d'acquisition du capteur");
    for (const char* m : modes) ModeCombo->addItem(QString::fromUtf8(m));
    f->addRow(SynchroCB);
    f->addRow("Mo&de", ModeCombo);
  }
  f->addRow("M&ini", w.mini);
  f->addRow("Ma&xi", w.maxi);
  connect(w.nom, &QLineEdit::textChanged, this, [this, u] { majUnite(u); });
  connect(w.unite, &QLineEdit::textChanged, this, [this, u] { majUnite(u); });
  return page;
}

// Relabels the slope as libellePente of the symbol and unit, and the formula as "symbol=". With
// the box unchecked on the second quantity, the 0 V value and slope rows are hidden and the
// formula shows; otherwise the reverse.
void TCapteurAutoCfgDlg::majUnite(int u) {
  Unite& w = unites[std::size_t(u)];
  w.penteLabel->setText(q(libellePente(s(w.nom), s(w.unite))));
  w.expressionLabel->setText(w.nom->text() + "=");
  const bool formule = w.lineaire && !w.lineaire->isChecked();
  // The page's form layout, found through the field's parent, gives the row labels to hide along
  // with their fields.
  auto* f = qobject_cast<QFormLayout*>(w.zero->parentWidget()->layout());
  for (QWidget* champ : {static_cast<QWidget*>(w.zero), static_cast<QWidget*>(w.pente)}) {
    champ->setVisible(!formule);
    if (QWidget* l = f->labelForField(champ)) l->setVisible(!formule);
  }
  w.expression->setVisible(formule);
  w.expressionLabel->setVisible(formule);
}

void TCapteurAutoCfgDlg::accept() {
  TtextesCapteurAuto t;
  for (std::size_t k = 0; k < potars.size(); ++k) {
    t.potars[k].actif = potars[k].actif->isChecked();
    t.potars[k].aide = s(potars[k].aide);
    t.potars[k].valeur = s(potars[k].valeur);
    t.potars[k].reglage = potars[k].reglage->value();
  }
  t.potarFige = PotarFigeCB->isChecked();
  for (std::size_t u = 0; u < 2; ++u) {
    const Unite& w = unites[u];
    TtextesUniteAuto& x = t.unites[u];
    x.nom = s(w.nom);
    x.unite = s(w.unite);
    x.signif = s(w.signif);
    x.titre = s(w.titre);
    x.zero = s(w.zero);
    x.pente = s(w.pente);
    x.mini = s(w.mini);
    x.maxi = s(w.maxi);
    x.expression = s(w.expression);
    // The first quantity, with no checkbox, is always written as linear.
    x.lineaire = !w.lineaire || w.lineaire->isChecked();
  }
  t.synchro = SynchroCB->isChecked();
  t.modeAcq = ModeCombo->currentIndex();
  appliqueTextes(capteur_, t);
  QDialog::accept();
}
