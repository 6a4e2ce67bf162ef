/*
 * Builds the tool window of the low-frequency generator around g_. It has form buttons, offset,
 * amplitude and duty bars, a frequency field with arrows, an output choice, an expression field
 * for the arbitrary form and a preview. Every control writes to g_ and then calls rafraichit,
 * which updates the texts and preview, enables MàJ and starts its blinking. miseAJour sends
 * g_.miseAJour() through envoie and disables MàJ. renvoie resends when no update is pending, and
 * closing sends the stop command. The callbacks aide, erreur, envoie and ferme are each called
 * only when set.
 */
#include "ui/outputs/generateur_fenetre.h"

#include <QButtonGroup>
#include <initializer_list>
#include <utility>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/channels/units/unite.h"
#include "core/numbers/nombres.h"
#include "ui/outputs/apercu_table.h"
#include "ui/outputs/fleches.h"
#include "ui/shell/nommage.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
// Formats a voltage with the unit V.
QString volts(double v) { return q(Tunite("V").formatUnite(v)); }

QScrollBar* barre(QWidget* parent, const QString& nom, const QString& description, int mini,
                  int maxi, int valeur, int page) {
  auto* s = nommeControle(new QScrollBar(Qt::Horizontal, parent), nom, description);
  s->setRange(mini, maxi);
  s->setPageStep(page);
  // A level, not a page: Right, Up, Page Up and the wheel raise it.
  s->setInvertedControls(false);
  s->setValue(valeur);
  s->setFocusPolicy(Qt::StrongFocus);
  return s;
}

QLineEdit* lecture(QWidget* parent, const QString& nom) {
  // The name also serves as the description.
  auto* e = nommeControle(new QLineEdit(parent), nom, nom);
  e->setReadOnly(true);
  e->setMaximumWidth(90);
  return e;
}

}  // namespace

