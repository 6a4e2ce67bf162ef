/*
 * Implements the main window's view interfaces over the controls of TcontrolesFenetre: status
 * texts, the "interface absent" panel, the wait cursor, message boxes, the ROM update dialog,
 * window placement and the list of screens. The wait cursor's state is kept in sablier_, so each
 * modal box can drop it while the box is open and put it back afterwards. The ROM update dialog is
 * created on first use and held through a QPointer, so calls that come after it has been deleted
 * do nothing. Status texts and several window events are also written to the trace.
 */
#include "ui/shell/vue_principale.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <algorithm>

#include "core/base/messages_appelant.h"
#include "core/shell/textes.h"
#include "ui/display/oscillo.h"
#include "ui/shell/apropos.h"
#include "ui/shell/miseajourrom.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/polices.h"
#include "ui/shell/trace.h"
#include "ui/shell/services_bureau.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void nomme(QWidget* w, const QString& nom, const QString& description) {
  w->setAccessibleName(nom);
  w->setAccessibleDescription(description);
}

}  // namespace

TvuePrincipale::TvuePrincipale(QMainWindow& fenetre, TcontrolesFenetre& controles)
    : fenetre_(fenetre), c_(controles) {}

TvuePrincipale::~TvuePrincipale() = default;

void TvuePrincipale::trace(const QString& ligne) { traceProgramme(ligne); }

// --- IVueLiaison ---

void TvuePrincipale::afficheStatut(int panneau, const std::string& texte) {
  // Header holds only two labels, so any other panel index is ignored without a word.
  if (panneau < 0 || panneau > 1) return;
  c_.Header[panneau]->setText(q(texte));
  c_.Header[panneau]->setAccessibleDescription(q(texte));
  // Panel 1 is narrow: its whole message on hovering.
  c_.Header[panneau]->setToolTip(q(texte));
  trace(QString("statut %1: ").arg(panneau) + q(texte));
}

void TvuePrincipale::afficheBrixoAbsent(bool visible) {
  c_.BrixoAbsent->setVisible(visible);
  // qobject_cast yields null unless the graph widget really is a TOscillo, so the present flag is
  // set only on that widget.
  if (auto* o = qobject_cast<TOscillo*>(c_.Oscillo)) o->setPresent(!visible);
  if (visible) {
    c_.VerifierBtn->setFocus();
    // The last values read are no longer what the inputs hold.
    for (auto& [slot, lab] : c_.LabelVoie) {
      // A channel label that was never filled stays empty instead of getting the "no value" text.
      if (lab->text().trimmed().isEmpty()) continue;
      lab->setText(QString::fromUtf8(texte::aucuneValeur));
      lab->setAccessibleDescription(QString::fromUtf8(texte::aucuneValeurDescription));
    }
  }
  trace(visible ? "BrixoAbsent: visible" : "BrixoAbsent: caché");
  // Where "Vérifier puis cliquer ici" lies in the window, once laid out,
  // for scripts that press it as a user would.
  if (visible)
    QTimer::singleShot(0, c_.VerifierBtn, [this] {
      // The zero-delay timer runs after pending layout. The panel may have been hidden again by
      // then, and then nothing is traced.
      if (!c_.VerifierBtn->isVisible()) return;
      const QPoint p = c_.VerifierBtn->mapTo(c_.VerifierBtn->window(), c_.VerifierBtn->rect().center());
      trace(QString::fromUtf8("Vérifier: %1 %2").arg(p.x()).arg(p.y()));
    });
}

void TvuePrincipale::curseurSablier(bool actif) {
  // Qt stacks override cursors, so setting one twice and restoring once would leave the wait
  // cursor. This guard keeps each set paired with exactly one restore.
  if (actif == sablier_) return;
  sablier_ = actif;
  if (actif) QApplication::setOverrideCursor(Qt::WaitCursor);
  else QApplication::restoreOverrideCursor();
}

