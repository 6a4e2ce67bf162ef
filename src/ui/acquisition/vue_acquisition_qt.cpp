/*
 * Draws the acquisition state into Qt widgets: the core hands over button, panel, trigger-summary,
 * progress and value states, and each method copies them into the window's controls and the
 * "Balayage" group, reading channel values and the time base from the graph. appliquePanneaux
 * stores the 1 MHz flag that appliqueBoutons reads, and it arms per-slot value traces that
 * afficheValeurs consumes, so panels are applied before values. Most changes also go to
 * traceProgramme, but only when the shown text differs from the last one, so each trace line marks
 * a real change. Errors, questions and window messages are passed on to the main view or to the
 * recoitMessage callback.
 */
#include "ui/acquisition/vue_acquisition_qt.h"

#include <QVBoxLayout>

#include <QDialog>

#include <QAction>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/brulon.h"
#include "core/counters/frequence/frequence.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/shell/textes.h"
#include "ui/display/oscillo.h"
#include "ui/shell/trace.h"
#include "core/channels/model/valeur_affichable.h"
#include "ui/acquisition/police_voie.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TvueAcquisitionQt::TvueAcquisitionQt(QWidget& fenetre, TcontrolesFenetre& controles,
                                     TcontrolesBalayage& balayage, TvuePrincipale& principale,
                                     const TgrapheVYK& graphe)
    : fenetre_(fenetre),
      c_(controles),
      b_(balayage),
      principale_(principale),
      graphe_(graphe) {}

void TvueAcquisitionQt::montreTextesBase(const TaffichageBase& a) {
  // The duration text fills both the normal and the cardiac duration edits; edits that were never
  // built are null and skipped.
  const std::pair<QLineEdit*, const std::string*> paires[] = {
      {b_.DureeEdit, &a.duree}, {b_.NbreEdit, &a.nombre}, {b_.PeriodeEdit, &a.periode},
      {b_.FreqEdit, &a.frequence}, {b_.DureeCardEdit, &a.duree}};
  for (const auto& [e, t] : paires) {
    if (!e) continue;
    e->setText(q(*t));
    // Clears Qt's modified flag, so the text set here does not read as a user edit.
    e->setModified(false);
  }
}


void TvueAcquisitionQt::afficheStatut(int panneau, const std::string& texte) {
  principale_.afficheStatut(panneau, texte);
}

// Copies the state machine's button flags onto the window's buttons, menu actions and spins.
void TvueAcquisitionQt::appliqueBoutons(const TboutonsAcq& b) {
  TcontrolesFenetre& f = c_;
  f.AcquisitionBtn->setVisible(b.acquisitionVisible);
  f.AcquisitionBtn->setEnabled(b.acquisitionActif);
  const std::string indice = b.acquisitionIndice;
  f.AcquisitionBtn->setStatusTip(q(indiceLong(indice)));
  f.StopBtn->setVisible(b.stopVisible);
  f.RazBtn->setVisible(b.razVisible);
  f.DefaireBtn->setVisible(b.defaireVisible);
  f.DefaireBtn->setEnabled(b.defaireActif);
  f.RepereBtn->setVisible(b.repereVisible);
  f.active(f.RepereBtn, b.repereActif);
  f.active(f.TavelmorBtn, b.tavelmorActif);
  // Menu actions are looked up by their text; an action absent from the map is left alone.
  for (const char* item : {"Imprimer", "Copier graphe", "Copier données"}) {
    auto it = f.actions.find(QString::fromUtf8(item));
    if (it != f.actions.end()) f.active(it->second, b.copiesActives);
  }
  f.active(f.ReconBtn, b.reconActif);
  f.PanelMode->setEnabled(b.panneauModeActif);
  f.DureeLabel->setVisible(b.dureeVisible);
  if (b_.DureeSpin.cadre) {
    b_.DureeSpin.cadre->setEnabled(b.spinDureeActif);
    // The count spin stays disabled in the 1 MHz mode even when the core enables it; unMega_ comes
    // from the last appliquePanneaux, so a mode change needs its panels applied first.
    b_.NbreSpin.cadre->setEnabled(b.spinNombreActif && !unMega_);
  }
  // Changed only when it differs, and with signals blocked, so setting it here does not run the
  // checkbox's handler as if the user had clicked.
  if (b_.MonocoupCB && b_.MonocoupCB->isChecked() != b.monocoup) {
    QSignalBlocker bloque(b_.MonocoupCB);
    b_.MonocoupCB->setChecked(b.monocoup);
  }
}

