// The acquisition controls of the real main window (offscreen), on the
// simulated interface in simulated time.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <functional>
#include <memory>

#include "commun/attente.h"
#include "commun/environnement_qt.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/capteur.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/vykmainform.h"
#include "fenetre_simulee.h"

namespace {

const auto* const environnement = commun::installeQt("test_ui_acquisition", true);

class FenetreAcquisition : public FenetreSimulee {
 protected:
  FenetreAcquisition() {
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.5, 1};
    ouvre();
  }
  QString statut() const { return w->Header[0]->text(); }
  void tape(QLineEdit* e, const QString& texte) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texte);
  }
};

TEST_F(FenetreAcquisition, GroupeBalayageArmeAuDemarrage) {
  ASSERT_TRUE(w->liaison().BrixoPresent);
  // Armed (the link's own "présente" message may come after the invitation).
  EXPECT_EQ(a->controle().etat().etatAcq, eaAttenteSynchro);
  EXPECT_EQ(a->NbreEdit->text(), "128");
  EXPECT_EQ(a->FreqEdit->text(), "128 Hz");
  EXPECT_FALSE(a->DureeEdit->text().isEmpty());
  EXPECT_EQ(a->LabelMode->text(), "Temporel");
  EXPECT_TRUE(w->AcquisitionBtn->isVisible());
  EXPECT_FALSE(w->StopBtn->isVisible());
  EXPECT_FALSE(w->RazBtn->isVisible());
  EXPECT_TRUE(w->Gauge->isVisible());
  EXPECT_TRUE(a->controle().minuterie().active());
  EXPECT_EQ(a->controle().minuterie().periode(), 250);
  for (QWidget* x : std::initializer_list<QWidget*>{a->DureeEdit, a->NbreEdit, a->PeriodeEdit,
                                                    a->FreqEdit, a->DureeSpin.haut,
                                                    a->NbreSpin.bas})
    EXPECT_FALSE(x->accessibleName().isEmpty()) << x->objectName().toStdString();
  // Live values reach the channel box of input 10 (slot 6).
  ASSERT_TRUE(jusqua([&] { return w->LabelVoie[6]->text().contains("2.50"); }))
      << w->LabelVoie[6]->text().toStdString();
}

TEST_F(FenetreAcquisition, FiltrageDesTouchesEtValidation) {
  tape(a->NbreEdit, "5x0,0");
  EXPECT_EQ(a->NbreEdit->text(), "500");
  QTest::keyClick(a->NbreEdit, Qt::Key_Return);
  EXPECT_EQ(a->graphe().nbreInter(), 500);
  EXPECT_EQ(a->NbreEdit->text(), "500");
  // Tab still moves on.
  w->activateWindow();
  a->NbreEdit->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return a->NbreEdit->hasFocus(); }, 2000));
  QTest::keyClick(a->NbreEdit, Qt::Key_Tab);
  EXPECT_FALSE(a->NbreEdit->hasFocus());
  // Durations: units pass, "," becomes the decimal separator.
  tape(a->DureeEdit, "2,5sq");
  EXPECT_EQ(a->DureeEdit->text(), "2.5s");
  QTest::keyClick(a->DureeEdit, Qt::Key_Return);
  EXPECT_NEAR(a->graphe().baseDeTemps->DureeBalayage(), 2.5, 0.01);
  // Frequency: "k" multiplies.
  tape(a->FreqEdit, "1k");
  QTest::keyClick(a->FreqEdit, Qt::Key_Return);
  EXPECT_DOUBLE_EQ(a->graphe().baseDeTemps->Deltat, 1e-3);
  EXPECT_EQ(a->FreqEdit->text(), "1.00 kHz");
  EXPECT_EQ(ordreProgramme(a->controle().reglage().instantane()), "WPE 2 2500 1000 1 10 11");
}

