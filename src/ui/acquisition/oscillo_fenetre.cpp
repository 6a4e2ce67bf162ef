/*
 * Connects the main window's graph to the mouse, drags, menu actions and screen states. Mouse
 * events on the graph go through eventFilter to mouvement, appui and relache: hovering shows the
 * nearest point's values and a resize cursor over a trigger line, pressing grabs the threshold or
 * pre-trigger line, and releasing applies its new place and re-reads the parameters. After each
 * drawing, apresDessin updates the abscissa buttons, schedules a new channel panel layout when
 * boxes changed, draws the held line again and keeps one line edit per marker. dispositionPanneau
 * sizes the channel boxes for the screen state fixeEtatEcran chose; the remaining methods copy,
 * print or save the graph.
 */
#include "ui/acquisition/oscillo_fenetre.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QBoxLayout>
#include <QTimer>
#include <algorithm>
#include <QStatusBar>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/deconnecte/deconnecte.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/affichage/source_dessin.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/display/canevas_qt.h"
#include "platform/folders/dossiers.h"
#include "ui/display/oscillo.h"
#include "ui/widgets/dialogue_fichier.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/acquisition/police_voie.h"

namespace {

// What an abscissa button carries when dragged onto the graph; a channel
// box carries the other type, which the graph refuses.
const char* const mimeAbscisse = "application/x-vyk2-abscisse";
const char* const mimeVoie = "application/x-vyk2-voie";

QString q(const std::string& s) { return QString::fromStdString(s); }

// The readout labels take the hovered channel's colour over a transparent background, so the curve
// stays visible under them.
QString couleurStyle(Tcouleur c) {
  return QString("color: %1; background: transparent;").arg(TcanevasQt::couleurQt(c).name());
}

}  // namespace

