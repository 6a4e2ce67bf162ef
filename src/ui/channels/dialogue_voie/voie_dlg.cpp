/*
 * Presents the channel dialog in Qt. The widgets are built once in construit, while the fields and
 * rules live in dialogue_. montreChamps copies dialogue_.champs into the widgets with remplit_
 * set. Each user action first copies the widgets back with litChamps, then calls the matching
 * dialogue_ method and displays again. dispose shows and hides controls from
 * dialogue_.disposition() and resizes the window. A 500 ms timer shows the input's live reading
 * while the dialog is shown. The sensor, calibration, syntax and help dialogs are reached through
 * std::function members set by the owner; when one is empty, its button does nothing.
 */
#include "ui/channels/dialogue_voie/voie_dlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>
#include <vector>

#include "core/channels/capteurs/edition_capteurs.h"
#include "core/channels/dialogue_voie/panneau_calibre.h"
#include "core/channels/model/voie.h"
#include "core/display/dessin/canevas.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "ui/display/canevas_qt.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/channels/dialogue_voie/panneau_calibre_qt.h"
#include "ui/shell/services_bureau.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

// Auto-default is turned off so that a focused button does not take Enter away from the dialog's
// default button.
QPushButton* bouton(QWidget* parent, const QString& texte, const QString& nom, const QString& description) {
  auto* b = nommeControle(new QPushButton(texte, parent), nom, description);
  b->setAutoDefault(false);
  return b;
}

// The buddy makes the label's & shortcut move focus to the control it names.
QLabel* libelle(QWidget* parent, const QString& texte, QWidget* pour) {
  auto* l = new QLabel(texte, parent);
  l->setBuddy(pour);
  return l;
}

// Lines given again only when they changed: a list is not rebuilt under
// the key or click that is choosing in it.
template <class Liste>
void remplit(Liste* l, const std::vector<std::string>& lignes) {
  // The list is rebuilt only if its count or any line text differs. For example, the same three
  // entrées leave the combo untouched, with its current index.
  bool memes = l->count() == int(lignes.size());
  for (int i = 0; memes && i < l->count(); ++i) {
    if constexpr (std::is_same_v<Liste, QComboBox>) memes = l->itemText(i) == q(lignes[std::size_t(i)]);
    else memes = l->item(i)->text() == q(lignes[std::size_t(i)]);
  }
  if (memes) return;
  // Clearing and refilling emits selection signals. montreChamps calls this with remplit_ set, so
  // reagit ignores them.
  l->clear();
  for (const std::string& t : lignes) l->addItem(q(t));
}

}  // namespace

TBrixoVykDlg::TBrixoVykDlg(TLiaison& liaison, QWidget* parent) : QDialog(parent), liaison_(liaison) {
  nommeControle(this, "Voie", "Réglage d'une entrée analogique");
  setWindowTitle("Voie");
  erreur = [this](const QString& m) { QMessageBox::critical(this, "Erreur", lignesMessage(m)); };
  // F1 anywhere in the dialog opens the page "Aide" opens.
  TFenetreAide::fixeContexte(this, 7);
  construit();
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  // Every 500 ms the timer reads the input, but only while the dialog is shown, as showEvent and
  // hideEvent start and stop it.
  Timer->setInterval(500);
  connect(Timer, &QTimer::timeout, this, &TBrixoVykDlg::lecture);
}

TBrixoVykDlg::~TBrixoVykDlg() = default;

