/*
 * Builds the acquisition part of the main window and links it to the session. The constructor
 * creates a Qt view and attaches it, with a Qt timer, to the session. It then replaces the sweep
 * group's layout with four edits and their spin buttons, adds the trigger summary zone, and
 * connects the toolbar actions. User input goes to controle_ from edits, spin buttons, actions and
 * queued view messages; the view shows the results. Typing in the sweep edits is filtered by
 * eventFilter according to the kind each edit was given at construction. Destruction stops
 * TimerSurveillance, detaches the session and removes the oscilloscope's data provider.
 */
#include "ui/acquisition/acquisition_fenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/declenchement/dialogue_synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/affichage/source_dessin.h"
#include "core/shell/textes.h"
#include "platform/link/minuterie_qt.h"
#include "ui/acquisition/synchro_dlg.h"
#include "ui/display/oscillo.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

namespace {

void nomme(QWidget* w, const QString& nom, const QString& description) {
  w->setAccessibleName(nom);
  w->setAccessibleDescription(description);
}

// Stacks two small arrow buttons in a frame. Their object names derive from nom, for example
// "DureeSpin" gives "DureeSpinHaut" and "DureeSpinBas". The buttons are not connected here; the
// caller connects them.
TspinBoutons spin(QWidget* parent, const QString& nom, const QString& quoi) {
  TspinBoutons s;
  s.cadre = new QWidget(parent);
  s.cadre->setObjectName(nom);
  auto* v = new QVBoxLayout(s.cadre);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);
  s.haut = new QToolButton(s.cadre);
  s.bas = new QToolButton(s.cadre);
  s.haut->setArrowType(Qt::UpArrow);
  s.bas->setArrowType(Qt::DownArrow);
  s.haut->setObjectName(nom + "Haut");
  s.bas->setObjectName(nom + "Bas");
  for (QToolButton* b : {s.haut, s.bas}) {
    b->setFixedSize(15, 10);
    b->setAutoRaise(true);
  }
  nomme(s.haut, quoi + " plus", "Augmente " + quoi);
  nomme(s.bas, quoi + " moins", "Diminue " + quoi);
  s.haut->setToolTip("Augmente " + quoi);
  s.bas->setToolTip("Diminue " + quoi);
  v->addWidget(s.haut);
  v->addWidget(s.bas);
  return s;
}

}  // namespace

TAcquisitionFenetre::TAcquisitionFenetre(TVYKmainForm& fenetre)
    : QObject(nullptr), fenetre_(fenetre), session_(fenetre.session()) {
  TgrapheVYK& g = session_.graphe();
  vue_ = std::make_unique<TvueAcquisitionQt>(fenetre, fenetre, *this, fenetre.vue(), g);
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo))
    o->setFournisseur([&g] { return sourceDessin(g); });
  session_.attacheAcquisition(*vue_, std::make_unique<MinuterieQt>());
  controle_ = &session_.controle();
  // These callbacks read the configuration each time they are called, so the view always sees its
  // current values.
  vue_->voieCalculeeProposee = [&fenetre] { return fenetre.logique().config.voieUtile(vCalculee); };
  vue_->relaisProposes = [&fenetre] { return fenetre.logique().config.voieUtile(vRelais); };
  vue_->relaisEnfonces = [&fenetre] {
    const TreglagesConfig& r = fenetre.logique().config;
    return std::array<bool, 2>{r.relais0, r.relais1};
  };
  vue_->codeurPermis = [&fenetre] { return fenetre.logique().config.voieUtile(vCodeur); };
  vue_->recoitMessage = [this](int message) {
    // The queued connection defers the call to this object's event loop, so the controller never
    // runs inside the sender's call stack.
    QMetaObject::invokeMethod(
        this, [this, message] { controle_->messageFenetre(message); }, Qt::QueuedConnection);
  };
  // The widgets are built before afficheValeurs, so the first display has fields to fill.
  // construitSynchro creates the TimerSurveillance that the destructor stops.
  construitBalayage();
  construitSynchro();
  relieBoutons();
  for (auto& [slot, lab] : fenetre_.LabelVoie)
    if (slot >= 6 && slot <= 10) lab->setText(" ");
  vue_->afficheValeurs();
}