TEST_F(FenetreAcquisition, BoutonsFlechesDeLaDuree) {
  const double d0 = a->graphe().baseDeTemps->DureeBalayage();
  a->DureeSpin.haut->click();
  const double d1 = a->graphe().baseDeTemps->DureeBalayage();
  EXPECT_NEAR(d1, 2.0, 0.01);
  EXPECT_GT(d1, d0);
  a->DureeSpin.bas->click();
  a->DureeSpin.bas->click();
  EXPECT_NEAR(a->graphe().baseDeTemps->DureeBalayage(), 0.5, 0.01);
  const int n = a->graphe().nbreInter();
  a->NbreSpin.haut->click();
  EXPECT_EQ(a->graphe().nbreInter(), 2 * n);
  EXPECT_EQ(a->NbreEdit->text(), QString::number(2 * n));
}

TEST_F(FenetreAcquisition, BalayageAuClavierDessineEtTermine) {
  QTest::keyClick(w.get(), Qt::Key_Space);
  EXPECT_TRUE(w->StopBtn->isVisible());
  EXPECT_FALSE(w->AcquisitionBtn->isVisible());
  EXPECT_EQ(statut(), QString::fromUtf8(texteAcq::attenteValeurs));
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  EXPECT_EQ(w->Gauge->value(), w->Gauge->maximum());
  EXPECT_TRUE(w->AcquisitionBtn->isVisible());
  // Enabled after a sweep, unless the hand-off is not built yet.
  EXPECT_EQ(w->TavelmorBtn->isEnabled(), !w->aVenir(w->TavelmorBtn));
  EXPECT_FALSE(w->DureeLabel->isVisible());
  EXPECT_EQ(statut(), QString::fromUtf8(texteAcq::invitation));
}

TEST_F(FenetreAcquisition, MonocoupEtVariantesUnMegaHertz) {
  ASSERT_NE(a->MonocoupCB, nullptr);
  EXPECT_TRUE(a->MonocoupCB->isChecked());
  a->MonocoupCB->click();
  EXPECT_FALSE(a->graphe().monocoup);
  a->MonocoupCB->click();
  EXPECT_TRUE(a->graphe().monocoup);

  a->graphe().ModeAcq = AcqUnMega;
  a->controle().AfficheReglage();
  EXPECT_EQ(a->LabelMode->text(), "Echantillonnage 1 MHz");
  EXPECT_TRUE(a->LabelAbscisseMega->isVisible());
  EXPECT_FALSE(a->NbreEdit->isEnabled());
  EXPECT_FALSE(a->PeriodeEdit->isEnabled());
  EXPECT_FALSE(a->FreqEdit->isEnabled());
  EXPECT_FALSE(a->FreqSpin.cadre->isEnabled());
  EXPECT_FALSE(a->NbreSpin.cadre->isVisible());
  EXPECT_TRUE(a->PeriodeSpin.cadre->isEnabled());
  EXPECT_EQ(a->FreqEdit->text(), "1 MHz");
  EXPECT_FALSE(w->GBvoie[8]->isVisible());
  // The period spin toggles the 1 MHz rate.
  a->PeriodeSpin.bas->click();
  EXPECT_EQ(a->graphe().FreqMega, 2);
  EXPECT_EQ(a->PeriodeEdit->text(), QString::fromUtf8("0.5 \u00b5s"));
  a->controle().StopBtnClick(true);
}