// The object filters the graph, the abscissa buttons, the channel boxes, the window and the
// channel panel: every route ends in eventFilter.
ToscilloFenetre::ToscilloFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  TOscillo* o = oscillo();
  o->installEventFilter(this);
  // Without tracking, MouseMove would arrive only with a button down and the hover readout would
  // not follow the mouse.
  o->setMouseTracking(true);
  o->setAcceptDrops(true);
  // The readout labels are children of the graph and let the mouse through, so moving over them
  // still reaches the graph's filter.
  for (QLabel** l : {&Labelx, &LabelY}) {
    *l = new QLabel(o);
    (*l)->setAttribute(Qt::WA_TransparentForMouseEvents);
    (*l)->hide();
  }
  Labelx->setObjectName("Labelx");
  LabelY->setObjectName("LabelY");
  Labelx->setAccessibleName("Abscisse du point désigné");
  LabelY->setAccessibleName("Valeur du point désigné");
  // The token kept here is the one the destructor hands back to remove the hook.
  jeton_ = o->ajouteApresDessin([this](QImage&, const TdessinGraphe&) { apresDessin(); });

  // The abscissa buttons, their hints, their drag onto the graph.
  for (auto& [tag, b] : fenetre_.AbscisseBtn) {
    // Tags 1, 3 and 5 have their own hints; any other tag, such as an input's, gets the channel
    // hint.
    const QString hint = tag == 1   ? "Temps en abscisse"
                         : tag == 3 ? "Entrée clavier en abscisse"
                         : tag == 5 ? "Fréquence en abscisse"
                                    : "Cliquer pour mettre la voie en abscisse";
    b->setEnabled(true);
    b->setToolTip(hint);
    b->setStatusTip(hint);
    b->setAccessibleDescription(hint);
    // The first caption is kept so majBoutonsAbscisse can put it back when a channel has no name.
    b->setProperty("captionNormale", b->text());
    b->installEventFilter(this);
    // The tag is captured by value: each button chooses its own slot.
    QObject::connect(b, &QPushButton::clicked, this, [this, slot = tag] { choisitAbscisse(slot); });
  }
  for (auto& [slot, box] : fenetre_.GBvoie) box->installEventFilter(this);
  // Named after their channels, the inputs' buttons go in slot order (V1
  // before V2), for the eye and for Tab.
  if (auto* h = qobject_cast<QBoxLayout*>(fenetre_.PanelAbscisse->layout())) {
    std::vector<QPushButton*> entrees;
    // premier falls to the lowest index an input button held: buttons at indexes 4 and 2 go back
    // at 2 and 3, in AbscisseBtn's order, each one after the previous in the tab chain.
    int premier = h->count();
    for (auto& [tag, b] : fenetre_.AbscisseBtn)
      if (tag >= 6 && h->indexOf(b) >= 0) {
        entrees.push_back(b);
        premier = std::min(premier, h->indexOf(b));
      }
    for (QPushButton* b : entrees) h->removeWidget(b);
    QWidget* avant = nullptr;
    for (QPushButton* b : entrees) {
      h->insertWidget(premier++, b);
      if (avant) QWidget::setTabOrder(avant, b);
      avant = b;
    }
  }

  // Screen states: F5, F6, their menu items and a double-click.
  TLogiqueFenetre& l = fenetre_.logique();
  // Asking again for the state in force returns to eNormal.
  l.basculeGraphePleinEcran = [this] { fixeEtatEcran(etatEcran_ == eOscillo ? eNormal : eOscillo); };
  l.basculeVoltmetrePleinEcran = [this] {
    fixeEtatEcran(etatEcran_ == eVoltmetre ? eNormal : eVoltmetre);
  };
  // Both screen actions are checkable so fixeEtatEcran can tick the one in force.
  for (const char* nom : {"&Graphe plein écran", "&Voltmètre plein écran"}) {
    QAction* a = fenetre_.actions.at(QString::fromUtf8(nom));
    a->setCheckable(true);
    fenetre_.livre(a);
  }
  QAction* graphe = fenetre_.actions.at(QString::fromUtf8("&Graphe plein écran"));
  QAction* volt = fenetre_.actions.at(QString::fromUtf8("&Voltmètre plein écran"));
  graphe->setStatusTip("Double-clic sur le graphe pour l'agrandir");
  volt->setStatusTip("Double-clic sur le graphe pour le réduire");

  QAction* copier = fenetre_.actions.at("Copier graphe");
  QAction* imprimer = fenetre_.actions.at("Imprimer");
  fenetre_.livre(copier);
  fenetre_.livre(imprimer);
  QObject::connect(copier, &QAction::triggered, this, [this] {
    QApplication::clipboard()->setImage(copieGraphe());
    traceProgramme("graphe copié");
  });
  QObject::connect(imprimer, &QAction::triggered, this, [this] { imprimeAvecDialogue(); });
  QAction* enregistrer = fenetre_.actions.at("Enregistrer graphe");
  fenetre_.livre(enregistrer);
  QObject::connect(enregistrer, &QAction::triggered, this, [this] { enregistreGrapheChoisi(); });

  QAction* repere = fenetre_.RepereBtn;
  repere->setStatusTip("place un repère à l'instant du clic");
  // From the keyboard too, without leaving the graph.
  repere->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  fenetre_.livre(repere);
  QObject::connect(repere, &QAction::triggered, this, [this] { placeRepere(); });

  // Before each menu opens, majMenus sets its items from the point count and configuration at that
  // moment; a null menu is skipped.
  for (QMenu* m : {fenetre_.GraphePopupMenu, fenetre_.FileMenu, fenetre_.Menu})
    if (m) QObject::connect(m, &QMenu::aboutToShow, this, [this] { majMenus(); });
  fenetre_.installEventFilter(this);
  fenetre_.PanelVoies->installEventFilter(this);
  dispositionPanneau();
}

// The window logic's callbacks capture this object: they are cleared so F5 and F6 no longer reach
// it once it is gone.
ToscilloFenetre::~ToscilloFenetre() {
  if (TOscillo* o = oscillo()) {
    o->retireApresDessin(jeton_);
    o->removeEventFilter(this);
  }
  fenetre_.removeEventFilter(this);
  fenetre_.PanelVoies->removeEventFilter(this);
  TLogiqueFenetre& l = fenetre_.logique();
  l.basculeGraphePleinEcran = nullptr;
  l.basculeVoltmetrePleinEcran = nullptr;
}

TOscillo* ToscilloFenetre::oscillo() const { return qobject_cast<TOscillo*>(fenetre_.Oscillo); }

// Only time and UnMega sweeps triggered on an edge or a threshold have lines the mouse can move.
bool ToscilloFenetre::modeDeplacable() const {
  const TgrapheVYK& g = acquisition_.graphe();
  return (g.ModeAcq == AcqTemps || g.ModeAcq == AcqUnMega) &&
         (g.ModeSynchro == S_front || g.ModeSynchro == S_seuil);
}

