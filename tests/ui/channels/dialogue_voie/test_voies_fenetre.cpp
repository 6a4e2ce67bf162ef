// The channel dialog opened from the real main window's channel boxes on the
// simulated interface, driven from the keyboard: a plain input given a
// range, a calibrated input, a recognised sensor, the live reading, and
// the cases where the dialog does not open.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <deque>

#include "core/numbers/nombres.h"

#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "sim/emulator/signal.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/channels/capteurs/capteurs_fenetre.h"
#include "ui/channels/capteurs/choix_capteurs_dlg.h"
#include "ui/channels/capteurs/couleur_dlg.h"
#include "ui/channels/dialogue_voie/etalon_interactif_dlg.h"
#include "ui/channels/dialogue_voie/panneau_calibre_qt.h"
#include "ui/channels/dialogue_voie/voie_dlg.h"
#include "ui/channels/dialogue_voie/voies_fenetre.h"

namespace {

// One application for this whole program, made at start-up before any test runs.
const auto* const environnement = commun::installeQt("test_ui_voies", true);

// A constant-form signal carrying `volts`, so the emulated input gives a steady reading.
sim::ModeleSignal constante(double volts) { return {sim::Forme::constante, 0, volts, 1}; }

// Selecting first makes typed text replace a line edit's contents instead of appending to it.
void tape(QWidget* w, const QString& texte) {
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  QTest::keyClicks(w, texte);
}

// A button reached from the keyboard: focus, then the space bar (a
// dialog it opens runs before this returns).
void appuie(QAbstractButton* b) {
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}

// Every control a user reaches carries a name a screen reader says.
void tousNommes(QWidget* d) {
  // Also skips the children of combo boxes, whose inner parts are said with the combo. Only
  // controls visible within the dialog are checked.
  for (QWidget* c : d->findChildren<QWidget*>()) {
    if (c->focusPolicy() == Qt::NoFocus || !c->isVisibleTo(d) || qobject_cast<QSpinBox*>(c->parentWidget()) ||
        qobject_cast<QComboBox*>(c->parentWidget()))
      continue;
    EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className() << " in "
                                                   << d->objectName().toStdString();
  }
}

// Each control with a name, hidden ones too (they show in other states).
void tousNommesMemeCaches(QWidget* d) {
  // Unlike `tousNommes`, hidden controls are checked too, so controls that appear only for a
  // sensor or a calibration must already carry names.
  for (QWidget* c : d->findChildren<QWidget*>()) {
    // The inner parts of spin boxes, combos and lists are said with them.
    QWidget* p = c->parentWidget();
    if (c->focusPolicy() == Qt::NoFocus || qobject_cast<QSpinBox*>(p) || qobject_cast<QComboBox*>(p) ||
        qobject_cast<QAbstractScrollArea*>(p))
      continue;
    EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className() << " "
                                                   << c->objectName().toStdString();
  }
}

// Input 10 holds 2.5 V. The sensors window is made before the channels window, which takes it, and
// is torn down after it. Each dialog the channels window opens takes the next step. A dialog with
// no step fails and is rejected on the next loop turn, so the opening call returns.
class VoiesFenetre : public FenetreSimulee {
 protected:
  void SetUp() override {
    emulateur.etat().entrees[10].signal = constante(2.5);
    ouvre();
    capteurs = std::make_unique<TCapteursFenetre>(*w, *a, horloge);
    voies = std::make_unique<TVoiesFenetre>(*w, *a, *capteurs);
    // Errors and help requests are recorded rather than shown.
    voies->dialogue().erreur = [this](const QString& m) { erreurs << m; };
    voies->dialogue().aide = [this](int contexte) { aides << contexte; };
    QObject::connect(voies.get(), &TVoiesFenetre::dialogueOuvert, voies.get(), [this](QWidget* d) {
      if (etapes.empty()) {
        ADD_FAILURE() << "no step for " << d->objectName().toStdString();
        QTimer::singleShot(0, d, [d] { static_cast<QDialog*>(d)->reject(); });
        return;
      }
      auto etape = std::move(etapes.front());
      etapes.pop_front();
      // The step runs once the dialog's loop turns. A dialog still open after its step is rejected
      // so the test can go on.
      QTimer::singleShot(0, d, [d, etape] {
        QApplication::setActiveWindow(d);
        etape(d);
        // A step that stopped half-way must not leave the test waiting.
        if (d->isVisible()) {
          ADD_FAILURE() << "still open after its step: " << d->objectName().toStdString();
          static_cast<QDialog*>(d)->reject();
        }
      });
    });
  }
  void TearDown() override {
    voies.reset();
    capteurs.reset();
    recreeCapteursAuto();
  }
  // The one channel dialog owned by the channels window; every step reaches it through here.
  TBrixoVykDlg& dlg() { return voies->dialogue(); }
  Tvoie& voie(int slot) { return *a->graphe().voie(slot); }
  // Enter on the channel box, as a keyboard user opens it.
  void entreeSurBoite(int slot) {
    QGroupBox* b = w->GBvoie.at(slot);
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
  }