TAcquisitionFenetre::~TAcquisitionFenetre() {
  // The timer is stopped first, so no timeout calls controle_ while the session detaches.
  if (TimerSurveillance) TimerSurveillance->stop();
  session_.detacheAcquisition();
  controle_ = nullptr;
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->setFournisseur(nullptr);
}

void TAcquisitionFenetre::construitBalayage() {
  auto* g = fenetre_.findChild<QGroupBox*>("BalayageGB");
  if (!g) return;
  // Deleting the old layout leaves the group's child widgets in place, so the new grid can take
  // its place.
  delete g->layout();
  auto* grille = new QGridLayout(g);
  grille->setContentsMargins(4, 4, 4, 4);
  grille->setHorizontalSpacing(2);
  grille->setVerticalSpacing(2);
  struct L { const char* texte; const char* nom; const char* description; };
  const L lignes[] = {
      {"&Durée", "DureeEdit", "Durée du balayage (Entrée pour valider)"},
      {"&N points", "NbreEdit", "Nombre de points du balayage"},
      {"&T échant.", "PeriodeEdit", "Période d'échantillonnage"},
      {"&F échant.", "FreqEdit", "Fréquence d'échantillonnage"},
  };
  // These arrays run parallel to lignes. Index i is also the kind stored in genreEdit_ (0
  // duration, 1 number, 2 period, 3 frequency), which eventFilter and appliqueEdit switch on.
  QLineEdit** edits[] = {&DureeEdit, &NbreEdit, &PeriodeEdit, &FreqEdit};
  TspinBoutons* spins[] = {&DureeSpin, &NbreSpin, &PeriodeSpin, &FreqSpin};
  for (int i = 0; i < 4; ++i) {
    auto* lab = new QLabel(QString::fromUtf8(lignes[i].texte), g);
    // For example, "DureeEdit" gives "DureeLabel" here and "DureeSpin" for the spin buttons.
    lab->setObjectName(QString(lignes[i].nom).replace("Edit", "Label"));
    auto* e = new QLineEdit(g);
    e->setObjectName(lignes[i].nom);
    // '&' marks the mnemonic and is removed from the accessible name, so "&N points" becomes "N
    // points".
    const QString titre = QString::fromUtf8(lignes[i].texte).remove('&');
    nomme(e, titre, QString::fromUtf8(lignes[i].description));
    e->setToolTip(QString::fromUtf8(lignes[i].description));
    lab->setBuddy(e);
    e->installEventFilter(this);
    genreEdit_[e] = i;
    *edits[i] = e;
    *spins[i] = spin(g, QString(lignes[i].nom).replace("Edit", "Spin"), titre);
    grille->addWidget(lab, i, 0);
    grille->addWidget(e, i, 1);
    grille->addWidget(spins[i]->cadre, i, 2);
    QObject::connect(e, &QLineEdit::editingFinished, this, [this, e] {
      // editingFinished also fires when focus leaves the field. isModified skips the case where
      // nothing was typed, and appliqueEdit clears it, so the same text is not applied twice.
      if (e->isModified()) appliqueEdit(e);
    });
  }
  if (auto* gc = fenetre_.findChild<QGroupBox*>("BalayageCardiaqueGB")) {
    delete gc->layout();
    auto* h = new QHBoxLayout(gc);
    h->setContentsMargins(4, 4, 4, 4);
    auto* lab = new QLabel(QString::fromUtf8("Durée"), gc);
    auto* e = new QLineEdit(gc);
    e->setObjectName("DureeCardEdit");
    nomme(e, QString::fromUtf8("Durée"), QString::fromUtf8("Durée de l'acquisition (Entrée pour valider)"));
    e->setToolTip(QString::fromUtf8("Durée de l'acquisition"));
    lab->setBuddy(e);
    e->installEventFilter(this);
    // The cardiac duration shares kind 0 with the main duration, so it gets the same key filter
    // and editeDuree.
    genreEdit_[e] = 0;
    DureeCardEdit = e;
    h->addWidget(lab);
    h->addWidget(e);
    QObject::connect(e, &QLineEdit::editingFinished, this, [this, e] {
      if (e->isModified()) appliqueEdit(e);
    });
  }
  QObject::connect(DureeSpin.haut, &QToolButton::clicked, this, [this] { controle_->spinDuree(true); });
  QObject::connect(DureeSpin.bas, &QToolButton::clicked, this, [this] { controle_->spinDuree(false); });
  QObject::connect(NbreSpin.haut, &QToolButton::clicked, this, [this] { controle_->spinNombre(true); });
  QObject::connect(NbreSpin.bas, &QToolButton::clicked, this, [this] { controle_->spinNombre(false); });
  // "T échant." up and "F échant." down lengthen the interval.
  QObject::connect(PeriodeSpin.haut, &QToolButton::clicked, this, [this] { controle_->spinPeriode(true); });
  QObject::connect(PeriodeSpin.bas, &QToolButton::clicked, this, [this] { controle_->spinPeriode(false); });
  // Raising the frequency shortens the interval, so the frequency buttons call the period spin the
  // other way round.
  QObject::connect(FreqSpin.haut, &QToolButton::clicked, this, [this] { controle_->spinPeriode(false); });
  QObject::connect(FreqSpin.bas, &QToolButton::clicked, this, [this] { controle_->spinPeriode(true); });

  if (auto* m = fenetre_.findChild<QGroupBox*>("ModeGB")) {
    // When ModeGB has no vertical layout, both labels are still created but placed nowhere.
    auto* v = qobject_cast<QVBoxLayout*>(m->layout());
    LabelMode = new QLabel(m);
    LabelMode->setObjectName("LabelMode");
    nomme(LabelMode, "Mode", "Mode d'acquisition en cours");
    LabelAbscisseMega = new QLabel(m);
    LabelAbscisseMega->setObjectName("LabelAbscisseMega");
    nomme(LabelAbscisseMega, "Abscisse", "Grandeur en abscisse");
    LabelAbscisseMega->hide();
    if (v) {
      v->addWidget(LabelMode);
      v->addWidget(LabelAbscisseMega);
    }
  }
  MonocoupCB = fenetre_.findChild<QCheckBox*>("MonocoupCB");
  if (MonocoupCB) {
    // Blocks signals so that setting the initial state does not call MonocoupCBClick.
    QSignalBlocker b(MonocoupCB);
    MonocoupCB->setChecked(graphe().monocoup);
    QObject::connect(MonocoupCB, &QCheckBox::toggled, this,
                     [this](bool on) { controle_->MonocoupCBClick(on); });
  }
}