// Applying a new setting re-arms, which would cut a sweep short: not while
// its points arrive (waiting for the trigger is fine).
bool ToscilloFenetre::pointsEnArrivee() const {
  // Waiting for the trigger with no point yet is allowed; waiting with points already counted, or
  // updating results, is not.
  const TetatAcq e = acquisition_.controle().etat().etatAcq;
  return e == eaMajResul || (e == eaAttenteResul && acquisition_.graphe().NbreCourant > 0);
}

bool ToscilloFenetre::eventFilter(QObject* objet, QEvent* e) {
  TOscillo* o = oscillo();
  if (objet == o) {
    switch (e->type()) {
      case QEvent::MouseMove:
        mouvement(static_cast<QMouseEvent*>(e));
        break;
      case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) appui(static_cast<QMouseEvent*>(e));
        break;
      case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) relache(static_cast<QMouseEvent*>(e));
        break;
      case QEvent::MouseButtonDblClick:
        // A double-click acts as F5 and is consumed, so the graph never sees it.
        fenetre_.logique().FormKeyDown(TLogiqueFenetre::Touche::F5);
        return true;
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(e);
        // Only an abscissa payload is accepted; a channel box's drop is refused. Both are consumed
        // so the graph's own drag handling never runs.
        if (d->mimeData()->hasFormat(mimeAbscisse)) d->acceptProposedAction();
        else d->ignore();
        return true;
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        if (!d->mimeData()->hasFormat(mimeAbscisse)) {
          d->ignore();
          return true;
        }
        d->acceptProposedAction();
        // The payload is the slot number written as text.
        choisitAbscisse(QString::fromUtf8(d->mimeData()->data(mimeAbscisse)).toInt());
        return true;
      }
      default:
        break;
    }
    return false;
  }
  // A resize of the window or the channel panel lays the panel out again; the event still goes on.
  if (objet == &fenetre_ || objet == fenetre_.PanelVoies) {
    if (e->type() == QEvent::Resize) dispositionPanneau();
    return false;
  }
  // Abscissa buttons and channel boxes: a press then a move of 16 pixels
  // starts a drag.
  auto* w = qobject_cast<QWidget*>(objet);
  if (!w) return false;
  // A press records the source and its starting point; a release forgets the source, so a later
  // move starts nothing.
  if (e->type() == QEvent::MouseButtonPress) {
    auto* m = static_cast<QMouseEvent*>(e);
    if (m->button() == Qt::LeftButton) {
      sourceGlisse_ = objet;
      departGlisse_ = m->position().toPoint();
    }
  } else if (e->type() == QEvent::MouseButtonRelease) {
    sourceGlisse_ = nullptr;
  } else if (e->type() == QEvent::MouseMove && sourceGlisse_ == objet &&
             (static_cast<QMouseEvent*>(e)->buttons() & Qt::LeftButton)) {
    auto* m = static_cast<QMouseEvent*>(e);
    // The Manhattan length counts both axes: a move of (10, 5) gives 15 and starts nothing, (10,
    // 6) gives 16 and starts a drag.
    if ((m->position().toPoint() - departGlisse_).manhattanLength() < 16) return false;
    const int slot = w->property("Tag").toInt();
    const bool bouton = qobject_cast<QPushButton*>(w) != nullptr;
    const TgrapheVYK& g = acquisition_.graphe();
    const Tvoie* c = g.voie(slot);
    // A button drags only when the configuration allows it; a channel box only when its channel is
    // active.
    if (bouton ? !dragPermis() : !(c && c->active)) return false;
    // The source is forgotten before exec, so moves during the drag cannot start a second one.
    sourceGlisse_ = nullptr;
    auto* donnees = new QMimeData;
    donnees->setData(bouton ? mimeAbscisse : mimeVoie, QByteArray::number(slot));
    auto* glisse = new QDrag(w);
    glisse->setMimeData(donnees);
    // exec returns when the drag ends; the move that started it is consumed.
    glisse->exec(Qt::CopyAction);
    return true;
  }
  return false;
}

