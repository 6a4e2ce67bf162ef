// The optical fork in the real window on the simulated interface: the
// stop window, the "Fourche optique" box and dialog with its wiring test.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/pivane/pivane.h"
#include "fenetre_simulee.h"
#include "ui/acquisition/pivane_fenetre.h"

namespace {

class PivaneFenetre : public FenetreSimulee {
 protected:
  PivaneFenetre() {
    emulateur.etat().fourche.genre = sim::ModeleFourche::Genre::pendule;
    emulateur.etat().fourche.demiPeriode = 1;
    ouvre();
    pivane = std::make_unique<TpivaneFenetre>(*w, *a);
    TgrapheVYK& g = a->graphe();
    g.ModeAcq = AcqPivane;
    g.pivane->setModeAngulaire(true);
    g.pivane->TraitPivaneE = 1;
    a->controle().AfficheReglage();
  }
  ~PivaneFenetre() override { pivane.reset(); }
  QDialog* arret() { return w->findChild<QDialog*>("PivaneStopDlg"); }
  std::unique_ptr<TpivaneFenetre> pivane;
};

TEST_F(PivaneFenetre, TheStopWindowEndsTheRecordingAndGoes) {
  ASSERT_TRUE(w->findChild<QGroupBox*>("PivaneGB")->isVisible());
  w->AcquisitionBtn->trigger();
  ASSERT_NE(arret(), nullptr);
  EXPECT_TRUE(arret()->isVisible());
  EXPECT_EQ(arret()->windowTitle(), "Acquisition en cours");
  EXPECT_FALSE(arret()->findChild<QLabel*>("CompteAReboursLabel")->isVisible());
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreCourant > 50; }));
  arret()->findChild<QPushButton*>("ArretPivaneBtn")->click();
  ASSERT_TRUE(jusqua([&] { return !arret()->isVisible() && a->controle().etat().etatAcq == eaTerminee; }));
  EXPECT_GT(a->graphe().NbreAff, 30);
  EXPECT_TRUE(w->RazBtn->isVisible());
  // The channel box shows the last position recorded.
  const TgrapheVYK& g = a->graphe();
  const Tvoie& z = *g.voie(4);
  EXPECT_TRUE(jusqua([&] {
    return w->findChild<QGroupBox*>("PivaneVoieGB")->findChild<QLabel*>()->text() ==
           QString::fromStdString(z.formatUnite(z.vecteurAff[std::size_t(g.NbreAff - 1)]));
  })) << w->findChild<QGroupBox*>("PivaneVoieGB")->findChild<QLabel*>()->text().toStdString() << " / "
      << z.formatUnite(z.vecteurAff[std::size_t(g.NbreAff - 1)]);
}

TEST_F(PivaneFenetre, NeverOutlivesTheRecording) {
  // "Stop" twice.
  w->AcquisitionBtn->trigger();
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreCourant > 5; }));
  w->StopBtn->trigger();
  w->StopBtn->trigger();
  EXPECT_FALSE(arret()->isVisible());
  // Fewer than 30 events: back to the armed state, ready again.
  ASSERT_TRUE(jusqua([&] { return a->controle().etat().etatAcq == eaAttenteSynchro; }));
  ASSERT_TRUE(w->AcquisitionBtn->isVisible());
  // The interface unplugged during a recording.
  w->AcquisitionBtn->trigger();
  ASSERT_TRUE(arret()->isVisible());
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreCourant > 5; }));
  emulateur.debrancher();
  // No event for 2.5 s ends the recording and its window.
  ASSERT_TRUE(jusqua([&] { return !arret()->isVisible(); }));
  EXPECT_NE(a->controle().etat().etatAcq, eaAttenteResul);
}

TEST_F(PivaneFenetre, AutomaticStopCountsDownInTheWindow) {
  pivane->PivaneAutoCB->setChecked(true);
  pivane->PivaneSE->setValue(3);
  EXPECT_TRUE(a->graphe().pivane->ArretAuto);
  EXPECT_EQ(a->graphe().dureeArretPivane, 3);
  w->AcquisitionBtn->trigger();
  auto* compte = arret()->findChild<QLabel*>("CompteAReboursLabel");
  EXPECT_EQ(compte->text(), QString::fromUtf8("Arrêt dans 4 secondes"));
  // The window's timer runs in real time, the clock in simulated time: the
  // texts in between are the control's test; here the window goes with the end.
  ASSERT_TRUE(jusqua([&] { return !arret()->isVisible(); }));
  ASSERT_TRUE(jusqua([&] { return a->controle().etat().etatAcq == eaTerminee; }));
}

// The fork's channel box shows its value and opens the dialog too, so
// that the voltmeter full window, which hides the settings, still reaches it.
TEST_F(PivaneFenetre, TheChannelBoxOpensTheDialogToo) {
  auto* voie = w->findChild<QGroupBox*>("PivaneVoieGB");
  ASSERT_NE(voie, nullptr);
  EXPECT_TRUE(voie->isVisible());
  EXPECT_TRUE(voie->findChild<QLabel*>()->text().trimmed().isEmpty());  // nothing recorded yet
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TPivaneCfg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vu = true;
    d->reject();
  });
  voie->setFocus();
  QTest::keyClick(voie, Qt::Key_Return);
  EXPECT_TRUE(vu);
  // Another mode: the box goes.
  a->graphe().ModeAcq = AcqTemps;
  a->controle().AfficheReglage();
  EXPECT_FALSE(voie->isVisible());
}

TEST_F(PivaneFenetre, DialogFromTheKeyboardWritesTheChannelAndTestsTheWiring) {
  auto* boite = w->findChild<QGroupBox*>("PivaneGB");
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TPivaneCfg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vu = true;
    EXPECT_EQ(d->windowTitle(), "Fourche optique");
    // The wiring test: the rule moved up then down, the direction input at 0.
    emulateur.etat().positionCodeur = 30004;
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->positionTest()->text() == "4"; }, 3000));
    emulateur.etat().positionCodeur = 30001;
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->indicateurDescend()->isChecked(); }, 3000));
    EXPECT_TRUE(d->indicateurMonte()->isChecked());
    EXPECT_TRUE(d->indicateurEB()->isChecked());
    d->findChild<QRadioButton*>("Chute")->setChecked(true);
    EXPECT_FALSE(d->findChild<QWidget*>("Synchro à zéro")->isVisible());
    auto* demi = d->findChild<QLineEdit*>(QString::fromUtf8("Demi période"));
    EXPECT_TRUE(demi->isVisible());
    demi->setText("0,005");
    demi->setText("0.005");
    d->findChild<QCheckBox*>(QString::fromUtf8("Négatif"))->setChecked(true);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  });
  boite->setFocus();
  QTest::keyClick(boite, Qt::Key_Return);
  EXPECT_TRUE(vu);
  const Tpivane& p = *a->graphe().pivane;
  EXPECT_TRUE(p.chute());
  EXPECT_TRUE(p.Negatif);
  EXPECT_DOUBLE_EQ(p.TraitPivaneE, 0.005);
  EXPECT_EQ(p.nomUnite(), "m");
  EXPECT_TRUE(pivane->ChuteLabel->isVisible());
  // The test was started and stopped.
  const auto n = [&](const std::string& l) { return std::count(journal.begin(), journal.end(), l); };
  EXPECT_GE(n("WPOSITION 0 5"), 1);
  EXPECT_GE(n("WRPOSITION"), 1);
  EXPECT_GE(n("WLPOSITION"), 2);
}

}  // namespace