// Shows or hides each settings group by object name, retitles the channel boxes, and records per
// slot what each box shows, arming the trace of its next value.
void TvueAcquisitionQt::appliquePanneaux(const TpanneauxAcq& p) {
  TcontrolesFenetre& f = c_;
  unMega_ = p.unMega;
  auto montre = [this](const char* nom, bool visible) {
    if (auto* w = fenetre_.findChild<QWidget*>(nom)) w->setVisible(visible);
  };
  montre("BalayageGB", p.balayage);
  montre("BalayageCardiaqueGB", p.balayageCardiaque);
  montre("SynchroGB", p.declenchement);
  montre("PointGB", p.pointParPoint);
  montre("PivaneGB", p.fourche);
  // The fork's channel box, beside the inputs': its value, and its dialog
  // when the settings panel is out of sight (voltmeter full window).
  montre("PivaneVoieGB", p.fourche);
  montre("SortieAnaModeGB", p.sortieAnalogique);
  montre("DeconnecteP", p.deconnecte);
  // Traced only on a change, so repeated calls with the same state log nothing.
  if (p.deconnecte != barreDeconnecte_) {
    barreDeconnecte_ = p.deconnecte;
    traceProgramme(p.deconnecte ? QString::fromUtf8("longue durée: en cours")
                                : QString::fromUtf8("longue durée: terminée"));
  }
  // The relay box shows only when the callback is set and returns true.
  montre("RelaisGB", relaisProposes && relaisProposes());
  if (relaisEnfonces) {
    const std::array<bool, 2> enfonce = relaisEnfonces();
    // Buttons SB0Btn and SB1Btn follow the configuration, with signals blocked so no relay command
    // is sent back.
    for (int i = 0; i < 2; ++i)
      if (auto* b = fenetre_.findChild<QAbstractButton*>(QString("SB%1Btn").arg(i))) {
        const QSignalBlocker bloque(b);
        b->setChecked(enfonce[std::size_t(i)]);
      }
  }
  montre("CodeurGB", p.codeur);
  // The analog output's box shows while the output is recorded (stimulation).
  const Tvoie* sortie = graphe_.voie(2);
  // Slot 2 shows while the analog output channel is active, 3 for the keyboard, 11 for the
  // computed channel (defined, or offered by the options where the mode allows it), 12 for the
  // brulon.
  for (const auto& [slot, visible] :
       {std::pair{2, sortie && sortie->active}, std::pair{3, p.clavier},
        std::pair{11, p.voieCalculee || (p.voieCalculeePossible && voieCalculeeProposee &&
                                                   voieCalculeeProposee())}, std::pair{12, p.brulon}})
    if (auto it = f.GBvoie.find(slot); it != f.GBvoie.end()) it->second->setVisible(visible);
  if (auto it = f.GBvoie.find(11); it != f.GBvoie.end()) {
    // isVisibleTo the window tells whether the box would show, even while the window itself is
    // hidden.
    const bool visible = it->second->isVisibleTo(&fenetre_);
    if (visible) {
      it->second->setTitle(q(titreBoiteVoie(*graphe_.voieCalculee)));
      it->second->setAccessibleName(it->second->title());
    }
    const QString etat = visible ? it->second->title() : QString::fromUtf8("cachée");
    // A new title or a new hidden state logs one line, such as "voie 11: cachée", and arms the
    // trace of the box's next value.
    if (etatsBoites_[11] != etat) {
      etatsBoites_[11] = etat;
      valeurATracer_[11] = visible;
      traceProgramme(QString("voie 11: %1").arg(etat));
    }
  }
  f.PanelAbscisse->setVisible(p.abscisse);
  if (auto it = f.GBvoie.find(5); it != f.GBvoie.end()) {
    it->second->setVisible(p.frequence);
    // Its first value traced, as the inputs' are.
    const QString etat = p.frequence ? QString("visible") : QString::fromUtf8("cach\u00e9e");
    // The frequency box arms its value trace on each change but logs no state line of its own.
    if (etatsBoites_[5] != etat) {
      etatsBoites_[5] = etat;
      valeurATracer_[5] = p.frequence;
    }
  }
  f.Gauge->setVisible(p.progression);
  // At least 1, since a progress bar whose maximum equals its minimum shows a busy indicator
  // instead of a fill.
  f.Gauge->setRange(0, std::max(1, p.base.maxProgression));
  if (b_.LabelMode) b_.LabelMode->setText(q(p.libelleMode));
  if (b_.MonocoupCB) b_.MonocoupCB->setVisible(p.monocoupVisible);
  montreResume(p.declenchementResume);
  if (b_.LabelAbscisseMega) {
    b_.LabelAbscisseMega->setText(q(p.libelleAbscisse));
    b_.LabelAbscisseMega->setVisible(p.unMega);
  }
  for (int s = 6; s <= 10; ++s) {
    auto it = f.GBvoie.find(s);
    if (it == f.GBvoie.end()) continue;
    const Tvoie* c = graphe_.voie(s);
    // Slots 6 and 7 show when their channel is active; 8 to 10 also need p.voies8a10. Slot 9
    // active with voies8a10 false is hidden and its state becomes "cachée".
    const bool visible = c && c->active && (s < 8 || p.voies8a10);
    it->second->setVisible(visible);
    if (c) {
      it->second->setTitle(q(c->nom + " (" + c->NomVoieBrixo() + ")"));
      it->second->setAccessibleName(it->second->title());
    }
    // Scripts follow what a box shows (a recognised sensor bound or released).
    const QString etat = visible ? it->second->title() : QString::fromUtf8("cachée");
    if (etatsBoites_[s] != etat) {
      etatsBoites_[s] = etat;
      valeurATracer_[s] = visible;
      traceProgramme(QString("voie %1: %2").arg(s).arg(etat));
    }
  }
  // In the 1 MHz mode the count, period and frequency are not edited, and the count spin is
  // hidden.
  if (b_.NbreEdit) {
    b_.NbreEdit->setEnabled(!p.unMega);
    b_.PeriodeEdit->setEnabled(!p.unMega);
    b_.FreqEdit->setEnabled(!p.unMega);
    b_.FreqSpin.cadre->setEnabled(!p.unMega);
    b_.NbreSpin.cadre->setVisible(!p.unMega);
  }
  montreTextesBase(p.base);
}

