/*
 * Builds the modal "Grandeur calculée" dialog and hands its edits to a TeditionVoieCalculee that
 * lives only for one run of execute. execute fills the fields through remplit, which starts the
 * edit session, emits ouvert, runs modally, then reads whether the session changed anything and
 * drops it. "Activer" gathers every field into a TchampsVoieCalculee and closes only when the
 * session returns no message. "Désactiver" always closes. An event filter on the range and formula
 * fields applies them on Enter or when focus leaves, and lets everything pass while no session
 * exists.
 */
#include "ui/formulas/voie_calculee/voie_calc_dlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/channels/capteurs/edition_capteurs.h"
#include "core/formulas/voie_calculee/edition_voie_calculee.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/widgets/choix_voie.h"
#include "ui/widgets/syntaxe_dlg.h"
#include "ui/shell/services_bureau.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

constexpr const char* note =
    "Entrer la formule avec les symboles des tensions mesurées,\n"
    "par exemple V1, V2 ...\n"
    "Exemple : puissance dissipée dans une résistance de 15.2 Ω\n"
    "traversée par le courant V1/15.2 sous la tension V2 : V2*V1/15.2\n"
    "Remarque 15.2 et non 15,2";

}  // namespace

TvoieCalcDlg::TvoieCalcDlg(TvoieCalculee& voie, std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), voie_(voie) {
  setObjectName("voieCalcDlg");
  setWindowTitle("Voie calculée");
  setAccessibleName("Grandeur calculée");
  setAccessibleDescription("Grandeur calculée à partir des voies mesurées");
  // The default shows a critical box; erreur and syntaxe are public so they can be replaced.
  erreur = [this](const QString& m) { QMessageBox::critical(this, "Erreur", lignesMessage(m)); };
  syntaxe = [](QWidget* p) { montreSyntaxe(p); };

  auto* v = new QVBoxLayout(this);
  auto* grandeur = nommeControle(new QGroupBox("Grandeur", this), "GrandeurGB", "Symbole, unité et sens");
  auto* fg = new QFormLayout(grandeur);
  EditNom = champNomme(grandeur, "Symbole", "Symbole de la grandeur calculée (lettres, 8 au plus)", 8);
  // The validator limits what can be typed as the symbol.
  EditNom->setValidator(new TValideurSymbole(EditNom));
  EditUnite = champNomme(grandeur, "Unité", "Unité de la grandeur calculée", 20);
  EditSignif = champNomme(grandeur, "Signification", "Ce que représente la grandeur");
  fg->addRow("&Symbole", EditNom);
  fg->addRow("&Unité", EditUnite);
  fg->addRow("Si&gnification", EditSignif);
  LabelAide = nommeControle(new QLabel(grandeur), "Aide de la voie", "Texte d'aide de la grandeur");
  LabelAide->setWordWrap(true);
  fg->addRow(LabelAide);
  v->addWidget(grandeur);

  AffichageGB = nommeControle(new QGroupBox(this), "Affichage", "Couleur, motif et domaine d'affichage");
  auto* fa = new QFormLayout(AffichageGB);
  CouleurCombo = nommeControle(new TCouleurCombo(AffichageGB), "Couleur", "Couleur de la courbe");
  PointCombo = nommeControle(new TMotifCombo(AffichageGB), "Motif", "Motif des points de la courbe");
  EditMini = champNomme(AffichageGB, "Minimum", "Bas de l'affichage (Bas : vers le maximum)");
  EditMaxi = champNomme(AffichageGB, "Maximum", "Haut de l'affichage (Haut : vers le minimum)");
  fa->addRow("&Couleur", CouleurCombo);
  fa->addRow("&Motif", PointCombo);
  // Maximum sits above Minimum, as in the tab order below and the Up/Down moves in eventFilter.
  fa->addRow("Ma&ximum", EditMaxi);
  fa->addRow("Mi&nimum", EditMini);
  v->addWidget(AffichageGB);

  auto* formule = nommeControle(new QGroupBox("Formule", this), "FormuleGB", "Formule de la grandeur");
  auto* vf = new QVBoxLayout(formule);
  auto* h = new QHBoxLayout;
  LabelExpression = new QLabel(formule);
  LabelExpression->setObjectName("LabelExpression");
  ExpressionEdit = champNomme(formule, "Formule", "Formule avec les symboles des voies mesurées, par ex. V2*V1/15.2");
  // The label text is set later by nomOuUniteChange; the buddy lets its mnemonic focus the formula
  // field.
  LabelExpression->setBuddy(ExpressionEdit);
  SyntaxeBtn = nommeControle(new QPushButton("?", formule), "Syntaxe", "Opérateurs et fonctions permis");
  h->addWidget(LabelExpression);
  h->addWidget(ExpressionEdit, 1);
  h->addWidget(SyntaxeBtn);
  vf->addLayout(h);
  auto* remarque = nommeControle(new QLabel(QString::fromUtf8(note), formule), "Remarque",
                                 QString::fromUtf8(note));
  vf->addWidget(remarque);
  v->addWidget(formule);

  auto* boutons = new QDialogButtonBox(this);
  // The box's accepted signal is not connected, so a click closes the dialog only through activer.
  ActiverBtn = nommeControle(boutons->addButton("&Activer", QDialogButtonBox::AcceptRole), "Activer",
                             "Active la grandeur calculée avec ces réglages");
  DesactiverBtn = nommeControle(boutons->addButton("&Désactiver", QDialogButtonBox::DestructiveRole),
                                "Désactiver", "Désactive la grandeur calculée");
  auto* aideBtn = nommeControle(boutons->addButton("Aide", QDialogButtonBox::HelpRole), "Aide",
                                "Aide sur la grandeur calculée");
  // Enter in Minimum, Maximum or the formula is taken by eventFilter and does not reach this
  // default button.
  ActiverBtn->setDefault(true);
  v->addWidget(boutons);

  connect(EditNom, &QLineEdit::textEdited, this, [this] { nomOuUniteChange(); });
  connect(EditUnite, &QLineEdit::textEdited, this, [this] { nomOuUniteChange(); });
  connect(SyntaxeBtn, &QPushButton::clicked, this, [this] { syntaxe(this); });
  connect(ActiverBtn, &QPushButton::clicked, this, [this] { activer(); });
  connect(DesactiverBtn, &QPushButton::clicked, this, [this] { desactiver(); });
  // aide is taken by value and called only when it is set.
  connect(aideBtn, &QPushButton::clicked, this, [aide] {
    if (aide) aide(contexteAideCalcul);
  });
  // F1 anywhere in it: the page of the dialog itself.
  TFenetreAide::fixeContexte(this, contexteDialogueCalcul);
  for (QLineEdit* e : {EditMini, EditMaxi, ExpressionEdit}) e->installEventFilter(this);
  // Chained in pairs, ordre[0] to ordre[1] and so on: 12 widgets give 11 setTabOrder calls.
  QWidget* const ordre[] = {EditNom,  EditUnite,      EditSignif, CouleurCombo, PointCombo,    EditMaxi,
                           EditMini, ExpressionEdit, SyntaxeBtn, ActiverBtn,   DesactiverBtn, aideBtn};
  for (std::size_t i = 1; i < std::size(ordre); ++i)
    setTabOrder(ordre[i - 1], ordre[i]);
}

