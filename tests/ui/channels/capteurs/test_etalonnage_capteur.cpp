// The calibration dialogs of a recognised sensor in the real window on the
// simulated interface, whose sensor's offset and gain potentiometers really
// condition its signal: the program's bisection, then the fixed variant
// read in two reference conditions.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/etalonnage/etalonnage.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "sim/emulator/signal.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/channels/capteurs/capteurs_fenetre.h"
#include "ui/channels/capteurs/couleur_dlg.h"
#include "ui/channels/capteurs/etalonnage_capteur_dlg.h"
#include "ui/channels/capteurs/oxymetre_dlg.h"

namespace {

// A constant-form signal carrying `volts`, so an emulated input holds steady while a calibration
// reads it.
sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }

// Before the window opens, emulated input 10 gets 1 V, and DB15 socket 0 gets a conditioner and
// sensor code 7. Recognised sensor 7 then reads volts (offset 0, gain 1) with potentiometers 2 and
// 3 active at 512. Channel 6 is put on input 10 with that sensor and switched on.
class EtalonnageCapteur : public FenetreSimulee {
 protected:
  void SetUp() override {
    emulateur.etat().entrees[10].signal = constante(1.0);
    emulateur.etat().conditionneurDB15[0] = true;
    emulateur.etat().capteursDB15[0] = 7;
    ouvre();
    recreeCapteursAuto();
    TCapteurAuto& c = *capteurAuto(7);
    c.OffsetC[0] = 0;
    c.UnVoltC[0] = 1;  // reads volts
    c.PotarActif[2] = c.PotarActif[3] = true;
    c.ValeurPotar[2] = c.ValeurPotar[3] = 512;
    c.AidePotar[2] = "Sonde dans la solution tampon";
    v = a->graphe().voie(6);
    v->FnumBrixo = 10;
    v->indexCapteurAuto = 7;
    v->active = true;
    a->controle().DebutLectureParametres();
  }
  // The recognised-sensor table is shared by the whole program, so the changes made here are
  // undone.
  void TearDown() override { recreeCapteursAuto(); }

  // Runs the dialog `etalonneVoie` opens through `dedans`.
  bool etalonne(const std::function<void(QDialog&)>& dedans) {
    // Queued before `etalonneVoie`, whose modal dialog blocks. The timer fires inside that
    // dialog's loop, finds it as the active modal widget and runs `dedans`. If the dialog is still
    // shown it is rejected, so the call returns and the test does not hang.
    QTimer::singleShot(0, [dedans] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      dedans(*d);
      if (d->isVisible()) {
        ADD_FAILURE() << "dialog left open";
        d->reject();
      }
    });
    return etalonneVoie(w.get(), *v, w->liaison(), horloge, {});
  }

  Tvoie* v = nullptr;
};

void appuie(QAbstractButton* b) {
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}