  std::unique_ptr<TCapteursFenetre> capteurs;
  std::unique_ptr<TVoiesFenetre> voies;
  std::deque<std::function<void(QWidget*)>> etapes;
  QStringList erreurs;
  QList<int> aides;
};

TEST_F(VoiesFenetre, EntreeSimpleAuClavier) {
  // Channel 6 starts on input 10, which holds 2.5 V.
  ASSERT_EQ(voie(6).FnumBrixo, 10);
  etapes.push_back([&](QWidget* d) {
    TBrixoVykDlg& v = dlg();
    EXPECT_EQ(d, &v);
    tousNommes(&v);
    tousNommesMemeCaches(&v);
    EXPECT_EQ(v.EntreeGB->title(), "Entrée analogique");
    EXPECT_EQ(v.ActiverBtn->text(), "&Activer");
    // Twelve inputs are offered, and channel 6's is the differential EAD0 on socket G.
    ASSERT_EQ(v.EntreeCombo->count(), 12);
    EXPECT_EQ(v.EntreeCombo->currentText(), "EAD0  diff.  prise G");
    EXPECT_TRUE(v.TroisFichesLabel->isVisible());
    EXPECT_FALSE(v.RaccordLabel->isVisible());
    EXPECT_FALSE(v.EtalonnageGB->isVisible());
    EXPECT_FALSE(v.Panneau->isVisible());
    EXPECT_FALSE(v.MoyenneP->isVisible());
    EXPECT_TRUE(v.CalibreCombo->isVisible());
    // The name field has the focus when the dialog opens.
    EXPECT_EQ(QApplication::focusWidget(), v.NomEdit);
    // The dialog's help, and the differential inputs' own.
    appuie(v.AideBtn);
    appuie(v.TroisFichesAideBtn);
    // Help contexts arrive in the order pressed: 7 for the dialog, then 17 for the differential
    // inputs.
    EXPECT_EQ(aides, (QList<int>{7, 17}));
    v.NomEdit->setFocus();
    // Only what a symbol may hold, eight at most.
    v.NomEdit->selectAll();
    QTest::keyClicks(v.NomEdit, "U- 2/abcdefgh");
    // From "U- 2/abcdefgh", the '-', the space and the '/' are refused, and the rest stops at
    // eight characters: U, 2, a to f.
    EXPECT_EQ(v.NomEdit->text(), "U2abcdef");
    QTest::keyClick(v.NomEdit, Qt::Key_Backspace);
    EXPECT_EQ(v.NomEdit->text(), "U2abcde");
    tape(v.NomEdit, "U");
    // The range by its mnemonic, then "V>0" by its own.
    QTest::keyClick(&v, Qt::Key_L, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), v.CalibreCombo);
    // Three Downs from the current range reach "±1 V".
    for (int i = 0; i < 3; ++i) QTest::keyClick(v.CalibreCombo, Qt::Key_Down);
    EXPECT_EQ(v.CalibreCombo->currentText(), "±1 V");
    QTest::keyClick(&v, Qt::Key_V, Qt::AltModifier);
    EXPECT_TRUE(jusqua([&] { return v.PositifCB->isChecked(); }));
    // "V>0" keeps the span and makes it positive: "±1 V" becomes "0-1 V".
    EXPECT_EQ(v.CalibreCombo->currentText(), "0-1 V");
    // The live reading of EAD0 (2.5 V) through the link.
    ASSERT_TRUE(jusqua([&] {
      const QString t = v.ValeurLabel->text();
      // The label ends in " V". The number before it is parsed and compared with the 2.5 V on
      // input 10.
      return t.endsWith(" V") && std::abs(lireNombre(t.chopped(2).toStdString()) - 2.5) < 1e-3;
    })) << v.ValeurLabel->text().toStdString();
    // 2.5 V shows as 8192 on the gauge, within 2.
    EXPECT_NEAR(v.Jauge->value(), 8192, 2);
    // Tab leaves the combo for the next control; Enter takes the settings.
    v.CalibreCombo->setFocus();
    QTest::keyClick(v.CalibreCombo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), v.PositifCB);
    // Return on the check box accepts the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  });
  entreeSurBoite(6);
  EXPECT_TRUE(etapes.empty());
  EXPECT_TRUE(erreurs.isEmpty()) << erreurs.join(" | ").toStdString();
  EXPECT_EQ(voie(6).nom, "U");
  EXPECT_DOUBLE_EQ(voie(6).Fmini, 0);
  // The range "0-1 V" gives a display range of 0 to 1.
  EXPECT_DOUBLE_EQ(voie(6).Fmaxi, 1);
  EXPECT_TRUE(voie(6).active);
  // The box title is the name, then the input's name in brackets, then the range text.
  EXPECT_EQ(w->GBvoie.at(6)->title(), QString::fromStdString("U(EAD0)" + voie(6).calibreVoie()));
  EXPECT_TRUE(w->LabelVoie.at(6)->text().isEmpty());
  // Accepting sent a "WEA 10" line on the link, which appears in the journal.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "WEA 10"), journal.end());
}

TEST_F(VoiesFenetre, EntreeEtalonneeParClicSurLaValeur) {
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    QTest::keyClick(&v, Qt::Key_P, Qt::AltModifier);  // "Avec capteurs ou étalonnage"
    ASSERT_TRUE(jusqua([&] { return v.AvecCapteurCB->isChecked(); }));
    EXPECT_TRUE(v.EtalonnageGB->isVisible());
    EXPECT_TRUE(v.Panneau->isVisible());
    EXPECT_TRUE(v.MaxiEdit->isVisible());
    EXPECT_FALSE(v.CalibreCombo->isVisible());
    EXPECT_TRUE(v.InteractifBtn->isVisible());
    EXPECT_TRUE(v.EtatBtn->isVisible());
    EXPECT_EQ(v.ReferenceEdit->text(), "0");
    tousNommes(&v);
    tape(v.UniteEdit, "mA");
    // The slope label follows the channel's name and the unit just typed.
    EXPECT_EQ(v.PenteLabel->text(), "ΔV1/ΔV (mA/V)");
    QTest::keyClick(&v, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), v.ZeroEdit);
    tape(v.ZeroEdit, "1+");
    // "1+" does not read: Enter reports "Nombre mal écrit" and the dialog stays open.
    QTest::keyClick(v.ZeroEdit, Qt::Key_Return);
    EXPECT_EQ(erreurs, QStringList{"Nombre mal écrit"});
    EXPECT_TRUE(v.isVisible());
    // Alt+A, the "&Activer" button, is refused as well while the zero is wrong, and it adds a
    // second message.
    QTest::keyClick(&v, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(jusqua([&] { return erreurs.size() == 2; }));
    EXPECT_EQ(erreurs, (QStringList{"Nombre mal écrit", "Points d'étalonnage non définis"}));
    ASSERT_TRUE(v.isVisible());
    tape(v.ZeroEdit, "0");
    QTest::keyClick(v.ZeroEdit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), v.PenteEdit);
    tape(v.PenteEdit, "2");
    QTest::keyClick(v.PenteEdit, Qt::Key_Return);
    EXPECT_TRUE(v.isVisible()) << "Enter in a value field does not close";
    // The display range: -20..20 mA over the input, shown 0..10 mA.
    tape(v.MiniEdit, "0");
    // Down in the minimum field moves the focus to the maximum.
    QTest::keyClick(v.MiniEdit, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), v.MaxiEdit);
    tape(v.MaxiEdit, "10");
    QTest::keyClick(v.MaxiEdit, Qt::Key_Return);
    // The input covers -20 to 20 mA, a 40 mA span. The 10 mA maximum therefore sits (20 - 10)/40 =
    // 1/4 of the usable height down, and the 0 minimum sits (20 - 0)/40 = 1/2 down.
    const int h = v.Panneau->hauteurUtile();
    EXPECT_NEAR(v.Panneau->haut(), h / 4, 1);
    EXPECT_NEAR(v.Panneau->bas(), h / 2, 1);
    // The maximum's splitter from the keyboard: one pixel up.
    v.Panneau->setFocus();
    QTest::keyClick(v.Panneau, Qt::Key_Up);
    // Up moves the maximum's splitter, raising the maximum above 10; it is then retyped as 10.
    EXPECT_GT(lireNombre(v.MaxiEdit->text().toStdString()), 10);
    tape(v.MaxiEdit, "10");
    QTest::keyClick(v.MaxiEdit, Qt::Key_Return);
    v.ActiverBtn->setFocus();
    QTest::keyClick(v.ActiverBtn, Qt::Key_Space);
  });
  QLabel* valeur = w->LabelVoie.at(6);
  // A click on the channel's value label opens the dialog, as Enter on the box does.
  QTest::mouseClick(valeur, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_TRUE(etapes.empty());
  const Tvoie& v = voie(6);
  EXPECT_TRUE(v.AvecCapteur);
  EXPECT_EQ(v.nomUnite(), "mA");
  EXPECT_DOUBLE_EQ(v.UnVolt, 2);
  EXPECT_DOUBLE_EQ(v.Offset, 0);
  EXPECT_DOUBLE_EQ(v.Fmini, 0);
  EXPECT_DOUBLE_EQ(v.Fmaxi, 10);
  // 16384 is twice the 8192 read for 2.5 V, so it stands for 5 V, which slope 2 makes 10 mA.
  EXPECT_DOUBLE_EQ(v.ValeurReal(16384), 10);
}