// A tool window kept above the others.
TGBFForm::TGBFForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
  nommeControle(this, "Générateur basse fréquence",
                "Table de 256 valeurs jouée en boucle sur une sortie analogique");
  auto* v = new QVBoxLayout(this);

  auto* h = new QHBoxLayout;
  formes_ = new QButtonGroup(this);
  // Letters the main window's own keys leave free (a tool window shares them).
  const struct {
    const char* texte;
    const char* nom;
    TformeGBF forme;
  } formes[] = {{"Tr&iangle", "TriangleBtn", TformeGBF::triangle},
                {"Ca&rré", "CarreBtn", TformeGBF::carre},
                {"&Sinus", "SinusBtn", TformeGBF::sinus},
                {"D&C", "DCBtn", TformeGBF::continu},
                {"Ar&bitraire", "ArbitraireBtn", TformeGBF::arbitraire}};
  for (const auto& f : formes) {
    const QString texte = QString::fromUtf8(f.texte);
    auto* b = nommeControle(new QToolButton(this), QString::fromUtf8(f.nom),
                            "Forme du signal : " + QString(texte).remove('&'));
    b->setAccessibleName(QString(texte).remove('&'));
    b->setText(texte);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setChecked(f.forme == g_.forme());
    // The button id is the form's enum value, turned back into a form by TformeGBF(id) in
    // idClicked.
    formes_->addButton(b, int(f.forme));
    h->addWidget(b);
  }
  v->addLayout(h);
  connect(formes_, &QButtonGroup::idClicked, this, [this](int id) {
    g_.fixeForme(TformeGBF(id));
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
  // The bars get their values from g_ here, before the valueChanged connections, so building them
  // does not call rafraichit. The ranges are offset 0..255 (page 16), amplitude 0..127 (page 16)
  // and duty 1..99 (page 10).
  OffsetScroll = barre(this, "OffsetScroll", "Décalage (valeur pour DC), 0 à 255", 0, 255, g_.offset(), 16);
  OffsetEdit = lecture(this, "OffsetEdit");
  AmplitudeScroll = barre(this, "AmplitudeScroll", "Amplitude, 0 à 127", 0, 127, g_.amplitude(), 16);
  AmplitudeEdit = lecture(this, "AmplitudeEdit");
  DutyScroll = barre(this, "DutyScroll", "Rapport cyclique, 1 à 99 %", 1, 99, g_.duty(), 10);
  DutyEdit = lecture(this, "DutyEdit");
  OffsetGB = groupe("Décalage", OffsetScroll, OffsetEdit);
  AmplitudeGB = groupe("Amplitude", AmplitudeScroll, AmplitudeEdit);
  DutyGB = groupe("Rapport cyclique", DutyScroll, DutyEdit);
  grille->addWidget(OffsetGB, 0, 0);
  grille->addWidget(AmplitudeGB, 1, 0);
  grille->addWidget(DutyGB, 2, 0);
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

  FrequenceGB = new QGroupBox("Fréquence (Hz)", this);
  FrequenceGB->setAccessibleName("Fréquence (Hz)");
  auto* hf = new QHBoxLayout(FrequenceGB);
  FrequenceEdit = nommeControle(new QLineEdit(FrequenceGB), "FrequenceEdit",
                                "Fréquence jouée, en hertz (Alt+Q ; Entrée pour la prendre)");
  // Alt+F belongs to the main window's sampling frequency, which a tool
  // window shares.
  connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Q), this), &QShortcut::activated, this, [this] {
    FrequenceEdit->setFocus(Qt::ShortcutFocusReason);
    FrequenceEdit->selectAll();
  });
  auto* spin = nommeControle(new Tfleches(FrequenceGB), "FrequenceSpin",
                             "Flèches : période plus courte ou plus longue d'un vingtième");
  auto* aideBtn = nommeControle(new QPushButton("?", FrequenceGB), "Aide du générateur",
                                "Ouvre l'aide du générateur basse fréquence");
  aideBtn->setMaximumWidth(28);
  MajBtn = nommeControle(new QPushButton("Mà&J", FrequenceGB), "MajBtn",
                         "Mise à jour de la sortie analogique");
  MajBtn->setAccessibleName("MàJ");
  MajBtn->setToolTip("Mise à jour de la sortie analogique");
  hf->addWidget(FrequenceEdit, 1);
  hf->addWidget(spin);
  hf->addWidget(aideBtn);
  hf->addWidget(MajBtn);
  grille->addWidget(FrequenceGB, 3, 0);
  connect(FrequenceEdit, &QLineEdit::editingFinished, this, [this] { litFrequence(); });
  // Only the sign counts: positive calls frequencePlus, anything else frequenceMoins.
  connect(spin, &Tfleches::pas, this, [this](int n) {
    n > 0 ? g_.frequencePlus() : g_.frequenceMoins();
    rafraichit();
  });
  connect(aideBtn, &QPushButton::clicked, this, [this] {
    if (aide) aide();
  });
  connect(MajBtn, &QPushButton::clicked, this, [this] { miseAJour(); });

  Oscillo = new TapercuTable(this);
  nommeControle(Oscillo, "Oscillo", "Aperçu d'une période du signal");
  // The preview spans rows 0 to 2 of column 1.
  grille->addWidget(Oscillo, 0, 1, 3, 1);

  auto* sorties = new QGroupBox("Numéro de sortie analogique", this);
  sorties->setAccessibleName("Numéro de sortie analogique");
  auto* vs = new QVBoxLayout(sorties);
  NumSARG = new QButtonGroup(this);
  const char* textes[] = {"SA&0 0V  +5V", "SA&1 -5V +5 V"};
  for (int i = 0; i < 2; ++i) {
    auto* r = nommeControle(new QRadioButton(QString::fromUtf8(textes[i]), sorties),
                            QString("NumSA%1").arg(i), QString("Joue la table sur SA%1").arg(i));
    r->setAccessibleName(QString("SA%1").arg(i));
    r->setChecked(i == g_.sortie());
    // Button id i is the output number passed to fixeSortie.
    NumSARG->addButton(r, i);
    vs->addWidget(r);
  }
  grille->addWidget(sorties, 3, 1);
  connect(NumSARG, &QButtonGroup::idClicked, this, [this](int id) {
    g_.fixeSortie(id);
    rafraichit();
  });
  v->addLayout(grille);

  PanelArbitraire = new QWidget(this);
  auto* ha = new QHBoxLayout(PanelArbitraire);
  ha->setContentsMargins(0, 0, 0, 0);
  auto* la = new QLabel("Tension en fonction de i (0..255)", PanelArbitraire);
  ExpressionEdit = nommeControle(new QLineEdit(q(g_.expression()), PanelArbitraire), "ExpressionEdit",
                                 "Tension en fonction de i (0..255)");
  la->setBuddy(ExpressionEdit);
  ha->addWidget(la);
  ha->addWidget(ExpressionEdit, 1);
  v->addWidget(PanelArbitraire);
  connect(ExpressionEdit, &QLineEdit::editingFinished, this, [this] { litExpression(); });

  // What a screen reader says of each control.
  for (const auto& [c, nom] : std::initializer_list<std::pair<QWidget*, const char*>>{
           {OffsetScroll, "Décalage"},
           {OffsetEdit, "Valeur du décalage"},
           {AmplitudeScroll, "Amplitude"},
           {AmplitudeEdit, "Valeur de l'amplitude"},
           {DutyScroll, "Rapport cyclique"},
           {DutyEdit, "Valeur du rapport cyclique"},
           {FrequenceEdit, "Fréquence (Hz)"},
           {spin, "Fréquence plus ou moins"},
           {Oscillo, "Aperçu du signal"},
           {ExpressionEdit, "Tension en fonction de i"}})
    c->setAccessibleName(QString::fromUtf8(nom));

  // Every 440 ms the text switches while MàJ is enabled. Once MàJ is disabled the timer stops
  // itself and restores the plain text.
  MajTimer = new QTimer(this);
  MajTimer->setInterval(440);
  connect(MajTimer, &QTimer::timeout, this, [this] {
    if (!MajBtn->isEnabled()) {
      MajTimer->stop();
      MajBtn->setText("Mà&J");
      return;
    }
    clignote_ = !clignote_;
    MajBtn->setText(clignote_ ? "» Mà&J «" : "Mà&J");
  });
  // rafraichit enables MàJ, so the window opens with an update pending.
  rafraichit();
}

