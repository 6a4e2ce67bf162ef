// The ultrasound module in the real window on the simulated interface and
// its two microphones: the "Brulon" box with the delay read back, its error
// button after a clap too weak, and its help from the keyboard while the
// acquisition goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "commun/dialogue_modal.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/brulon.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "core/shell/aide.h"
#include "ui/counters/brulon_fenetre.h"
#include "ui/shell/fenetre_aide.h"

namespace {

// The program's Qt application is installed by test_frequence_fenetre.cpp.

class BrulonFenetre : public FenetreSimulee {
 protected:
  BrulonFenetre() {
    emulateur.etat().micros.retardMs = 1.0;
    emulateur.etat().micros.apresS = 0.3;
    ouvre();
    brulon = std::make_unique<TbrulonFenetre>(*w, *a);
    TgrapheVYK& g = a->graphe();
    g.ModeAcq = AcqClavier;
    g.voieAbscisse = 3;
    g.brulon->active = true;
    a->controle().AfficheReglage();
  }
  ~BrulonFenetre() override { brulon.reset(); }
  QGroupBox* boite() { return w->findChild<QGroupBox*>("BrulonGB"); }
  QLabel* valeur() { return boite()->findChild<QLabel*>("LabelVoie12"); }
  QToolButton* erreur() { return boite()->findChild<QToolButton*>("ErreurBrulonBtn"); }
  std::unique_ptr<TbrulonFenetre> brulon;
};

TEST_F(BrulonFenetre, LaBoiteMontreLeRetardPuisLErreur) {
  ASSERT_TRUE(boite()->isVisible());
  EXPECT_EQ(boite()->title(), "Brulon");
  EXPECT_FALSE(boite()->accessibleDescription().isEmpty());
  ASSERT_NE(erreur(), nullptr);
  EXPECT_EQ(erreur()->toolTip(), QString::fromUtf8("Erreur de mesure (CLAP trop faible ?)"));
  // Nothing shown before the first echo.
  EXPECT_TRUE(valeur()->text().trimmed().isEmpty()) << valeur()->text().toStdString();
  ASSERT_TRUE(jusqua([&] { return valeur()->text().contains("ms"); }))
      << valeur()->text().toStdString();
  EXPECT_NEAR(a->graphe().brulon->ValeurCourante, 1e-3, 1e-5);
  EXPECT_FALSE(erreur()->isVisible());
  const QString vu = valeur()->text();
  emulateur.etat().micros.retardMs = 0;
  ASSERT_TRUE(jusqua([&] { return erreur()->isVisible(); }));
  // The value stays as it was.
  EXPECT_EQ(valeur()->text(), vu);
  emulateur.etat().micros.retardMs = 2.0;
  ASSERT_TRUE(jusqua([&] { return !erreur()->isVisible() && valeur()->text() != vu; }));
  // Left the keyboard mode's channels, the box goes.
  a->graphe().brulon->active = false;
  a->controle().AfficheReglage();
  EXPECT_FALSE(boite()->isVisible());
}

TEST_F(BrulonFenetre, LAideAuClavierSansSuspendreLaMesure) {
  ASSERT_TRUE(jusqua([&] { return a->graphe().brulon->ValeurCourante != 0; }));
  const double avant = a->graphe().brulon->ValeurCourante;
  emulateur.etat().micros.retardMs = 3.0;
  commun::dansLeDialogue<TAideBrulonDlg>(
      [this] {
        boite()->setFocus();
        QTest::keyClick(boite(), Qt::Key_Return);
      },
      [&](TAideBrulonDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Aide BRULON");
        EXPECT_EQ(pageAide(TFenetreAide::contexteDe(&d)), "ultrasons.html");
        EXPECT_EQ(brulon->dialogue(), &d);
        auto* texte = d.findChild<QLabel*>("Explication");
        ASSERT_NE(texte, nullptr);
        EXPECT_TRUE(texte->text().startsWith(QString::fromUtf8("Le micro 1 est celui")));
        EXPECT_TRUE(texte->text().contains(QString::fromUtf8("cinq secondes pour effectuer le CLAP")));
        // The measurement goes on behind the help.
        EXPECT_TRUE(jusqua([&] { return a->graphe().brulon->ValeurCourante != avant; }));
        auto* ok = d.findChild<QPushButton*>("OK");
        ASSERT_NE(ok, nullptr);
        EXPECT_TRUE(ok->hasFocus());
        QTest::keyClick(ok, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
      });
  EXPECT_EQ(brulon->dialogue(), nullptr);
  EXPECT_NEAR(a->graphe().brulon->ValeurCourante, 3e-3, 1e-5);
}

}  // namespace
