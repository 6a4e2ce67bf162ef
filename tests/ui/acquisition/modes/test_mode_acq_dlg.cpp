// The "Mode d'acquisition" dialog alone and in the real main window
// (offscreen) on the simulated interface in simulated time, driven from the
// keyboard.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QSpinBox>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/acquisition/modes/mode_acq_dlg.h"
#include "ui/acquisition/modes/modes_fenetre.h"

namespace {

// Created during static initialisation, before any test of this program runs, so every test here
// and in the keyboard-entry file finds a Qt application already installed.
const auto* const environnement = commun::installeQt("test_ui_modes", true);

// A mnemonic typed where the focus is; its button is clicked a moment
// later (animated): the mode it chooses is waited for.
bool choisit(TmodeAcqDlg& d, Qt::Key k, TModeAcq m) {
  // With no focused widget the dialog itself takes the key, so the Alt mnemonic always has a
  // receiver.
  QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : &d;
  QTest::keyClick(cible, k, Qt::AltModifier);
  // qWaitFor keeps the event loop turning for up to 3000 ms; false means the mode never became
  // `m`, as with a greyed button whose mnemonic does nothing.
  return QTest::qWaitFor([&] { return d.valeurs().mode == m; }, 3000);
}

// Builds the dialog on a bare graph and dialogue model, with no main window and no interface.
class DialogueSeul : public ::testing::Test {
 protected:
  DialogueSeul() {
    // Time mode with abscissa 6 and channel 8 active: the dialog must open with the radio button
    // "Abscisse6" checked.
    g.voie(8)->active = true;
    g.voie(8)->nom = "I";
    g.ModeAcq = AcqTemps;
    g.voieAbscisse = 6;
  }
  // Null when the current mode's abscissa list has no such slot; the tests use this to see the
  // list rebuilt.
  QRadioButton* abscisse(TmodeAcqDlg& d, int slot) {
    return d.findChild<QRadioButton*>(QString("Abscisse%1").arg(slot));
  }
  TgrapheVYK g;
  // Declared after `g` because it is built from `g`, and members are initialised in declaration
  // order.
  TdialogueMode modele{g};
};

TEST_F(DialogueSeul, ChaqueControleEstNommeEtDecrit) {
  TmodeAcqDlg d(modele, modele.ouvre(), nullptr);
  int vus = 0;
  // Only buttons, spin boxes and group boxes are counted and checked for an accessible name and
  // description.
  for (QWidget* x : d.findChildren<QWidget*>()) {
    if (!qobject_cast<QAbstractButton*>(x) && !qobject_cast<QAbstractSpinBox*>(x) &&
        !qobject_cast<QGroupBox*>(x))
      continue;
    if (x->inherits("QLineEdit")) continue;
    ++vus;
    EXPECT_FALSE(x->accessibleName().trimmed().isEmpty()) << x->metaObject()->className();
    EXPECT_FALSE(x->accessibleDescription().trimmed().isEmpty()) << x->accessibleName().toStdString();
  }
  // A lower bound, so an empty or half-built dialog cannot pass through the loop unchecked.
  EXPECT_GE(vus, 8 + 20);
}

TEST_F(DialogueSeul, LeClavierChoisitLeModeEtReconstruitLAbscisse) {
  TmodeAcqDlg d(modele, modele.ouvre(), nullptr);
  d.show();
  QApplication::setActiveWindow(&d);
  // Alt mnemonics reach only the active window, so the test waits for activation before typing.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  ASSERT_NE(abscisse(d, 6), nullptr);
  EXPECT_TRUE(abscisse(d, 6)->isChecked());  // the current abscissa
  EXPECT_NE(abscisse(d, 1), nullptr);
  EXPECT_FALSE(d.findChild<QGroupBox*>(QString::fromUtf8("G\u00e9n\u00e9ration de tops sonores"))->isHidden());
  EXPECT_TRUE(d.findChild<QPushButton*>("Rapide ?")->isHidden());

  // Choosing point mode rebuilds the abscissa list: slot 1 disappears and slot 5 appears, already
  // checked.
  ASSERT_TRUE(choisit(d, Qt::Key_P, AcqPoint));
  EXPECT_EQ(abscisse(d, 1), nullptr);
  ASSERT_NE(abscisse(d, 5), nullptr);
  EXPECT_TRUE(abscisse(d, 5)->isChecked());  // point mode newly chosen: frequency
  EXPECT_EQ(d.valeurs().abscisse, 5);
  EXPECT_TRUE(d.findChild<QGroupBox*>(QString::fromUtf8("G\u00e9n\u00e9ration de tops sonores"))->isHidden());

  ASSERT_TRUE(choisit(d, Qt::Key_R, AcqUnMega));
  EXPECT_TRUE(d.groupeAbscisse()->isHidden());
  EXPECT_FALSE(d.findChild<QPushButton*>("Rapide ?")->isHidden());
  EXPECT_FALSE(d.findChild<QLabel*>(QString::fromUtf8("Acquisition \u00e0 1 MHz sur les voies EAD1 EAD0"))->isHidden());

  ASSERT_TRUE(choisit(d, Qt::Key_B, AcqFiltre));
  // Going back to time mode restores the abscissa 6 that the model opened with, not the 5 chosen
  // in between.
  ASSERT_TRUE(choisit(d, Qt::Key_T, AcqTemps));
  EXPECT_TRUE(abscisse(d, 6)->isChecked());  // back to the current mode
}

// With the PUX II the two modes its library cannot carry are greyed, and
// their mnemonics choose nothing.
TEST_F(DialogueSeul, SurLaPuxUnMegaEtCardiaqueSontGrises) {
  // Set before `ouvre()`, so the opening state already greys the modes.
  modele.pux = true;
  TmodeAcqDlg d(modele, modele.ouvre(), nullptr);
  d.show();
  QApplication::setActiveWindow(&d);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  int grises = 0;
  for (auto* r : d.findChildren<QRadioButton*>()) {
    const bool offert = r->text() != "&Rapide" && !r->text().contains("cardiaque");
    // The abscissa radio buttons are skipped; only those of the mode group are checked.
    if (r->parentWidget()->accessibleName() != "Mode de fonctionnement") continue;
    EXPECT_EQ(r->isEnabled(), offert) << r->text().toStdString();
    grises += !r->isEnabled();
  }
  EXPECT_EQ(grises, 2);
  QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_R, Qt::AltModifier);
  // There is no change to wait for, so a fixed pause gives the greyed button time to ignore the
  // key.
  QTest::qWait(300);
  EXPECT_EQ(d.valeurs().mode, AcqTemps);
}