void TAcquisitionFenetre::construitSynchro() {
  // The timer is created before any early return, so it exists even when SynchroGB is missing.
  TimerSurveillance = new QTimer(this);
  TimerSurveillance->setObjectName("TimerSurveillance");
  TimerSurveillance->setTimerType(Qt::PreciseTimer);
  QObject::connect(TimerSurveillance, &QTimer::timeout, this,
                   [this] { controle_->TimerSurveillance(); });

  auto* g = fenetre_.findChild<QGroupBox*>("SynchroGB");
  if (!g) return;
  // Alt+C opens the dialog from the keyboard.
  g->setTitle(QString::fromUtf8("D\u00e9&clenchement"));
  g->setAccessibleName(QString::fromUtf8("D\u00e9clenchement"));
  // The filter makes clicks on the title and the mnemonic reach ouvreSynchro().
  g->installEventFilter(this);
  auto* zone = new QPushButton(g);
  zone->setObjectName("ZoneSynchro");
  zone->setFlat(true);
  zone->setAccessibleName(QString::fromUtf8("D\u00e9clenchement"));
  zone->setToolTip(QString::fromUtf8("Choisir le d\u00e9clenchement (Alt+C)"));
  auto* v = new QVBoxLayout(zone);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(0);
  for (int i = 0; i < 3; ++i) {
    auto* l = new QLabel(zone);
    l->setObjectName(QString("LabelSynchro%1").arg(i + 1));
    l->setAccessibleName(" ");
    l->setAccessibleDescription(QString::fromUtf8("R\u00e9sum\u00e9 du d\u00e9clenchement, ligne %1").arg(i + 1));
    v->addWidget(l);
    LabelSynchro[i] = l;
  }
  // Three lines always: the group keeps its height whatever the trigger.
  zone->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  // Fixed to three lines of the current font plus 6 pixels. For example, a font 15 pixels high
  // gives 51.
  zone->setFixedHeight(3 * zone->fontMetrics().height() + 6);
  ZoneSynchro = zone;
  // The zone goes at the top of the group's layout only when that layout is vertical.
  if (auto* l = qobject_cast<QVBoxLayout*>(g->layout())) l->insertWidget(0, zone);
  QObject::connect(zone, &QPushButton::clicked, this, [this] { ouvreSynchro(); });

  AideSeuilBtn = fenetre_.findChild<QPushButton*>("AideSeuilBtn");
  if (AideSeuilBtn) {
    const QString indice = QString::fromUtf8(texteSynchro::aideTypeSignal);
    AideSeuilBtn->setToolTip(indice);
    AideSeuilBtn->setAccessibleName(indice);
    QObject::connect(AideSeuilBtn, &QPushButton::clicked, this, [this] {
      TAideSeuilDlg aide(&fenetre_);
      aide.exec();
    });
  }
}