// p.index indexes the abscissa's and the channel's display vectors alike; the labels sit 8 pixels
// right of the point, 32 and 16 pixels above it, in window units shifted by the graph's origin.
void ToscilloFenetre::montreLecture(const TpointProche& p) {
  TOscillo* o = oscillo();
  const TsourceDessin& s = o->dessin().source;
  const Tvoie* abscisse = s.voie(s.voieAbscisse);
  const Tvoie* c = s.voie(p.slot);
  if (!abscisse || !c) return;
  const std::size_t i = std::size_t(p.index);
  Labelx->setText(" " + q(abscisse->formatUnite(abscisse->vecteurAff[i])) + " ");
  LabelY->setText(" " + q(c->NomValeurUnite(c->vecteurAff[i])) + " ");
  const QPoint ici = o->origine() + QPoint(p.x, p.y);
  for (QLabel* l : {Labelx, LabelY}) {
    l->setStyleSheet(couleurStyle(c->couleur));
    l->adjustSize();
    l->show();
    l->raise();
  }
  Labelx->move(ici.x() + 8, ici.y() - 32);
  LabelY->move(ici.x() + 8, ici.y() - 16);
  traceSiChange(derniereLecture_, "lecture:" + Labelx->text() + "|" + LabelY->text());
}

// Hover and readout lines reach the trace only when they change.
void ToscilloFenetre::traceSiChange(QString& dernier, const QString& ligne) {
  if (ligne == dernier) return;
  dernier = ligne;
  traceProgramme(ligne);
}

// While a line is held the mouse only moves it: each basculeLigne call toggles the line at a
// place, so the call at the old place takes it away before the new one draws it.
void ToscilloFenetre::mouvement(QMouseEvent* e) {
  TOscillo* o = oscillo();
  const QPoint p = e->position().toPoint() - o->origine();
  if (curseur_ != curNone) {
    if (e->buttons() & Qt::LeftButton) {
      const bool horizontale = curseur_ == curSynchro;
      o->basculeLigne(horizontale, horizontale ? pointCurseur_.y() : pointCurseur_.x());
      pointCurseur_ = p;
      o->basculeLigne(horizontale, horizontale ? p.y() : p.x());
    }
    return;
  }
  // The tooltip is cleared on each move and set again only over the threshold line.
  o->setToolTip(QString());
  const TdessinGraphe& d = o->dessin();
  const TpointProche proche = pointProche(d, p.x(), p.y());
  if (proche.index >= 0) {
    montreLecture(proche);
  } else {
    Labelx->hide();
    LabelY->hide();
  }
  const TgrapheVYK& g = acquisition_.graphe();
  const TbaseDeTemps* base = g.baseDeTemps;
  // The pre-trigger line counts only when the time base allows pre-triggering and its percentage
  // is above 0.
  const auto lignes = lignesDeclenchement(d, modeDeplacable(), base && base->PreAcqPermis,
                                          base && base->PreAcq100() > 0);
  const Tcurseur zone = survol(lignes, p.x(), p.y());
  // The zone goes to the trace once per change, not on every move.
  traceSiChange(dernierSurvol_, zone == curSynchro  ? "survol: seuil"
                                : zone == curPreAcq ? "survol: prédéclenchement"
                                                    : "survol: graphe");
  switch (zone) {
    case curSynchro:
      o->setCursor(Qt::SizeVerCursor);
      o->setToolTip("Cliquer-glisser pour changer le seuil de synchronisation");
      break;
    case curPreAcq:
      o->setCursor(Qt::SizeHorCursor);
      break;
    case curNone:
      o->setCursor(Qt::ArrowCursor);
      break;
  }
}

// curseur_ is reset first, so a press off the lines, or in a mode without movable lines, grabs
// nothing.
void ToscilloFenetre::appui(QMouseEvent* e) {
  TOscillo* o = oscillo();
  curseur_ = curNone;
  if (!modeDeplacable()) return;
  const QPoint p = e->position().toPoint() - o->origine();
  const TgrapheVYK& g = acquisition_.graphe();
  const TbaseDeTemps* base = g.baseDeTemps;
  // true stands for modeDeplacable, already checked just above.
  const auto lignes = lignesDeclenchement(o->dessin(), true, base && base->PreAcqPermis,
                                          base && base->PreAcq100() > 0);
  curseur_ = curseurAuClic(lignes, p.x(), p.y());
  // A new level re-arms at once, as a repeated threshold sweep should; a
  // new pre-trigger waits for the sweep under way to end.
  if (curseur_ == curPreAcq && pointsEnArrivee()) curseur_ = curNone;
  if (curseur_ == curNone) {
    o->setCursor(Qt::ArrowCursor);
    return;
  }
  pointCurseur_ = p;
  const bool horizontale = curseur_ == curSynchro;
  o->basculeLigne(horizontale, horizontale ? p.y() : p.x());
}