void TBrixoVykDlg::construit() {
  auto* principal = new QVBoxLayout(this);
  auto* colonnes = new QHBoxLayout;
  principal->addLayout(colonnes);
  auto* gauche = new QVBoxLayout;
  colonnes->addLayout(gauche, 1);

  // The input and what it measures.
  EntreeGB = nommeControle(new QGroupBox(this), "Entrée", "L'entrée et la grandeur mesurée");
  auto* fe = new QFormLayout(EntreeGB);
  EntreeCombo = nommeControle(new QComboBox(EntreeGB), "Entrée analogique", "Entrée de l'interface lue par la voie");
  fe->addRow(libelle(EntreeGB, "&Entrée analogique", EntreeCombo), EntreeCombo);
  NomEdit = champNomme(EntreeGB, "Symbole", "Symbole de la grandeur (8 caractères au plus)", maxSymbole);
  // Typed characters in the symbol field are checked in eventFilter through toucheSymbole.
  NomEdit->installEventFilter(this);
  fe->addRow(libelle(EntreeGB, "&Symbole", NomEdit), NomEdit);
  UniteEdit = champNomme(EntreeGB, "Unité", "Unité de la grandeur", maxUnite);
  fe->addRow(libelle(EntreeGB, "&Unité", UniteEdit), UniteEdit);
  SignifEdit = champNomme(EntreeGB, "Signification", "Ce que mesure la voie");
  fe->addRow(libelle(EntreeGB, "Si&gnification", SignifEdit), SignifEdit);
  UniteBisLB = nommeControle(new QListWidget(EntreeGB), "Unités du capteur", "Unité dans laquelle le capteur mesure");
  UniteBisLB->setMaximumHeight(64);
  UniteBisLabel = libelle(EntreeGB, "Choi&x de l'unité", UniteBisLB);
  fe->addRow(UniteBisLabel, UniteBisLB);
  AideLabel = nommeControle(new QLabel(EntreeGB), "Aide du capteur", "Comment brancher le capteur");
  AideLabel->setWordWrap(true);
  fe->addRow(AideLabel);
  gauche->addWidget(EntreeGB);

  // Drawing and averaging.
  auto* trace = new QHBoxLayout;
  CouleurBtn = bouton(this, "Couleu&r", "Couleur", "Couleur de la courbe");
  MotifCombo = nommeControle(new QComboBox(this), "Motif", "Motif des points de la courbe");
  // The order must follow Tmotif, because litChamps casts the index to Tmotif and montreChamps
  // sets the index from int(c.motif).
  MotifCombo->addItems({"Croix", "Croix diagonale", "Cercle", "Carré", "Losange", "Cercle plein", "Carré plein"});
  trace->addWidget(CouleurBtn);
  trace->addWidget(libelle(this, "&Motif", MotifCombo));
  trace->addWidget(MotifCombo, 1);
  gauche->addLayout(trace);
  MoyenneP = new QWidget(this);
  MoyenneP->setObjectName("MoyenneP");
  auto* hm = new QHBoxLayout(MoyenneP);
  hm->setContentsMargins(0, 0, 0, 0);
  MoyenneSpin = nommeControle(new QSpinBox(MoyenneP), "Moyenne sur", "Nombre de lectures moyennées (1 à 16)");
  MoyenneSpin->setRange(1, maxMoyenne);
  hm->addWidget(libelle(MoyenneP, "Moye&nne sur", MoyenneSpin));
  hm->addWidget(MoyenneSpin);
  hm->addWidget(new QLabel("points", MoyenneP));
  hm->addStretch();
  gauche->addWidget(MoyenneP);

  // A plain voltage input: its range.
  auto* hc = new QHBoxLayout;
  CalibreCombo = nommeControle(new QComboBox(this), "Calibre", "Calibre de l'entrée");
  CalibreLabel = libelle(this, "Ca&libre", CalibreCombo);
  PositifCB = nommeControle(new QCheckBox("&V>0", this), "V>0", "Tensions positives seulement");
  hc->addWidget(CalibreLabel);
  hc->addWidget(CalibreCombo, 1);
  hc->addWidget(PositifCB);
  gauche->addLayout(hc);
  AvecCapteurCB = nommeControle(new QCheckBox("Avec ca&pteurs ou étalonnage", this), "Avec capteurs ou étalonnage",
                                "La voie mesure une grandeur par un capteur ou un étalonnage");
  gauche->addWidget(AvecCapteurCB);

  // The calibration.
  EtalonnageGB = nommeControle(new QGroupBox("Etalonnage", this), "Etalonnage", "Etalonnage de la voie");
  auto* ge = new QGridLayout(EtalonnageGB);
  ZeroEdit = champNomme(EtalonnageGB, "Origine", "Valeur de la grandeur pour 0 V");
  PenteEdit = champNomme(EtalonnageGB, "Pente", "Variation de la grandeur pour 1 V");
  // The slope and formula labels start empty; dispose gives them their text from the symbol and
  // unit.
  PenteLabel = libelle(EtalonnageGB, "", PenteEdit);
  ZeroLabel = libelle(EtalonnageGB, "&Origine", ZeroEdit);
  ge->addWidget(ZeroLabel, 0, 0);
  ge->addWidget(ZeroEdit, 0, 1);
  ge->addWidget(PenteLabel, 1, 0);
  ge->addWidget(PenteEdit, 1, 1);
  InteractifBtn = bouton(EtalonnageGB, "Etalonnage &interactif", "Etalonnage interactif",
                         "Etalonner la voie par deux points mesurés");
  ge->addWidget(InteractifBtn, 2, 0, 1, 2);
  ExpressionCB = nommeControle(new QCheckBox("Etalonnage par e&xpression", EtalonnageGB), "Etalonnage par expression",
                               "Une formule en V au lieu d'une droite");
  ge->addWidget(ExpressionCB, 3, 0, 1, 2);
  ExpressionEdit = champNomme(EtalonnageGB, "Formule", "Formule en V donnant la grandeur");
  FormuleLabel = libelle(EtalonnageGB, "", ExpressionEdit);
  SyntaxeBtn = bouton(EtalonnageGB, "?", "Syntaxe", "Syntaxe des formules");
  SyntaxeBtn->setMaximumWidth(32);
  auto* hf = new QHBoxLayout;
  hf->addWidget(ExpressionEdit, 1);
  hf->addWidget(SyntaxeBtn);
  ge->addWidget(FormuleLabel, 4, 0);
  ge->addLayout(hf, 4, 1);
  ExempleLabel = nommeControle(new QLabel(QString::fromUtf8("Par ex. V/15.2 pour obtenir I circulant dans 15.2\u2126"),
                                          EtalonnageGB),
                               "Exemple de formule", "Exemple de formule");
  ge->addWidget(ExempleLabel, 5, 0, 1, 2);
  EtatBtn = bouton(EtalonnageGB, "Définir l'é&tat courant comme : ", "Définir l'état courant comme",
                   "La mesure actuelle prend la valeur de référence");
  ReferenceEdit = champNomme(EtalonnageGB, "Etat de référence", "Valeur donnée à la mesure actuelle");
  ge->addWidget(EtatBtn, 6, 0);
  ge->addWidget(ReferenceEdit, 6, 1);
  AidePotarLabel = nommeControle(new QLabel("Capteur à potentiomètre d'étalonnage", EtalonnageGB),
                                 "Aide potentiomètre", "Le capteur se règle par son potentiomètre");
  ge->addWidget(AidePotarLabel, 7, 0, 1, 2);
  gauche->addWidget(EtalonnageGB);
  gauche->addStretch();

  // The range panel and the live reading.
  PanneauP = new QWidget(this);
  PanneauP->setObjectName("PanneauP");
  auto* droite = new QVBoxLayout(PanneauP);
  droite->setContentsMargins(0, 0, 0, 0);
  MaxiEdit = champNomme(PanneauP, "Haut de l'affichage", "Valeur en haut de l'affichage");
  MiniEdit = champNomme(PanneauP, "Bas de l'affichage", "Valeur en bas de l'affichage");
  MaxiLabel = libelle(PanneauP, "&Haut", MaxiEdit);
  MiniLabel = libelle(PanneauP, "&Bas", MiniEdit);
  Panneau = nommeControle(new TPanneauCalibre(PanneauP), "Domaine affiché",
                          "Haut et bas de l'affichage dans l'étendue de l'entrée (flèches, Maj+flèches)");
  // The panel's rule depends on the current avecCapteur field, so the same drag may be allowed in
  // one mode and refused in the other.
  Panneau->permis = [this](int haut, int bas) { return deplacementPermis(dialogue_.champs.avecCapteur, haut, bas); };
  // The filter catches the panel's Resize, whose new usable height needs the splitters placed
  // again.
  Panneau->installEventFilter(this);
  droite->addWidget(MaxiLabel);
  droite->addWidget(MaxiEdit);
  droite->addWidget(Panneau, 1, Qt::AlignHCenter);
  droite->addWidget(MiniLabel);
  droite->addWidget(MiniEdit);
  // Without the panel the two fields stay together at the top.
  droite->addStretch(0);
  colonnes->addWidget(PanneauP);
  // The filter gives these fields Enter without closing the dialog, and Up/Down between the
  // maximum and minimum fields.
  for (QLineEdit* e : {MaxiEdit, MiniEdit, ZeroEdit, PenteEdit, ExpressionEdit, ReferenceEdit}) {
    e->installEventFilter(this);
    e->setMaximumWidth(160);
  }

  auto* lecture = new QHBoxLayout;
  Jauge = nommeControle(new QProgressBar(this), "Mesure", "Code lu sur l'entrée");
  Jauge->setRange(-32767, 32767);
  Jauge->setValue(0);
  Jauge->setTextVisible(false);
  ValeurLabel = nommeControle(new QLabel(this), "Valeur", "Valeur mesurée sur l'entrée");
  ValeurLabel->setMinimumWidth(120);
  lecture->addWidget(Jauge, 1);
  lecture->addWidget(ValeurLabel);
  principal->addLayout(lecture);

  // Notes on the connection.
  AFaireLabel = nommeControle(new QLabel("A faire !", this), "A faire", "Le capteur n'est pas encore étalonné");
  AFaireLabel->setStyleSheet("color: red; font-weight: bold;");
  auto* hn = new QHBoxLayout;
  TroisFichesLabel = nommeControle(new QLabel("Les trois fiches doivent être reliées", this),
                                   "Les trois fiches doivent être reliées", "Branchement d'une entrée différentielle");
  TroisFichesAideBtn = bouton(this, "?", "Aide branchement", "Aide sur le branchement différentiel");
  TroisFichesAideBtn->setMaximumWidth(32);
  RaccordLabel = nommeControle(new QLabel(QString::fromUtf8("Si module de raccord. Re = 100 k\u2126"), this),
                               "Résistance d'entrée", "Résistance d'entrée avec le module de raccordement");
  hn->addWidget(AFaireLabel);
  hn->addWidget(TroisFichesLabel);
  hn->addWidget(TroisFichesAideBtn);
  hn->addWidget(RaccordLabel);
  hn->addStretch();
  principal->addLayout(hn);

  auto* hb = new QHBoxLayout;
  ActiverBtn = bouton(this, "&Activer", "Activer", "Prendre les réglages et activer la voie");
  ActiverBtn->setDefault(true);
  DesactiverBtn = bouton(this, "&Désactiver", "Désactiver", "Ne plus mesurer cette voie");
  CapteursBtn = bouton(this, "&Capteurs", "Capteurs", "Choisir un capteur de la liste");
  EtalonnageBtn = bouton(this, "&Etalonnage", "Etalonnage du capteur", "Etalonner le capteur de la voie");
  AnnulerBtn = bouton(this, "Annuler", "Annuler", "Fermer sans rien changer");
  AideBtn = bouton(this, "Aide", "Aide", "Aide sur le réglage des voies");
  for (QPushButton* b : {ActiverBtn, DesactiverBtn, CapteursBtn, EtalonnageBtn, AnnulerBtn, AideBtn}) hb->addWidget(b);
  principal->addLayout(hb);

  // What the controls do.
  const auto reagit = [this](auto&& action) {
    return [this, action] {
      if (remplit_) return;
      litChamps();
      action();
    };
  };
  // toggled also fires on setChecked in montreChamps, and that case is stopped by reagit's
  // remplit_ check.
  connect(AvecCapteurCB, &QCheckBox::toggled, this, reagit([this] {
            dialogue_.basculeCapteur(AvecCapteurCB->isChecked());
            montreChamps();
            // Scripts wait for the fields this shows or hides.
            traceProgramme(AvecCapteurCB->isChecked() ? "dialogue voie: avec capteurs ou étalonnage"
                                                      : "dialogue voie: sans capteurs ni étalonnage");
          }));
  connect(ExpressionCB, &QCheckBox::toggled, this, reagit([this] {
            dialogue_.basculeExpression(ExpressionCB->isChecked());
            dispose();
          }));
  connect(PositifCB, &QCheckBox::toggled, this, reagit([this] {
            dialogue_.basculePositif(PositifCB->isChecked());
            montreChamps();
          }));
  // activated fires only on a user choice. EntreeCombo below uses currentIndexChanged, which also
  // fires on setCurrentIndex and relies on remplit_.
  connect(CalibreCombo, &QComboBox::activated, this, reagit([this] {
            dialogue_.choisitCalibre(CalibreCombo->currentIndex());
            montreChamps();
          }));
  connect(UniteBisLB, &QListWidget::currentRowChanged, this, reagit([this] {
            dialogue_.choisitUniteBis(UniteBisLB->currentRow());
            montreChamps();
          }));
  connect(EntreeCombo, &QComboBox::currentIndexChanged, this, reagit([this] {
            dialogue_.edite();
            dispose();
          }));
  // textEdited fires only for typing, not for setText, so filling the fields never marks the
  // channel as edited.
  for (QLineEdit* e : {NomEdit, UniteEdit, SignifEdit})
    connect(e, &QLineEdit::textEdited, this, reagit([this] {
              dialogue_.edite();
              dispose();
            }));
  connect(MoyenneSpin, &QSpinBox::valueChanged, this, reagit([this] { dialogue_.edite(); }));
  connect(MotifCombo, &QComboBox::activated, this, reagit([this] { dialogue_.edite(); }));
  // editingFinished fires on Enter or when focus leaves, so the range is applied once per edit and
  // not at each keystroke.
  for (QLineEdit* e : {MiniEdit, MaxiEdit})
    connect(e, &QLineEdit::editingFinished, this, reagit([this] {
              dialogue_.appliqueMiniMaxi();
              placeSeparateurs();
            }));
  for (QLineEdit* e : {ZeroEdit, PenteEdit})
    connect(e, &QLineEdit::editingFinished, this, reagit([this] {
              // A non-empty message means dialogue_ refused the origin or slope. It is shown, and
              // the splitters are placed again either way.
              const std::string m = dialogue_.appliqueZeroPente();
              if (!m.empty()) erreur(q(m));
              placeSeparateurs();
            }));
  connect(ExpressionEdit, &QLineEdit::editingFinished, this, reagit([this] {
            dialogue_.appliqueExpression();
            placeSeparateurs();
          }));
  // The panel's signals bypass reagit. They only turn the pixel position into maxi or mini in
  // champs and write it back to its field. place emits nothing, so this never loops.
  connect(Panneau, &TPanneauCalibre::maxiDeplace, this, [this](int position) {
    dialogue_.separateurMaxi(position, Panneau->hauteurUtile());
    MaxiEdit->setText(q(dialogue_.champs.maxi));
  });
  connect(Panneau, &TPanneauCalibre::miniDeplace, this, [this](int position) {
    dialogue_.separateurMini(position, Panneau->hauteurUtile());
    MiniEdit->setText(q(dialogue_.champs.mini));
  });
  connect(CouleurBtn, &QPushButton::clicked, this, [this] {
    // A cancelled colour dialog returns an invalid colour, and nothing changes.
    const QColor c = QColorDialog::getColor(TcanevasQt::couleurQt(dialogue_.champs.couleur), this, "Couleur");
    if (!c.isValid()) return;
    dialogue_.champs.couleur = RGB(c.red(), c.green(), c.blue());
    dialogue_.edite();
    montreCouleur();
  });
  connect(SyntaxeBtn, &QPushButton::clicked, this, [this] {
    if (syntaxe) syntaxe(this);
  });
  connect(InteractifBtn, &QPushButton::clicked, this, &TBrixoVykDlg::interactifClic);
  connect(EtatBtn, &QPushButton::clicked, this, &TBrixoVykDlg::etatCourantClic);
  connect(ActiverBtn, &QPushButton::clicked, this, &TBrixoVykDlg::accept);
  connect(DesactiverBtn, &QPushButton::clicked, this, &TBrixoVykDlg::desactiverClic);
  connect(CapteursBtn, &QPushButton::clicked, this, &TBrixoVykDlg::capteursClic);
  connect(EtalonnageBtn, &QPushButton::clicked, this, &TBrixoVykDlg::etalonnageClic);
  connect(AnnulerBtn, &QPushButton::clicked, this, &TBrixoVykDlg::reject);
  connect(AideBtn, &QPushButton::clicked, this, [this] {
    if (aide) aide(7);
  });
  connect(TroisFichesAideBtn, &QPushButton::clicked, this, [this] {
    if (aide) aide(17);
  });
}

