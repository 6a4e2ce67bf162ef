// Keyboard entry in the real main window (offscreen) on the simulated
// interface in simulated time: the mode chosen in the mode dialog opens the
// quantity dialog, then the grid takes typed values, refuses what does not
// read or lies outside the range, and corrects an earlier row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/acquisition/modes/clavier_fenetre.h"
#include "ui/acquisition/modes/mode_acq_dlg.h"
#include "ui/acquisition/modes/modes_fenetre.h"

namespace {

// The Qt application of this program is installed by test_mode_acq_dlg.cpp.

class ClavierFenetre : public FenetreSimulee {
 protected:
  ClavierFenetre() {
    for (int e = 0; e < sim::nombreEntrees; ++e)
      emulateur.etat().entrees[std::size_t(e)].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.5, 1};
    ouvre();
    m = std::make_unique<TmodesFenetre>(*w, *a);
  }
  ~ClavierFenetre() override { m.reset(); }
  // Runs `dedans` on the next modal window of type D.
  template <class D>
  void auProchain(std::function<void(D&)> dedans) {
    auto* garde = new QTimer(qApp);
    QObject::connect(garde, &QTimer::timeout, garde, [garde, dedans] {
      if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
        garde->stop();
        garde->deleteLater();
        QApplication::setActiveWindow(d);
        dedans(*d);
      }
    });
    garde->start(10);
  }
  // The keyboard mode chosen, with the quantity d in 0..10.
  void choisitClavier() {
    auProchain<TClavierDlg>([](TClavierDlg& d) {
      auto* symbole = d.findChild<QLineEdit*>("Symbole");
      symbole->setFocus();
      symbole->selectAll();
      QTest::keyClicks(symbole, "d");
      auto* mini = d.findChild<QLineEdit*>("Minimum");
      mini->setFocus();
      mini->selectAll();
      QTest::keyClicks(mini, "0");
      auto* maxi = d.findChild<QLineEdit*>("Maximum");
      maxi->setFocus();
      maxi->selectAll();
      QTest::keyClicks(maxi, "10");
      QTest::keyClick(maxi, Qt::Key_Return);
    });
    auProchain<TmodeAcqDlg>([](TmodeAcqDlg& d) {
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key_C, Qt::AltModifier);
      ASSERT_TRUE(QTest::qWaitFor([&] { return d.valeurs().mode == AcqClavier; }, 3000));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    w->actions.at("Mode d'acquisition")->trigger();
  }
  QTableWidget* grille() { return m->clavier().grille(); }
  // Types `texte` where the focus is (the grid opens its cell at the first
  // key), then Enter.
  void tape(const QString& texte) {
    for (QChar ch : texte) {
      QWidget* f = QApplication::focusWidget();
      ASSERT_NE(f, nullptr);
      QTest::keyClicks(f, QString(ch));
    }
    QWidget* f = QApplication::focusWidget();
    ASSERT_NE(qobject_cast<QLineEdit*>(f), nullptr) << (f ? f->metaObject()->className() : "rien");
    QTest::keyClick(f, Qt::Key_Return);
  }
  bool grilleAuClavier() {
    return jusqua([&] {
      QWidget* f = QApplication::focusWidget();
      return f && (f == grille() || grille()->isAncestorOf(f));
    });
  }
  Tvoie& x() { return *a->graphe().voie(3); }
  std::unique_ptr<TmodesFenetre> m;
};