// A period of 0 or less stops the watch timer; otherwise start() restarts it with the new
// interval, even if it was already running.
void TvueAcquisitionQt::minuterieSurveillance(int periodeMs) {
  QTimer* t = b_.TimerSurveillance;
  if (!t) return;
  if (periodeMs <= 0) {
    t->stop();
    traceProgramme("surveillance: arr\u00eat");
    return;
  }
  t->setInterval(periodeMs);
  t->start();
  traceProgramme(QString("surveillance: %1 ms").arg(periodeMs));
}

void TvueAcquisitionQt::montreResume(const TresumeDeclenchement& r) {
  QStringList textes;
  // Each of the three labels is rewritten and traced only when its text changes; empty texts are
  // left out of the summary.
  for (int i = 0; i < 3; ++i) {
    QLabel* l = b_.LabelSynchro[i];
    if (!l) continue;
    const QString t = q(r.libelles[std::size_t(i)]);
    if (!t.isEmpty()) textes << t;
    if (l->text() == t) continue;
    l->setText(t);
    // An empty text gets an accessible name of one space.
    l->setAccessibleName(t.isEmpty() ? QString(" ") : t);
    // For scripts and tests (VYK2_TRACE).
    traceProgramme(QString("d\u00e9clenchement %1: %2").arg(i + 1).arg(t));
  }
  if (b_.ZoneSynchro)
    b_.ZoneSynchro->setAccessibleDescription(textes.join(", ") + " \u2014 Entr\u00e9e : choisir");
  if (b_.AideSeuilBtn) b_.AideSeuilBtn->setVisible(r.aideVisible);
}

void TvueAcquisitionQt::progression(int valeur, int maximum) {
  c_.Gauge->setRange(0, std::max(1, maximum));
  // The value is clamped into the range: 150 of 100 shows 100, and a maximum of 0 gives a range
  // 0..1.
  c_.Gauge->setValue(std::clamp(valeur, 0, std::max(1, maximum)));
}

void TvueAcquisitionQt::dureeEcoulee(const std::string& texte) {
  c_.DureeLabel->setText(q(texte));
}

void TvueAcquisitionQt::redessine() {
  if (auto* o = qobject_cast<TOscillo*>(c_.Oscillo)) o->redessine();
  tracePoints();
  // Where the time axis runs and where the first point lies on it (the
  // trigger instant is time 0).
  if (const TbaseDeTemps* t = graphe_.baseDeTemps; t && graphe_.NbreAff > 0) {
    const QString axe = QString("axe des temps: %1 %2, premier point %3")
                            .arg(t->Mini(), 0, 'g', 6)
                            .arg(t->Maxi(), 0, 'g', 6)
                            .arg(t->vecteurAff[0], 0, 'g', 6);
    if (axe != axeTrace_) traceProgramme(axeTrace_ = axe);
  }
}

