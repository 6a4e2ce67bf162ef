/*
 * Adds the Fourier spectrum pane under FFTPaintBox: a TspectreBox above an "Options FFT" group,
 * shown by FourierBtn (F7). The spectrum is recomputed after each oscilloscope drawing through a
 * hook registered on the TOscillo and removed by its token in the destructor. apresDessin gathers
 * the curves of slots 6 to 10, runs analyse_ with the time step of slot 1, marks the period found
 * on the oscilloscope image and repaints the box. The count of lines or harmonics lives in the
 * window logic's config. The edit, the arrows, auto scale and the box all set it through fixeNbre,
 * whose redraw of the oscilloscope triggers a new computation.
 */
#include "ui/acquisition/fourier_fenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/numbers/nombres.h"
#include "core/display/dessin/dessin_graphe.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/display/oscillo.h"
#include "ui/display/fourier_box.h"
#include "ui/shell/trace.h"
#include "ui/shell/nommage.h"
#include "ui/shell/vykmainform.h"

namespace {

// These also serve as tooltips; majOptions swaps them when the mode changes.
const char* const aideRaies = "Nombre de raies dans le spectre";
const char* const aideHarmoniques = "Nombre d'harmoniques";

}  // namespace

TspectreFenetre::TspectreFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  QFrame* cadre = fenetre_.FFTPaintBox;
  auto* v = new QVBoxLayout(cadre);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  boite_ = new TspectreBox(cadre);
  nommeControle(boite_, "Spectre de Fourier",
        "Spectre des entrées affichées ; flèches gauche et droite : lecture des raies, + et - : "
        "échelle des fréquences");
  boite_->setFont(cadre->font());
  v->addWidget(boite_, 1);
  construitOptions(cadre);
  v->addWidget(OptionsFFT);

  // A change made by the box only updates the stored count and the options, without redrawing the
  // oscilloscope.
  QObject::connect(boite_, &TspectreBox::nbreAffChange, this, [this](int n) { fixeNbre(n, false); });
  // The hook exists only when Oscillo is a TOscillo; jeton_ is what the destructor uses to remove
  // it.
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo))
    jeton_ = o->ajouteApresDessin([this](QImage& t, const TdessinGraphe& d) { apresDessin(t, d); });
  QAction* fourier = fenetre_.FourierBtn;
  QObject::connect(fourier, &QAction::toggled, this, [this](bool on) { montre(on); });
  fenetre_.livre(fourier);
  fourier->setShortcut(QKeySequence(Qt::Key_F7));
  const TgrapheVYK& g = acquisition_.graphe();
  // Shown only in time mode with more than 512 intervals; apresDessin applies the same rule again
  // to each drawing's source.
  fourier->setVisible(g.ModeAcq == AcqTemps && g.nbreInter() > 512);
  majOptions();
}

TspectreFenetre::~TspectreFenetre() {
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->retireApresDessin(jeton_);
}

void TspectreFenetre::construitOptions(QWidget* parent) {
  OptionsFFT = new QGroupBox("Options FFT", parent);
  nommeControle(OptionsFFT, "Options FFT", "Réglages du spectre");
  auto* h = new QHBoxLayout(OptionsFFT);
  h->setContentsMargins(4, 2, 4, 2);

  EchelleAutoBtn = new QToolButton(OptionsFFT);
  EchelleAutoBtn->setText("Auto");
  nommeControle(EchelleAutoBtn, "Echelle de fréquence automatique", "Echelle de fréquence automatique");
  EchelleAutoBtn->setStatusTip("Echelle de fréquence automatique");
  EchelleAutoBtn->setToolTip("Echelle de fréquence automatique");
  h->addWidget(EchelleAutoBtn);

  HarmoniquesCB = new QCheckBox("&Harmoniques", OptionsFFT);
  nommeControle(HarmoniquesCB, "Harmoniques", "A cocher si balayage sur peu de périodes");
  HarmoniquesCB->setStatusTip("A cocher si balayage sur peu de périodes");
  HarmoniquesCB->setToolTip("A cocher si balayage sur peu de périodes");
  h->addWidget(HarmoniquesCB);

  auto* lab = new QLabel("&Raies", OptionsFFT);
  NbreRaiesEdit = new QLineEdit(OptionsFFT);
  nommeControle(NbreRaiesEdit, "Nombre de raies", aideRaies);
  NbreRaiesEdit->setMaximumWidth(60);
  lab->setBuddy(NbreRaiesEdit);
  h->addWidget(lab);
  h->addWidget(NbreRaiesEdit);
  auto* spin = new QWidget(OptionsFFT);
  auto* sv = new QVBoxLayout(spin);
  sv->setContentsMargins(0, 0, 0, 0);
  sv->setSpacing(0);
  NbreRaiesHaut = new QToolButton(spin);
  NbreRaiesBas = new QToolButton(spin);
  NbreRaiesHaut->setArrowType(Qt::UpArrow);
  NbreRaiesBas->setArrowType(Qt::DownArrow);
  nommeControle(NbreRaiesHaut, "Plus de raies", aideRaies);
  nommeControle(NbreRaiesBas, "Moins de raies", aideRaies);
  // The two small arrows, stacked with no spacing, act as a spin box beside the edit.
  for (QToolButton* b : {NbreRaiesHaut, NbreRaiesBas}) {
    b->setFixedSize(15, 10);
    b->setAutoRaise(true);
    sv->addWidget(b);
  }
  h->addWidget(spin);

  DecibelCB = new QCheckBox("d&B", OptionsFFT);
  nommeControle(DecibelCB, "dB", "Amplitudes en décibels");
  h->addWidget(DecibelCB);
  h->addStretch(1);

  QObject::connect(EchelleAutoBtn, &QToolButton::clicked, this, [this] {
    // A result of zero or less leaves the count unchanged.
    const int n = boite_->graphe().echelleAutomatique(reglages_.modeHarmoniques);
    if (n > 0) fixeNbre(n, true);
  });
  // Switching modes changes which stored count the edit shows, and the redraw recomputes the
  // spectrum in the new mode.
  QObject::connect(HarmoniquesCB, &QCheckBox::toggled, this, [this](bool on) {
    reglages_.modeHarmoniques = on;
    majOptions();
    redessineOscillo();
  });
  QObject::connect(NbreRaiesEdit, &QLineEdit::editingFinished, this, [this] { appliqueNbre(); });
  QObject::connect(NbreRaiesHaut, &QToolButton::clicked, this,
                   [this] { fixeNbre(pasNbreRaies(nbreDuMode(), true, reglages_.modeHarmoniques), true); });
  QObject::connect(NbreRaiesBas, &QToolButton::clicked, this,
                   [this] { fixeNbre(pasNbreRaies(nbreDuMode(), false, reglages_.modeHarmoniques), true); });
  // Only the box is repainted; changing the scale needs no new analysis.
  QObject::connect(DecibelCB, &QCheckBox::toggled, this, [this](bool on) {
    boite_->graphe().echelleDecibel = on;
    boite_->update();
    traceProgramme(on ? "spectre: échelle dB" : "spectre: échelle linéaire");
  });
}