TEST_F(VoiesFenetre, AnnulerNeChangeRien) {
  const double mini = voie(7).Fmini, maxi = voie(7).Fmaxi;
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    // Alt+P ticks "Avec capteurs ou étalonnage", which shows the slope field.
    QTest::keyClick(&v, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(jusqua([&] { return v.PenteEdit->isVisible(); }));
    tape(v.PenteEdit, "7");
    QTest::keyClick(v.PenteEdit, Qt::Key_Return);
    // Escape drops everything typed, including the slope 7 already taken with Enter.
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  entreeSurBoite(7);
  EXPECT_TRUE(etapes.empty());
  EXPECT_FALSE(voie(7).AvecCapteur);
  // The gain stays 1, and the box title keeps its name, input and range.
  EXPECT_DOUBLE_EQ(voie(7).UnVolt, 1);
  EXPECT_DOUBLE_EQ(voie(7).Fmini, mini);
  EXPECT_DOUBLE_EQ(voie(7).Fmaxi, maxi);
  EXPECT_EQ(w->GBvoie.at(7)->title(), QString::fromStdString("V2(EAD1)" + voie(7).calibreVoie()));
}

TEST_F(VoiesFenetre, CapteurReconnu) {
  // Recognised sensor 9 has two units: first pressure in hPa (10 per volt from 1000), second
  // altitude in m. Channel 6 is set to the first unit.
  TCapteurAuto& c = *capteurAuto(9);
  c.nomC = {"P", "h", ""};
  c.nomUniteC = {"hPa", "m", ""};
  c.signifC = {"pression", "altitude", ""};
  c.UnVoltC = {10, 1, 0};
  c.OffsetC = {1000, 0, 0};
  c.MiniAff = {900, 0, 0};
  c.MaxiAff = {1100, 100, 0};
  c.nbreUniteBis = 1;
  c.EtalonnageFait = false;
  Tvoie& v6 = voie(6);
  v6.indexCapteurAuto = 9;
  v6.nom = "P";
  v6.setNomUnite("hPa");
  v6.UnVolt = 10;
  v6.Offset = 1000;
  v6.Fmini = 900;
  v6.Fmaxi = 1100;
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    EXPECT_EQ(v.EntreeGB->title(), "Capteur : pression");
    // For a recognised sensor the accept button reads "&OK", the sensor choice is hidden, and the
    // input and unit are fixed.
    EXPECT_EQ(v.ActiverBtn->text(), "&OK");
    EXPECT_TRUE(v.UniteBisLB->isVisible());
    EXPECT_EQ(v.UniteBisLB->count(), 2);
    EXPECT_FALSE(v.AvecCapteurCB->isVisible());
    EXPECT_FALSE(v.DesactiverBtn->isVisible());
    EXPECT_FALSE(v.CapteursBtn->isVisible());
    EXPECT_FALSE(v.EntreeCombo->isEnabled());
    EXPECT_FALSE(v.UniteEdit->isEnabled());
    EXPECT_TRUE(v.EtalonnageBtn->isVisible());
    EXPECT_TRUE(v.AFaireLabel->isVisible());
    EXPECT_TRUE(v.Panneau->isVisible());
    tousNommes(&v);
    // 2.5 V is 1025 hPa.
    ASSERT_TRUE(jusqua([&] { return v.ValeurLabel->text() == "1025 hPa"; })) << v.ValeurLabel->text().toStdString();
    // Alt+X focuses the unit list. Down picks the second unit, which retitles the box and changes
    // the unit shown.
    QTest::keyClick(&v, Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(QApplication::focusWidget(), v.UniteBisLB);
    QTest::keyClick(v.UniteBisLB, Qt::Key_Down);
    EXPECT_EQ(v.EntreeGB->title(), "Capteur : altitude");
    EXPECT_EQ(v.UniteEdit->text(), "m");
    QTest::keyClick(&v, Qt::Key_Return);
  });
  entreeSurBoite(6);
  EXPECT_TRUE(etapes.empty());
  // The choice is stored on the sensor as unit code 1, and the channel takes that unit's name,
  // unit and gain.
  EXPECT_EQ(c.codeUniteC, 1);
  EXPECT_EQ(v6.nomUnite(), "m");
  EXPECT_EQ(v6.nom, "h");
  EXPECT_DOUBLE_EQ(v6.UnVolt, 1);
}

