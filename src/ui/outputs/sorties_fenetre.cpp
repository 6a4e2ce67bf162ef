/*
 * Connects the accessory-menu output commands and the two relay buttons of the main window to
 * their handlers. Each output window is created at first use and kept until destruction. The
 * windows get callbacks that route their commands to the link, their errors to a message box and
 * their closing back to unchecking the menu item. The two presets suspend the acquisition around a
 * modal dialog: cancelling ends the suspension, while accepting applies the preset, clears the
 * recording and redisplays the settings. retablit is installed as the logic's sortiesRetablies
 * hook in the constructor and cleared in the destructor.
 */
#include "ui/outputs/sorties_fenetre.h"

#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/preselections/preselections.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "core/outputs/pwm/sortie_pwm.h"
#include "core/outputs/relais/relais.h"
#include "core/shell/aide.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/outputs/generateur_fenetre.h"
#include "ui/outputs/generateur_pux_fenetre.h"
#include "ui/outputs/kb712_fenetre.h"
#include "ui/outputs/phase_valeur_dlg.h"
#include "ui/outputs/pwm_fenetre.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/contexte_aide.h"

namespace {
// One help context shared by all four output windows.
constexpr int aideGenerateur = aide::generateurs;
constexpr const char* sortiesRetablies = "Interface retrouvée : sorties et relais remis comme affichés";
}  // namespace

TsortiesFenetre::TsortiesFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  // Looks an item up by caption and lifts its "not yet available" mark with livre. It returns null
  // when the menu has no such caption, so the matching connection below is skipped.
  const auto action = [this](const char* nom) -> QAction* {
    auto it = fenetre_.actions.find(QString::fromUtf8(nom));
    if (it == fenetre_.actions.end()) return nullptr;
    fenetre_.livre(it->second);
    return it->second;
  };
  fenetre_.logique().sortiesRetablies = [this] { retablit(); };
  if (fenetre_.Menu)
    connect(fenetre_.Menu, &QMenu::aboutToShow, this,
            [] { traceProgramme(QString::fromUtf8("sorties: menu accessoires")); });
  // Checkable: the check follows whether a generator window is open, and closing the window
  // unchecks it through decoche.
  if (QAction* a = action("GTBF sur SA0 ou SA1")) {
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [this](bool oui) {
      if (oui) {
        // The window of the interface in use.
        QWidget* g = fenetre_.liaison().PuxActif ? static_cast<QWidget*>(generateurPux())
                                                 : static_cast<QWidget*>(generateur());
        g->show();
        g->raise();
        g->activateWindow();
        traceProgramme(QString::fromUtf8("générateur: fenêtre ouverte"));
      } else {
        // Whichever of the two generator windows exists is closed.
        if (generateur_) generateur_->close();
        if (generateurPux_) generateurPux_->close();
      }
    });
  }
  // Triggered rather than toggled: this item is not made checkable, and the PWM window gets no
  // ferme callback.
  if (QAction* a = action("Sortie PWM"))
    connect(a, &QAction::triggered, this, [this] {
      pwm()->show();
      pwm()->raise();
      pwm()->activateWindow();
    });
  if (QAction* a = action("KB 71-2")) {
    a->setText("&KB 71-2");
    a->setCheckable(true);
    connect(a, &QAction::toggled, this, [this](bool oui) {
      if (oui) {
        kb712()->show();
        kb712()->raise();
        kb712()->activateWindow();
        traceProgramme(QString::fromUtf8("kb71-2: fenêtre ouverte"));
      } else if (kb712_) {
        kb712_->close();
      }
    });
  }
  if (QAction* a = action("Phase/Valeur eff."))
    connect(a, &QAction::triggered, this, [this] { phaseValeurEfficace(); });
  if (QAction* a = action("Phase TBF")) connect(a, &QAction::triggered, this, [this] { phaseTBF(); });
  for (int i = 0; i < 2; ++i) {
    // The buttons are found by object name, SB0Btn and SB1Btn; a missing one is skipped. Their
    // checked state comes from the saved configuration, and nothing is sent to the relays here.
    auto* b = fenetre_.findChild<QPushButton*>(QString("SB%1Btn").arg(i));
    if (!b) continue;
    const TreglagesConfig& r = fenetre_.logique().config;
    b->setChecked(i == 1 ? r.relais1 : r.relais0);
    connect(b, &QPushButton::clicked, this, [this, i](bool enfonce) { relais(i, enfonce); });
  }
}

