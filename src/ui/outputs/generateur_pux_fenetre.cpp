/*
 * A floating tool window, kept on top, edits a TgenerateurPUX: its shape, offset, amplitude, duty
 * cycle and frequency. It previews two periods of the table and plays it through the driver that
 * pilote returns. Each change goes through rafraichit, which enables MàJ, calls g_.change() and
 * starts MajTimer. tic then blinks the button and calls miseAJour once g_.tic() returns true.
 * miseAJour wraps g_.marche in parametres(true) and parametres(false), then disables MàJ. That
 * disabled button is the only "nothing pending" state, and majEnAttente, renvoie, tic and
 * closeEvent all read it.
 */
#include "ui/outputs/generateur_pux_fenetre.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/channels/units/unite.h"
#include "ui/outputs/apercu_table.h"
#include "ui/outputs/fleches.h"
#include "ui/shell/nommage.h"

namespace {

QString volts(double v) { return QString::fromStdString(Tunite("V").formatUnite(v)); }

// The range is set before the value because a QScrollBar starts at 0..99, and an earlier setValue
// would be clamped to that range. The value is also set before this file connects valueChanged, so
// building the window marks no change.
QScrollBar* barre(QWidget* parent, const QString& nom, const QString& accessible,
                  const QString& description, int mini, int maxi, int valeur, int page) {
  auto* s = nommeControle(new QScrollBar(Qt::Horizontal, parent), nom, description);
  s->setAccessibleName(accessible);
  s->setRange(mini, maxi);
  s->setPageStep(page);
  s->setValue(valeur);
  s->setFocusPolicy(Qt::StrongFocus);
  // A level, not a page: Right, Up, Page Up and the wheel raise it.
  s->setInvertedControls(false);
  return s;
}

QLineEdit* lecture(QWidget* parent, const QString& nom, const QString& accessible) {
  auto* e = nommeControle(new QLineEdit(parent), nom, accessible);
  e->setAccessibleName(accessible);
  e->setReadOnly(true);
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

TGBF_PUX2Form::TGBF_PUX2Form(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  nommeControle(this, "Générateur basse fréquence sur G0",
                "Signal joué en boucle par la PUX II sur sa sortie G0");
  setWindowTitle(titre);
  auto* v = new QVBoxLayout(this);

  auto* h = new QHBoxLayout;
  formes_ = new QButtonGroup(this);
  // A button's id in formes_ is the integer value of its TsignalPUX, and the idClicked handler
  // casts it back into the shape.
  const struct {
    const char* texte;
    const char* nom;
    TsignalPUX forme;
  } formes[] = {{"Tr&iangle", "TriangleBtn", TsignalPUX::triangle},
                {"Ca&rré", "CarreBtn", TsignalPUX::carre},
                {"&Sinus", "SinusBtn", TsignalPUX::sinus}};
  for (const auto& f : formes) {
    const QString texte = QString::fromUtf8(f.texte);
    auto* b = nommeControle(new QToolButton(this), QString::fromUtf8(f.nom),
                            "Forme du signal : " + QString(texte).remove('&'));
    b->setAccessibleName(QString(texte).remove('&'));
    b->setText(texte);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setChecked(f.forme == g_.forme());
    formes_->addButton(b, int(f.forme));
    h->addWidget(b);
  }
  h->addStretch(1);
  v->addLayout(h);
  // A shape click, like each scroll bar and arrow change below, calls rafraichit with its default
  // of true. The update then becomes pending and the blink timer starts.
  connect(formes_, &QButtonGroup::idClicked, this, [this](int id) {
    g_.fixeForme(TsignalPUX(id));
    rafraichit();
  });

  auto* grille = new QGridLayout;
  const auto groupe = [this](const QString& titre, QScrollBar* s, QLineEdit* e) {
    auto* gb = new QGroupBox(titre, this);
    gb->setAccessibleName(titre);
    auto* l = new QHBoxLayout(gb);
    l->addWidget(s, 1);
    l->addWidget(e);
    return gb;
  };
  OffsetScroll = barre(this, "OffsetScroll", "Décalage", "Décalage, -5 V à +5 V", g_.offsetMini,
                       g_.offsetMaxi, g_.offset(), 10);
  OffsetEdit = lecture(this, "OffsetEdit", "Valeur du décalage");
  AmplitudeScroll = barre(this, "AmplitudeScroll", "Amplitude", "Amplitude de crête, 0 à 9,8 V", 0,
                          g_.amplitudeMaxi, g_.amplitude(), 10);
  AmplitudeEdit = lecture(this, "AmplitudeEdit", "Valeur de l'amplitude");
  DutyScroll = barre(this, "DutyScroll", "Rapport cyclique", "Rapport cyclique, 1 à 99 %", 1, 99,
                     g_.duty(), 10);
  DutyEdit = lecture(this, "DutyEdit", "Valeur du rapport cyclique");
  grille->addWidget(groupe("Décalage", OffsetScroll, OffsetEdit), 0, 0);
  grille->addWidget(groupe("Amplitude", AmplitudeScroll, AmplitudeEdit), 1, 0);
  grille->addWidget(groupe("Rapport cyclique", DutyScroll, DutyEdit), 2, 0);
  connect(OffsetScroll, &QScrollBar::valueChanged, this, [this](int x) {
    g_.fixeOffset(x);
    rafraichit();
  });
  connect(AmplitudeScroll, &QScrollBar::valueChanged, this, [this](int x) {
    g_.fixeAmplitude(x);
    rafraichit();
  });
  connect(DutyScroll, &QScrollBar::valueChanged, this, [this](int x) {
    g_.fixeDuty(x);
    rafraichit();
  });

  auto* frequence = new QGroupBox("Fréquence (Hz)", this);
  frequence->setAccessibleName("Fréquence (Hz)");
  auto* hf = new QHBoxLayout(frequence);
  FrequenceEdit = nommeControle(new QLineEdit(frequence), "FrequenceEdit",
                                "Fréquence jouée, en hertz (Alt+Q ; Entrée pour la prendre)");
  FrequenceEdit->setAccessibleName("Fréquence (Hz)");
  // Alt+F belongs to the main window, which a tool window shares.
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Q), this), &QShortcut::activated, this, [this] {
    FrequenceEdit->setFocus(Qt::ShortcutFocusReason);
    FrequenceEdit->selectAll();
  });
  auto* spin = nommeControle(new Tfleches(frequence), "FrequenceSpin",
                             "Flèches : fréquence plus haute ou plus basse de 5 % (d'un hertz sous 100 Hz)");
  spin->setAccessibleName("Fréquence plus ou moins");
  auto* aideBtn = nommeControle(new QPushButton("?", frequence), "Aide du générateur",
                                "Ouvre l'aide du générateur basse fréquence");
  aideBtn->setMaximumWidth(28);
  MajBtn = nommeControle(new QPushButton("Mà&J", frequence), "MajBtn",
                         "Cliquer pour mettre à jour le GBF sur G0");
  MajBtn->setAccessibleName("MàJ");
  MajBtn->setToolTip("Cliquer pour mettre à jour le GBF sur G0");
  hf->addWidget(FrequenceEdit, 1);
  hf->addWidget(spin);
  hf->addWidget(aideBtn);
  hf->addWidget(MajBtn);
  grille->addWidget(frequence, 3, 0);
  connect(FrequenceEdit, &QLineEdit::editingFinished, this, [this] { litFrequence(); });
  // Only the sign of the arrow control's step is used: each signal gives one frequencePlus or one
  // frequenceMoins.
  connect(spin, &Tfleches::pas, this, [this](int n) {
    n > 0 ? g_.frequencePlus() : g_.frequenceMoins();
    rafraichit();
  });
  connect(aideBtn, &QPushButton::clicked, this, [this] {
    if (aide) aide();
  });
  connect(MajBtn, &QPushButton::clicked, this, [this] { miseAJour(); });

  Oscillo = new TapercuTable(this);
  nommeControle(Oscillo, "Oscillo", "Aperçu de deux périodes du signal");
  Oscillo->setAccessibleName("Aperçu du signal");
  grille->addWidget(Oscillo, 0, 1, 4, 1);
  v->addLayout(grille);

  // The timer is not started here. rafraichit starts it on the first change, and tic or miseAJour
  // stops it.
  MajTimer = new QTimer(this);
  MajTimer->setInterval(TgenerateurPUX::periodeMajMs);
  connect(MajTimer, &QTimer::timeout, this, [this] { tic(); });
  // Nothing plays before the first "MàJ" or change.
  rafraichit(false);
}