void TvuePrincipale::messageErreur(const std::string& texte) {
  // Texts meant for the caller only reach the trace and open no box.
  if (messagePourAppelant(texte)) {
    traceProgramme("message pour l'appelant: " + q(texte));
    return;
  }
  // The hourglass is saved and cleared so the user sees a normal cursor over the modal box, then
  // restored as it was before.
  const bool sablier = sablier_;
  curseurSablier(false);
  traceProgramme("message: " + q(texte));
  QMessageBox::critical(&fenetre_, "Erreur", lignesMessage(texte));
  curseurSablier(sablier);
}

bool TvuePrincipale::questionOuiNon(const std::string& texte) {
  const bool sablier = sablier_;
  curseurSablier(false);
  const auto r = QMessageBox::question(&fenetre_, "Confirmation", q(texte),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  curseurSablier(sablier);
  return r == QMessageBox::Yes;
}

void TvuePrincipale::rappelMiseAJourRom(const std::string& texte,
                                        std::function<void(ReponseRappel)> reponse) {
  // Not modal: the detection it interrupts goes on, and a window nobody
  // is in front of (a script, a class starting up) still gets its interface.
  auto* m = new QMessageBox(QMessageBox::Information, "Dialogue", q(texte), QMessageBox::NoButton,
                            &fenetre_);
  m->setObjectName("RappelRom");
  // The box deletes itself once closed. The captured pointer plus is only compared while the box
  // still exists, inside its own signal.
  m->setAttribute(Qt::WA_DeleteOnClose);
  m->setWindowModality(Qt::NonModal);
  QPushButton* ok = m->addButton("OK", QMessageBox::AcceptRole);
  QPushButton* plus = m->addButton("Ne plus reposer la question", QMessageBox::RejectRole);
  nomme(ok, "OK", "Faire la mise à jour plus tard");
  nomme(plus, "Ne plus reposer la question", "Ne plus rappeler la mise à jour");
  m->setDefaultButton(ok);
  // Closing the box is no answer to stop asking.
  m->setEscapeButton(ok);
  // With m as the context object, the connection dies with the box. Escape clicks ok, so it also
  // reports ReponseRappel::ok.
  QObject::connect(m, &QMessageBox::buttonClicked, m, [reponse, plus](QAbstractButton* b) {
    reponse(b == plus ? ReponseRappel::nePlusReposer : ReponseRappel::ok);
  });
  m->show();
  trace("rappel: " + q(texte));
}

// With no interface, Acquisition stays visible but greyed, RàZ and Stop are hidden, and the
// graph's print and copy entries are switched off through c_.active.
void TvuePrincipale::commandesSansInterface() {
  c_.RazBtn->setVisible(false);
  c_.StopBtn->setVisible(false);
  c_.AcquisitionBtn->setVisible(true);
  c_.AcquisitionBtn->setEnabled(false);
  c_.DefaireBtn->setEnabled(false);
  c_.TavelmorBtn->setEnabled(false);
  for (const char* item : {"Imprimer", "Copier graphe", "Copier données"})
    c_.active(c_.actions[item], false);
}

void TvuePrincipale::boutonReconVisible(bool visible) { c_.ReconBtn->setVisible(visible); }

// The session answers the detection's end itself.
void TvuePrincipale::chargeConfigurationEnAttente() {}

void TvuePrincipale::ouvreMiseAJourRom() {
  // Made on first use only. After deleteLater has run, the QPointer reads null, so the next call
  // builds a new dialog.
  if (!miseAJourRom_) miseAJourRom_ = new TMiseAJourRomDlg(&fenetre_);
  miseAJourRom_->show();
}

void TvuePrincipale::progressionMiseAJourRom(int valeur) {
  if (miseAJourRom_) miseAJourRom_->progression(valeur);
}

void TvuePrincipale::messageMiseAJourRom(const std::string& ligne1, const std::string& ligne2) {
  if (miseAJourRom_) miseAJourRom_->message(q(ligne1), q(ligne2));
}

bool TvuePrincipale::arretMiseAJourDemande() {
  // Reads as false when no dialog is open.
  return miseAJourRom_ && miseAJourRom_->arretDemande();
}

void TvuePrincipale::fermeMiseAJourRom() {
  // The deletion is deferred, which lets this be called while the dialog is still handling an
  // event. The QPointer then clears itself.
  if (miseAJourRom_) miseAJourRom_->deleteLater();
}

// --- IVueFenetre ---

void TvuePrincipale::afficheLegende(const std::string& texte) { fenetre_.setWindowTitle(q(texte)); }

// Frame height minus client height gives the title bar and borders, e.g. 860 − 829 = 31.
int TvuePrincipale::hauteurNonClient() { return fenetre_.frameGeometry().height() - fenetre_.geometry().height(); }

void TvuePrincipale::fixePolicePanelMode(int points) {
  QFont f = c_.PanelMode->font();
  // Returns early when the size is unchanged, so the two fonts are not set again for nothing.
  if (f.pointSize() == points) return;
  f.setPointSize(points);
  c_.PanelMode->setFont(f);
  // The elapsed-time display keeps its own size.
  c_.DureeLabel->setFont(policeDuree());
}

PlacementFenetre TvuePrincipale::placement() {
  PlacementFenetre p;
  // 0 normal, 1 minimised, 2 maximised. Maximised is tested first.
  p.etat = fenetre_.isMaximized() ? 2 : fenetre_.isMinimized() ? 1 : 0;
  // A maximised or minimised window gives its restored geometry, so the saved size is not the one
  // that fills the screen.
  const QRect g = fenetre_.isMaximized() || fenetre_.isMinimized() ? fenetre_.normalGeometry() : fenetre_.frameGeometry();
  p.hauteur = g.height();
  p.largeur = g.width();
  p.haut = g.top();
  p.gauche = g.left();
  return p;
}

void TvuePrincipale::restaurePlacement(const PlacementFenetre& p) {
  // The logic has brought it onto a screen already.
  const QRect g(p.gauche, p.haut, std::max(p.largeur, fenetre_.minimumWidth()),
                std::max(p.hauteur, fenetre_.minimumHeight()));
  if (g != fenetre_.frameGeometry()) {
    // resize takes the client size, so the frame's excess is taken off first: a 1080×860 frame
    // around a 1072×829 client gives a resize by 8×31 less. move places the frame's top-left
    // corner.
    fenetre_.resize(g.size() - (fenetre_.frameGeometry().size() - fenetre_.size()));
    fenetre_.move(g.topLeft());
  }
  // A window that was minimised at close still opens where it can be seen.
  if (p.etat == 2) fenetre_.showMaximized();
}

std::vector<RectangleEcran> TvuePrincipale::ecrans() {
  std::vector<RectangleEcran> r;
  QList<QScreen*> liste = QGuiApplication::screens();
  // The primary screen is moved to the front, so entry 0 is always it. removeAll before prepend
  // keeps it from being listed twice.
  if (QScreen* primaire = QGuiApplication::primaryScreen()) {
    liste.removeAll(primaire);
    liste.prepend(primaire);
  }
  for (const QScreen* s : liste) {
    // The available area leaves out task bars and docks.
    const QRect a = s->availableGeometry();
    r.push_back({a.left(), a.top(), a.width(), a.height()});
  }
  return r;
}

void TvuePrincipale::boutonRazVisible(bool visible) { c_.RazBtn->setVisible(visible); }

void TvuePrincipale::curseurNormal() { curseurSablier(false); }

void TvuePrincipale::afficheAPropos(const std::string& ligneInterface) {
  // The box is built once and reused, and exec shows it as a modal dialog.
  if (!about_) about_ = new TAboutBox(&fenetre_);
  about_->fixeInterface(q(ligneInterface));
  about_->exec();
}

void TvuePrincipale::ouvreAide(int contexte) {
  // When no help window is set, an error box stands in for the help.
  if (aide) aide->montre(contexte);
  else messageErreur(texte::aideAbsente);
}

void TvuePrincipale::fermeFenetre() { fenetre_.close(); }