void TvueAcquisitionQt::traceNouveauxPoints() {
  // Draws only the curves' new points, without the full redraw of redessine.
  if (auto* o = qobject_cast<TOscillo*>(c_.Oscillo)) o->traceCourbes();
  tracePoints();
}

// For scripts and tests (VYK2_TRACE): each new count of points shown, as
// the graph is redrawn or grows.
void TvueAcquisitionQt::tracePoints() {
  // Nothing is traced while the count is unchanged, so repeated redraws add no lines.
  if (graphe_.NbreAff == pointsTraces_) return;
  montreFourche();
  pointsTraces_ = graphe_.NbreAff;
  // The last point's time from the start of the recording, before the count
  // (which stays the last line while the graph grows).
  if (const TbaseDeTemps* t = graphe_.baseDeTemps; t && pointsTraces_ > 0)
    traceProgramme(QString("dernier point: %1 s").arg(t->vecteurAff[std::size_t(pointsTraces_ - 1)], 0, 'g', 9));
  // The counting instruments' values (the encoder's position, the heart
  // rate), which no input's reading shows.
  for (int slot : {4, 5})
    if (const Tvoie* v = graphe_.voie(slot); v && v->active && pointsTraces_ > 0)
      traceProgramme(QString("dernier point, voie %1: %2")
                         .arg(slot)
                         .arg(v->vecteurAff[std::size_t(pointsTraces_ - 1)], 0, 'g', 9));
  traceProgramme(QString("graphe: %1 points").arg(pointsTraces_));
}

// Writes each channel box's value label from the graph's current values; slots 0 and 1 are
// skipped.
void TvueAcquisitionQt::afficheValeurs() {
  for (auto& [slot, lab] : c_.LabelVoie) {
    const Tvoie* c = graphe_.voie(slot);
    if (!c || slot < 2) continue;
    // The frequency keeps four significant digits and shows nothing below 1 Hz.
    // The echo delay is never 0: until the first echo there is nothing to show.
    const QString t = !c->active ? QString(" ")
                      : slot == 5 ? q(c->AffVoltmetre())
                      : slot == 12 && c->valeurAff == 0 ? QString(" ")
                      : slot >= 6 && slot <= 10 ? q(c->formatUnite(valeurAffichable(*c, c->valeurAff)))
                                  : q(c->formatUnite(c->valeurAff));
    if (lab->text() != t) {
      lab->setText(t);
      lab->setAccessibleDescription(t);
      // The font is refitted only when the text changed.
      ajustePolice(lab);
    }
    // The first value a box shows after it changed.
    if (c->active && valeurATracer_[slot] && c->valeurAff != 0) {
      valeurATracer_[slot] = false;
      traceProgramme(QString("valeur %1: %2").arg(slot).arg(t));
    }
  }
  montreErreurFrequence();
  montreErreurBrulon();
  montreFourche();
}

void TvueAcquisitionQt::montreFourche() {
  auto* b = fenetre_.findChild<QWidget*>("PivaneVoieGB");
  // Checked against its parent, so the value is updated whenever the box itself is not hidden.
  if (!b || !b->isVisibleTo(b->parentWidget())) return;
  auto* lab = b->findChild<QLabel*>();
  if (!lab) return;
  // The fork is read by its events only: the last one recorded, or nothing.
  const Tvoie* z = graphe_.voie(4);
  const int n = graphe_.NbreAff;
  // The index n-1 is read only when it lies inside the fork channel's values; otherwise the label
  // shows a space.
  const QString t = z && z->active && n > 0 && std::size_t(n) <= z->vecteurAff.size()
                        ? q(z->formatUnite(z->vecteurAff[std::size_t(n - 1)]))
                        : QString(" ");
  if (lab->text() != t) lab->setText(t);
}

void TvueAcquisitionQt::montreErreurBrulon() {
  auto it = c_.GBvoie.find(12);
  if (it == c_.GBvoie.end()) return;
  auto* b = it->second->findChild<QToolButton*>("ErreurBrulonBtn");
  if (!b) return;
  const Tbrulon& u = *graphe_.brulon;
  // The error button shows only while the brulon is active and its measure failed; showing and
  // hiding are traced once each.
  const bool visible = u.active && u.erreurMesure;
  if (b->isVisibleTo(it->second) != visible) {
    b->setVisible(visible);
    traceProgramme(visible ? QString::fromUtf8("brulon: erreur") : QString::fromUtf8("brulon: mesure"));
  }
}