// The line is taken away at its last held place, then the value is read at the release position.
void ToscilloFenetre::relache(QMouseEvent* e) {
  if (curseur_ == curNone) return;
  TOscillo* o = oscillo();
  const QPoint p = e->position().toPoint() - o->origine();
  const bool horizontale = curseur_ == curSynchro;
  o->basculeLigne(horizontale, horizontale ? pointCurseur_.y() : pointCurseur_.x());
  const Tcurseur fait = curseur_;
  curseur_ = curNone;
  o->setCursor(Qt::ArrowCursor);
  TgrapheVYK& g = acquisition_.graphe();
  TcontroleAcquisition& c = acquisition_.controle();
  const TdessinGraphe& d = o->dessin();
  if (fait == curSynchro) {
    // In single-shot mode the new threshold is only drawn; the parameters are not read again.
    g.setSeuilSynchro(seuilAuPixel(d, p.y()));
    traceProgramme(QString("seuil glissé: %1").arg(g.seuilSynchroReal()));
    if (g.monocoup) {
      o->redessine();
      return;
    }
  } else {
    // A release left of the graph that gives -12 % is kept at 0 %.
    const int pourcent = std::clamp(pourcentPreAcq(d, p.x()), 0, 100);
    if (g.baseDeTemps) g.baseDeTemps->fixePreAcq100(pourcent);
    traceProgramme(QString("prédéclenchement glissé: %1 %").arg(pourcent));
  }
  // Reading the parameters again applies the new value, then the settings are shown.
  c.DebutLectureParametres();
  c.AfficheReglage();
}

// The current abscissa's button is checked again first: when the choice is refused, the clicked
// button does not stay checked.
void ToscilloFenetre::choisitAbscisse(int slot) {
  TgrapheVYK& g = acquisition_.graphe();
  if (auto it = fenetre_.AbscisseBtn.find(g.voieAbscisse); it != fenetre_.AbscisseBtn.end())
    it->second->setChecked(true);
  // Refused when the slot is already the abscissa, has no channel, or a sweep's points are
  // arriving.
  if (slot == g.voieAbscisse || !g.voie(slot) || pointsEnArrivee()) return;
  g.voieAbscisse = slot;
  if (auto it = fenetre_.AbscisseBtn.find(slot); it != fenetre_.AbscisseBtn.end())
    it->second->setChecked(true);
  traceProgramme(QString("abscisse: voie %1").arg(slot));
  acquisition_.controle().DebutLectureParametres();
  acquisition_.controle().AfficheReglage();
}

void ToscilloFenetre::placeRepere() {
  TgrapheVYK& g = acquisition_.graphe();
  TOscillo* o = oscillo();
  TrepereDessin r;
  // From the set itself: the last drawing may be older than the last point.
  r.Valeur = instantRepere(sourceDessin(g));
  // The marker is shown after the next drawing, when apresDessin gives it its line edit.
  g.ListeRepere.push_back(r);
  traceProgramme(QString("repère %1: %2 s").arg(g.ListeRepere.size()).arg(r.Valeur));
  o->redessine();
}