// The counts live with the settings a configuration file keeps ("FFT").
int& TspectreFenetre::nbreDuMode() {
  TreglagesConfig& c = fenetre_.logique().config;
  // Returning a reference lets fixeNbre write straight into the count of the current mode.
  return reglages_.modeHarmoniques ? c.NbreHarmoniqueAff : c.NbreFreqAff;
}

int TspectreFenetre::nbreFreqAff() const { return fenetre_.logique().config.NbreFreqAff; }
int TspectreFenetre::nbreHarmoniqueAff() const { return fenetre_.logique().config.NbreHarmoniqueAff; }

void TspectreFenetre::majOptions() {
  const QString aide = reglages_.modeHarmoniques ? aideHarmoniques : aideRaies;
  NbreRaiesEdit->setText(QString::number(nbreDuMode()));
  // Text set by code is marked unmodified, so the next editingFinished does nothing in
  // appliqueNbre.
  NbreRaiesEdit->setModified(false);
  for (QWidget* w : {static_cast<QWidget*>(NbreRaiesEdit), static_cast<QWidget*>(NbreRaiesHaut),
                     static_cast<QWidget*>(NbreRaiesBas)}) {
    w->setToolTip(aide);
    w->setAccessibleDescription(aide);
  }
  boite_->setHarmoniques(reglages_.modeHarmoniques);
}

void TspectreFenetre::appliqueNbre() {
  // Focus leaving an edit the user did not touch applies nothing.
  if (!NbreRaiesEdit->isModified()) return;
  const QString texte = NbreRaiesEdit->text().trimmed();
  std::int32_t n = 0;
  if (!essaieTexteVersEntier(texte.toStdString(), n)) {
    // Marked unmodified before the message box takes the focus, so a second editingFinished
    // returns at the first test instead of reporting twice.
    NbreRaiesEdit->setModified(false);
    QMessageBox::critical(&fenetre_, "Erreur", "'" + texte + "' n'est pas une valeur entière correcte");
    majOptions();
    return;
  }
  // borneNbreRaies keeps a typed count within the range of the current mode.
  fixeNbre(borneNbreRaies(n, reglages_.modeHarmoniques), true);
}

void TspectreFenetre::fixeNbre(int n, bool redessine) {
  nbreDuMode() = n;
  majOptions();
  if (redessine) redessineOscillo();
}

void TspectreFenetre::redessineOscillo() {
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->redessine();
}

void TspectreFenetre::montre(bool oui) {
  fenetre_.FFTPaintBox->setVisible(oui);
  fenetre_.PanelAbscisse->setVisible(!oui);
  if (oui) {
    const int h = fenetre_.SplitterFFT->height();
    // Splits the splitter in halves, e.g. a height of 301 gives {151, 150}.
    fenetre_.SplitterFFT->setSizes({h - h / 2, h / 2});
  }
  redessineOscillo();
}