TEST_F(VoiesFenetre, CapteurDeLaListe) {
  // Two sensors with the same settings on input 10, differing only in title.
  listeCapteurs().Clear();
  for (const char* titre : {"Baromètre", "Thermomètre"}) {
    auto c = std::make_unique<TCapteur>();
    c->titreC = titre;
    c->nomC = "T";
    c->nomUniteC = "°C";
    c->signifC = "température";
    c->OffsetC = -20;
    c->UnVoltC = 10;
    c->MiniAff = 0;
    c->MaxiAff = 100;
    c->numeroC = 10;
    listeCapteurs().Add(std::move(c));
  }
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    ASSERT_FALSE(v.AvecCapteurCB->isChecked());
    appuie(v.CapteursBtn);  // back once the list is closed
    // Choosing a sensor ticks "with sensor" and fills the unit, meaning, zero and slope from it.
    EXPECT_TRUE(v.AvecCapteurCB->isChecked());
    EXPECT_EQ(v.UniteEdit->text(), "°C");
    EXPECT_EQ(v.SignifEdit->text(), "température");
    EXPECT_EQ(v.ZeroEdit->text(), "-20");
    EXPECT_EQ(v.PenteEdit->text(), "10");
    // The reading checked next is -20 + 10 x 2.5 = 5, or 4.9969 for the raw value one step under
    // 8192.
    EXPECT_TRUE(v.Panneau->isVisible());
    // 2.5 V reads 5 °C.
    ASSERT_TRUE(jusqua([&] { return v.ValeurLabel->text() == "5 °C" || v.ValeurLabel->text() == "4.9969 °C"; }))
        << v.ValeurLabel->text().toStdString();
    // Cancelled after: the sensor chosen stays.
    QTest::keyClick(&v, Qt::Key_Escape);
  });
  // The list dialog, opened by `CapteursBtn` while the first step waits in `appuie`.
  etapes.push_back([&](QWidget* d) {
    auto* l = qobject_cast<TListeCapteursDlg*>(d);
    ASSERT_NE(l, nullptr);
    tousNommes(l);
    ASSERT_EQ(l->Liste->count(), 2);
    l->Liste->setFocus();
    QTest::keyClick(l->Liste, Qt::Key_Down);
    EXPECT_EQ(l->Liste->currentItem()->text(), "Thermomètre");
    // Down from the first row picks Thermomètre, and Return takes it and closes the list.
    QTest::keyClick(l->Liste, Qt::Key_Return);
  });
  entreeSurBoite(6);
  EXPECT_TRUE(etapes.empty());
  const Tvoie& v = voie(6);
  EXPECT_TRUE(v.AvecCapteur);
  EXPECT_EQ(v.nomUnite(), "°C");
  EXPECT_DOUBLE_EQ(v.UnVolt, 10);
  EXPECT_EQ(v.FnumBrixo, 10);
  // The sensor list is shared, so it is emptied and no other test sees these two.
  listeCapteurs().Clear();
}

