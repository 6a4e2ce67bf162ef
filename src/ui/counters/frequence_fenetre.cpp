/*
 * Builds the frequency meter's dialog and the box that opens it. TEfrontDlg edits a
 * TreglageFrequencemetre that prepare() recreates at each showing; its handlers write to that
 * setting, send any order it returns over the link, and redraw the labels that depend on it, while
 * prepareEnCours_ mutes them during the refill. A one-second timer, or the Test button, reads the
 * count from the link and lets the setting turn it into a value and a status. TfrequenceFenetre
 * wraps the window's FrequenceGB box: a click opens a parameter read, picks the filter dialog, the
 * meter dialog or nothing by acquisition mode, and closes the read.
 */
#include "ui/counters/frequence_fenetre.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "core/link/liaison.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/counters/filtre_fenetre.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/shell/vue_principale.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/float_edit.h"
#include "ui/widgets/boite_cliquable.h"
#include "core/shell/aide.h"

namespace {

constexpr int contexteFrequencemetre = aide::frequencemetre;

// Turns the setting's std::string texts into QString for labels.
QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TEfrontDlg::TEfrontDlg(TgrapheVYK& graphe, TLiaison& liaison, bool pux, std::function<void(int)> aide,
                       QWidget* parent)
    : QDialog(parent), graphe_(graphe), liaison_(liaison), pux_(pux) {
  setWindowTitle(QString::fromUtf8("Configuration du fréquencemètre"));
  setObjectName("EfrontDlg");
  setAccessibleName(windowTitle());
  setAccessibleDescription(QString::fromUtf8("Gamme, entrée et seuil du fréquencemètre (voie 5)"));
  TFenetreAide::fixeContexte(this, contexteFrequencemetre);
  auto* v = new QVBoxLayout(this);

  auto* gamme = nommeControle(new QGroupBox(QString::fromUtf8("&Gamme de fréquence"), this),
                              QString::fromUtf8("Gamme de fréquence"),
                              QString::fromUtf8("Bornes de l'échelle, changées avec les flèches"));
  auto* gg = new QGridLayout(gamme);
  MiniEdit = nommeControle(new TFloatEdit(gamme), "Minimum",
                           QString::fromUtf8("Fréquence minimale de l'échelle (flèches haut et bas)"));
  MaxiEdit = nommeControle(new TFloatEdit(gamme), "Maximum",
                           QString::fromUtf8("Fréquence maximale de l'échelle (flèches haut et bas)"));
  // Typing is off: the bounds change only with the arrow keys, as their descriptions say, and both
  // show the Hz unit.
  for (TFloatEdit* e : {MiniEdit, MaxiEdit}) {
    e->setEditorEnabled(false);
    e->setNomUnite("Hz");
  }
  auto* lmin = new QLabel("Minimum", gamme);
  lmin->setBuddy(MiniEdit);
  auto* lmax = new QLabel("Maximum", gamme);
  lmax->setBuddy(MaxiEdit);
  gg->addWidget(lmin, 0, 0);
  gg->addWidget(MiniEdit, 0, 1);
  gg->addWidget(lmax, 1, 0);
  gg->addWidget(MaxiEdit, 1, 1);
  LogCB = nommeControle(new QCheckBox("Echelle logarithmique", gamme), "Echelle logarithmique",
                        QString::fromUtf8("Échelle logarithmique quand la fréquence est en abscisse"));
  gg->addWidget(LogCB, 2, 0, 1, 2);
  MaxiLabel = nommeControle(new QLabel(QString::fromUtf8("Fréquence maxi 15 kHz"), gamme),
                            QString::fromUtf8("Fréquence maxi 15 kHz"),
                            QString::fromUtf8("Limite de la mesure automatique"));
  gg->addWidget(MaxiLabel, 3, 0, 1, 2);
  v->addWidget(gamme);

  auto* entree = nommeControle(new QGroupBox(QString::fromUtf8("Entrée"), this), QString::fromUtf8("Entrée"),
                               QString::fromUtf8("Type d'entrée mesurée"));
  auto* ge = new QGridLayout(entree);
  FrontRB = nommeControle(new QRadioButton(QString::fromUtf8("Entrée &front"), entree),
                          QString::fromUtf8("Entrée front"),
                          QString::fromUtf8("Période d'un signal logique sur une entrée front"));
  const QString ea = pux_ ? QString::fromUtf8("Entrée EA") : QString::fromUtf8("Entrée EAD1");
  EaRB = nommeControle(new QRadioButton(ea, entree), ea,
                       QString::fromUtf8("Fréquence d'un signal analogique franchissant le seuil"));
  // The accessible name above is the plain text; the visible text then gets its '&' mnemonic, "EA"
  // with pux_ set and "EAD1" otherwise.
  EaRB->setText(pux_ ? QString::fromUtf8("Entrée &EA") : QString::fromUtf8("Entrée &EAD1"));
  ge->addWidget(FrontRB, 0, 0, 1, 2);
  ge->addWidget(EaRB, 1, 0, 1, 2);
  EntreeLabel = nommeControle(new QLabel("EF0", entree), "Voie de mesure", "Voie de mesure");
  EntreeUD = nommeControle(new QSpinBox(entree), QString::fromUtf8("Voie de mesure"),
                           QString::fromUtf8("Voie de mesure"));
  EntreeUD->setToolTip("Voie de mesure");
  EntreeLabel->setBuddy(EntreeUD);
  ge->addWidget(EntreeLabel, 2, 0);
  ge->addWidget(EntreeUD, 2, 1);
  SeuilLabel = nommeControle(new QLabel("Seuil = 0 V", entree), "Seuil", QString::fromUtf8("Seuil de la mesure automatique"));
  SeuilUD = nommeControle(new QSpinBox(entree), "Seuil", QString::fromUtf8("Seuil de la mesure automatique (code)"));
  SeuilUD->setToolTip("Seuil");
  SeuilLabel->setBuddy(SeuilUD);
  ZeroBtn = nommeControle(new QPushButton(QString::fromUtf8("Seuil à &zéro"), entree), QString::fromUtf8("Seuil à zéro"),
                          QString::fromUtf8("Met le seuil au milieu de la plage, 0 V"));
  ge->addWidget(SeuilLabel, 3, 0);
  ge->addWidget(SeuilUD, 3, 1);
  ge->addWidget(ZeroBtn, 4, 0, 1, 2);
  v->addWidget(entree);

  auto* hv = new QHBoxLayout;
  auto* lv = new QLabel("&Valeur courante", this);
  ValeurEdit = nommeControle(new QLineEdit(this), "Valeur courante", QString::fromUtf8("Fréquence mesurée"));
  ValeurEdit->setReadOnly(true);
  lv->setBuddy(ValeurEdit);
  hv->addWidget(lv);
  hv->addWidget(ValeurEdit);
  v->addLayout(hv);
  StatutLabel = nommeControle(new QLabel(QString::fromUtf8("Fréquence"), this), QString::fromUtf8("État de la mesure"),
                              QString::fromUtf8("Fréquence"));
  v->addWidget(StatutLabel);

  auto* hb = new QHBoxLayout;
  auto* activer = nommeControle(new QPushButton("&Activer", this), "Activer",
                                QString::fromUtf8("Active le fréquencemètre avec ces réglages et ferme"));
  auto* desactiver = nommeControle(new QPushButton(QString::fromUtf8("&Désactiver"), this), QString::fromUtf8("Désactiver"),
                                   QString::fromUtf8("Arrête le fréquencemètre et ferme"));
  TestBtn = nommeControle(new QPushButton("&Test", this), "Test", QString::fromUtf8("Mesure une fois la fréquence"));
  auto* aideBtn = nommeControle(new QPushButton("Aide", this), "Aide", QString::fromUtf8("Aide sur le fréquencemètre"));
  activer->setDefault(true);
  for (QPushButton* b : {activer, desactiver, TestBtn, aideBtn}) hb->addWidget(b);
  v->addLayout(hb);
  // Test is shown only with pux_, where no timer runs; otherwise the timer started in prepare()
  // does the reading.
  TestBtn->setVisible(pux_);

  TimerTest = new QTimer(this);
  TimerTest->setInterval(1000);

  // prepareEnCours_ skips the writes that setValue triggers while prepare() loads the setting's
  // own values.
  connect(MiniEdit, &TFloatEdit::valueChanged, this, [this](double x) {
    if (prepareEnCours_) return;
    reglage_->fixeMini(x);
    MaxiEdit->setMinValue(reglage_->maxiMin());
  });
  connect(MaxiEdit, &TFloatEdit::valueChanged, this, [this](double x) {
    if (prepareEnCours_) return;
    reglage_->fixeMaxi(x);
    MiniEdit->setMaxValue(reglage_->miniMax());
  });
  connect(FrontRB, &QRadioButton::toggled, this, [this](bool on) {
    // The two radio buttons share a parent and are exclusive, so watching FrontRB alone sees both.
    // The early return skips a toggle that already matches the setting: with automatique() true,
    // FrontRB turning off gives on == !true and nothing happens, while turning it on calls
    // changeType(false).
    if (prepareEnCours_ || on == !reglage_->automatique()) return;
    // The order from changeType goes out only if it is not empty and the Brixo is present; the
    // input and the visible controls then follow the new type.
    envoie(reglage_->changeType(!on));
    majEntree();
    majVisibilite();
  });
  connect(EntreeUD, &QSpinBox::valueChanged, this, [this](int n) {
    if (prepareEnCours_) return;
    reglage_->fixeEntree(n);
    // majEntree() rereads the channel from graphe_.frequence->numVoie, so the box shows the value
    // the meter kept, not only what was typed.
    majEntree();
  });
  connect(SeuilUD, &QSpinBox::valueChanged, this, [this](int n) {
    if (prepareEnCours_) return;
    reglage_->fixeSeuil(n);
    SeuilLabel->setText(q(reglage_->libelleSeuil()));
  });
  connect(ZeroBtn, &QPushButton::clicked, this, [this] {
    reglage_->seuilAZero();
    // The blocker keeps the seuil handler from calling fixeSeuil again with the value seuilAZero()
    // has just set, which is why the label is redrawn here by hand.
    const QSignalBlocker b(SeuilUD);
    SeuilUD->setValue(reglage_->seuil());
    SeuilLabel->setText(q(reglage_->libelleSeuil()));
  });
  connect(activer, &QPushButton::clicked, this, [this] {
    // The shown bounds and log box are written into the setting just before activer(); unlike
    // Désactiver, nothing is sent on the link here.
    reglage_->fixeMini(MiniEdit->Value());
    reglage_->fixeMaxi(MaxiEdit->Value());
    reglage_->log = LogCB->isChecked();
    reglage_->activer();
    traceProgramme("fréquencemètre: activé");
    accept();
  });
  connect(desactiver, &QPushButton::clicked, this, [this] {
    envoie(reglage_->desactiver());
    traceProgramme("fréquencemètre: désactivé");
    reject();
  });
  connect(TestBtn, &QPushButton::clicked, this, [this] { teste(); });
  connect(TimerTest, &QTimer::timeout, this, [this] { teste(); });
  connect(aideBtn, &QPushButton::clicked, this, [aide] {
    if (aide) aide(contexteFrequencemetre);
  });
}

TEfrontDlg::~TEfrontDlg() = default;

void TEfrontDlg::prepare() {
  // The flag stays up for the whole refill, since setValue, setChecked and setRange emit the
  // signals the handlers listen to; they would otherwise write half-loaded values into the new
  // setting or send a type change.
  prepareEnCours_ = true;
  reglage_ = std::make_unique<TreglageFrequencemetre>(graphe_, pux_);
  TreglageFrequencemetre& r = *reglage_;
  // Each editor's limits are set before its value, so the new value is checked against this
  // showing's limits rather than the last one's.
  MiniEdit->setMinValue(TreglageFrequencemetre::miniMin);
  MiniEdit->setMaxValue(r.miniMax());
  MiniEdit->setValue(r.mini());
  MaxiEdit->setMinValue(r.maxiMin());
  MaxiEdit->setMaxValue(TreglageFrequencemetre::maxiMax);
  MaxiEdit->setValue(r.maxi());
  LogCB->setChecked(r.log);
  (r.automatique() ? EaRB : FrontRB)->setChecked(true);
  SeuilUD->setRange(r.seuilMin(), r.seuilMax());
  SeuilUD->setValue(r.seuil());
  SeuilLabel->setText(q(r.libelleSeuil()));
  ValeurEdit->clear();
  StatutLabel->setText(QString::fromUtf8("Fréquence"));
  majEntree();
  majVisibilite();
  prepareEnCours_ = false;
  // The VYK II is read every second while the dialog is open; the PUX II
  // on "Test" only.
  if (!pux_) TimerTest->start();
}

void TEfrontDlg::majEntree() {
  // Blocked so setRange and setValue do not call fixeEntree back; the description repeats the
  // label text for screen readers.
  const QSignalBlocker b(EntreeUD);
  EntreeUD->setRange(0, reglage_->entreeMax());
  EntreeUD->setValue(graphe_.frequence->numVoie);
  const QString t = q(reglage_->libelleEntree(EntreeUD->value()));
  EntreeLabel->setText(t);
  EntreeUD->setAccessibleDescription(QString::fromUtf8("Voie de mesure : ") + t);
}

void TEfrontDlg::majVisibilite() {
  // The threshold, its zero button and the 15 kHz label only make sense in automatic mode, so they
  // hide otherwise.
  const bool automatique = reglage_->automatique();
  EntreeLabel->setVisible(reglage_->entreeVisible());
  EntreeUD->setVisible(reglage_->entreeVisible());
  for (QWidget* w : std::initializer_list<QWidget*>{SeuilLabel, SeuilUD, ZeroBtn, MaxiLabel})
    w->setVisible(automatique);
}

void TEfrontDlg::envoie(const std::string& ordre) {
  // An empty order means nothing to send; with no Brixo on the link the change stays in the
  // setting only.
  if (!ordre.empty() && liaison_.BrixoPresent) liaison_.ecritBrixo(ordre);
}

void TEfrontDlg::teste() {
  Tfrequence& f = *graphe_.frequence;
  // The command depends on pux_; the last argument to teste() is true whenever the timer is off,
  // as on a Test click with pux_ or a call from tests.
  const std::uint32_t n = liaison_.getLongWord(f.Commande(pux_));
  std::string valeur;
  // The periodic read reports every count but 0; "Test" also refuses
  // automatic counts below 1 Hz.
  const std::string statut = reglage_->teste(n, liaison_.reponseSure(), liaison_.dtPivane, valeur,
                                             !TimerTest->isActive());
  StatutLabel->setText(q(statut));
  // An empty status means a valid measure, given to screen readers as "Signal mesuré".
  StatutLabel->setAccessibleDescription(statut.empty() ? QString::fromUtf8("Signal mesuré") : q(statut));
  ValeurEdit->setText(q(valeur));
  traceProgramme(QString::fromUtf8("fréquencemètre: test %1 %2").arg(q(valeur), q(statut)));
}

// Stops the periodic reading whichever way the dialog closes, Activer, Désactiver or Escape,
// before the base class ends it.
void TEfrontDlg::done(int r) {
  TimerTest->stop();
  QDialog::done(r);
}

// ---------------------------------------------------------------------------

TfrequenceFenetre::TfrequenceFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  // Without a FrequenceGB box the object stays inert: no error button, no click handling, and
  // relayePanneau() returns at once.
  boite_ = fenetre_.findChild<QGroupBox*>("FrequenceGB");
  if (!boite_) return;
  ErreurBtn = nommeControle(new QToolButton(boite_), "ErreurFrequenceBtn",
                            QString::fromUtf8("Pas de signal mesurable"));
  ErreurBtn->setAccessibleName(QString::fromUtf8("Erreur de mesure de fréquence"));
  ErreurBtn->setText("!");
  ErreurBtn->setStyleSheet("QToolButton { background: #c00000; color: white; font-weight: bold; }");
  // The error button starts hidden; once shown, clicking it opens the same setup as the box.
  ErreurBtn->setVisible(false);
  if (auto* l = boite_->layout()) l->addWidget(ErreurBtn);
  connect(ErreurBtn, &QToolButton::clicked, this, [this] { FrequenceGBClick(); });
  // Scripts follow the keyboard to the box.
  new TBoiteCliquable(
      boite_, QString::fromUtf8("Cliquer (ou Entrée) pour régler le fréquencemètre"), [this] { FrequenceGBClick(); },
      [] { traceProgramme(QString::fromUtf8("fréquencemètre: boîte choisie")); });
  boite_->setAccessibleDescription(QString::fromUtf8("Fréquence mesurée ; Entrée : régler le fréquencemètre"));
}