// hauteur_ = -1 makes dispose resize the window on this opening, whatever size a previous opening
// left.
bool TBrixoVykDlg::execute(Tvoie& voie, const TcontexteDialogueVoie& contexte) {
  dialogue_.ouvre(voie, contexte);
  hauteur_ = -1;
  setWindowTitle(q("Voie " + voie.nom));
  montreChamps();
  NomEdit->setFocus();
  // This blocks until the dialog closes. It returns true on Activer and also on Désactiver, since
  // both close as accepted.
  return exec() == QDialog::Accepted;
}

void TBrixoVykDlg::montreChamps() {
  // While remplit_ is set, the widgets' signals are ignored. dispose runs only after it is
  // cleared.
  remplit_ = true;
  const TchampsVoie& c = dialogue_.champs;
  remplit(EntreeCombo, dialogue_.entrees());
  EntreeCombo->setCurrentIndex(c.entree);
  NomEdit->setText(q(c.nom));
  UniteEdit->setText(q(c.unite));
  SignifEdit->setText(q(c.signif));
  AideLabel->setText(q(c.aide));
  remplit(UniteBisLB, dialogue_.unitesBis());
  UniteBisLB->setCurrentRow(c.uniteBis);
  MotifCombo->setCurrentIndex(int(c.motif));
  MoyenneSpin->setValue(c.moyenne);
  PositifCB->setChecked(c.positif);
  remplit(CalibreCombo, dialogue_.calibres());
  CalibreCombo->setCurrentIndex(c.calibre);
  AvecCapteurCB->setChecked(c.avecCapteur);
  ExpressionCB->setChecked(c.parExpression);
  ZeroEdit->setText(q(c.zero));
  PenteEdit->setText(q(c.pente));
  ExpressionEdit->setText(q(c.expression));
  ReferenceEdit->setText(q(c.reference));
  MaxiEdit->setText(q(c.maxi));
  MiniEdit->setText(q(c.mini));
  montreCouleur();
  remplit_ = false;
  dispose();
}