void TAcquisitionFenetre::ouvreSynchro() {
  // One at a time: a click queued behind the open dialog does nothing.
  if (synchroOuvert_) return;
  synchroOuvert_ = true;
  TLiaison& liaison = fenetre_.liaison();
  // DebutLectureParametres opens a pairing: on OK the settings are shown with AfficheReglage,
  // otherwise FinLectureParametres closes it.
  controle_->DebutLectureParametres();
  // The permissions are read from the link once, when the dialog opens.
  const TpermissionsSynchro permis{liaison.PuxActif, liaison.SynchroMonocoupPermis,
                                   liaison.PreAcqPermis, liaison.base32Permis};
  TdialogueSynchro modele(graphe(), permis,
                          [&liaison](const std::string& ligne) { liaison.ecritBrixo(ligne); });
  TSynchroDlg dialogue(modele, [this](int contexte) { fenetre_.logique().Aide(contexte); },
                       &fenetre_);
  traceProgramme("synchronisation: ouverte");
  // exec() runs a nested event loop. Clicks can be handled during it, which is why synchroOuvert_
  // guards the method.
  const bool ok = dialogue.exec() == QDialog::Accepted;
  traceProgramme(ok ? "synchronisation: OK" : "synchronisation: abandon");
  if (ok) controle_->AfficheReglage();
  else controle_->FinLectureParametres();
  synchroOuvert_ = false;
}