void ToscilloFenetre::apresDessin() {
  TgrapheVYK& g = acquisition_.graphe();
  TOscillo* o = oscillo();
  // Settings applied (a channel renamed, switched on or off, a configuration
  // read) end in a drawing: the buttons follow, and the channel panel is laid
  // out again when a box came or went, or a box would keep the height it had
  // inactive and cut its value's digits.
  majBoutonsAbscisse();
  // Two characters per slot 4 to 12, box visible then channel active: a visible box with an active
  // channel adds "11".
  QString signature;
  for (int slot = 4; slot <= 12; ++slot) {
    const auto it = fenetre_.GBvoie.find(slot);
    const Tvoie* c = g.voie(slot);
    signature += it != fenetre_.GBvoie.end() && it->second->isVisibleTo(fenetre_.PanelVoies) ? '1' : '0';
    signature += c && c->active ? '1' : '0';
  }
  if (signature != signaturePanneau_) {
    signaturePanneau_ = signature;
    // singleShot(0) lays the panel out once this drawing has returned, not from inside it.
    QTimer::singleShot(0, this, [this] { dispositionPanneau(); });
  }
  // A full redraw (a new sweep, a resize) wiped the dragged line: it is
  // drawn again where the mouse holds it.
  if (curseur_ != curNone) {
    const bool horizontale = curseur_ == curSynchro;
    o->basculeLigne(horizontale, horizontale ? pointCurseur_.y() : pointCurseur_.x());
  }
  // The line edits are trimmed or grown to one per marker, edit i holding marker i's text.
  while (edits_.size() > g.ListeRepere.size()) {
    delete edits_.back();
    edits_.pop_back();
  }
  while (edits_.size() < g.ListeRepere.size()) {
    const std::size_t i = edits_.size();
    auto* e = new QLineEdit(o);
    e->setObjectName(QString("Repere%1").arg(i + 1));
    e->setAccessibleName(QString("Repère %1").arg(i + 1));
    e->setAccessibleDescription("Nom du repère placé sur le graphe");
    QFont f("Calibri");
    f.setPointSize(12);
    e->setFont(f);
    QPalette p = e->palette();
    p.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, Qt::black);
    e->setPalette(p);
    e->setFixedWidth(100);
    e->setText(q(g.ListeRepere[i].texte));
    QObject::connect(e, &QLineEdit::textChanged, this, [this, e](const QString& t) {
      TgrapheVYK& graphe = acquisition_.graphe();
      // The edit's position is looked up at each change, so its text goes to the marker of the
      // same index.
      for (std::size_t k = 0; k < edits_.size() && k < graphe.ListeRepere.size(); ++k)
        if (edits_[k] == e) graphe.ListeRepere[k].texte = t.toStdString();
    });
    edits_.push_back(e);
  }
  // Markers are placed along curve 1's abscissa; XWindow gives -1 for an instant off the graph and
  // that edit is hidden.
  const TCourbe* t = o->dessin().courbe(1);
  for (std::size_t i = 0; i < edits_.size(); ++i) {
    const TrepereDessin& r = g.ListeRepere[i];
    const int x = t ? t->XWindow(r.Valeur) : -1;
    QLineEdit* e = edits_[i];
    e->setVisible(x != -1);
    if (x != -1) {
      // The 100-pixel edit is centred on the marker: x - 50, at the marker's own box height.
      e->move(o->origine() + QPoint(x - e->width() / 2, r.boiteHaut));
      e->raise();
    }
  }
}

// eOscillo hides the channel and mode panels; eVoltmetre hides the graph and the mode panel and
// lets the channel panel stretch; eNormal shows all three, the channel panel fixed at 150 pixels.
void ToscilloFenetre::fixeEtatEcran(tEtatEcran etat) {
  etatEcran_ = etat;
  fenetre_.actions.at(QString::fromUtf8("&Graphe plein écran"))->setChecked(etat == eOscillo);
  fenetre_.actions.at(QString::fromUtf8("&Voltmètre plein écran"))->setChecked(etat == eVoltmetre);
  QWidget* voies = fenetre_.PanelVoies;
  fenetre_.PanelOscillo->setVisible(etat != eVoltmetre);
  fenetre_.PanelMode->setVisible(etat == eNormal);
  voies->setVisible(etat != eOscillo);
  if (etat == eVoltmetre) {
    voies->setMinimumWidth(0);
    voies->setMaximumWidth(QWIDGETSIZE_MAX);
    voies->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  } else {
    voies->setFixedWidth(150);
  }
  fenetre_.PanelMode->setFixedWidth(150);
  traceProgramme(etat == eOscillo     ? "écran: graphe"
                 : etat == eVoltmetre ? "écran: voltmètre"
                                      : "écran: normal");
  dispositionPanneau();
  oscillo()->redessine();
}

// The time button (tag 1) is always shown, the others only for an active channel; unchanged texts
// are skipped.
void ToscilloFenetre::majBoutonsAbscisse() {
  const TgrapheVYK& g = acquisition_.graphe();
  for (auto& [tag, b] : fenetre_.AbscisseBtn) {
    const Tvoie* c = g.voie(tag);
    b->setVisible(tag == 1 || (c && c->active));
    // An input's button says which channel it puts in abscissa: the bar's
    // numbering is not the inputs' own.
    const bool nomme = tag >= 6 && c && !c->nom.empty();
    const QString texte = nomme ? q(c->nom) : b->property("captionNormale").toString();
    if (b->text() == texte) continue;
    b->setText(texte);
    b->setAccessibleName("Abscisse " + texte);
  }
}