TEST_F(ClavierFenetre, TroisPointsUneCorrectionEtLesRefus) {
  ASSERT_TRUE(jusqua([&] { return a->controle().minuterie().active(); }));
  choisitClavier();
  ASSERT_EQ(a->graphe().ModeAcq, AcqClavier);
  EXPECT_EQ(x().nom, "d");
  EXPECT_EQ(x().Fmaxi, 10);
  EXPECT_EQ(a->LabelMode->text(), "Clavier");
  ASSERT_TRUE(jusqua([&] { return grille()->isVisible() && grille()->rowCount() == 2; }));
  QApplication::setActiveWindow(w.get());
  EXPECT_EQ(grille()->item(0, 0)->text(), "d");
  EXPECT_EQ(grille()->columnCount(), 1 + 2);  // the two active inputs
  ASSERT_TRUE(grilleAuClavier());

  // The live values run meanwhile.
  ASSERT_TRUE(jusqua([&] { return std::abs(a->graphe().voie(6)->ValeurCourante - 2.5) < 0.05; }));
  // A full stop is the decimal separator whatever the locale; letters but E are dropped.
  tape("1x.5");
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 1; }));
  EXPECT_EQ(x().vecteurAff[0], 1.5);
  ASSERT_TRUE(grilleAuClavier());
  tape("4");
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 2; }));

  // Out of range, then unreadable: a message each, no point.
  repondMessage();
  ASSERT_TRUE(grilleAuClavier());
  tape("11");
  ASSERT_TRUE(jusqua([&] { return !message.isEmpty(); }));
  EXPECT_EQ(message, "0< d <10");
  message.clear();
  repondMessage();
  // Offscreen, the window is not activated again when the box closes.
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(grilleAuClavier());
  tape("E");
  ASSERT_TRUE(jusqua([&] { return !message.isEmpty(); }));
  EXPECT_EQ(message, QString::fromUtf8("Nombre mal \u00e9crit"));
  EXPECT_EQ(a->graphe().NbreAff, 2);

  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(grilleAuClavier());
  tape("10");  // the maximum itself
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 3; }));
  EXPECT_EQ(grille()->rowCount(), 5);

  // Row 2 corrected: point 1 and only it.
  grille()->setCurrentCell(2, 0);
  grille()->editItem(grille()->item(2, 0));
  ASSERT_TRUE(grilleAuClavier());
  qobject_cast<QLineEdit*>(QApplication::focusWidget())->selectAll();
  tape("7");
  ASSERT_TRUE(jusqua([&] { return x().vecteurAff[1] == 7; }));
  EXPECT_EQ(a->graphe().NbreAff, 3);
  EXPECT_EQ(x().vecteurAff[0], 1.5);
  EXPECT_EQ(x().vecteurAff[2], 10);
  // The measured columns are recorded with the typed one.
  EXPECT_NEAR(a->graphe().voie(6)->vecteurAff[1], 2.5, 0.05);
  EXPECT_EQ(grille()->item(2, 1)->text().trimmed(), grille()->item(1, 1)->text().trimmed());

  // "Défaire" takes the last point away, and the grid follows.
  w->DefaireBtn->trigger();
  ASSERT_TRUE(jusqua([&] { return grille()->rowCount() == 4; }));
  EXPECT_EQ(a->graphe().NbreAff, 2);
}

// The ultrasound module recognised on input 11 sets up the keyboard mode:
// each typed distance is recorded with the last delay the module measured
// between its two microphones (1.00 ms here).
TEST_F(ClavierFenetre, DistanceTapeeEtRetardDesUltrasons) {
  emulateur.etat().micros.retardMs = 1.0;
  emulateur.etat().micros.apresS = 0.3;
  emulateur.etat().capteursDB15[1] = 11;
  ASSERT_TRUE(jusqua([&] { return a->graphe().ModeAcq == AcqClavier; }));
  ASSERT_TRUE(jusqua([&] { return a->graphe().voie(12)->ValeurCourante > 0; }));
  EXPECT_NEAR(a->graphe().voie(12)->ValeurCourante, 1e-3, 1e-5);
  ASSERT_TRUE(jusqua([&] { return grille()->isVisible() && grille()->rowCount() == 2; }));
  const int colonnes = grille()->columnCount();
  ASSERT_GE(colonnes, 2);
  EXPECT_EQ(grille()->item(0, 0)->text(), "d");
  EXPECT_EQ(grille()->item(0, colonnes - 1)->text(), "dt");
  QApplication::setActiveWindow(w.get());
  grille()->setFocus();
  ASSERT_TRUE(grilleAuClavier());
  tape("0.34");
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 1; }));
  EXPECT_EQ(x().vecteurAff[0], 0.34);
  EXPECT_NEAR(a->graphe().voie(12)->vecteurAff[0], 1e-3, 1e-5);
  EXPECT_FALSE(grille()->item(1, colonnes - 1)->text().trimmed().isEmpty());
}

}  // namespace
