// The computed channel's dialog in the real window on the simulated
// interface, driven from the keyboard: its box offered by the options, a
// digit refused in the symbol, a range end that does not read, the
// formula taken, the box's caption, and the "Syntaxe" window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>

#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/formulas/voie_calculee/voie_calc_dlg.h"
#include "ui/formulas/voie_calculee/voie_calculee_fenetre.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/widgets/choix_voie.h"
#include "ui/widgets/syntaxe_dlg.h"

namespace {

const auto* const environnement = commun::installeQt("test_ui_voie_calculee", true);

void tape(QWidget* w, const QString& texte) {
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  QTest::keyClicks(w, texte);
}

class VoieCalculeeFenetre : public FenetreSimulee {
 protected:
  void SetUp() override {
    ouvre();
    ASSERT_TRUE(jusqua([this] { return !w->logique().PremierTest; }));
    f = std::make_unique<TvoieCalculeeFenetre>(*w, *a);
    QObject::connect(f.get(), &TvoieCalculeeFenetre::dialogue, f.get(), [this](TvoieCalcDlg* d) {
      ASSERT_FALSE(etapes.empty());
      auto etape = std::move(etapes.front());
      etapes.pop_front();
      d->erreur = [this](const QString& m) { erreurs << m; };
      d->syntaxe = [this](QWidget*) { ++syntaxes; };
      QTimer::singleShot(0, d, [d, etape] {
        QApplication::setActiveWindow(d);
        etape(d);
      });
    });
  }
  void TearDown() override { f.reset(); }

  std::unique_ptr<TvoieCalculeeFenetre> f;
  std::deque<std::function<void(TvoieCalcDlg*)>> etapes;
  QStringList erreurs;
  int syntaxes = 0;
};

TEST_F(VoieCalculeeFenetre, DefinirPuissanceAuClavier) {
  TgrapheVYK& g = a->graphe();
  QGroupBox* boite = w->GBvoie.at(11);
  // Not offered: no box. Offered by the options: the box, inactive.
  a->controle().AfficheReglage();
  EXPECT_FALSE(boite->isVisible());
  w->logique().config.fixeVoieUtile(vCalculee, true);
  a->controle().AfficheReglage();
  ASSERT_TRUE(boite->isVisible());
  EXPECT_EQ(boite->title(), "X inactif");

  etapes.push_back([&](TvoieCalcDlg* d) {
    EXPECT_EQ(d->windowTitle(), "Grandeur calculée");
    // F1 from any field: the dialog's own page.
    EXPECT_EQ(TFenetreAide::contexteDe(d->ExpressionEdit), 19);
    for (QWidget* c : d->findChildren<QWidget*>()) {
      if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(d)) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
      }
    }
    EXPECT_TRUE(d->EditNom->hasFocus());
    tape(d->EditNom, "P1#");  // the digit is refused
    EXPECT_EQ(d->EditNom->text(), "P#");
    QTest::keyClick(d->EditNom, Qt::Key_Backspace);
    QTest::keyClick(d->EditNom, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "W");
    EXPECT_EQ(d->EditUnite->text(), "W");
    EXPECT_EQ(d->AffichageGB->title(), "Affichage de W)");
    tape(d->EditMaxi, "2");
    QTest::keyClick(d->EditMaxi, Qt::Key_Up);
    EXPECT_TRUE(d->EditMini->hasFocus());
    tape(d->EditMini, "abc");
    tape(d->ExpressionEdit, "V1*V2");
    EXPECT_EQ(d->findChild<QLabel*>("LabelExpression")->text(), "P=");
    QTest::keyClick(d->ExpressionEdit, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);  // "?"
    EXPECT_EQ(syntaxes, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->ActiverBtn);
    QTest::keyClick(d->ActiverBtn, Qt::Key_Space);  // the minimum does not read
    EXPECT_EQ(erreurs.size(), 1);
    EXPECT_TRUE(d->isVisible());
    tape(d->EditMini, "0");
    QTest::keyClick(d, Qt::Key_A, Qt::AltModifier);
  });
  EXPECT_TRUE(f->ouvre());  // it was inactive: the acquisition is set up again
  EXPECT_TRUE(etapes.empty());
  TvoieCalculee& c = *g.voieCalculee;
  EXPECT_TRUE(c.active);
  EXPECT_EQ(c.nom, "P");
  EXPECT_EQ(c.nomUnite(), "W");
  EXPECT_EQ(c.Fmini, 0);
  EXPECT_EQ(c.Fmaxi, 2);
  EXPECT_EQ(c.expression(), "V1*V2");
  EXPECT_EQ(boite->title(), "P(Calcul)");
  EXPECT_TRUE(boite->isVisible());

  // The live value, in its box, is the product of the two inputs' values.
  ASSERT_TRUE(jusqua([&] { return !w->LabelVoie.at(11)->text().isEmpty(); }));
  EXPECT_TRUE(w->LabelVoie.at(11)->text().contains("W")) << w->LabelVoie.at(11)->text().toStdString();
  EXPECT_NEAR(c.CalcValeur(), g.voie(6)->ValeurCourante * g.voie(7)->ValeurCourante, 1e-9);

  // Opened again from the keyboard on the box, then "&Désactiver".
  etapes.push_back([&](TvoieCalcDlg* d) {
    EXPECT_EQ(d->EditNom->text(), "P");
    EXPECT_EQ(d->ExpressionEdit->text(), "V1*V2");
    QTest::keyClick(d, Qt::Key_D, Qt::AltModifier);
  });
  boite->setFocus();
  QTest::keyClick(boite, Qt::Key_Return);
  EXPECT_TRUE(etapes.empty());
  EXPECT_FALSE(c.active);
  EXPECT_EQ(boite->title(), "P inactif");
}

TEST(Syntaxe, TexteEtFermer) {
  std::unique_ptr<QDialog> d(creeSyntaxe(nullptr));
  EXPECT_EQ(d->windowTitle(), "Syntaxe");
  const QStringList lignes = d->findChild<QLabel*>("Memo")->text().split('\n');
  ASSERT_EQ(lignes.size(), 17);
  EXPECT_EQ(lignes.front(), "Syntaxe");
  EXPECT_EQ(lignes[1], "    opérateurs : + , - , * , / , ^ , MOD, DIV");
  EXPECT_EQ(lignes.back(), "    RANDOM : random(X) = valeur aléatoire entre 0 et 1");
  auto* fermer = d->findChild<QPushButton*>("FermerBtn");
  ASSERT_TRUE(fermer);
  EXPECT_EQ(fermer->text(), "&Fermer");
  QTimer::singleShot(0, d.get(), [&] {
    QApplication::setActiveWindow(d.get());
    QTest::keyClick(d.get(), Qt::Key_F, Qt::AltModifier);
  });
  EXPECT_EQ(d->exec(), QDialog::Accepted);
}

TEST(ChoixVoie, CouleurInconnueGardee) {
  TCouleurCombo c;
  c.setCouleur(0x0000FF);
  EXPECT_EQ(c.currentText(), "Rouge");
  c.setCouleur(0x123456);  // from an older file
  EXPECT_EQ(c.couleur(), 0x123456);
  EXPECT_EQ(c.currentText(), "Personnalisée");
}

}  // namespace