// The DIN glowmetra's socket chosen in its calibration stays once the
// channel dialog is closed with "&Activer": the channel reads that socket.
TEST_F(VoiesFenetre, GlowmetraLaPriseChoisieALEtalonnageReste) {
  // Input 4 holds 1 V. Channel 6 is a glowmetra on input 0 with a 4.3 V reference.
  emulateur.etat().entrees[4].signal = constante(1.0);
  Tvoie& v6 = voie(6);
  v6.AvecCapteur = true;
  v6.isGlowmetra = true;
  v6.FnumBrixo = 0;
  v6.TensionRef = 4.3;
  // The calibration dialog comes from the sensors window and is scripted here, apart from
  // `etapes`. It picks socket B input 4, waits for that input's 1 V on the gauge, then accepts.
  QObject::connect(capteurs.get(), &TCapteursFenetre::dialogue, capteurs.get(), [this](QWidget* d) {
    QTimer::singleShot(0, d, [this, d] {
      auto* c = static_cast<TCouleurDlg*>(d);
      c->VoiesCombo->setFocus();
      QTest::keyClick(c->VoiesCombo, Qt::Key_Down);
      EXPECT_EQ(c->VoiesCombo->currentText(), "prise B voie 4");
      EXPECT_TRUE(jusqua([&] { return c->Jauge->value() > 2000; }));
      QTest::keyClick(c, Qt::Key_Return);
    });
  });
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    appuie(v.EtalonnageBtn);
    // After the calibration, the dialog's input is 4, the socket picked.
    EXPECT_EQ(v.EntreeCombo->currentIndex(), 4);
    QTest::keyClick(&v, Qt::Key_Return);
  });
  entreeSurBoite(6);
  EXPECT_TRUE(etapes.empty());
  EXPECT_EQ(v6.FnumBrixo, 4);
  // The reference is the 1 V read on input 4.
  EXPECT_NEAR(v6.TensionRef, 1.0, 0.01);
}