// The adapter pulled out in the middle of a sweep, then plugged back and
// "Vérifier puis cliquer ici" pressed: the cut recording is shown finished
// with the points that arrived, and says it was interrupted.
TEST_F(FenetreAcquisition, DebrancheEnCoursPuisVerifierFinitLEnregistrementCoupe) {
  tape(a->DureeEdit, "30");
  QTest::keyClick(a->DureeEdit, Qt::Key_Return);
  w->setFocus();
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(w->StopBtn->isVisible());
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreCourant >= 40; }));
  emulateur.debrancher();
  port.retire(1);
  ASSERT_TRUE(jusqua([&] { return w->BrixoAbsent->isVisible(); }));
  const std::int32_t recus = a->graphe().NbreCourant;
  EXPECT_GE(recus, 40);

  emulateur.rebrancher();
  port.branche(1, emulateur);
  w->VerifierBtn->click();
  ASSERT_TRUE(w->liaison().BrixoPresent);
  EXPECT_FALSE(w->BrixoAbsent->isVisible());
  ASSERT_TRUE(jusqua([&] { return !w->StopBtn->isVisible(); }, 3000));
  EXPECT_EQ(a->graphe().NbreAff, recus);
  EXPECT_EQ(w->Header[1]->text(), QString::fromUtf8(texteAcq::interrompue));
  // The buttons of a finished sweep with the keyboard trigger.
  EXPECT_TRUE(w->AcquisitionBtn->isVisible());
  EXPECT_TRUE(w->AcquisitionBtn->isEnabled());
  // "Tavelmor" as for any finished sweep with points (until the companion
  // program's transfer comes, greyed as to come).
  EXPECT_EQ(w->TavelmorBtn->isEnabled(), !w->aVenir(w->TavelmorBtn));
  EXPECT_FALSE(w->DureeLabel->isVisible());
  EXPECT_EQ(a->controle().etat().etatAcq, eaAttenteSynchro);
  // The sweep's clock stopped with it, and nothing more is counted.
  const QString duree = w->DureeLabel->text();
  horloge.attends(2000);
  QCoreApplication::processEvents();
  EXPECT_EQ(w->DureeLabel->text(), duree);
  EXPECT_EQ(a->graphe().NbreAff, recus);
}

// "Monocoup" is offered only where the user chooses single shot: edge,
// relaxed and (with the firmware's support) threshold triggers.
TEST_F(FenetreAcquisition, MonocoupSeulementPourFrontSeuilEtRelaxe) {
  ASSERT_NE(a->MonocoupCB, nullptr);
  EXPECT_EQ(a->graphe().ModeSynchro, S_clavier);
  EXPECT_FALSE(a->MonocoupCB->isVisible());
  for (TModeSynchro m : {S_front, S_relaxe, S_seuil, S_nerf, s_bouge, s_brulon, s_sodar}) {
    a->graphe().ModeSynchro = m;
    a->controle().AfficheReglage();
    const bool attendu = m == S_front || m == S_relaxe ||
                         (m == S_seuil && w->liaison().SynchroMonocoupPermis);
    EXPECT_EQ(a->MonocoupCB->isVisible(), attendu) << int(m);
    a->controle().StopBtnClick(false);
  }
  // Without the firmware's support, not for the threshold.
  w->liaison().SynchroMonocoupPermis = false;
  a->graphe().ModeSynchro = S_seuil;
  a->controle().AfficheReglage();
  EXPECT_FALSE(a->MonocoupCB->isVisible());
}

}  // namespace

namespace {

// A recognised sensor plugged into EAD0: the channel box takes its name and
// shows live values in its unit; unplugged, the channel is released.
TEST_F(FenetreAcquisition, CapteurDB15LieEtLibere) {
  EXPECT_FALSE(w->aVenir(w->ReconBtn));
  TCapteurAuto& c = *capteurAuto(9);
  c.nomC[0] = "P";
  c.nomUniteC[0] = "hPa";
  c.signifC[0] = "pression";
  c.OffsetC[0] = 1000;
  c.UnVoltC[0] = 10;
  c.MiniAff[0] = 900;
  c.MaxiAff[0] = 1100;
  c.EtalonnageFait = true;
  emulateur.etat().capteursDB15[0] = 9;
  ASSERT_TRUE(jusqua([&] { return w->GBvoie[6]->title() == "P (EAD0)"; }))
      << w->GBvoie[6]->title().toStdString();
  // 2.5 V: 1025 hPa.
  ASSERT_TRUE(jusqua([&] {
    const QString t = w->LabelVoie[6]->text();
    return t.contains("1025") && t.contains("hPa");
  })) << w->LabelVoie[6]->text().toStdString();

  emulateur.etat().capteursDB15[0] = 0;
  ASSERT_TRUE(jusqua([&] { return !a->graphe().voie(6)->active; }));
  EXPECT_EQ(a->graphe().voie(6)->indexCapteurAuto, 0);
  EXPECT_EQ(a->graphe().voie(6)->nomUnite(), "V");
  EXPECT_TRUE(jusqua([&] { return !w->GBvoie[6]->isVisible(); }));
}

}  // namespace
