// The spectrum in the real window on the simulated interface: the
// "Fourier" button, the lines of a recorded square wave, the options, the
// readouts and the stretch of the frequency axis, mouse and keyboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "fenetre_simulee.h"
#include "ui/acquisition/fourier_fenetre.h"
#include "ui/display/oscillo.h"
#include "ui/display/fourier_box.h"

namespace {


class SpectreFenetre : public FenetreSimulee {
 protected:
  // The input signal is set before ouvre() so the window opens onto it, and the spectrum window is
  // built only after ouvre(), because it takes the opened window and acquisition by reference.
  SpectreFenetre() {
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::carre, 1, 0, 100};
    ouvre();
    spectre = std::make_unique<TspectreFenetre>(*w, *a);
    w->resize(1100, 800);
  }
  // The spectrum window is released first, while the window and acquisition it refers to still
  // exist.
  ~SpectreFenetre() override { spectre.reset(); }
  // Selecting everything makes the typed text replace the old value instead of adding to it, and
  // Return commits it as a user would.
  void tape(QLineEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
    QTest::keyClick(e, Qt::Key_Return);
  }
  // A sweep of `points` points over 0.1 s, recorded.
  void enregistre(const QString& points) {
    // With 0.1 s over 1000 points, each point is 1e-4 s apart, which is the step used for df in
    // the first test.
    tape(a->DureeEdit, "0.1s");
    tape(a->NbreEdit, points);
    QTest::keyClick(w.get(), Qt::Key_Space);
    // ASSERT inside a void helper only leaves the helper, so callers wrap enregistre in
    // ASSERT_NO_FATAL_FAILURE to stop the test on a sweep that never ends.
    ASSERT_TRUE(jusqua([&] {
      return a->graphe().NbreAff == points.toInt() && !w->StopBtn->isVisible();
    }));
  }
  TspectreBox& boite() { return *spectre->boite(); }
  TgrapheFourier& g() { return boite().graphe(); }
  template <class T>
  T* controle(const char* nom) {
    return w->findChild<T*>(nom);
  }
  // Takes the indices of the `combien` strongest lines of the first channel and reads each one's
  // frequency from voieT at the same index.
  std::vector<double> pics(int combien) {
    std::vector<double> f;
    for (const int k : raiesDominantes(g().voieBrixo[0], g().NbreAff, combien))
      f.push_back(g().voieT.vecteurAff[std::size_t(k)]);
    return f;
  }
  // Lets pending paints run: the spectrum is computed in the oscilloscope's.
  void peint() {
    // Several rounds of repaint and event processing give the spectrum, computed inside the
    // oscilloscope's paint, time to be ready before it is read.
    for (int i = 0; i < 5; ++i) {
      w->Oscillo->repaint();
      QCoreApplication::processEvents();
    }
  }

  std::unique_ptr<TspectreFenetre> spectre;
};

TEST_F(SpectreFenetre, SquareWaveLinesThenHarmonicsThenDecibels) {
  ASSERT_NO_FATAL_FAILURE(enregistre("1000"));
  QAction* fourier = w->FourierBtn;
  ASSERT_TRUE(fourier->isVisible());
  ASSERT_TRUE(fourier->isEnabled());
  fourier->trigger();
  peint();
  EXPECT_TRUE(w->FFTPaintBox->isVisible());
  EXPECT_FALSE(w->PanelAbscisse->isVisible());
  ASSERT_TRUE(g().FFTok);
  const auto f = pics(3);
  // df = 1 / (1024 × 1e-4 s) ≈ 9.77 Hz, the width of one line, used as the tolerance on each peak.
  const double df = 1 / (1024 * 1e-4);
  ASSERT_EQ(f.size(), 3u);
  // A square wave has only odd harmonics, so the three strongest lines fall near 100, 300 and 500
  // Hz.
  EXPECT_NEAR(f[0], 100, df);
  EXPECT_NEAR(f[1], 300, df);
  EXPECT_NEAR(f[2], 500, df);
  // 512 lines computed, all shown (fewer than the 1024 asked).
  auto* nbre = controle<QLineEdit>("Nombre de raies");
  EXPECT_EQ(nbre->text(), "512");

  controle<QCheckBox>("Harmoniques")->click();
  peint();
  ASSERT_TRUE(g().FFTok);
  EXPECT_EQ(g().Trace, trHisto);
  EXPECT_NEAR(g().voieT.vecteurAff[1], 100, 0.5);
  const auto& h = g().voieBrixo[0].vecteurAff;
  // In harmonics mode index n is the n-th harmonic; a square wave's odd ones fall as 1/n
  // (h[3]/h[1] ≈ 0.333) and its even ones are near zero.
  EXPECT_NEAR(h[3] / h[1], 1.0 / 3, 0.05 / 3);
  EXPECT_NEAR(h[5] / h[1], 1.0 / 5, 0.05 / 5);
  EXPECT_LT(h[2] / h[1], 0.05);
  EXPECT_LT(h[4] / h[1], 0.05);
  EXPECT_EQ(nbre->text(), "64");
  EXPECT_EQ(nbre->toolTip(), "Nombre d'harmoniques");

  controle<QCheckBox>("dB")->click();
  boite().repaint();
  EXPECT_TRUE(g().voieBrixo[0].decibel);
  EXPECT_EQ(g().voieBrixo[0].deltaAxe, 10);

  // Pressed again: the oscilloscope gets its height and abscissa back.
  fourier->trigger();
  EXPECT_FALSE(w->FFTPaintBox->isVisible());
  EXPECT_TRUE(w->PanelAbscisse->isVisible());
}