TEST_F(VoiesFenetre, EtalonnageInteractifParDeuxPoints) {
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    QTest::keyClick(&v, Qt::Key_P, Qt::AltModifier);
    ASSERT_TRUE(jusqua([&] { return v.InteractifBtn->isVisible(); }));
    tape(v.NomEdit, "F");
    tape(v.UniteEdit, "N");
    appuie(v.InteractifBtn);
    // The next step's two points are (2.5 V, 5 N) and (0.5 V, 1 N). They give slope (5 - 1)/(2.5 -
    // 0.5) = 2 and zero 5 - 2 x 2.5 = 0.
    EXPECT_NEAR(lireNombre(v.ZeroEdit->text().toStdString()), 0, 1e-3);
    EXPECT_NEAR(lireNombre(v.PenteEdit->text().toStdString()), 2, 1e-3);
    EXPECT_TRUE(v.AvecCapteurCB->isChecked());
    // Return in the name field accepts the dialog.
    QTest::keyClick(v.NomEdit, Qt::Key_Return);
  });
  etapes.push_back([&](QWidget* d) {
    auto* e = qobject_cast<TEtalonInteractifDlg*>(d);
    ASSERT_NE(e, nullptr);
    QStringList refus;
    e->erreur = [&](const QString& m) { refus << m; };
    tousNommes(e);
    // Shown as name/unit, from what was typed.
    EXPECT_EQ(e->GrandeurLabel->text(), "F/N");
    EXPECT_EQ(QApplication::focusWidget(), e->Valeur1Edit);
    // The second point's button stays hidden until the first point is taken.
    EXPECT_FALSE(e->Point2Btn->isVisible());
    // Its "Aide" opens the calibration page, the dialog staying.
    EXPECT_TRUE(bool(e->aide));
    std::vector<int> aides;
    e->aide = [&](int c) { aides.push_back(c); };
    appuie(e->AideBtn);
    EXPECT_EQ(aides, std::vector<int>{11});
    EXPECT_TRUE(e->isVisible());
    // Point 1: 5 N at 2.5 V.
    ASSERT_TRUE(jusqua([&] { return std::abs(e->Jauge1->value() - 8192) < 3; })) << e->Jauge1->value();
    tape(e->Valeur1Edit, "5");
    appuie(e->Point1Btn);
    ASSERT_TRUE(e->Point2Btn->isVisible());
    // Point 2 at the same voltage: refused, the dialog stays.
    tape(e->Valeur2Edit, "1");
    ASSERT_TRUE(jusqua([&] { return std::abs(e->Jauge2->value() - 8192) < 3; })) << e->Jauge2->value();
    // Both points at 8192 give no slope, so the second is refused with "Etalonnage imprécis".
    appuie(e->Point2Btn);
    EXPECT_EQ(refus, QStringList{"Etalonnage imprécis"});
    ASSERT_TRUE(e->isVisible());
    // 1 N at 0.5 V.
    emulateur.etat().entrees[10].signal = constante(0.5);
    // 0.5 V shows as 1638 on the gauge.
    ASSERT_TRUE(jusqua([&] { return std::abs(e->Jauge2->value() - 1638) < 3; })) << e->Jauge2->value();
    appuie(e->Point2Btn);
  });
  entreeSurBoite(6);
  EXPECT_TRUE(etapes.empty());
  const Tvoie& v = voie(6);
  EXPECT_TRUE(v.AvecCapteur);
  EXPECT_EQ(v.nom, "F");
  EXPECT_EQ(v.nomUnite(), "N");
  EXPECT_NEAR(v.UnVolt, 2, 1e-3);
  EXPECT_NEAR(v.Offset, 0, 1e-3);
}