// The hook is cleared before anything is deleted; Qt removes a deleted child from its parent, so
// the main window does not delete these windows again.
TsortiesFenetre::~TsortiesFenetre() {
  fenetre_.logique().sortiesRetablies = nullptr;
  delete generateur_;
  delete generateurPux_;
  delete pwm_;
  delete kb712_;
}

void TsortiesFenetre::decoche(const char* action) {
  auto it = fenetre_.actions.find(QString::fromUtf8(action));
  if (it == fenetre_.actions.end()) return;
  // Blocked so that unchecking does not emit toggled(false) and close a window that is already
  // closing.
  const QSignalBlocker b(it->second);
  it->second->setChecked(false);
}

void TsortiesFenetre::erreur(const QString& message) {
  QMessageBox::warning(&fenetre_, "VYK2", message);
}

// The configuration is updated before the command is written, so a later save or reconnection uses
// the new state.
void TsortiesFenetre::relais(int numero, bool enfonce) {
  TreglagesConfig& r = fenetre_.logique().config;
  (numero == 1 ? r.relais1 : r.relais0) = enfonce;
  fenetre_.liaison().ecritBrixo(relais::commande(numero, enfonce));
  traceProgramme(QString("relais SB%1 %2").arg(numero).arg(enfonce ? "fermé" : "ouvert"));
}

void TsortiesFenetre::retablit() {
  // The acquisition control has already sent the relays with its arming:
  // only the message tells of them here.
  const TreglagesConfig& r = fenetre_.logique().config;
  // The relays count as resent when relais::etat gives a non-empty text.
  bool renvoye = !relais::etat(r.voieUtile(vRelais), r.relais1, r.relais0).empty();
  // renvoie is called before the ||, so short-circuiting never skips a window's resend once
  // renvoye is already true.
  if (generateur_) renvoye = generateur_->renvoie() || renvoye;
  if (generateurPux_) renvoye = generateurPux_->renvoie() || renvoye;
  // The PWM window resends only when it is visible and its button is down; marche(true) goes
  // through apresChangement, which sends CodePWM.
  if (pwm_ && pwm_->isVisible() && pwm_->enMarche()) {
    pwm_->marche(true);
    renvoye = true;
  }
  if (kb712_) renvoye = kb712_->renvoie() || renvoye;
  // The status line speaks only when something was resent.
  if (!renvoye) return;
  fenetre_.vue().afficheStatut(1, sortiesRetablies);
  traceProgramme("sorties: rétablies");
}

bool TsortiesFenetre::phaseValeurEfficace() {
  TcontroleAcquisition& c = acquisition_.controle();
  c.DebutLectureParametres();
  const bool pux = fenetre_.liaison().PuxActif;
  TphaseValeurDlg d(pux, &fenetre_);
  // Emitted before exec so that a connected test can drive the modal dialog.
  emit dialogue(&d);
  // Only the cancel path calls FinLectureParametres; on OK the preset takes the dialog's choice
  // and whether the PUX is active.
  if (d.exec() != QDialog::Accepted) {
    c.FinLectureParametres();
    return false;
  }
  preselection::phaseValeurEfficace(acquisition_.graphe(), d.avecPhase(), pux);
  traceProgramme(d.avecPhase() ? "préréglage: phase et valeur efficace" : "préréglage: valeur efficace");
  c.effaceAcquisition();
  c.AfficheReglage();
  return true;
}