void TBrixoVykDlg::litChamps() {
  TchampsVoie& c = dialogue_.champs;
  // An empty combo gives -1, which is stored as 0. The same holds for the calibre and the unit row
  // below.
  c.entree = std::max(EntreeCombo->currentIndex(), 0);
  c.nom = s(NomEdit);
  c.unite = s(UniteEdit);
  c.signif = s(SignifEdit);
  // An index outside 0..mCarrePlein cannot reach the Tmotif cast.
  c.motif = Tmotif(std::clamp(MotifCombo->currentIndex(), 0, int(mCarrePlein)));
  c.moyenne = MoyenneSpin->value();
  c.positif = PositifCB->isChecked();
  c.calibre = std::max(CalibreCombo->currentIndex(), 0);
  c.avecCapteur = AvecCapteurCB->isChecked();
  c.parExpression = ExpressionCB->isChecked();
  c.zero = s(ZeroEdit);
  c.pente = s(PenteEdit);
  c.expression = s(ExpressionEdit);
  c.reference = s(ReferenceEdit);
  c.maxi = s(MaxiEdit);
  c.mini = s(MiniEdit);
  c.uniteBis = std::max(UniteBisLB->currentRow(), 0);
}

void TBrixoVykDlg::dispose() {
  const TdispositionVoie d = dialogue_.disposition();
  const TchampsVoie& c = dialogue_.champs;
  EntreeGB->setTitle(q(d.legende));
  ActiverBtn->setText(q(d.ok));
  // The accessible name drops the mnemonic, so "&Activer" becomes "Activer".
  ActiverBtn->setAccessibleName(ActiverBtn->text().remove('&'));
  EntreeCombo->setEnabled(d.entreeActive);
  UniteEdit->setEnabled(d.uniteActive);
  UniteBisLB->setVisible(d.uniteBis);
  UniteBisLabel->setVisible(d.uniteBis);
  AideLabel->setVisible(!c.aide.empty());
  MoyenneP->setVisible(d.moyenne);
  for (QWidget* w : {static_cast<QWidget*>(CalibreCombo), static_cast<QWidget*>(CalibreLabel),
                     static_cast<QWidget*>(PositifCB)})
    w->setVisible(d.calibre);
  AvecCapteurCB->setVisible(d.avecCapteurVisible);
  EtalonnageGB->setVisible(d.etalonnage);
  for (QWidget* w : {static_cast<QWidget*>(ZeroEdit), static_cast<QWidget*>(PenteEdit),
                     static_cast<QWidget*>(PenteLabel), static_cast<QWidget*>(InteractifBtn)})
    w->setVisible(d.zeroPente);
  ZeroLabel->setVisible(d.zeroPente);
  for (QWidget* w : {static_cast<QWidget*>(ExpressionEdit), static_cast<QWidget*>(FormuleLabel),
                     static_cast<QWidget*>(SyntaxeBtn), static_cast<QWidget*>(ExempleLabel)})
    w->setVisible(d.formule);
  EtatBtn->setVisible(d.etatCourant);
  ReferenceEdit->setVisible(d.etatCourant);
  AidePotarLabel->setVisible(d.aidePotar);
  PenteLabel->setText(q(libellePente(c.nom, c.unite)));
  FormuleLabel->setText(q(c.nom + " ="));
  Panneau->setVisible(d.panneau);
  for (QWidget* w : {static_cast<QWidget*>(MaxiEdit), static_cast<QWidget*>(MiniEdit),
                     static_cast<QWidget*>(MaxiLabel), static_cast<QWidget*>(MiniLabel)})
    w->setVisible(d.miniMaxi);
  // The right column is hidden when it shows neither the panel nor the fields, so it takes no
  // room.
  PanneauP->setVisible(d.panneau || d.miniMaxi);
  DesactiverBtn->setVisible(d.desactiverVisible);
  DesactiverBtn->setEnabled(d.desactiverActif);
  CapteursBtn->setVisible(d.capteursVisible);
  EtalonnageBtn->setVisible(d.boutonEtalonnage);
  AFaireLabel->setVisible(d.aFaire);
  TroisFichesLabel->setVisible(d.troisFiches);
  TroisFichesAideBtn->setVisible(d.troisFiches);
  RaccordLabel->setVisible(d.moduleRaccord);
  // The window follows what is shown: the height of the rule, or what the
  // controls need when the fonts make them taller.
  if (layout() && (d.hauteur != hauteur_ || d.panneau != panneau_)) {
    hauteur_ = d.hauteur;
    panneau_ = d.panneau;
    // The layout is activated first, so minimumSizeHint reflects the controls just shown or
    // hidden. Resizing only when the height or panel changed leaves the user's own resize alone
    // between edits.
    layout()->activate();
    // The width grows only when it is too small. The height is the rule's or the minimum,
    // whichever is larger; for example, a rule of 400 with a minimum of 460 gives 460.
    resize(std::max(width(), minimumSizeHint().width()), std::max(d.hauteur, minimumSizeHint().height()));
  }
  placeSeparateurs();
}