TGBF_PUX2Form::~TGBF_PUX2Form() = default;

// Pending is stored only as MajBtn being enabled. It is true from construction, after each change
// and after a close. It is false right after a successful miseAJour.
bool TGBF_PUX2Form::majEnAttente() const { return MajBtn->isEnabled(); }

// While an update is pending, each tick swaps the button text between its two labels and asks
// g_.tic() whether the automatic update is due. Once miseAJour has disabled MàJ, the next tick
// stops the timer and restores the plain text and title.
void TGBF_PUX2Form::tic() {
  if (!MajBtn->isEnabled()) {
    MajTimer->stop();
    MajBtn->setText("Mà&J");
    setWindowTitle(titre);
    return;
  }
  clignote_ = !clignote_;
  MajBtn->setText(clignote_ ? "» Mà&J «" : "Mà&J");
  if (g_.tic()) miseAJour();
}

// Even when change is false, the button is enabled and the waiting title is shown. So the
// constructor's call leaves an update pending without starting the timer or telling g_ of a
// change.
void TGBF_PUX2Form::rafraichit(bool change) {
  MajBtn->setEnabled(true);
  setWindowTitle(titreEnAttente);
  if (change) {
    g_.change();
    if (!MajTimer->isActive()) MajTimer->start();
  }
  OffsetEdit->setText(volts(g_.offsetVolts()));
  DutyEdit->setText(QString("%1 %").arg(g_.duty()));
  AmplitudeEdit->setText(volts(g_.amplitudeVolts()));
  apercu();
}