void TAcquisitionFenetre::relieBoutons() {
  QObject::connect(fenetre_.AcquisitionBtn, &QAction::triggered, this,
                   [this] { controle_->EnregistreBtnClick(); });
  QObject::connect(fenetre_.StopBtn, &QAction::triggered, this,
                   [this] { controle_->StopBtnClick(true); });
  QObject::connect(fenetre_.RazBtn, &QAction::triggered, this,
                   [this] { controle_->ResetBtnClick(true); });
  QObject::connect(fenetre_.DefaireBtn, &QAction::triggered, this,
                   [this] { controle_->UndoBtnClick(); });
  QObject::connect(fenetre_.ReconBtn, &QAction::triggered, this,
                   [this] { controle_->ReconBtnClick(); });
  fenetre_.livre(fenetre_.ReconBtn);
  // Recognition messages are shown as error messages through the view.
  controle_->reconnaissance().message = [this](const std::string& m) { vue_->messageErreur(m); };
  fenetre_.StopBtn->setVisible(false);
  fenetre_.RepereBtn->setVisible(false);
  // The long recording left in the interface: "Yes" closes the program,
  // which then neither stops nor resets the interface.
  if (auto it = fenetre_.actions.find(QString::fromUtf8("Mode &déconnecté")); it != fenetre_.actions.end()) {
    fenetre_.livre(it->second);
    QObject::connect(it->second, &QAction::triggered, this, [this] {
      if (session_.entreModeDeconnecte()) {
        traceProgramme("mode déconnecté");
        // The close is queued, so the action's handler finishes before the window closes.
        QMetaObject::invokeMethod(&fenetre_, [this] { fenetre_.close(); }, Qt::QueuedConnection);
      }
    });
  }
  if (auto* arret = fenetre_.findChild<QPushButton*>("ArretDeconnecteBtn"))
    QObject::connect(arret, &QPushButton::clicked, this, [this] { session_.deconnecte().arrete(); });
}

bool TAcquisitionFenetre::eventFilter(QObject* objet, QEvent* e) {
  // The group is recognised by its object name. Events other than the mnemonic and a left-button
  // release pass through unchanged.
  if (objet->objectName() == "SynchroGB") {
    // The group's title and its mnemonic open the dialog too.
    if (e->type() == QEvent::Shortcut ||
        (e->type() == QEvent::MouseButtonRelease &&
         static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)) {
      ouvreSynchro();
      return true;
    }
    return false;
  }
  // Past this point, only key presses in the registered sweep edits are filtered.
  if (e->type() != QEvent::KeyPress) return false;
  const auto it = genreEdit_.find(objet);
  if (it == genreEdit_.end()) return false;
  auto* k = static_cast<QKeyEvent*>(e);
  // Return and Enter apply at once and are consumed, so the edit never sees them.
  if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
    appliqueEdit(static_cast<QLineEdit*>(objet));
    return true;
  }
  const QString t = k->text();
  if (t.isEmpty() || k->key() == Qt::Key_Delete) return false;  // navigation keys
  const char32_t c = t.toUcs4().value(0);
  // Tab, Escape and the like keep their role (focus, dialogs).
  if (c < 32 && c != 8) return false;
  // Ctrl and Alt combinations keep their shortcuts and editing commands.
  if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
  char32_t r = 0;
  // Each filter returns 0 to discard the key, the same character to let it through, or another
  // character to type in its place.
  switch (it->second) {
    case 0: r = filtreToucheDuree(c, false); break;
    case 1: r = filtreToucheNombre(c); break;
    case 2: r = filtreToucheDuree(c, true); break;
    case 3: r = filtreToucheFrequence(c); break;
  }
  if (r == 0) return true;  // discarded
  if (r == c) return false;
  // The replacement is inserted at the cursor and the original key is consumed.
  static_cast<QLineEdit*>(objet)->insert(QString::fromUcs4(&r, 1));
  return true;
}

void TAcquisitionFenetre::appliqueEdit(QLineEdit* edit) {
  // Guards against re-entry: an appliqueEdit reached while the controller is handling a text
  // returns at once.
  if (applique_) return;
  applique_ = true;
  const std::string texte = edit->text().toStdString();
  // The flag is cleared before applying, so an editingFinished caused by this call does not apply
  // the text again.
  edit->setModified(false);
  switch (genreEdit_[edit]) {
    case 0: controle_->editeDuree(texte); break;
    case 1: controle_->editeNombre(texte); break;
    case 2: controle_->editePeriode(texte); break;
    case 3: controle_->editeFrequence(texte); break;
  }
  // Unreadable text: the current value comes back.
  vue_->montreTextesBase(controle_->reglage().affichage());
  applique_ = false;
}