TEST_F(EtalonnageCapteur, PotentiometresRegles) {
  TCapteurAuto& c = *capteurAuto(7);
  // 1.5 V wanted: offset 1 + (p - 512) x 4/1024 = 1.5 at p = 640.
  c.ValeurAttendue[2] = 1.5;
  c.codeUniteC = 0;
  QString titre, resultat;
  int jauge = 0;
  const bool ok = etalonne([&](QDialog& d) {
    auto& dlg = static_cast<TEtalonPotarsDlg&>(d);
    titre = dlg.windowTitle();
    ASSERT_EQ(dlg.onglets.size(), 2u);  // the active ones: offset, gain
    EXPECT_EQ(dlg.Onglets->tabText(0), "offset");
    EXPECT_EQ(dlg.Onglets->tabText(1), "gain");
    // Starts from the 512 the fixture set.
    EXPECT_EQ(dlg.onglets[0].reglage->value(), 512);
    EXPECT_FALSE(dlg.onglets[0].resultat->isVisible());
    // The search runs to its end before the key press returns, so the result and gauge can be read
    // right after.
    appuie(dlg.onglets[0].bouton);
    resultat = dlg.onglets[0].resultat->text();
    jauge = dlg.Jauge->value();
    EXPECT_LE(std::abs(dlg.onglets[0].reglage->value() - 640), 1);
    QTest::keyClick(&dlg, Qt::Key_Return);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(titre, "Etalonnage capteur prise G");
  EXPECT_EQ(resultat, libelleEtalonnageEffectue);
  EXPECT_EQ(jauge, 10);
  EXPECT_LE(std::abs(c.ValeurPotar[2] - 640), 1);
  // The setting found is kept both in the sensor table and in the emulator's memory for socket
  // '0', potentiometer 2.
  EXPECT_EQ(emulateur.etat().potarsMemorises['0'][2], c.ValeurPotar[2]);
  // The channel still reads volts: 1.5 V gives 1.5 with offset 0 and gain 1.
  EXPECT_NEAR(v->Offset + v->UnVolt * 1.5, 1.5, 0.01);
}

TEST_F(EtalonnageCapteur, PotentiometreEnButeeEtalonnageLogicielPuisUniteChoisie) {
  TCapteurAuto& c = *capteurAuto(7);
  // 5 V from 1 V would need a gain setting of 2560; the sensor shows its
  // second unit, ten times the first plus 3.
  c.ValeurAttendue[3] = 5.0;
  c.nomC[1] = "x";
  c.UnVoltC[1] = 10;
  c.OffsetC[1] = 3;
  c.nbreUniteBis = 1;
  c.codeUniteC = 1;
  QString resultat;
  const bool ok = etalonne([&](QDialog& d) {
    auto& dlg = static_cast<TEtalonPotarsDlg&>(d);
    // While the dialog runs, the sensor is switched to its first unit. Code 1 is back afterwards,
    // as checked below.
    EXPECT_EQ(c.codeUniteC, 0);  // the first unit while it runs
    dlg.Onglets->setCurrentIndex(1);
    // Tab 1 drives potentiometer 3, the gain.
    appuie(dlg.onglets[1].bouton);
    resultat = dlg.onglets[1].resultat->text();
    QTest::keyClick(&dlg, Qt::Key_Return);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(resultat, libelleEtalonnageLogiciel);
  // The needed setting is out of reach, so the potentiometer is left at 512 and the gain is made
  // in software instead.
  EXPECT_EQ(c.ValeurPotar[3], 512);
  EXPECT_EQ(c.codeUniteC, 1);
  // 512/512 of 1 V reads 5 in the first unit, so 53 in the second.
  EXPECT_NEAR(v->UnVolt * 1.0 + v->Offset, 53.0, 0.1);
}

TEST_F(EtalonnageCapteur, PotentiometresFixesLusDansDeuxConditions) {
  TCapteurAuto& c = *capteurAuto(7);
  c.PotarFige = true;
  c.ValeurAttendue[2] = 0;    // 1 V reads 0
  c.ValeurAttendue[3] = 100;  // 3 V reads 100
  c.EtalonnageFait = false;
  const bool ok = etalonne([&](QDialog& d) {
    auto& dlg = static_cast<TEtalonFigeDlg&>(d);
    EXPECT_EQ(dlg.windowTitle(), "EtalonAuto");
    // The dialog reads the input live while it is open.
    EXPECT_TRUE(dlg.Timer->isActive());
    // The live gauge follows the input.
    EXPECT_TRUE(jusqua([&] { return std::abs(dlg.Jauge->value() - 3277) < 40; })) << dlg.Jauge->value();
    // The offset point is taken at 1 V. The gain point is taken on tab 1 after the input moves to
    // 3 V.
    appuie(dlg.boutons[2]);
    EXPECT_TRUE(dlg.resultats[2]->isVisible());
    emulateur.etat().entrees[10].signal = constante(3.0);
    dlg.Onglets->setCurrentIndex(1);
    appuie(dlg.boutons[3]);
    QTest::keyClick(&dlg, Qt::Key_Return);
  });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(c.EtalonnageFait);
  // From the points (1 V, 0) and (3 V, 100): gain 100/2 = 50 per volt, and offset 0 - 50 x 1 =
  // -50.
  EXPECT_NEAR(v->UnVolt, 50, 0.2);
  EXPECT_NEAR(v->Offset, -50, 0.2);
}

TEST_F(EtalonnageCapteur, SansPotentiometreActifRestaureSeulement) {
  TCapteurAuto& c = *capteurAuto(7);
  c.PotarActif.fill(false);
  // Cleared so that only the lines sent by this call are searched.
  journal.clear();
  // Called with no step queued, it returns false.
  EXPECT_FALSE(etalonneVoie(w.get(), *v, w->liaison(), horloge, {}));
  // The "WRPOTAR 0" line can reach the journal after the call returns, so the test waits for it.
  ASSERT_TRUE(jusqua([&] {
    return std::find(journal.begin(), journal.end(), "WRPOTAR 0") != journal.end();
  }));
}

}  // namespace

namespace {

// The oxygen probe and the colour sensors, through what "&Etalonnage" runs.
class EtalonnageParLaFenetre : public EtalonnageCapteur {
 protected:
  // Same setup as the direct calibration tests, plus a sensors window whose calibration path is
  // the one exercised.
  void SetUp() override {
    EtalonnageCapteur::SetUp();
    f = std::make_unique<TCapteursFenetre>(*w, *a, horloge);
  }
  // The window is destroyed before the sensor table is reset, the reverse of SetUp.
  void TearDown() override {
    f.reset();
    EtalonnageCapteur::TearDown();
  }
  bool etalonne(const std::function<void(QDialog&)>& dedans) {
    // Scripted through the window's `dialogue` signal rather than the active modal widget. The
    // step runs once the dialog's loop turns, and a dialog left open is rejected so that
    // `etalonne` returns.
    QObject::connect(f.get(), &TCapteursFenetre::dialogue, f.get(), [dedans](QWidget* d) {
      QTimer::singleShot(0, d, [d, dedans] {
        auto* dlg = static_cast<QDialog*>(d);
        dedans(*dlg);
        if (dlg->isVisible()) {
          ADD_FAILURE() << "dialog left open";
          dlg->reject();
        }
      });
    });
    return f->etalonne(w.get(), *v);
  }
  std::unique_ptr<TCapteursFenetre> f;
};

TEST_F(EtalonnageParLaFenetre, Oxymetre) {
  // Socket 0 now reports code 20, with an oxygen probe present on the emulator reading 4 V.
  emulateur.etat().capteursDB15[0] = 20;
  emulateur.etat().oxymetres[0].presente = true;
  emulateur.etat().entrees[10].signal = constante(4.0);
  TCapteurAuto& c = *capteurAuto(20);
  c.OffsetC[0] = 0;
  c.UnVoltC[0] = 1.5;
  v->indexCapteurAuto = 20;
  QString statut;
  int jauge = 0;
  const bool ok = etalonne([&](QDialog& d) {
    auto& dlg = static_cast<TOxymetreDlg&>(d);
    EXPECT_EQ(dlg.windowTitle(), "Etalonnage de l'oxymètre");
    QTest::keyClick(&dlg, Qt::Key_Return);  // "Lancer l'étalonnage", the default; back at the end
    statut = dlg.Statut->text();
    jauge = dlg.Jauge->value();
  });
  EXPECT_TRUE(ok);
  EXPECT_TRUE(c.EtalonnageFait);
  // The status and the gauge are read as the dialog stands at the end of the run.
  EXPECT_EQ(statut, "Etalonnage du gain en cours");
  EXPECT_EQ(jauge, 10);
  // The channel's gain ends equal to the sensor's second-unit gain.
  EXPECT_NEAR(v->UnVolt, c.UnVoltC[1], 1e-12);
}

TEST_F(EtalonnageParLaFenetre, OxymetreAbandonSansAttenteFerme) {
  v->indexCapteurAuto = 20;
  const bool ok = etalonne([&](QDialog& d) {
    // Abandoned straight away: the call returns false and the sensor stays uncalibrated.
    appuie(static_cast<TOxymetreDlg&>(d).AbandonBtn);
  });
  EXPECT_FALSE(ok);
  EXPECT_FALSE(capteurAuto(20)->EtalonnageFait);
}

TEST_F(EtalonnageParLaFenetre, ChromavelTensionDeReference) {
  v->indexCapteurAuto = 0;
  v->isChromavel = true;
  // No conditioner on socket 0 for the colour sensor.
  emulateur.etat().conditionneurDB15[0] = false;
  emulateur.etat().entrees[10].signal = constante(0.5);
  QStringList erreurs;
  const bool ok = etalonne([&](QDialog& d) {
    auto& dlg = static_cast<TCouleurDlg&>(d);
    dlg.erreur = [&](const QString& m) { erreurs << m; };
    EXPECT_EQ(dlg.windowTitle(), "Etalonnage du capteur chromavel");
    // The chromavel offers no socket choice.
    EXPECT_FALSE(dlg.VoiesCombo->isVisibleTo(&dlg));
    EXPECT_TRUE(jusqua([&] { return dlg.Jauge->value() > 1600; }));
    EXPECT_TRUE(dlg.TensionLabel->text().startsWith("V=500"));
    // The first Enter is refused, and its error goes to the recorder set on the dialog.
    QTest::keyClick(&dlg, Qt::Key_Return);
    // 0.5 V is beyond the 0.2 V a solvent may give.
    EXPECT_EQ(erreurs, QStringList{"Tension négative ou trop élevée"});
    EXPECT_TRUE(dlg.isVisible());
    emulateur.etat().entrees[10].signal = constante(0.15);
    // Once the input drops to 0.15 V, under the 0.2 V allowed, Enter is accepted and that voltage
    // becomes the reference.
    EXPECT_TRUE(jusqua([&] { return dlg.Jauge->value() < 600; }));
    QTest::keyClick(&dlg, Qt::Key_Return);
  });
  EXPECT_TRUE(ok);
  EXPECT_NEAR(v->TensionRef, 0.15, 0.001);
}

TEST_F(EtalonnageParLaFenetre, GlowmetraDinChoisitLaPriseEtAbandon) {
  v->indexCapteurAuto = 0;
  v->isGlowmetra = true;
  v->TensionRef = 4.3;
  const bool ok = etalonne([&](QDialog& d) {
    auto& dlg = static_cast<TCouleurDlg&>(d);
    EXPECT_EQ(dlg.windowTitle(), "Etalonnage du capteur glowmetra");
    EXPECT_TRUE(dlg.VoiesCombo->isVisibleTo(&dlg));
    EXPECT_EQ(dlg.VoiesCombo->currentIndex(), 0);  // input 10 is none of its sockets
    dlg.VoiesCombo->setFocus();
    // One Down picks the first socket offered.
    QTest::keyClick(dlg.VoiesCombo, Qt::Key_Down);
    EXPECT_EQ(dlg.VoiesCombo->currentText(), "prise B voie 4");
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  // Escape cancels, yet the socket picked is kept on the channel.
  EXPECT_FALSE(ok);
  EXPECT_EQ(v->FnumBrixo, 4);
  EXPECT_EQ(v->TensionRef, 4.3);  // only the chromavel's is put back
}

}  // namespace