// Shrinks a label's font until its text fits its width. The label's first font is kept in a
// property, so each call starts again from that size rather than from an already shrunk one.
void ajustePolice(QLabel* lab) {
  QFont f = lab->property(proprietePoliceVoie).isValid() ? lab->property(proprietePoliceVoie).value<QFont>()
                                                          : lab->font();
  if (!lab->property(proprietePoliceVoie).isValid()) lab->setProperty(proprietePoliceVoie, f);
  const int largeur = lab->contentsRect().width();
  const bool pixels = f.pixelSize() > 0;
  // Keeps the font's unit (pixels or points) and steps down by one, never below 6; a zero width
  // skips the loop. At 12 points with text 130 px wide in a 100 px label, the size drops until the
  // text fits.
  for (int taille = pixels ? f.pixelSize() : f.pointSize();
       largeur > 0 && taille > 6 && QFontMetrics(f).horizontalAdvance(lab->text()) > largeur;) {
    --taille;
    if (pixels) f.setPixelSize(taille);
    else f.setPointSize(taille);
  }
  if (f != lab->font()) lab->setFont(f);
}

void TvueAcquisitionQt::montreErreurFrequence() {
  auto it = c_.GBvoie.find(5);
  if (it == c_.GBvoie.end()) return;
  auto* b = it->second->findChild<QToolButton*>("ErreurFrequenceBtn");
  if (!b) return;
  const Tfrequence& f = *graphe_.frequence;
  const bool visible = f.active && f.erreurMesure;
  // The tooltip and description are refreshed on each call, even when the button's visibility does
  // not change.
  const QString indice = QString::fromUtf8(f.texteSansSignal());
  if (b->isVisibleTo(it->second) != visible) {
    b->setVisible(visible);
    traceProgramme(visible ? QString::fromUtf8("fréquence: erreur %1").arg(indice)
                           : QString::fromUtf8("fréquence: signal"));
  }
  b->setToolTip(indice);
  b->setAccessibleDescription(indice);
}

void TvueAcquisitionQt::messageErreur(const std::string& texte) { principale_.messageErreur(texte); }

bool TvueAcquisitionQt::questionOuiNon(const std::string& texte) {
  return principale_.questionOuiNon(texte);
}

void TvueAcquisitionQt::posteMessage(int message) {
  // Dropped when no callback is set.
  if (recoitMessage) recoitMessage(message);
}

// "Acquisition en cours": on top of the main window, no close box; its
// button ends the fork's recording through the window's message queue.
void TvueAcquisitionQt::fenetreArretPivane(bool visible, const std::string& compteARebours) {
  // Hidden, not destroyed, so the same dialog is reused next time.
  if (!visible) {
    if (arretPivane_) arretPivane_->hide();
    return;
  }
  if (!arretPivane_) {
    // Built once, with the window as parent; customizing the hints down to a title leaves no close
    // button.
    arretPivane_ = new QDialog(&fenetre_, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                              Qt::WindowTitleHint);
    arretPivane_->setObjectName("PivaneStopDlg");
    arretPivane_->setWindowTitle("Acquisition en cours");
    arretPivane_->setAccessibleName("Acquisition en cours");
    arretPivane_->setAccessibleDescription("Arrêt de l'enregistrement avec la fourche optique");
    auto* v = new QVBoxLayout(arretPivane_);
    auto* compte = new QLabel(arretPivane_);
    compte->setObjectName("CompteAReboursLabel");
    compte->setAccessibleName("Arrêt automatique");
    v->addWidget(compte);
    auto* b = new QPushButton("Arrêt de l'acquisition avec la fourche", arretPivane_);
    b->setObjectName("ArretPivaneBtn");
    b->setAccessibleName(b->text());
    b->setAccessibleDescription("Termine l'enregistrement de la fourche optique");
    b->setDefault(true);
    v->addWidget(b);
    // The click goes through the message queue instead of ending the recording here; the
    // connection ends with the dialog.
    QObject::connect(b, &QPushButton::clicked, arretPivane_, [this] { posteMessage(messageArretPivane); });
  }
  auto* compte = arretPivane_->findChild<QLabel*>("CompteAReboursLabel");
  compte->setText(QString::fromStdString(compteARebours));
  // An empty countdown hides its label.
  compte->setVisible(!compteARebours.empty());
  // Sized and centred on the window only when it first appears; later calls update the countdown
  // and leave the dialog where the user moved it.
  if (!arretPivane_->isVisible()) {
    arretPivane_->adjustSize();
    arretPivane_->move(fenetre_.geometry().center() - arretPivane_->rect().center());
    arretPivane_->show();
  }
}