class ModeDansLaFenetre : public FenetreSimulee {
 protected:
  ModeDansLaFenetre() {
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.5, 1};
    ouvre();
    // Built after `ouvre()` from `*w` and `*a`; the destructor releases it first, so it never
    // outlives them.
    m = std::make_unique<TmodesFenetre>(*w, *a);
  }
  ~ModeDansLaFenetre() override { m.reset(); }
  // Types `touches` into the dialog the menu item opens; what the
  // acquisition timer did meanwhile.
  bool dansLeDialogue(const std::function<void(TmodeAcqDlg&)>& dedans, bool& timerPendant) {
    bool vu = false;
    auto* garde = new QTimer(qApp);
    // `trigger()` below returns only once the modal dialog has closed, so this poll runs inside
    // the dialog's own event loop and `vu` is read afterwards.
    QObject::connect(garde, &QTimer::timeout, garde, [&, garde] {
      if (auto* d = qobject_cast<TmodeAcqDlg*>(QApplication::activeModalWidget())) {
        garde->stop();
        garde->deleteLater();
        vu = true;
        // Sampled when the dialog first appears, before any key is typed.
        timerPendant = a->controle().minuterie().active();
        QApplication::setActiveWindow(d);
        dedans(*d);
      }
    });
    garde->start(10);
    w->actions.at("Mode d'acquisition")->trigger();
    // If the dialog never appeared, the poll would keep running after the call returns; it is
    // scheduled for deletion instead.
    if (!vu) garde->deleteLater();
    return vu;
  }
  std::unique_ptr<TmodesFenetre> m;
};

TEST_F(ModeDansLaFenetre, FourchePuisRetourAuTemporel) {
  ASSERT_TRUE(jusqua([&] { return a->controle().minuterie().active(); }));
  bool timer = true;
  ASSERT_TRUE(dansLeDialogue([](TmodeAcqDlg& d) {
    ASSERT_TRUE(choisit(d, Qt::Key_F, AcqPivane));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }, timer));
  EXPECT_FALSE(timer);  // suspended while the dialog was open
  EXPECT_EQ(a->graphe().ModeAcq, AcqPivane);
  EXPECT_EQ(a->LabelMode->text(), "Fourche optique");
  // Fork mode takes channel 4 and drops channel 6; returning to time mode gives channel 6 back
  // with abscissa 1.
  EXPECT_TRUE(a->graphe().voie(4)->active);
  EXPECT_FALSE(a->graphe().voie(6)->active);

  ASSERT_TRUE(dansLeDialogue([](TmodeAcqDlg& d) {
    ASSERT_TRUE(choisit(d, Qt::Key_T, AcqTemps));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }, timer));
  EXPECT_EQ(a->graphe().ModeAcq, AcqTemps);
  EXPECT_EQ(a->LabelMode->text(), "Temporel");
  EXPECT_FALSE(a->graphe().voie(4)->active);
  EXPECT_TRUE(a->graphe().voie(6)->active);  // given back
  EXPECT_EQ(a->graphe().voieAbscisse, 1);
  EXPECT_TRUE(jusqua([&] { return a->controle().minuterie().active(); }));
}