TEST_F(VoiesFenetre, InterfaceRetireePendantLeDialogue) {
  etapes.push_back([&](QWidget*) {
    TBrixoVykDlg& v = dlg();
    ASSERT_TRUE(v.Timer->isActive());
    ASSERT_TRUE(jusqua([&] { return !v.ValeurLabel->text().isEmpty(); }));
    // `port.retire(1)` takes the interface away. The live timer stops, yet the dialog stays open
    // and can still be accepted.
    port.retire(1);
    ASSERT_TRUE(jusqua([&] { return !v.Timer->isActive(); }));
    EXPECT_TRUE(v.isVisible());
    tape(v.NomEdit, "W");
    QTest::keyClick(v.NomEdit, Qt::Key_Return);
  });
  entreeSurBoite(6);
  EXPECT_TRUE(etapes.empty());
  EXPECT_EQ(voie(6).nom, "W");
}

TEST_F(VoiesFenetre, GlisserOuModeFourcheNOuvrePas) {
  QGroupBox* b = w->GBvoie.at(6);
  // A press and a release 20 px away is a drag, not a click.
  QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(30, 10));
  EXPECT_FALSE(dlg().isVisible());
  // Slot 5 does not open.
  EXPECT_FALSE(voies->ouvre(5));
  // In `AcqPivane` mode channel 6 does not open either, whether through `ouvre` or Space on its
  // box.
  a->graphe().ModeAcq = AcqPivane;
  EXPECT_FALSE(voies->ouvre(6));
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
  EXPECT_FALSE(dlg().isVisible());
}

}  // namespace