void TBrixoVykDlg::placeSeparateurs() {
  // With no channel or a hidden panel there is nothing to place, and the usable height would not
  // match what is drawn.
  if (!dialogue_.voieCourante || Panneau->isHidden()) return;
  const TseparateursCalibre p = dialogue_.separateurs(Panneau->hauteurUtile());
  Panneau->place(p.haut, p.bas);
  // deplaces means the placement also changed maxi or mini in champs, so the fields are given the
  // new text.
  if (p.deplaces) {
    MaxiEdit->setText(q(dialogue_.champs.maxi));
    MiniEdit->setText(q(dialogue_.champs.mini));
  }
}

void TBrixoVykDlg::montreCouleur() {
  const QColor c = TcanevasQt::couleurQt(dialogue_.champs.couleur);
  // The colour appears as a 12-pixel left border on the button, set again whenever the colour
  // changes.
  CouleurBtn->setStyleSheet(QString("QPushButton { border-left: 12px solid %1; padding: 3px 8px; }").arg(c.name()));
}

void TBrixoVykDlg::lecture() {
  if (!liaison_.BrixoPresent) {
    // The interface went away: the dialog stays usable without it.
    Timer->stop();
    return;
  }
  // The input read is the one chosen in the combo, not the channel's saved one, so a new choice
  // shows its reading before activation.
  const int entree = std::max(EntreeCombo->currentIndex(), 0);
  const int code = liaison_.getInt(commandes::WEA(entree));
  // An unsure reply, or no channel, resets the gauge and clears the value rather than leaving an
  // old reading in view.
  if (!liaison_.reponseSure() || !dialogue_.voieCourante) {
    Jauge->setValue(0);
    ValeurLabel->clear();
    return;
  }
  Jauge->setValue(std::clamp(code, -32767, 32767));
  ValeurLabel->setText(q(texteLecture(*dialogue_.voieCourante, code, s(UniteEdit))));
  // When suitLecture reports that the range moved to follow the value, the fields and splitters
  // are refreshed.
  if (!Panneau->isHidden() && dialogue_.suitLecture(dialogue_.voieCourante->ValeurReal(code))) {
    MaxiEdit->setText(q(dialogue_.champs.maxi));
    MiniEdit->setText(q(dialogue_.champs.mini));
    placeSeparateurs();
  }
}

void TBrixoVykDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Jauge->setValue(0);
  ValeurLabel->clear();
  // The timer starts only if the interface is present when the dialog is shown. Once lecture stops
  // it, it stays stopped until the next showing.
  if (liaison_.BrixoPresent) Timer->start();
  // The splitters are placed for the panel's height at the time of showing.
  placeSeparateurs();
}

void TBrixoVykDlg::hideEvent(QHideEvent* e) {
  Timer->stop();
  QDialog::hideEvent(e);
}

bool TBrixoVykDlg::eventFilter(QObject* objet, QEvent* e) {
  // Returning false lets the panel handle its resize as usual after the splitters are placed
  // again.
  if (objet == Panneau && e->type() == QEvent::Resize) {
    placeSeparateurs();
    return false;
  }
  if (e->type() != QEvent::KeyPress) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  if (objet == NomEdit) {
    // Only what a symbol may hold; the editing keys pass.
    const QString t = k->text();
    // Keys without text, such as arrows or Delete, and Ctrl or Alt shortcuts, pass untouched.
    if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const bool retour = k->key() == Qt::Key_Backspace;
    if (retour) return false;
    const QList<uint> points = t.toUcs4();
    // This is the length the symbol keeps once the typed text replaces the selection, counted in
    // code points. For example, "ABCDE" with "CD" selected gives 3.
    const std::size_t longueur = std::size_t(NomEdit->text().toUcs4().size() - NomEdit->selectedText().toUcs4().size());
    for (uint c : points)
      if (c >= 0x20 && !toucheSymbole(char32_t(c), longueur)) return true;
    return false;
  }
  // Up in the top field and Down in the bottom field wrap focus to the other field.
  if (objet == MiniEdit && k->key() == Qt::Key_Down) {
    MaxiEdit->setFocus();
    return true;
  }
  if (objet == MaxiEdit && k->key() == Qt::Key_Up) {
    MiniEdit->setFocus();
    return true;
  }
  // Enter in a value field takes the value; the dialog stays open.
  if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(objet) &&
      objet != NomEdit) {
    // Sending Enter to the edit itself lets it emit editingFinished, so its handler applies the
    // value.
    static_cast<QObject*>(objet)->event(e);
    // The edit leaves Enter unaccepted, which would carry it on to the
    // default button.
    e->accept();
    return true;
  }
  return false;
}

