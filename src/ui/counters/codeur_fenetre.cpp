/*
 * Sets up the incremental encoder channel, channel 4, and the box that opens its dialog.
 * TCodeurCfg fills its fields from TreglageCodeur::champs and sends the opening commands. It then
 * reads the position every 500 ms, sends the commands for an input change or a reset as soon as
 * they happen, and validates the fields through reglage_.activer when Activer is pressed. done
 * sends the stop query once, whichever way the dialog closes. TcodeurFenetre makes the "CodeurGB"
 * box clickable. Its click pauses parameter reading, runs the dialog, calls
 * abscisseApresDesactivation, and then either applies the settings again or ends the pause,
 * depending on change().
 */
#include "ui/counters/codeur_fenetre.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequencemetre/reglage_frequencemetre.h"
#include "core/link/commandes/requetes.h"
#include "core/link/liaison.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/shell/vue_principale.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/choix_voie.h"
#include "ui/widgets/boite_cliquable.h"
#include "core/shell/aide.h"

namespace {

constexpr int contexteCodeur = aide::codeur;

// Conversion helpers between the setting's std::string values and the widgets' QString; both go
// through UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

TCodeurCfg::TCodeurCfg(TgrapheVYK& graphe, TLiaison& liaison, std::function<void(int)> aide,
                       QWidget* parent)
    : QDialog(parent), liaison_(liaison), reglage_(graphe) {
  setWindowTitle(QString::fromUtf8("Codeur incrémental"));
  setObjectName("CodeurCfg");
  setAccessibleName(windowTitle());
  setAccessibleDescription(QString::fromUtf8("Grandeur, affichage et entrée du codeur incrémental (voie 4)"));
  TFenetreAide::fixeContexte(this, contexteCodeur);
  auto* v = new QVBoxLayout(this);

  auto* grandeur = nommeControle(new QGroupBox(QString::fromUtf8("&Grandeur physique"), this),
                                 QString::fromUtf8("Grandeur physique"),
                                 QString::fromUtf8("Nom, incrément, unité et signification de la position"));
  auto* fg = new QFormLayout(grandeur);
  // The limit comes from TreglageCodeur, so the field and the setting use the same bound.
  NomEdit = champNomme(grandeur, "Nom", QString::fromUtf8("Nom de la voie (8 caractères au plus)"),
                       int(TreglageCodeur::nomMax));
  IncrementEdit = champNomme(grandeur, QString::fromUtf8("Incrément"),
                             QString::fromUtf8("Valeur d'un pas du codeur"));
  UniteEdit = champNomme(grandeur, QString::fromUtf8("Unité"), QString::fromUtf8("Unité de la position"));
  SignifEdit = champNomme(grandeur, "Signification", QString::fromUtf8("Signification (20 caractères au plus)"),
                          int(TreglageCodeur::signifMax));
  fg->addRow("&Nom", NomEdit);
  fg->addRow(QString::fromUtf8("&Incrément"), IncrementEdit);
  fg->addRow(QString::fromUtf8("&Unité"), UniteEdit);
  fg->addRow("&Signif.", SignifEdit);
  v->addWidget(grandeur);

  auto* affichage = nommeControle(new QGroupBox("Affichage", this), "Affichage",
                                  QString::fromUtf8("Échelle, couleur et motif de la courbe"));
  auto* fa = new QFormLayout(affichage);
  MiniEdit = champNomme(affichage, "Minimum", QString::fromUtf8("Minimum de l'échelle"));
  MaxiEdit = champNomme(affichage, "Maximum", QString::fromUtf8("Maximum de l'échelle"));
  CouleurCB = nommeControle(new TCouleurCombo(affichage), "Couleur", QString::fromUtf8("Couleur de la courbe"));
  MotifCB = nommeControle(new TMotifCombo(affichage), "Motif", QString::fromUtf8("Motif des points"));
  fa->addRow("Minimum", MiniEdit);
  fa->addRow("Maximum", MaxiEdit);
  fa->addRow("Couleur", CouleurCB);
  fa->addRow("Motif", MotifCB);
  v->addWidget(affichage);

  EntreeCB = nommeControle(new QComboBox(this), QString::fromUtf8("Entrée front"),
                           QString::fromUtf8("Entrée front qui reçoit le codeur"));
  EntreeCB->addItem("EF0 prise A");
  EntreeCB->addItem("EF1 prise B");
  auto* le = new QLabel(QString::fromUtf8("&Entrée front"), this);
  le->setBuddy(EntreeCB);
  auto* he = new QHBoxLayout;
  he->addWidget(le);
  he->addWidget(EntreeCB);
  v->addLayout(he);
  auto* note = nommeControle(
      new QLabel(QString::fromUtf8("Brancher l'une des sorties du codeur sur une \n"
                                   "entrée front et l'autre sur EB5 prise E"),
                 this),
      QString::fromUtf8("Branchement"), QString::fromUtf8("Brancher l'une des sorties du codeur sur une "
                                                          "entrée front et l'autre sur EB5 prise E"));
  v->addWidget(note);
  PositionLabel = nommeControle(new QLabel("Test", this), "Position",
                                QString::fromUtf8("Position lue sur le codeur"));
  PositionLabel->setFrameShape(QFrame::Panel);
  PositionLabel->setFrameShadow(QFrame::Sunken);
  v->addWidget(PositionLabel);

  auto* hb = new QHBoxLayout;
  auto* activerBtn = nommeControle(new QPushButton("&Activer", this), "Activer",
                                   QString::fromUtf8("Active le codeur avec ces réglages et ferme"));
  auto* desactiverBtn = nommeControle(new QPushButton(QString::fromUtf8("&Désactiver"), this),
                                      QString::fromUtf8("Désactiver"),
                                      QString::fromUtf8("Retire le codeur des voies enregistrées et ferme"));
  auto* razBtn = nommeControle(new QPushButton(QString::fromUtf8("&RàZ"), this), QString::fromUtf8("RàZ"),
                               QString::fromUtf8("Remet la position à zéro"));
  auto* aideBtn = nommeControle(new QPushButton("Aide", this), "Aide", QString::fromUtf8("Aide sur le codeur incrémental"));
  activerBtn->setDefault(true);
  for (QPushButton* b : {activerBtn, desactiverBtn, razBtn, aideBtn}) hb->addWidget(b);
  v->addLayout(hb);

  // Opening: the fields show the channel, the count starts from its origin.
  const TchampsCodeur c = reglage_.champs();
  NomEdit->setText(q(c.nom));
  IncrementEdit->setText(q(c.increment));
  UniteEdit->setText(q(c.unite));
  SignifEdit->setText(q(c.signif));
  MiniEdit->setText(q(c.mini));
  MaxiEdit->setText(q(c.maxi));
  CouleurCB->setCouleur(c.couleur);
  MotifCB->setMotif(c.motif);
  // The opening commands go out before the combo box is set and before its change signal is
  // connected.
  for (const std::string& l : reglage_.ouvre()) envoie(l);
  // Because the connection is made later, setting the stored input here sends no choisitEntree
  // commands.
  EntreeCB->setCurrentIndex(c.entree);

  TimerTest = new QTimer(this);
  // The position is read every half second while the dialog is open.
  TimerTest->setInterval(500);
  connect(TimerTest, &QTimer::timeout, this, [this] { lit(); });
  TimerTest->start();

  // Every later choice of input sends the lines returned for it at once, not only on Activer.
  connect(EntreeCB, &QComboBox::currentIndexChanged, this, [this](int i) {
    for (const std::string& l : reglage_.choisitEntree(i)) envoie(l);
  });
  connect(razBtn, &QPushButton::clicked, this, [this] { envoie(reglage_.raz()); });
  connect(activerBtn, &QPushButton::clicked, this, [this] { activer(); });
  connect(desactiverBtn, &QPushButton::clicked, this, [this] {
    // reject still goes through done, so the stop is sent after deactivating too.
    reglage_.desactiver();
    traceProgramme(QString::fromUtf8("codeur: désactivé"));
    reject();
  });
  // The help function is captured by copy; an empty function makes the button do nothing.
  connect(aideBtn, &QPushButton::clicked, this, [aide] {
    if (aide) aide(contexteCodeur);
  });
}

TCodeurCfg::~TCodeurCfg() = default;

void TCodeurCfg::envoie(const std::string& ligne) {
  // Every command is dropped when the interface is absent.
  if (liaison_.BrixoPresent) liaison_.ecritBrixo(ligne);
}

void TCodeurCfg::lit() {
  if (!liaison_.BrixoPresent) return;
  const std::uint16_t brut = commandes::lisPosition(liaison_);
  // A reading without a sure answer is dropped, and the label keeps its last text ("Test" at
  // first).
  if (!liaison_.reponseSure()) return;
  const QString t = q(reglage_.libellePosition(brut));
  PositionLabel->setText(t);
  PositionLabel->setAccessibleDescription(t);
}

void TCodeurCfg::activer() {
  TchampsCodeur c;
  c.nom = s(NomEdit);
  c.increment = s(IncrementEdit);
  c.unite = s(UniteEdit);
  c.signif = s(SignifEdit);
  c.mini = s(MiniEdit);
  c.maxi = s(MaxiEdit);
  c.couleur = CouleurCB->couleur();
  c.motif = MotifCB->motif();
  c.entree = EntreeCB->currentIndex();
  std::string message;
  // On failure the message goes to erreur when it is set, and to a warning box otherwise. Focus
  // then moves to the increment field and the dialog stays open.
  if (!reglage_.activer(c, message)) {
    if (erreur) erreur(q(message));
    else QMessageBox::warning(this, windowTitle(), q(message));
    IncrementEdit->setFocus();
    return;
  }
  traceProgramme(QString::fromUtf8("codeur: activé"));
  accept();
}

void TCodeurCfg::done(int r) {
  // done can run more than once (accept, reject, closing the window). The flag sends the stop only
  // once, and the timer stops first so that lit cannot run after it.
  if (!ferme_) {
    ferme_ = true;
    TimerTest->stop();
    // The stop is a 16-bit query whose answer means nothing.
    const std::string arret = reglage_.ferme();
    // getWord is used instead of ecritBrixo because the stop expects a 16-bit reply; that reply is
    // ignored.
    if (liaison_.BrixoPresent) liaison_.getWord(arret);
  }
  QDialog::done(r);
}

// ---------------------------------------------------------------------------

TcodeurFenetre::TcodeurFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  boite_ = fenetre_.findChild<QGroupBox*>("CodeurGB");
  // Without the box nothing is connected.
  if (!boite_) return;
  new TBoiteCliquable(boite_, QString::fromUtf8("Cliquer (ou Entrée) pour régler le codeur incrémental"),
                      [this] { CodeurGBClick(); });
  boite_->setAccessibleDescription(QString::fromUtf8("Position du codeur ; Entrée : régler le codeur"));
}

TcodeurFenetre::~TcodeurFenetre() = default;

void TcodeurFenetre::CodeurGBClick() {
  TcontroleAcquisition& c = acquisition_.controle();
  TgrapheVYK& g = acquisition_.graphe();
  c.DebutLectureParametres();
  TVYKmainForm* fenetre = &fenetre_;
  // The help opens on the main window's view, through a captured pointer to that window.
  const auto aide = [fenetre](int contexte) { fenetre->vue().ouvreAide(contexte); };
  TCodeurCfg dialogue(g, fenetre_.liaison(), aide, &fenetre_);
  // Valid only while exec runs; the dialog lives on the stack.
  dialogue_ = &dialogue;
  traceProgramme(QString::fromUtf8("codeur: dialogue ouvert"));
  dialogue.exec();
  dialogue_ = nullptr;
  // Called on every close, whatever the outcome.
  abscisseApresDesactivation(g, 4);
  // A change calls AfficheReglage; otherwise FinLectureParametres ends the pause started above.
  if (dialogue.change()) c.AfficheReglage();
  else c.FinLectureParametres();
}