void TGBF_PUX2Form::apercu() {
  TapercuTable::Trace t;
  if (IGenerateurPux* p = pilote ? pilote() : nullptr) {
    g_.calcule(*p);
    t.codes.assign(g_.table().begin(), g_.table().begin() + g_.nombre());
  }
  t.maxi = 16384;
  t.zero = 8192;
  t.maxiEnBas = true;
  t.periodes = 2;
  t.legende = "Deux périodes";
  Oscillo->montre(std::move(t));
  FrequenceEdit->setText(QString::number(g_.frequence()));
}

// fixeFrequence returns an empty string when it accepts the text. On a rejection the field is
// reset to the frequency still held by g_, the message goes to erreur, and rafraichit is skipped,
// so nothing becomes pending.
void TGBF_PUX2Form::litFrequence() {
  const std::string m = g_.fixeFrequence(FrequenceEdit->text().toStdString());
  if (!m.empty()) {
    FrequenceEdit->setText(QString::number(g_.frequence()));
    if (erreur) erreur(QString::fromStdString(m));
    return;
  }
  rafraichit();
}

void TGBF_PUX2Form::miseAJour() {
  // What is being typed counts, as when the field is left.
  if (FrequenceEdit->hasFocus() && FrequenceEdit->text() != QString::number(g_.frequence())) litFrequence();
  IGenerateurPux* p = pilote ? pilote() : nullptr;
  // Without a driver nothing else changes: MàJ stays enabled and the timer keeps running, so tic
  // may call this again.
  if (!p) {
    if (erreur) erreur("Le générateur G0 n'est pas joignable : la PUX II n'est pas connectée.");
    return;
  }
  // The window is disabled during the send so that no setting changes midway. rafraichit(false)
  // recomputes the table and preview with the driver, without restarting the timer.
  setEnabled(false);
  rafraichit(false);
  if (parametres) parametres(true);
  g_.marche(*p);
  if (parametres) parametres(false);
  FrequenceEdit->setText(QString::number(g_.frequence()));
  MajBtn->setEnabled(false);
  MajBtn->setText("Mà&J");
  MajTimer->stop();
  setWindowTitle(titre);
  setEnabled(true);
}

bool TGBF_PUX2Form::renvoie() {
  // The send is repeated only when the window is open, no change waits for MàJ, and g_ reports
  // that it is running.
  if (!isVisible() || majEnAttente() || !g_.enMarche()) return false;
  IGenerateurPux* p = pilote ? pilote() : nullptr;
  if (!p) return false;
  if (parametres) parametres(true);
  g_.marche(*p);
  if (parametres) parametres(false);
  return true;
}

// The preview is recomputed on each show, using whatever driver pilote returns at that moment.
void TGBF_PUX2Form::showEvent(QShowEvent* e) {
  apercu();
  QWidget::showEvent(e);
}

// The stop reaches the driver only when pilote returns one, while ferme is called either way.
// Leaving MàJ enabled makes majEnAttente true, so renvoie returns false until the next MàJ.
void TGBF_PUX2Form::closeEvent(QCloseEvent* e) {
  MajTimer->stop();
  setWindowTitle(titre);
  // Reopened, it plays nothing until "MàJ".
  MajBtn->setEnabled(true);
  MajBtn->setText("Mà&J");
  if (IGenerateurPux* p = pilote ? pilote() : nullptr) g_.arret(*p);
  if (ferme) ferme();
  QWidget::closeEvent(e);
}
