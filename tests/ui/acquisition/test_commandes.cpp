// Every command of the real main window, as the program assembles it, either
// does something or is greyed with the hint "Bientôt disponible"; and the
// help opens at the page a window asks for.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QToolButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/shell/textes.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/exchange/echange_fenetre.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/vykmainform.h"
#include "fenetre_simulee.h"

namespace {

// Handlers connected to an action's activation signals, beyond those the
// menu or tool bar holding it connects for its own use.
class Espion : public QAction {
 public:
  int relies() const {
    return receivers(SIGNAL(triggered(bool))) + receivers(SIGNAL(toggled(bool)));
  }
};

int relies(QAction* a) { return static_cast<Espion*>(a)->relies(); }

int reliesParLesConteneurs(QAction* a) {
  QMenu menu;
  QToolBar barre;
  QAction temoin;
  temoin.setCheckable(a->isCheckable());
  for (QObject* o : a->associatedObjects()) {
    if (qobject_cast<QMenu*>(o)) menu.addAction(&temoin);
    if (qobject_cast<QToolBar*>(o)) barre.addAction(&temoin);
  }
  return relies(&temoin);
}

// The window as the program assembles it; each test opens it (ouvre) once
// its own preparation is done.
class Commandes : public FenetreSimulee {};

TEST_F(Commandes, ChaqueCommandeAgitOuEstGriseeBientotDisponible) {
  ouvre();
  QList<QAction*> toutes = w->ToolBar1->actions();
  for (QMenu* m : {w->FileMenu, w->Menu, w->GraphePopupMenu}) toutes += m->actions();
  int agissantes = 0, aVenir = 0;
  for (QAction* c : toutes) {
    if (c->isSeparator() || c->menu()) continue;
    SCOPED_TRACE(c->text().toStdString());
    if (w->aVenir(c)) {
      ++aVenir;
      EXPECT_FALSE(c->isEnabled());
      EXPECT_EQ(c->toolTip(), QString::fromUtf8(texte::bientotDisponible));
      EXPECT_TRUE(c->statusTip().contains(QString::fromUtf8(texte::bientotDisponible)));
      // No state of the acquisition brings it back.
      w->active(c, true);
      EXPECT_FALSE(c->isEnabled());
    } else {
      ++agissantes;
      EXPECT_GT(relies(c), reliesParLesConteneurs(c)) << "ni relié ni grisé";
    }
  }
  EXPECT_GT(agissantes, 5);
  EXPECT_GT(aVenir, 0);
}

// Buttons of the window itself: clicking an enabled one does something.
class EspionBouton : public QAbstractButton {
 public:
  int relies() const {
    return receivers(SIGNAL(clicked(bool))) + receivers(SIGNAL(toggled(bool))) +
           receivers(SIGNAL(pressed()));
  }
};

TEST_F(Commandes, ChaqueBoutonActifAgit) {
  ouvre();
  // An edge trigger, which offers "Monocoup" (the keyboard start does not).
  a->graphe().ModeSynchro = S_front;
  a->controle().AfficheReglage();
  int vus = 0;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
    if (b->window() != w.get() || !b->isEnabled() || !b->isVisibleTo(w.get())) continue;
    if (qobject_cast<QToolButton*>(b)) continue;  // the tool bar and spin arrows: above
    if (b->objectName().startsWith("qt_")) continue;
    SCOPED_TRACE(b->objectName().toStdString() + " " + b->text().toStdString());
    ++vus;
    EXPECT_GT(static_cast<EspionBouton*>(b)->relies(), 0);
  }
  EXPECT_GE(vus, 1);  // at least "Monocoup"
}

TEST_F(Commandes, UneCommandeLivreeRetrouveSonIndice) {
  ouvre();
  QAction* options = w->OptionsBtn;
  ASSERT_TRUE(w->aVenir(options));
  w->livre(options);
  EXPECT_FALSE(w->aVenir(options));
  EXPECT_TRUE(options->isEnabled());
  EXPECT_FALSE(options->statusTip().contains(QString::fromUtf8(texte::bientotDisponible)));
}

TEST_F(Commandes, CableDebrancheLesVoiesNeMontrentPlusDeValeur) {
  emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.5, 1};
  ouvre();
  QLabel* v1 = w->LabelVoie.at(6);
  // The live poll runs on the window's timer: real time, at most 8 s.
  auto attends = [&](const std::function<bool()>& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 8000) {
      horloge.attends(20);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return condition();
  };
  ASSERT_TRUE(attends([&] { return v1->text().contains("2.50"); })) << v1->text().toStdString();
  port.retire(1);
  ASSERT_TRUE(attends([&] { return w->BrixoAbsent->isVisible(); }));
  EXPECT_EQ(v1->text(), QString::fromUtf8(texte::aucuneValeur));
  EXPECT_EQ(v1->accessibleDescription(), QString::fromUtf8(texte::aucuneValeurDescription));
}

// A help folder of the test's own: the table of contents and one topic page.
class Aide : public Commandes {
 protected:
  Aide() {
    QDir(tmp.path()).mkpath("donnees/aide");
    for (const char* page : {"index.html", "voie.html"}) {
      QFile f(tmp.path() + "/donnees/aide/" + page);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray("<html><body>") + page + "</body></html>");
    }
    qputenv("VYK2_DATA_DIR", (tmp.path() + "/donnees").toUtf8());
  }
  ~Aide() override { qunsetenv("VYK2_DATA_DIR"); }
  QString page() const { return QFileInfo(w->aide()->pageAffichee()).fileName(); }
};

TEST_F(Aide, LeBoutonAideOuvreLeSommaire) {
  ouvre();
  w->AideBtn->trigger();
  EXPECT_TRUE(w->aide()->isVisible());
  EXPECT_EQ(page(), "index.html");
}

TEST_F(Aide, F1DansUneFenetreOuvreSaPageOuLeSommaire) {
  ouvre();
  QDialog dialogue(w.get());
  auto* champ = new QLineEdit(&dialogue);
  (new QVBoxLayout(&dialogue))->addWidget(champ);
  dialogue.show();
  struct Cas { int contexte; const char* page; };
  // 7: the channel dialog's page; 17: a section of it; 5: a page not
  // written here; 9999: unknown.
  for (const Cas& c : {Cas{7, "voie.html"}, Cas{17, "voie.html"}, Cas{5, "index.html"}, Cas{9999, "index.html"}}) {
    SCOPED_TRACE(c.contexte);
    TFenetreAide::fixeContexte(&dialogue, c.contexte);
    QTest::keyClick(champ, Qt::Key_F1);
    EXPECT_EQ(page(), c.page);
  }
}

// The program run from its build folder finds the pages of its source tree.
TEST_F(Commandes, LesPagesDuProgrammeSontTrouvees) {
  ouvre();
  ASSERT_TRUE(w->logique().FichierCHM);
  w->AideBtn->trigger();
  EXPECT_EQ(QFileInfo(w->aide()->pageAffichee()).canonicalFilePath(),
            QFileInfo(VYK2_SOURCE_DIR "/data/aide/index.html").canonicalFilePath());
}

}  // namespace