void TspectreFenetre::apresDessin(QImage& tampon, const TdessinGraphe& d) {
  const TsourceDessin& s = d.source;
  QAction* fourier = fenetre_.FourierBtn;
  const bool possible = s.ModeAcq == AcqTemps && s.NbreInter > 512;
  fourier->setVisible(possible);
  // Unchecking emits toggled, which runs montre(false) and restores the abscissa panel.
  if (!possible && fourier->isChecked()) fourier->setChecked(false);
  if (!fourier->isChecked()) return;
  fenetre_.PanelAbscisse->hide();

  const Tvoie* temps = s.voie(1);
  std::vector<TentreeSpectre> entrees;
  // Slots 6 to 10 are the spectrum's inputs; an empty slot is skipped. Each entry's range is its
  // curve's zoomed span.
  for (int slot = 6; slot <= 10; ++slot) {
    const Tvoie* c = s.voie(slot);
    if (!c) continue;
    const TCourbe& echelle = *d.courbe(slot);
    TentreeSpectre e;
    e.slot = slot;
    e.active = c->active;
    e.nom = c->nom;
    e.unite = c->nomUnite();
    e.couleur = c->couleur;
    e.etendue = echelle.maxiLoupe - echelle.miniLoupe;
    e.Fmaxi = c->Fmaxi;
    e.valeurs = c->vecteurAff.donnees();
    entrees.push_back(e);
  }
  const double* t = temps ? temps->vecteurAff.donnees() : nullptr;
  // The time step comes from the first two time samples, and is 0 without a time channel or with
  // fewer than two points.
  const double dt = t && s.NbreAff > 1 ? t[1] - t[0] : 0;
  TgrapheVYK& g = acquisition_.graphe();
  TgrapheFourier& spectre = boite_->graphe();
  // Counts below 1 are raised to 1 for the analysis; the config keeps its own values.
  reglages_.NbreFreqAff = std::max(fenetre_.logique().config.NbreFreqAff, 1);
  reglages_.NbreHarmoniqueAff = std::max(fenetre_.logique().config.NbreHarmoniqueAff, 1);
  spectre.courbesSeparees = s.courbesSeparees;
  spectre.noirEtBlanc = s.noirEtBlanc;
  spectre.nomFonte = s.nomFonte;
  const TresultatSpectre r = analyse_.calcule(entrees, s.NbreAff, dt, reglages_, spectre,
                                              [&g](int slot, int P) {
                                                std::int32_t k = P;
                                                g.SetIndexPeriode(slot, k);
                                                return int(k);
                                              });
  // The mark needs a period inside the displayed points, with channel 1 as abscissa. A negative
  // XWindow result means the point lies outside the window, and nothing is drawn.
  if (r.periode > 0 && t && s.voieAbscisse == 1 && r.periode < s.NbreAff) {
    // The period found, across the whole oscilloscope.
    const int x = d.courbe(1)->XWindow(t[r.periode]);
    if (x >= 0) {
      QPainter p(&tampon);
      p.setPen(QPen(fenetre_.palette().color(QPalette::Highlight), 1, Qt::DotLine));
      p.drawLine(x, 0, x, tampon.height() - 1);
    }
  }
  // When the analysis chose the count itself, the edit shows it without marking it modified.
  if (r.calcule) {
    NbreRaiesEdit->setText(QString::number(spectre.NbreAff));
    NbreRaiesEdit->setModified(false);
  }
  periode_ = r.periode;
  if (r.FFTok) traceSpectre();
  boite_->update();
}

// What the spectrum shows, for scripts and tests: the three highest
// peaks, or the first six harmonics, of each curve; only when it changed.
void TspectreFenetre::traceSpectre() {
  const TgrapheFourier& g = boite_->graphe();
  // The loop stops after the first active curve, so one line is traced per call.
  for (const TCourbeFourier& c : g.voieBrixo) {
    if (!c.active) continue;
    QStringList valeurs;
    if (reglages_.modeHarmoniques) {
      // At most six harmonics and never past NbreInter, e.g. NbreInter 4 gives four values.
      for (int k = 1; k <= 6 && k <= g.NbreInter; ++k)
        valeurs << QString::number(c.vecteurAff[std::size_t(k)], 'g', 4);
    } else {
      // Each peak is written as frequency=amplitude, with the frequency read from voieT at the
      // same index.
      for (const int k : raiesDominantes(c, g.NbreAff, 3))
        valeurs << QString::number(g.voieT.vecteurAff[std::size_t(k)], 'g', 5) + "=" +
                       QString::number(c.vecteurAff[std::size_t(k)], 'g', 4);
    }
    QString ligne = QString("spectre %1 %2: %3")
                        .arg(reglages_.modeHarmoniques ? "harmoniques" : "raies",
                             QString::fromStdString(c.nom), valeurs.join(' '));
    if (reglages_.modeHarmoniques) ligne += QString(" (période %1 points)").arg(periode_);
    // derniereTrace_ changes only with the text, so redrawing an unchanged spectrum traces
    // nothing.
    if (ligne != derniereTrace_) traceProgramme(derniereTrace_ = ligne);
    break;
  }
}