void ToscilloFenetre::dispositionPanneau() {
  TgrapheVYK& g = acquisition_.graphe();
  // The header takes half the central width, but not under 50: a width of 80 gives 50.
  if (QLabel* h = fenetre_.Header[0]) h->setFixedWidth(std::max(50, fenetre_.centralWidget()->width() / 2));
  majBoutonsAbscisse();
  std::vector<TvoiePanneau> voies;
  // A slot counts as active only when its channel is active and its box is shown in the panel.
  for (int slot = 4; slot <= 12; ++slot) {
    auto it = fenetre_.GBvoie.find(slot);
    if (it == fenetre_.GBvoie.end()) continue;
    const Tvoie* c = g.voie(slot);
    voies.push_back({slot, c && c->active && it->second->isVisibleTo(fenetre_.PanelVoies),
                     it->second->title().toStdString()});
  }
  std::vector<TboiteVoie> boites;
  // Outside the voltmeter screen the layout follows the window's height; the fork mode has its own
  // voltmeter layout.
  if (etatEcran_ != eVoltmetre) {
    boites = dispositionNormale(voies, fenetre_.height());
  } else if (g.ModeAcq == AcqPivane) {
    boites = dispositionVoltmetreFourche(voies, fenetre_.PanelVoies->width());
  } else {
    int activee = 0;
    boites = dispositionVoltmetre(voies, fenetre_.PanelVoies->width(), fenetre_.PanelVoies->height(),
                                  activee);
    // A nonzero activee names the channel the layout switched on; the parameters are read again so
    // it is measured.
    if (activee) {
      // An empty panel would show nothing to read from afar.
      g.voie(activee)->active = true;
      acquisition_.controle().DebutLectureParametres();
      acquisition_.controle().AfficheReglage();
    }
  }
  for (const TboiteVoie& b : boites) {
    QGroupBox* box = fenetre_.GBvoie.at(b.slot);
    // Hidden boxes keep their size; shown ones get at least 24 pixels and a font of at least 6.
    if (!box->isVisibleTo(fenetre_.PanelVoies)) continue;
    box->setFixedHeight(std::max(b.hauteur, 24));
    QFont f = box->font();
    if (b.fontePixels) f.setPixelSize(std::max(b.fonte, 6));
    else f.setPointSize(std::max(b.fonte, 6));
    box->setFont(f);
    if (auto it = fenetre_.LabelVoie.find(b.slot); it != fenetre_.LabelVoie.end() && b.fonteValeur > 0) {
      QFont v = it->second->font();
      if (b.valeurPixels) v.setPixelSize(b.fonteValeur);
      else v.setPointSize(b.fonteValeur);
      it->second->setFont(v);
      it->second->setProperty(proprietePoliceVoie, v);
      ajustePolice(it->second);
    }
    if (b.nomSurBouton)
      if (auto it = fenetre_.AbscisseBtn.find(b.slot); it != fenetre_.AbscisseBtn.end())
        if (const Tvoie* c = g.voie(b.slot)) it->second->setText(q(c->nom));
  }
}

void ToscilloFenetre::majMenus() {
  const TgrapheVYK& g = acquisition_.graphe();
  // With no point displayed, copying, printing and saving are disabled, and "Enregistrer données"
  // is hidden.
  const bool points = g.NbreAff > 0;
  const auto a = [this](const char* nom) -> QAction* {
    auto it = fenetre_.actions.find(QString::fromUtf8(nom));
    return it == fenetre_.actions.end() ? nullptr : it->second;
  };
  if (QAction* x = a("Copier graphe")) fenetre_.active(x, points);
  if (QAction* x = a("Imprimer")) fenetre_.active(x, points);
  if (QAction* x = a("Enregistrer graphe")) fenetre_.active(x, points);
  if (QAction* x = a("Enregistrer données")) x->setVisible(points);
  if (QAction* x = a("Copier données")) fenetre_.active(x, points);
  if (QAction* x = a("Mode &déconnecté")) x->setVisible(TenregistrementDeconnecte::disponible(g));
  const TreglagesConfig& config = fenetre_.logique().config;
  if (QAction* x = a("GTBF sur SA0 ou SA1")) {
    // The same action reads "&GBF G0" when the link's PuxActif is set.
    x->setText(fenetre_.liaison().PuxActif ? "&GBF G0" : "&GTBF sur SA0 ou SA1");
    x->setVisible(config.voieUtile(vGBF));
  }
  if (QAction* x = a("Sortie PWM")) x->setVisible(config.voieUtile(vSortiePWM));
  if (QAction* x = a("KB 71-2")) x->setVisible(config.voieUtile(vKB712));
}