TfrequenceFenetre::~TfrequenceFenetre() = default;

bool TfrequenceFenetre::FrequenceGBClick() {
  TcontroleAcquisition& c = acquisition_.controle();
  TgrapheVYK& g = acquisition_.graphe();
  Tfrequence& f = *g.frequence;
  // Each path below closes this read: the cardiac return with FinLectureParametres, the filter
  // with AfficheReglage, the meter with one or the other according to change().
  c.DebutLectureParametres();
  // The scale is recomputed before the dialog and again after it, with voieAbscisse equal to 5
  // telling it the frequency is on the abscissa.
  f.majEchelle(g.voieAbscisse == 5);
  // The heart rate is the cardiac mode's own: nothing to set.
  if (g.ModeAcq == AcqCardiaque) {
    c.FinLectureParametres();
    return false;
  }
  TVYKmainForm* fenetre = &fenetre_;
  // Captures the window rather than this, and opens the help view at the context the dialog
  // passes.
  const auto aide = [fenetre](int contexte) { fenetre->vue().ouvreAide(contexte); };
  if (g.ModeAcq == AcqFiltre) {
    // Both dialogs are made on first use, parented to the main window and kept; prepare() reloads
    // them at every showing.
    if (!filtre_) filtre_ = new TFreqFiltreDlg(g, aide, &fenetre_);
    filtre_->prepare();
    traceProgramme("filtre: dialogue ouvert");
    filtre_->exec();
    // Either way: the mode may have changed.
    c.AfficheReglage();
    relayePanneau();
    return true;
  }
  TLiaison& liaison = fenetre_.liaison();
  // pux_ is read from PuxActif when the dialog is first made and stays with it for later showings.
  if (!dialogue_) dialogue_ = new TEfrontDlg(g, liaison, liaison.PuxActif, aide, &fenetre_);
  dialogue_->prepare();
  traceProgramme(QString::fromUtf8("fréquencemètre: dialogue ouvert"));
  dialogue_->exec();
  f.majEchelle(g.voieAbscisse == 5);
  abscisseApresDesactivation(g, 5);
  if (dialogue_->change()) c.AfficheReglage();
  else c.FinLectureParametres();
  relayePanneau();
  return true;
}

// The channel panel sizes each box for an active or inactive channel when
// it is resized: a channel turned on or off here needs the same.
void TfrequenceFenetre::relayePanneau() {
  QWidget* panneau = boite_ ? boite_->parentWidget() : nullptr;
  if (!panneau) return;
  // Old and new sizes are equal, so the panel only reruns its resize handling, which re-sizes each
  // box for its channel's new state.
  QResizeEvent e(panneau->size(), panneau->size());
  QCoreApplication::sendEvent(panneau, &e);
}
