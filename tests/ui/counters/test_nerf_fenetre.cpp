// The nerve-stimulation set-up in the real window on the simulated
// interface: the "Nerf" item usable, "Annuler" changing nothing, "OK" on
// each page putting the stimulation sweep in place and clearing the
// recording.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "commun/dialogue_modal.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "core/shell/aide.h"
#include "ui/counters/nerf_fenetre.h"
#include "ui/shell/fenetre_aide.h"

namespace {

// The program's Qt application is installed by test_frequence_fenetre.cpp.

class NerfFenetre : public FenetreSimulee {
 protected:
  NerfFenetre() {
    ouvre();
    nerf = std::make_unique<TnerfFenetre>(*w, *a);
    TgrapheVYK& g = a->graphe();
    // A short sweep on inputs 0 and 2, recorded before the set-up.
    g.voie(6)->FnumBrixo = 0;
    g.voie(8)->active = true;
    g.baseDeTemps->fixeDureeBalayage(0.1);
    a->controle().AfficheReglage();
  }
  ~NerfFenetre() override { nerf.reset(); }
  QAction* item() { return w->actions.at("Nerf"); }
  // Opens the dialog from the menu item; `dedans` runs in it.
  void dansLeDialogue(const std::function<void(TNerfDlg&)>& dedans) {
    commun::dansLeDialogue<TNerfDlg>([this] { item()->trigger(); }, dedans);
  }
  void enregistre() {
    a->controle().EnregistreBtnClick();
    ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff > 0; }));
  }
  std::unique_ptr<TnerfFenetre> nerf;
};

TEST_F(NerfFenetre, AnnulerNeChangeRien) {
  EXPECT_TRUE(item()->isEnabled());
  EXPECT_FALSE(item()->statusTip().contains(QString::fromUtf8("Bientôt")));
  ASSERT_NO_FATAL_FAILURE(enregistre());
  TgrapheVYK& g = a->graphe();
  const std::int32_t points = g.NbreAff;
  const TModeSynchro synchro = g.ModeSynchro;
  dansLeDialogue([&](TNerfDlg& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Stimulation réception nerf"));
    EXPECT_EQ(pageAide(TFenetreAide::contexteDe(&d)), "nerf.html");
    ASSERT_EQ(d.pages()->count(), 2);
    EXPECT_EQ(d.pages()->tabText(0), QString::fromUtf8("Modules stimulation et réception"));
    EXPECT_EQ(d.pages()->tabText(1), QString::fromUtf8("Module stimulation seul"));
    for (QWidget* c : d.findChildren<QWidget*>())
      if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(&d)) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
      }
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
  });
  EXPECT_EQ(g.NbreAff, points);
  EXPECT_EQ(g.ModeSynchro, synchro);
  EXPECT_TRUE(g.voie(8)->active);
  EXPECT_EQ(g.voie(6)->FnumBrixo, 0);
  // The acquisition goes on: the live values are read again.
  const auto wea = std::count(journal.begin(), journal.end(), "WEA 0");
  EXPECT_TRUE(jusqua([&] { return std::count(journal.begin(), journal.end(), "WEA 0") > wea; }));
}

TEST_F(NerfFenetre, OkSurChaquePage) {
  TgrapheVYK& g = a->graphe();
  for (int page : {1, 0}) {
    ASSERT_NO_FATAL_FAILURE(enregistre());
    dansLeDialogue([&](TNerfDlg& d) {
      // The pages from the keyboard.
      d.pages()->setFocus();
      d.pages()->setCurrentIndex(0);
      if (page == 1) QTest::keyClick(d.pages(), Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(d.pages()->currentIndex(), page);
      QTest::keyClick(d.findChild<QPushButton*>("OK"), Qt::Key_Return);
      EXPECT_FALSE(d.isVisible());
    });
    const std::string cas = "page " + std::to_string(page);
    EXPECT_EQ(g.NbreAff, 0) << cas;
    EXPECT_EQ(g.ModeAcq, AcqTemps) << cas;
    EXPECT_EQ(g.ModeSynchro, S_nerf) << cas;
    EXPECT_EQ(g.sortieAnalogique->SAi, '1') << cas;
    EXPECT_TRUE(g.courbesSeparees) << cas;
    EXPECT_EQ(g.voieAbscisse, 1) << cas;
    EXPECT_TRUE(g.voie(6)->active) << cas;
    EXPECT_EQ(g.voie(6)->FnumBrixo, 11) << cas;
    EXPECT_EQ(g.voie(7)->active, page == 0) << cas;
    if (page == 0) {
      EXPECT_EQ(g.voie(7)->FnumBrixo, 10) << cas;
    }
    EXPECT_FALSE(g.voie(8)->active) << cas;
    // Armed for the user's start, the window says so.
    EXPECT_EQ(a->controle().etat().etatAcq, eaAttenteSynchro) << cas;
    // Back to a plain sweep for the next page's recording.
    g.ModeSynchro = S_clavier;
    g.voie(8)->active = true;
    a->controle().AfficheReglage();
  }
}

}  // namespace