TEST_F(ModeDansLaFenetre, AbandonNeChangeRienEtReprend) {
  ASSERT_TRUE(jusqua([&] { return a->controle().minuterie().active(); }));
  bool timer = true;
  ASSERT_TRUE(dansLeDialogue([](TmodeAcqDlg& d) {
    ASSERT_TRUE(choisit(d, Qt::Key_S, AcqSortieAna));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  }, timer));
  EXPECT_FALSE(timer);
  EXPECT_EQ(a->graphe().ModeAcq, AcqTemps);
  EXPECT_TRUE(a->controle().minuterie().active());
}

TEST_F(ModeDansLaFenetre, UnBalayageEnCoursEstArretePuisLaRampeArmee) {
  ASSERT_TRUE(jusqua([&] { return a->controle().minuterie().active(); }));
  // Cleared so that the search for "WGOR" below sees only commands sent from here on.
  journal.clear();
  w->AcquisitionBtn->trigger();
  // The sweep counts as running once the state reaches `eaAttenteResul`; the mode is changed in
  // the middle of it.
  ASSERT_TRUE(jusqua([&] { return a->controle().etat().etatAcq == eaAttenteResul; }));
  bool timer = true;
  ASSERT_TRUE(dansLeDialogue([](TmodeAcqDlg& d) {
    ASSERT_TRUE(choisit(d, Qt::Key_S, AcqSortieAna));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  }, timer));
  EXPECT_EQ(a->graphe().ModeAcq, AcqSortieAna);
  EXPECT_EQ(a->graphe().voieAbscisse, 2);
  EXPECT_EQ(a->graphe().NbreAff, 0);  // the cut sweep is not carried into the new mode
  EXPECT_EQ(a->LabelMode->text(), "Sortie analogique");
  // The sweep was stopped on the interface ("WPE" alone) before the new
  // mode armed.
  const auto lance = std::find(journal.begin(), journal.end(), "WGOR");
  ASSERT_NE(lance, journal.end());
  // "WPE" is searched for only after the "WGOR" that started the sweep.
  EXPECT_NE(std::find(lance, journal.end(), "WPE"), journal.end());
}

TEST_F(ModeDansLaFenetre, TopClignotePendantUnBalayageTemporel) {
  ASSERT_TRUE(jusqua([&] { return a->controle().minuterie().active(); }));
  bool timer = true;
  ASSERT_TRUE(dansLeDialogue([](TmodeAcqDlg& d) {
    // The controls are set directly; only the Return that confirms the dialog goes through the
    // keyboard.
    d.findChild<QCheckBox*>("Actif")->setChecked(true);
    d.findChild<QSpinBox*>(QString::fromUtf8("P\u00e9riode (s)"))->setValue(2);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_Return);
  }, timer));
  EXPECT_TRUE(w->logique().config.TopPermis);
  EXPECT_EQ(w->logique().config.DeltatTop, 2);
  QPushButton* top = m->boutonTop();
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(w->TimerTop->isActive());
  // The 2 s period becomes a 2000 ms timer interval.
  EXPECT_EQ(w->TimerTop->interval(), 2000);
  // `tickTop()` is called by hand instead of waiting for the timer, so each tick is deterministic.
  m->tickTop();
  EXPECT_TRUE(top->isHidden());  // no sweep running
  ASSERT_TRUE(a->controle().editeDuree("100"));
  w->AcquisitionBtn->trigger();
  ASSERT_TRUE(jusqua([&] { return a->controle().etat().etatAcq == eaAttenteResul; }));
  m->tickTop();
  EXPECT_FALSE(top->isHidden());
  // Two ticks in a row during a sweep must flip the button's enabled state.
  const bool avant = top->isEnabled();
  m->tickTop();
  EXPECT_NE(top->isEnabled(), avant);  // it blinks
  w->StopBtn->trigger();
  ASSERT_TRUE(jusqua([&] { return a->controle().etat().etatAcq != eaAttenteResul; }));
  // Once the sweep is stopped, the next tick hides the button again.
  m->tickTop();
  EXPECT_TRUE(top->isHidden());
}

}  // namespace
