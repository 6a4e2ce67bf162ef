// The computed waveform's panel in the real window on the simulated
// interface: shown for a playable interval, the expression validated and
// sent, its message when it does not compile, and sent again after a sweep.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QScrollBar>
#include <QSpinBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "fenetre_simulee.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "ui/acquisition/sortie_ana_dlg.h"
#include "ui/acquisition/sortie_fenetre.h"
#include "ui/display/oscillo.h"

namespace {

// Fixture: entry 10 of the emulator carries a sine before the window opens, and emission is
// switched on in the window's logic before the panel under test is built on the window and its
// acquisition.
class SortieFenetre : public FenetreSimulee {
 protected:
  SortieFenetre() {
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    ouvre();
    w->logique().config.emissionActive = true;
    sortie = std::make_unique<TsortieFenetre>(*w, *a);
  }
  // The panel holds references to the window and acquisition, so it is destroyed here, before the
  // base fixture's destructor tears those down.
  ~SortieFenetre() override { sortie.reset(); }
  // Forces the oscilloscope to recompute, then repaints and drains the event queue three times so
  // that the panel's visibility, checked right after, has settled.
  void redessine() {
    qobject_cast<TOscillo*>(w->Oscillo)->redessine();
    for (int i = 0; i < 3; ++i) {
      w->Oscillo->repaint();
      QCoreApplication::processEvents();
    }
  }
  // Counts journal lines equal to `l` as a whole; prefix counts in this file use `rfind(..., 0) ==
  // 0` instead.
  int compte(const std::string& l) const { return int(std::count(journal.begin(), journal.end(), l)); }
  std::unique_ptr<TsortieFenetre> sortie;
};

TEST_F(SortieFenetre, ValidatedExpressionIsSentAndSentAgainAfterEachSweep) {
  redessine();
  ASSERT_TRUE(w->PanelSA->isVisible());
  EXPECT_EQ(sortie->ExpressionLabel->text(), "Vsa[i]=");
  EXPECT_EQ(sortie->ExpressionGBFedit->toolTip(), "Syntaxe : V1[i]*0.3V2[i]*0.3Vsa[i-1]*0.1");
  // Space starts a sweep from the keyboard; 128 displayed points with the stop button hidden means
  // the sweep is over.
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  sortie->ExpressionGBFedit->setFocus();
  // Typing enables MajBtn; Return validates the expression, disables the button again, and sends
  // the table, so each of the three journal lines must appear exactly once.
  QTest::keyClicks(sortie->ExpressionGBFedit, "V1[i]*0.3");
  EXPECT_TRUE(sortie->MajBtn->isEnabled());
  QTest::keyClick(sortie->ExpressionGBFedit, Qt::Key_Return);
  EXPECT_FALSE(sortie->MajBtn->isEnabled());
  EXPECT_EQ(compte("WTELE 128"), 1);
  EXPECT_EQ(compte("TELE 128 octets"), 1);
  EXPECT_EQ(compte("WSYNTH 0 7810 0"), 1);
  EXPECT_TRUE(sortie->SaactifBtn->isChecked());
  // A typed sampling interval stops it.
  a->PeriodeEdit->setFocus();
  a->PeriodeEdit->selectAll();
  QTest::keyClicks(a->PeriodeEdit, "10ms");
  QTest::keyClick(a->PeriodeEdit, Qt::Key_Return);
  EXPECT_FALSE(sortie->SaactifBtn->isChecked());
  ASSERT_TRUE(jusqua([&] { return compte("WSYNTH 2") == 1; }));
  // The next sweep sends it again.
  QTest::keyClick(w.get(), Qt::Key_Space);
  // Matches the "WSYNTH 0 " prefix so any arguments count; two means the first send plus the one
  // after the new sweep.
  ASSERT_TRUE(jusqua([&] {
    return std::count_if(journal.begin(), journal.end(),
                         [](const std::string& l) { return l.rfind("WSYNTH 0 ", 0) == 0; }) == 2;
  }));
}

// Repeated sweeps (Relaxé, single shot off), the window minimised: the table
// goes out after each sweep all the same, and the state button follows.
TEST_F(SortieFenetre, RepeatedSweepsEachSendTheTableEvenMinimised) {
  redessine();
  // Relaxed trigger with single shot off makes sweeps repeat by themselves once AfficheReglage
  // applies the settings.
  sortie->ExpressionGBFedit->setText("V1[i]*0.3");
  a->graphe().ModeSynchro = S_relaxe;
  a->graphe().monocoup = false;
  a->controle().AfficheReglage();
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128; }));
  sortie->MajBtn->click();
  w->showMinimized();
  // Cleared after the first send so that only lines logged while minimised are counted; `tables`
  // counts "WTELE " prefixes, `lancements` exact "WGOR" lines, with a 20 s limit on the wait.
  journal.clear();
  const auto tables = [&] {
    return std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("WTELE ", 0) == 0; });
  };
  const auto lancements = [&] { return std::count(journal.begin(), journal.end(), std::string("WGOR")); };
  ASSERT_TRUE(jusqua([&] { return lancements() >= 5; }, 20000));
  EXPECT_GE(tables(), 4);
  EXPECT_TRUE(sortie->SaactifBtn->isChecked());
}