TGBFForm::~TGBFForm() = default;

// An update is pending exactly while MàJ is enabled.
bool TGBFForm::majEnAttente() const { return MajBtn->isEnabled(); }


void TGBFForm::rafraichit() {
  setWindowTitle(QString("Générateur basse fréquence sur SA%1").arg(g_.sortie()));
  // Any change marks an update as pending and starts the blinking if it is not already running.
  MajBtn->setEnabled(true);
  if (!MajTimer->isActive()) MajTimer->start();
  const TformeGBF f = g_.forme();
  // Amplitude and duty apply only to triangle, square and sine; frequency is off only for DC.
  const bool niveaux = f == TformeGBF::triangle || f == TformeGBF::carre || f == TformeGBF::sinus;
  AmplitudeGB->setEnabled(niveaux);
  DutyGB->setEnabled(niveaux);
  FrequenceGB->setEnabled(f != TformeGBF::continu);
  PanelArbitraire->setVisible(f == TformeGBF::arbitraire);
  OffsetGB->setTitle(f == TformeGBF::continu ? "Valeur" : "Décalage");
  OffsetGB->setAccessibleName(OffsetGB->title());
  FrequenceEdit->setText(q(formatNombre(g_.frequence())));
  OffsetEdit->setText(volts(g_.offsetVolts()));
  DutyEdit->setText(QString("%1 %").arg(g_.duty()));
  AmplitudeEdit->setText(volts(g_.amplitudeVolts()));
  const auto t = g_.table();
  TapercuTable::Trace trace;
  trace.codes.assign(t.begin(), t.end());
  // The zero code is 127 on SA1 (−5 V..+5 V) and 0 on SA0 (0 V..+5 V), with the preview's default
  // maxi of 255.
  trace.zero = g_.sortie() == 1 ? 127 : 0;
  static_cast<TapercuTable*>(Oscillo)->montre(std::move(trace));
}

void TGBFForm::litFrequence() {
  // An empty message means the frequency was taken; the refresh shows g_'s value either way.
  const std::string m = g_.fixeFrequence(FrequenceEdit->text().toStdString());
  if (!m.empty() && erreur) erreur(q(m));
  rafraichit();
}

void TGBFForm::litExpression() {
  std::string m;
  // On refusal fixeExpression fills m, and it is shown when erreur is set.
  if (!g_.fixeExpression(ExpressionEdit->text().toStdString(), m) && erreur) erreur(q(m));
  rafraichit();
}

void TGBFForm::miseAJour() {
  // What is being typed counts, as when the field is left.
  if (FrequenceEdit->hasFocus()) litFrequence();
  if (ExpressionEdit->hasFocus()) litExpression();
  // The window is disabled during the send, then MàJ alone stays disabled until the next change.
  setEnabled(false);
  if (envoie) envoie(g_.miseAJour());
  setEnabled(true);
  MajBtn->setEnabled(false);
  MajBtn->setText("Mà&J");
}

bool TGBFForm::renvoie() {
  // Nothing is sent while the window is hidden or an update is pending; false tells the caller so.
  if (!isVisible() || majEnAttente()) return false;
  g_.tableARenvoyer();
  if (envoie) envoie(g_.miseAJour());
  return true;
}

void TGBFForm::closeEvent(QCloseEvent* e) {
  MajTimer->stop();
  // Closing sends a single stop command with an empty payload before ferme.
  if (envoie) envoie({{TgenerateurVYK::commandeArret(), {}}});
  if (ferme) ferme();
  QWidget::closeEvent(e);
}