bool ToscilloFenetre::dragPermis() const { return fenetre_.logique().config.dragPermis; }

QImage ToscilloFenetre::copieGraphe() { return oscillo()->copie(); }

bool ToscilloFenetre::imprime(QPrinter& imprimante) { return oscillo()->imprime(imprimante); }

void ToscilloFenetre::imprimeAvecDialogue() {
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setDocName("Graphe VYK2");
  // Without a printer the dialog offers its PDF file, in the user's documents.
  if (QPrinterInfo::defaultPrinter().isNull()) {
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    QString dossier = q(cheminDocuments());
    if (!QFileInfo(dossier).isDir()) dossier = QDir::homePath();
    imprimante.setOutputFileName(dossier + "/graphe.pdf");
  }
  QPrintDialog d(&imprimante, &fenetre_);
  d.setObjectName("PrintDialog");
  d.setWindowTitle("Imprimer le graphe");
  d.setAccessibleName("Imprimer le graphe");
  d.setAccessibleDescription("Choix de l'imprimante, ou d'un fichier PDF");
  traceProgramme("dialogue: impression");
  if (d.exec() != QDialog::Accepted) return;
  // The error names the file for a PDF and the printer otherwise.
  const bool pdf = imprimante.outputFormat() == QPrinter::PdfFormat;
  const QString ou = pdf ? imprimante.outputFileName() : imprimante.printerName();
  if (!imprime(imprimante)) {
    QMessageBox::critical(&fenetre_, "Erreur",
                          pdf ? "Le fichier " + ou + " n'a pas pu être écrit."
                              : "L'imprimante " + ou + " a refusé le document.");
    return;
  }
  traceProgramme("graphe imprimé: " + ou);
  if (pdf) fenetre_.vue().afficheStatut(1, ("Graphe enregistré dans " + ou).toStdString());
}

// Returns an empty string on success, else the message to show: ".pdf" gives an A4 portrait PDF,
// ".png" an image, and "graphe.jpg" the naming message.
QString ToscilloFenetre::enregistreGraphe(const QString& chemin) {
  const QString suffixe = QFileInfo(chemin).suffix().toLower();
  if (suffixe == "pdf") {
    QPrinter imprimante(QPrinter::HighResolution);
    imprimante.setDocName("Graphe VYK2");
    imprimante.setOutputFormat(QPrinter::PdfFormat);
    imprimante.setOutputFileName(chemin);
    imprimante.setPageSize(QPageSize(QPageSize::A4));
    imprimante.setPageOrientation(QPageLayout::Portrait);
    // QPrinter says nothing of a file it could not make: look for it.
    if (!imprime(imprimante) || QFileInfo(chemin).size() == 0)
      return "Le fichier " + chemin + " n'a pas pu être écrit.";
    return {};
  }
  if (suffixe == "png") {
    if (!copieGraphe().save(chemin, "PNG")) return "Le fichier " + chemin + " n'a pas pu être écrit.";
    return {};
  }
  return "Choisir un nom de fichier en .pdf ou en .png.";
}

void ToscilloFenetre::enregistreGrapheChoisi() {
  QString chemin;
  // When choisitFichierGraphe is set it gives the path and no dialog opens; an empty path means
  // nothing is saved.
  if (choisitFichierGraphe) {
    chemin = choisitFichierGraphe();
  } else {
    TdialogueFichier d(&fenetre_, "Enregistrer le graphe", q(cheminDocuments()),
                       "Document PDF (*.pdf);;Image PNG (*.png)");
    d.setObjectName("SaveGraphDialog");
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setDefaultSuffix("pdf");
    // Choosing the PNG filter makes a name typed without extension end in ".png".
    connect(&d, &QFileDialog::filterSelected, &d,
            [&d](const QString& f) { d.setDefaultSuffix(f.contains("png") ? "png" : "pdf"); });
    traceProgramme("dialogue fichier: enregistrer le graphe");
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) chemin = d.selectedFiles().front();
  }
  if (chemin.isEmpty()) return;
  const QString erreur = enregistreGraphe(chemin);
  if (!erreur.isEmpty()) {
    QMessageBox::critical(&fenetre_, "Erreur", erreur);
    return;
  }
  traceProgramme("graphe enregistré: " + chemin);
  fenetre_.vue().afficheStatut(1, ("Graphe enregistré dans " + chemin).toStdString());
}