// Settings edited while a table plays (the trigger, options or channel
// dialogs all suspend the acquisition): the table stops first.
TEST_F(SortieFenetre, EditingSettingsStopsThePlayingTable) {
  redessine();
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  sortie->ExpressionGBFedit->setText("V1[i]*0.3");
  sortie->MajBtn->click();
  ASSERT_TRUE(emulateur.etat().synthese.active);
  journal.clear();
  // DebutLectureParametres, the suspension the settings dialogs use, must on its own log one
  // "WSYNTH 2", stop the emulator's synthesis and uncheck the state button; FinLectureParametres
  // resumes the acquisition.
  a->controle().DebutLectureParametres();
  EXPECT_EQ(compte("WSYNTH 2"), 1);
  EXPECT_FALSE(emulateur.etat().synthese.active);
  EXPECT_FALSE(sortie->SaactifBtn->isChecked());
  a->controle().FinLectureParametres();
}

TEST_F(SortieFenetre, ABadExpressionSaysWhyAndSendsNothing) {
  redessine();
  QString message;
  // The zero timer fires inside the message box's modal loop: it copies the text and closes the
  // box so that the click returns; if no box is modal, `message` stays empty and the check below
  // fails.
  QTimer::singleShot(0, [&] {
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = m->text();
      m->accept();
    }
  });
  sortie->ExpressionGBFedit->setText("(V1[i]");
  sortie->MajBtn->click();
  // After the compile error MajBtn stays enabled so the expression can be corrected, and no table
  // is sent.
  EXPECT_EQ(message, "Manque )");
  EXPECT_TRUE(sortie->MajBtn->isEnabled());
  EXPECT_EQ(compte("WTELE 128"), 0);
}

TEST_F(SortieFenetre, AnIntervalTheOutputCannotPlayHidesThePanel) {
  // editeDuree accepts 1 ms, yet the output cannot play it, so the panel hides and the header
  // states the allowed range.
  ASSERT_TRUE(a->controle().editeDuree("1ms"));
  redessine();
  EXPECT_FALSE(w->PanelSA->isVisible());
  EXPECT_EQ(w->Header[1]->text(), QString::fromUtf8("Fréquence d'échantillonnage SA entre 30 Hz et 50 kHz"));
}

TEST_F(SortieFenetre, TheDialogSetsTheRampsAndTheOutputFollowsTheStart) {
  // The mode is set directly; AfficheReglage then shows the output's mode box.
  a->graphe().ModeAcq = AcqSortieAna;
  a->controle().AfficheReglage();
  auto* boite = w->findChild<QWidget*>("SortieAnaModeGB");
  ASSERT_NE(boite, nullptr);
  ASSERT_TRUE(boite->isVisible());
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TSortieAnaDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vu = true;
    // Each level change is written to the output at once: one "WDAC 0 51" for this value, shown as
    // "1.00 V".
    d->DebutSB->setValue(51);
    EXPECT_EQ(d->DebutEdit->text(), "1.00 V");
    EXPECT_EQ(compte("WDAC 0 51"), 1);
    // From the keyboard the level goes the way of the key: Right and Up
    // raise it, Left and Page Down lower it.
    d->DebutSB->setFocus();
    // Arrow keys move one step and page keys ten: 51 → 52 → 53 → 52 → 42 → 52 → 51.
    const std::pair<Qt::Key, int> touches[] = {
        {Qt::Key_Right, 52}, {Qt::Key_Up, 53}, {Qt::Key_Left, 52}, {Qt::Key_PageDown, 42}, {Qt::Key_PageUp, 52}, {Qt::Key_Down, 51}};
    for (const auto& [touche, attendu] : touches) {
      QTest::keyClick(d->DebutSB, touche);
      EXPECT_EQ(d->DebutSB->value(), attendu) << touche;
    }
    d->FinSB->setValue(100);
    d->NombreRampes->setValue(2);
    d->Continuite->setChecked(true);
    // With continuity on, the second ramp starts where the first ends, so selecting ramp 2 shows a
    // start of 100.
    d->RampeCourante->setValue(2);
    EXPECT_EQ(d->DebutSB->value(), 100);
    d->FinSB->setValue(60);
    EXPECT_EQ(d->DeltatEdit->text(), "1.00 s");
    // The calibration expression has its syntax help beside it.
    int syntaxes = 0;
    // The help hook is replaced by a counter so the click opens nothing; the button stays hidden
    // until the calibration box is checked, and that box is found by its text.
    d->syntaxe = [&](QWidget*) { ++syntaxes; };
    EXPECT_FALSE(d->SyntaxeBtn->isVisibleTo(d));
    QCheckBox* etalonnage = nullptr;
    for (QCheckBox* c : d->findChildren<QCheckBox*>())
      if (c->text() == "Etalonnage") etalonnage = c;
    ASSERT_NE(etalonnage, nullptr);
    etalonnage->setChecked(true);
    ASSERT_TRUE(d->SyntaxeBtn->isVisible());
    d->SyntaxeBtn->click();
    EXPECT_EQ(syntaxes, 1);
    etalonnage->setChecked(false);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  boite->setFocus();
  // Return on the focused mode box opens the dialog modally; the queued lambda runs inside its
  // loop.
  QTest::keyClick(boite, Qt::Key_Return);
  ASSERT_TRUE(vu);
  const TsortieAnalogique& s = *a->graphe().sortieAnalogique;
  EXPECT_EQ(s.NbreRampes, 2);
  EXPECT_EQ(s.DebutSortie[1], 100);
  EXPECT_EQ(s.FinSortie[1], 60);
  EXPECT_EQ(s.NbreInterSA, 50 + 40);  // 51..100 then 99..60
  EXPECT_TRUE(s.active);
  // The graph's interval count follows the output's 90 intervals.
  EXPECT_EQ(a->graphe().nbreInter(), 90);
}

}  // namespace
