// The options dialog in the real window on the simulated interface, driven
// from the keyboard: what it shows is what is set, OK puts every value back
// where it lives, recognition switched off releases the bound sensors, and
// a port the user may not open says why.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>

#include "commun/environnement_qt.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/channels/model/vue_voies.h"
#include "core/link/liaison.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/shell/options/options_dlg.h"
#include "ui/shell/options/options_fenetre.h"

namespace {

const auto* const environnement = commun::installeQt("test_ui_options", true);

class OptionsFenetre : public FenetreSimulee {
 protected:
  void SetUp() override {
    // Each test from the defaults, even when they run in one process (the
    // window keeps the computer's settings at its close).
    for (const char* cle : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"})
      QFile::remove(qEnvironmentVariable(cle) + "/VYK2/vyk2.ini");
    ouvre();
    ASSERT_TRUE(jusqua([this] { return !w->logique().PremierTest; }));
    f = std::make_unique<TOptionsFenetre>(*w, *a);
    f->ports = [] {
      return std::vector<TportPropose>{{1, "/tmp/pts-emule", {}},
                                       {3, "/dev/ttyUSB0", "Accès refusé à /dev/ttyUSB0 : groupe dialout"}};
    };
    f->majTavelmor = [this](const std::string& d) { tavelmor.push_back(d); };
    QObject::connect(f.get(), &TOptionsFenetre::dialogue, f.get(), [this](TOptionsDlg* d) {
      ASSERT_FALSE(etapes.empty());
      auto etape = std::move(etapes.front());
      etapes.pop_front();
      d->choisitDossier = [](const QString& titre, const QString&) {
        return titre == "Répertoire de Tavelmor" ? QString("/opt/tavelmor") : QString("/srv/vy2");
      };
      QTimer::singleShot(0, d, [d, etape] {
        QApplication::setActiveWindow(d);
        etape(d);
      });
    });
  }
  void TearDown() override {
    f.reset();
    contexteVoies().connecteurPux = 0;
  }

  std::unique_ptr<TOptionsFenetre> f;
  std::deque<std::function<void(TOptionsDlg*)>> etapes;
  std::vector<std::string> tavelmor;
};

void appuie(QAbstractButton* b) {
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}

TEST_F(OptionsFenetre, ToutRevientOuIlVit) {
  TgrapheVYK& g = a->graphe();
  TLiaison& liaison = w->liaison();
  TLogiqueFenetre& l = w->logique();
  g.voie(6)->indexCapteurAuto = 12;  // a recognised sensor bound to V1
  g.voie(6)->AvecCapteur = true;
  g.voie(6)->nom = "P";
  g.voie(6)->setNomUnite("hPa");
  g.voie(6)->UnVolt = 10;
  l.config.fixeVoieUtile(vRelais, true);
  ASSERT_TRUE(liaison.RecoPermis);
  etapes.push_back([&](TOptionsDlg* d) {
    for (QWidget* c : d->findChildren<QWidget*>()) {
      if (c->focusPolicy() != Qt::NoFocus && c->isVisibleTo(d) && !qobject_cast<QSpinBox*>(c->parentWidget())) {
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className();
      }
    }
    EXPECT_EQ(d->windowTitle(), "Options Brixo VYK II (et PUX II DB15)");
    // The current values.
    EXPECT_EQ(d->PortCombo->currentData().toInt(), liaison.NumCom);
    EXPECT_TRUE(d->RecoCB->isChecked());
    EXPECT_EQ(d->OptionnellesLB->count(), 9);
    EXPECT_EQ(d->OptionnellesLB->item(4)->text(), "Sortie relais");
    EXPECT_EQ(d->OptionnellesLB->item(4)->checkState(), Qt::Checked);
    EXPECT_FALSE(d->OptionnellesLB->item(5)->flags().testFlag(Qt::ItemIsUserCheckable));  // "Burette"
    // The refused port says which device and which group.
    d->PortCombo->setFocus();
    QTest::keyClick(d->PortCombo, Qt::Key_Down);
    EXPECT_EQ(d->PortCombo->currentData().toInt(), 3);
    auto* refus = d->findChild<QLabel*>("Accès au port");
    ASSERT_TRUE(refus);
    EXPECT_TRUE(refus->isVisibleTo(d));
    EXPECT_TRUE(refus->text().contains("dialout"));
    QTest::keyClick(d->PortCombo, Qt::Key_Up);
    // Keyboard changes.
    d->VitesseCombo->setFocus();
    QTest::keyClick(d->VitesseCombo, Qt::Key_End);  // 57600
    appuie(d->MotifsCB);
    appuie(d->RecoCB);
    d->LargeurLignesSpin->setFocus();
    QTest::keyClick(d->LargeurLignesSpin, Qt::Key_Up);
    d->OptionnellesLB->setFocus();
    d->OptionnellesLB->setCurrentRow(0);
    QTest::keyClick(d->OptionnellesLB, Qt::Key_Space);  // "Voie calculée"
    d->ConnecteurCombo->setFocus();
    QTest::keyClick(d->ConnecteurCombo, Qt::Key_End);  // "Module de raccordement"
    d->PulsationsSpin->setFocus();
    d->PulsationsSpin->selectAll();
    QTest::keyClicks(d->PulsationsSpin, "50");
    appuie(d->TavelmorBtn);
    EXPECT_EQ(d->TavelmorEdit->text(), "/opt/tavelmor");
    appuie(d->ConfigBtn);
    EXPECT_EQ(d->ConfigEdit->text(), "/srv/vy2/");
    d->ConfigEdit->setFocus();
    QTest::keyClick(d->ConfigEdit, Qt::Key_Return);  // OK, the default button
  });
  const int largeur = g.largeurLigne;
  ASSERT_TRUE(f->ouvre());
  EXPECT_TRUE(etapes.empty());
  EXPECT_EQ(liaison.indexVitesse, 3);
  EXPECT_TRUE(g.Trace.contient(trPoint));
  EXPECT_EQ(g.largeurLigne, largeur + 1);
  EXPECT_FALSE(liaison.RecoPermis);
  EXPECT_EQ(g.voie(6)->indexCapteurAuto, 0);  // a plain voltage input again
  EXPECT_FALSE(g.voie(6)->AvecCapteur);
  EXPECT_EQ(g.voie(6)->nom, "V0");
  EXPECT_EQ(g.voie(6)->nomUnite(), "V");
  EXPECT_EQ(g.voie(6)->UnVolt, 1);
  EXPECT_TRUE(l.config.voieUtile(vCalculee));
  EXPECT_TRUE(l.config.voieUtile(vRelais));
  EXPECT_EQ(contexteVoies().connecteurPux, 2);
  EXPECT_EQ(l.config.NbreMoyCardiaque, 50);
  EXPECT_EQ(l.repertoireTavelmor, "/opt/tavelmor");
  EXPECT_EQ(l.CfgVYKPath, "/srv/vy2/");
  ASSERT_FALSE(tavelmor.empty());
  EXPECT_EQ(tavelmor.front(), "/opt/tavelmor");  // told at once, before OK
  // The computed channel is now offered: its box shows.
  EXPECT_TRUE(w->GBvoie.at(11)->isVisible());
  // And the computer's settings keep them.
  const ReglagesRegistre r = l.reglagesActuels();
  EXPECT_EQ(r.connectiquePux, 2);
  EXPECT_FALSE(r.RecoPermis);
  EXPECT_EQ(r.indexVitesse, 3);

  // Cancel changes nothing.
  etapes.push_back([&](TOptionsDlg* d) {
    appuie(d->AucunBtn);
    QTest::keyClick(d, Qt::Key_Escape);
  });
  EXPECT_FALSE(f->ouvre());
  EXPECT_TRUE(l.config.voieUtile(vCalculee));
}

// The speed chosen goes to the interface ("WBAUDS") before the computer side
// follows it, so that the line runs at the speed the result timeouts are
// counted for: a 1 s sweep of 4000 points on two inputs comes whole.
TEST_F(OptionsFenetre, LaVitesseChoisieEstEnvoyeeALInterface) {
  TLiaison& liaison = w->liaison();
  ASSERT_EQ(liaison.indexVitesse, 1);
  ASSERT_EQ(port.vitesse(), 19200);
  emulateur.config().debitReel = true;  // bytes take their line time
  journal.clear();
  etapes.push_back([&](TOptionsDlg* d) {
    d->VitesseCombo->setFocus();
    QTest::keyClick(d->VitesseCombo, Qt::Key_End);  // 57600
    QTest::keyClick(d->VitesseCombo, Qt::Key_Return);
  });
  ASSERT_TRUE(f->ouvre());
  EXPECT_NE(std::find(journal.begin(), journal.end(), "WBAUDS 3"), journal.end());
  EXPECT_EQ(emulateur.etat().indexVitesse, 3);
  EXPECT_EQ(port.vitesse(), 57600);
  EXPECT_EQ(liaison.indexVitesse, 3);
  TgrapheVYK& g = a->graphe();
  g.balayage().appliqueConfiguration(1, 4000);
  a->controle().AfficheReglage();
  ASSERT_EQ(g.nbreInter(), 4000);
  a->controle().EnregistreBtnClick();
  ASSERT_EQ(a->controle().etat().etatAcq, eaAttenteResul) << w->Header[0]->text().toStdString();
  ASSERT_TRUE(jusqua([&] {
    const TetatAcq e = a->controle().etat().etatAcq;
    return e != eaAttenteResul && e != eaMajResul;
  }, 20000));
  EXPECT_EQ(g.NbreAff, 4000) << w->Header[0]->text().toStdString();
}

// Unticked, recognition stops at once (no "WRECO" binds the sensor again
// on the next polls) and "Recon." goes; ticked again, it runs again without
// waiting for a new detection.
TEST_F(OptionsFenetre, LaReconnaissanceSuitLaCaseAussitot) {
  TLiaison& liaison = w->liaison();
  f.reset();
  emulateur.etat().capteursDB15[0] = 12;
  f = std::make_unique<TOptionsFenetre>(*w, *a);
  QObject::connect(f.get(), &TOptionsFenetre::dialogue, f.get(), [this](TOptionsDlg* d) {
    auto etape = std::move(etapes.front());
    etapes.pop_front();
    QTimer::singleShot(0, d, [d, etape] {
      QApplication::setActiveWindow(d);
      etape(d);
    });
  });
  const auto wreco = [&] { return std::count(journal.begin(), journal.end(), "WRECO"); };
  ASSERT_TRUE(jusqua([&] { return wreco() >= 2 && a->graphe().voie(6)->indexCapteurAuto == 12; }));
  ASSERT_TRUE(liaison.avecReconnaissance);
  for (const bool coche : {false, true}) {
    SCOPED_TRACE(coche);
    etapes.push_back([&](TOptionsDlg* d) {
      appuie(d->RecoCB);
      EXPECT_EQ(d->RecoCB->isChecked(), coche);
      d->accept();
    });
    ASSERT_TRUE(f->ouvre());
    EXPECT_EQ(liaison.avecReconnaissance, coche);
    EXPECT_EQ(w->ReconBtn->isVisible(), coche);
    journal.clear();
    // A dozen polls of the inputs (3 s of the window's timer).
    const auto wea = [&] {
      return std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("WEA", 0) == 0; });
    };
    ASSERT_TRUE(jusqua([&] { return wea() >= 12; }, 20000)) << wea();
    if (coche) {
      EXPECT_GE(wreco(), 2);
      EXPECT_EQ(a->graphe().voie(6)->indexCapteurAuto, 12);
    } else {
      EXPECT_EQ(wreco(), 0);
      EXPECT_EQ(a->graphe().voie(6)->indexCapteurAuto, 0);
    }
  }
}

}  // namespace