bool TsortiesFenetre::phaseTBF() {
  TcontroleAcquisition& c = acquisition_.controle();
  c.DebutLectureParametres();
  QMessageBox q(QMessageBox::Question, "Phase TBF", QString::fromUtf8(preselection::questionPhaseTBF),
                QMessageBox::Yes | QMessageBox::No, &fenetre_);
  // The Yes and No buttons are relabelled in French with their mnemonics.
  q.button(QMessageBox::Yes)->setText("&Oui");
  q.button(QMessageBox::No)->setText("&Non");
  emit dialogue(&q);
  // Any answer but Yes leaves the settings as they were.
  if (q.exec() != QMessageBox::Yes) {
    c.FinLectureParametres();
    return false;
  }
  preselection::phaseTBF(acquisition_.graphe());
  traceProgramme("préréglage: phase en basse fréquence");
  c.effaceAcquisition();
  c.AfficheReglage();
  return true;
}

TGBFForm* TsortiesFenetre::generateur() {
  if (generateur_) return generateur_;
  generateur_ = new TGBFForm(&fenetre_);
  fixeContexteAide(generateur_, aideGenerateur);
  // Sends with the acquisition suspended around the link write. The trace reads envois.back(), so
  // it expects at least one table.
  generateur_->envoie = [this](const std::vector<commandes::TableOnde>& envois) {
    TcontroleAcquisition& c = acquisition_.controle();
    c.DebutLectureParametres();
    envoieMiseAJour(fenetre_.liaison(), envois);
    c.FinLectureParametres();
    traceProgramme(QString("générateur: %1").arg(QString::fromStdString(envois.back().ligne)));
  };
  generateur_->erreur = [this](const QString& m) { erreur(m); };
  generateur_->aide = [this] { fenetre_.logique().Aide(aideGenerateur); };
  generateur_->ferme = [this] { decoche("GTBF sur SA0 ou SA1"); };
  return generateur_;
}

TGBF_PUX2Form* TsortiesFenetre::generateurPux() {
  if (generateurPux_) return generateurPux_;
  generateurPux_ = new TGBF_PUX2Form(&fenetre_);
  fixeContexteAide(generateurPux_, aideGenerateur);
  // Returns the PUX driver's generator only while a driver exists and the PUX is active; otherwise
  // it returns null.
  generateurPux_->pilote = [this]() -> IGenerateurPux* {
    IPilotePux* p = fenetre_.liaison().pilotePux;
    return p && fenetre_.liaison().PuxActif ? p->generateur() : nullptr;
  };
  // Called with true before a change and with false after it; after, the trace reports G0's
  // frequency and sample count.
  generateurPux_->parametres = [this](bool debut) {
    TcontroleAcquisition& c = acquisition_.controle();
    if (debut) {
      c.DebutLectureParametres();
    } else {
      c.FinLectureParametres();
      const TgenerateurPUX& g = generateurPux_->generateur();
      traceProgramme(QString("générateur G0: %1 Hz, %2 échantillons").arg(g.frequence()).arg(g.nombre()));
    }
  };
  generateurPux_->erreur = [this](const QString& m) { erreur(m); };
  generateurPux_->aide = [this] { fenetre_.logique().Aide(aideGenerateur); };
  generateurPux_->ferme = [this] { decoche("GTBF sur SA0 ou SA1"); };
  return generateurPux_;
}

TPWMForm* TsortiesFenetre::pwm() {
  if (pwm_) return pwm_;
  // The window edits the graph's own sortiePWM through a reference.
  pwm_ = new TPWMForm(*acquisition_.graphe().sortiePWM, &fenetre_);
  fixeContexteAide(pwm_, aideGenerateur);
  pwm_->envoie = [this](const std::string& ligne) {
    fenetre_.liaison().ecritBrixo(ligne);
    traceProgramme(QString("pwm: %1").arg(QString::fromStdString(ligne)));
  };
  return pwm_;
}

TKB712Form* TsortiesFenetre::kb712() {
  if (kb712_) return kb712_;
  kb712_ = new TKB712Form(&fenetre_);
  fixeContexteAide(kb712_, aideGenerateur);
  // Writes to the link without a trace line, unlike the PWM window.
  kb712_->envoie = [this](const std::string& ligne) { fenetre_.liaison().ecritBrixo(ligne); };
  kb712_->erreur = [this](const QString& m) { erreur(m); };
  kb712_->ferme = [this] { decoche("KB 71-2"); };
  return kb712_;
}