TvoieCalcDlg::~TvoieCalcDlg() = default;

bool TvoieCalcDlg::execute() {
  remplit();
  emit ouvert(this);
  exec();
  // remplit must have created edition_; reset then makes eventFilter inert until the next opening.
  const bool modifie = edition_->modifie();
  edition_.reset();
  return modifie;
}

void TvoieCalcDlg::remplit() {
  // Set at every opening, replacing the constructor's title.
  setWindowTitle("Grandeur calculée");
  // Each opening starts a new session on the channel as it stands.
  edition_ = std::make_unique<TeditionVoieCalculee>(voie_);
  const TchampsVoieCalculee f = champsVoieCalculee(voie_);
  EditNom->setText(q(f.nom));
  EditUnite->setText(q(f.unite));
  EditSignif->setText(q(f.signif));
  LabelAide->setText(q(voie_.aide));
  LabelAide->setVisible(!voie_.aide.empty());
  CouleurCombo->setCouleur(f.couleur);
  PointCombo->setMotif(f.motif);
  EditMini->setText(q(f.mini));
  EditMaxi->setText(q(f.maxi));
  ExpressionEdit->setText(q(f.expression));
  // The group title and formula label follow the loaded unit and symbol, as they do on each edit.
  nomOuUniteChange();
  EditNom->setFocus();
}

void TvoieCalcDlg::nomOuUniteChange() {
  AffichageGB->setTitle(q(legendeAffichage(s(EditUnite))));
  LabelExpression->setText(q(libelleFormuleCalcul(s(EditNom))));
}

// Both ends are applied straight to the channel, not through the session.
void TvoieCalcDlg::bornes() { appliqueBornesCalcul(voie_, s(EditMini), s(EditMaxi)); }

void TvoieCalcDlg::activer() {
  TchampsVoieCalculee f;
  f.nom = s(EditNom);
  f.unite = s(EditUnite);
  f.signif = s(EditSignif);
  f.mini = s(EditMini);
  f.maxi = s(EditMaxi);
  f.expression = s(ExpressionEdit);
  f.couleur = CouleurCombo->couleur();
  f.motif = PointCombo->motif();
  // A message means the session refused the fields: it is shown and the dialog stays open.
  if (const auto m = edition_->active(f)) {
    erreur(q(*m));
    return;
  }
  accept();
}

void TvoieCalcDlg::desactiver() {
  edition_->desactive();
  accept();
}

bool TvoieCalcDlg::eventFilter(QObject* objet, QEvent* e) {
  // Before the first remplit and after execute, every event goes through unchanged.
  if (!edition_) return false;
  if (e->type() == QEvent::KeyPress) {
    const int k = static_cast<QKeyEvent*>(e)->key();
    const bool entree = k == Qt::Key_Return || k == Qt::Key_Enter;
    // Down in Minimum and Up in Maximum move between the two fields and are consumed.
    if (objet == EditMini && k == Qt::Key_Down) {
      EditMaxi->setFocus();
      return true;
    }
    if (objet == EditMaxi && k == Qt::Key_Up) {
      EditMini->setFocus();
      return true;
    }
    // Consumed, so the default button does not fire.
    if (entree && (objet == EditMini || objet == EditMaxi)) {
      bornes();
      return true;
    }
    if (entree && objet == ExpressionEdit) {
      edition_->formule(s(ExpressionEdit));
      return true;
    }
  } else if (e->type() == QEvent::FocusOut) {
    if (objet == EditMini) bornes();
    if (objet == ExpressionEdit) edition_->formule(s(ExpressionEdit));
  }
  return false;
}