void TBrixoVykDlg::accept() {
  litChamps();
  // valide decides whether the dialog may close. On refusal its message is shown and the dialog
  // stays open with the fields as typed.
  const TissueVoie r = dialogue_.valide();
  if (!r.ferme) {
    erreur(q(r.message));
    return;
  }
  QDialog::accept();
}

void TBrixoVykDlg::reject() {
  // Cancelling by the button, by Escape or by closing the window all come through here, so annule
  // is called in each case.
  dialogue_.annule();
  QDialog::reject();
}

void TBrixoVykDlg::desactiverClic() {
  // Deactivating closes as accepted without running valide.
  dialogue_.desactive();
  QDialog::accept();
}

void TBrixoVykDlg::capteursClic() {
  litChamps();
  // No callback, no channel, or a cancelled choice each leave the dialog as it was.
  if (!capteurs || !dialogue_.voieCourante || !capteurs(this, *dialogue_.voieCourante)) return;
  dialogue_.capteurChoisi();
  montreChamps();
}

void TBrixoVykDlg::etalonnageClic() {
  litChamps();
  if (!etalonne || !dialogue_.voieCourante) return;
  // The input number is taken before the procedure runs on the channel and is passed to
  // etalonnageFait as it was.
  const int entree = dialogue_.voieCourante->FnumBrixo;
  if (!etalonne(this, *dialogue_.voieCourante)) return;
  dialogue_.etalonnageFait(entree);
  montreChamps();
}

