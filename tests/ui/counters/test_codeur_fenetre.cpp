// The incremental encoder in the real window on the simulated interface:
// the "Codeur incrémental" box where the options offer it, its dialog from
// the keyboard with the live position, "Activer" with a good and with an
// unreadable increment, and the stop of the count when it closes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

#include "commun/dialogue_modal.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/pivane/pivane.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/counters/codeur_fenetre.h"

namespace {

// The program's Qt application is installed by test_frequence_fenetre.cpp.

class CodeurFenetre : public FenetreSimulee {
 protected:
  CodeurFenetre() {
    ouvre();
    codeur = std::make_unique<TcodeurFenetre>(*w, *a);
    w->logique().config.fixeVoieUtile(vCodeur, true);
    TgrapheVYK& g = a->graphe();
    g.ModeAcq = AcqPoint;
    g.voieAbscisse = 6;
    a->controle().AfficheReglage();
  }
  ~CodeurFenetre() override { codeur.reset(); }
  QGroupBox* boite() { return w->findChild<QGroupBox*>("CodeurGB"); }
  Tpivane& p() { return *a->graphe().pivane; }
  // Opens the dialog with Enter on the box; `dedans` runs in it.
  void dansLeDialogue(const std::function<void(TCodeurCfg&)>& dedans) {
    commun::dansLeDialogue<TCodeurCfg>(
        [this] {
          boite()->setFocus();
          QTest::keyClick(boite(), Qt::Key_Return);
        },
        dedans);
  }
  long compte(const std::string& ligne) const { return std::count(journal.begin(), journal.end(), ligne); }
  std::unique_ptr<TcodeurFenetre> codeur;
};

TEST_F(CodeurFenetre, LaBoiteSeulementOuLesOptionsLOffrent) {
  EXPECT_TRUE(boite()->isVisible());
  EXPECT_EQ(boite()->title(), QString::fromUtf8("Codeur incrémental"));
  EXPECT_FALSE(boite()->accessibleDescription().isEmpty());
  a->graphe().ModeAcq = AcqTemps;
  a->controle().AfficheReglage();
  EXPECT_FALSE(boite()->isVisible());
  a->graphe().ModeAcq = AcqClavier;
  w->logique().config.fixeVoieUtile(vCodeur, false);
  a->controle().AfficheReglage();
  EXPECT_FALSE(boite()->isVisible());
}

TEST_F(CodeurFenetre, ActiverPuisLaPositionSuitLeCodeur) {
  emulateur.etat().codeur.pas = 500;
  emulateur.etat().codeur.dureeS = 0.5;
  emulateur.etat().codeur.apresS = 0.5;
  dansLeDialogue([&](TCodeurCfg& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Codeur incrémental"));
    EXPECT_EQ(d.findChild<QComboBox*>(QString::fromUtf8("Entrée front"))->count(), 2);
    auto* position = d.findChild<QLabel*>("Position");
    ASSERT_NE(position, nullptr);
    // 500 counts of the default 1.8 mm.
    ASSERT_TRUE(jusqua([&] { return position->text() == "z=900 mm"; }, 5000))
        << position->text().toStdString();
    auto* increment = d.findChild<QLineEdit*>(QString::fromUtf8("Incrément"));
    increment->setFocus();
    increment->selectAll();
    QTest::keyClicks(increment, "1/1000");
    // Enter: "Activer", the default button.
    QTest::keyClick(increment, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_TRUE(p().active);
  EXPECT_DOUBLE_EQ(p().increment, 0.001);
  EXPECT_GE(compte("WPOSITION 0 5"), 2);  // the dialog's, then the arming's
  EXPECT_GE(compte("WPOSITION"), 1);       // the dialog's stop
  // Armed again: the box shows the position from its new origin.
  QLabel* valeur = w->LabelVoie.at(4);
  const long lues = compte("WLPOSITION");
  ASSERT_TRUE(jusqua([&] { return compte("WLPOSITION") > lues; }, 3000));
  std::string lignes;
  for (const std::string& l : journal) lignes += l + " | ";
  EXPECT_TRUE(valeur->text().startsWith("0")) << valeur->text().toStdString() << "\n" << lignes;
}

TEST_F(CodeurFenetre, UnIncrementIlliseRefuseSansRienChanger) {
  const double avant = p().increment;
  QString message;
  dansLeDialogue([&](TCodeurCfg& d) {
    d.erreur = [&](const QString& m) { message = m; };
    auto* increment = d.findChild<QLineEdit*>(QString::fromUtf8("Incrément"));
    increment->selectAll();
    QTest::keyClicks(increment, "2*");
    QTest::keyClick(increment, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(message.isEmpty());
  });
  EXPECT_FALSE(p().active);
  EXPECT_DOUBLE_EQ(p().increment, avant);
  // Closed without "Activer": the count stopped.
  EXPECT_EQ(journal.back(), "WPOSITION");
}

}  // namespace