TEST_F(SpectreFenetre, LineCountTypedSteppedAndRefused) {
  ASSERT_NO_FATAL_FAILURE(enregistre("1000"));
  w->FourierBtn->trigger();
  peint();
  auto* nbre = controle<QLineEdit>("Nombre de raies");
  // The count a configuration file brought ("FFT", "NbreFreq").
  w->logique().config.NbreFreqAff = 64;
  qobject_cast<TOscillo*>(w->Oscillo)->redessine();
  peint();
  EXPECT_EQ(g().NbreAff, 64);
  tape(nbre, "100");
  peint();
  EXPECT_EQ(spectre->nbreFreqAff(), 100);
  EXPECT_EQ(g().NbreAff, 100);
  controle<QToolButton>("Plus de raies")->click();
  // One press from 100 gives 141, about ×√2.
  EXPECT_EQ(spectre->nbreFreqAff(), 141);
  tape(nbre, "5");
  // Typing 5 leaves 32, so a count under 32 is raised to 32 here.
  EXPECT_EQ(spectre->nbreFreqAff(), 32);

  // Not a number: the standard message, nothing changes.
  QString message;
  // The zero-delay timer is queued before typing so that it fires inside the modal message box's
  // own event loop, reads the text and closes the box; without it tape would block.
  QTimer::singleShot(0, [&] {
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = m->text();
      m->accept();
    }
  });
  tape(nbre, "abc");
  EXPECT_EQ(message, "'abc' n'est pas une valeur entière correcte");
  EXPECT_EQ(spectre->nbreFreqAff(), 32);
  EXPECT_EQ(nbre->text(), "32");
}

TEST_F(SpectreFenetre, ReadoutsAndStretchFromMouseAndKeyboard) {
  ASSERT_NO_FATAL_FAILURE(enregistre("1000"));
  w->FourierBtn->trigger();
  peint();
  tape(controle<QLineEdit>("Nombre de raies"), "64");
  peint();
  boite().repaint();
  ASSERT_TRUE(g().FFTok);
  // The mouse near the 100 Hz peak.
  const int k = raiesDominantes(g().voieBrixo[0], g().NbreAff, 1).at(0);
  // The point sits 2 and 3 pixels off the peak, close enough for the readouts to appear.
  const QPoint ici(g().voieT.XWindow(g().voieT.vecteurAff[std::size_t(k)]) + 2,
                   g().voieBrixo[0].XWindow(g().voieBrixo[0].vecteurAff[std::size_t(k)]) + 3);
  QTest::mouseMove(&boite(), ici);
  ASSERT_TRUE(QTest::qWaitFor([&] { return boite().LabelFFTx->isVisible(); }, 2000));
  EXPECT_TRUE(boite().LabelFFTx->text().endsWith("Hz")) << boite().LabelFFTx->text().toStdString();
  EXPECT_TRUE(boite().LabelFFTy->text().contains("V")) << boite().LabelFFTy->text().toStdString();

  // A drag on the frequency axis from x to 2x: half the lines.
  const int L = g().LimiteCourbe.Left;
  const int y = g().LimiteCourbe.Bottom + g().HautCarac / 2;
  const int avant = g().NbreAff;
  // Measured from the axis's left end, the drag goes from 100 to 200 pixels, so the frequency
  // scale doubles and the line count halves, give or take one for rounding.
  QTest::mousePress(&boite(), Qt::LeftButton, {}, QPoint(L + 100, y));
  QTest::mouseMove(&boite(), QPoint(L + 150, y));
  QTest::mouseRelease(&boite(), Qt::LeftButton, {}, QPoint(L + 200, y));
  EXPECT_NEAR(g().NbreAff, avant / 2, 1);
  EXPECT_EQ(spectre->nbreFreqAff(), g().NbreAff);

  // Keyboard: the arrow keys walk the lines with their readouts; + and -
  // stretch the axis.
  boite().setFocus();
  QTest::keyClick(&boite(), Qt::Key_Right);
  QTest::keyClick(&boite(), Qt::Key_Right);
  EXPECT_TRUE(boite().LabelFFTx->isVisible());
  EXPECT_EQ(boite().LabelFFTx->text().toStdString(), g().texteFrequence(TraieProche{0, 1, 0, 0}));
  const int n = g().NbreAff;
  // + stretches the axis, so fewer lines are shown.
  QTest::keyClick(&boite(), Qt::Key_Plus);
  EXPECT_LT(g().NbreAff, n);
  EXPECT_FALSE(boite().accessibleName().isEmpty());
}

TEST_F(SpectreFenetre, NoFourierButtonForShortSweeps) {
  ASSERT_NO_FATAL_FAILURE(enregistre("1000"));
  w->FourierBtn->trigger();
  peint();
  ASSERT_TRUE(w->FourierBtn->isChecked());
  // A second sweep of only 500 points hides and unchecks the Fourier button and closes the
  // spectrum panel, even though it was open.
  ASSERT_NO_FATAL_FAILURE(enregistre("500"));
  peint();
  EXPECT_FALSE(w->FourierBtn->isVisible());
  EXPECT_FALSE(w->FourierBtn->isChecked());
  EXPECT_FALSE(w->FFTPaintBox->isVisible());
}

}  // namespace