void TBrixoVykDlg::interactifClic() {
  litChamps();
  if (!etalonnageInteractif || !dialogue_.voieCourante) return;
  // The name and unit typed are applied to the channel first, so the interactive dialog's label
  // shows them.
  dialogue_.appliqueNomUnite();
  const int entree = dialogue_.voieCourante->FnumBrixo;
  // The calibration before the change is kept so that plageSuitEtalonnage can compare it with the
  // new one.
  const TcalibrationAvant avant = calibrationDe(*dialogue_.voieCourante);
  // champs.entree, just read from the combo, is the input the interactive dialog reads, even when
  // it differs from the channel's saved one.
  if (!etalonnageInteractif(this, *dialogue_.voieCourante, dialogue_.champs.entree)) return;
  dialogue_.etalonnageFait(entree, plageSuitEtalonnage(*dialogue_.voieCourante, avant));
  montreChamps();
}

void TBrixoVykDlg::etatCourantClic() {
  litChamps();
  // Without a channel or the interface, the click does nothing.
  if (!dialogue_.voieCourante || !liaison_.BrixoPresent) return;
  const int code = liaison_.getInt(commandes::WEA(dialogue_.champs.entree));
  // An unsure reply changes nothing.
  if (!liaison_.reponseSure()) return;
  dialogue_.definitEtatCourant(code);
  // Only the origin field is refreshed from champs after the current state is set.
  ZeroEdit->setText(q(dialogue_.champs.zero));
  placeSeparateurs();
}
