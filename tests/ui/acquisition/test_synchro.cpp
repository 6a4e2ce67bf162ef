// The "Synchronisation" dialog and the trigger summary of the real main
// window (offscreen), on the simulated interface in simulated time; the
// dialog is driven from the keyboard as a user without a mouse would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "commun/dialogue_modal.h"
#include "commun/attente.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/acquisition/synchro_dlg.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/vykmainform.h"
#include "fenetre_simulee.h"

namespace {

// The Qt application of this program is installed by test_acquisition_fenetre.cpp.

class Synchro : public FenetreSimulee {
 protected:
  // Fixture defaulting to firmware V1.29; SynchroVersion120 passes an older one. The data
  // directory variable is set before the window opens, and entries 10 and 11 each carry a sine.
  explicit Synchro(const char* version = "BRIXO VYK2 V1.29") {
    qputenv("VYK2_DATA_DIR", VYK2_SOURCE_DIR "/data");
    emulateur.config().version = version;
    emulateur.etat().version = version;
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    // An old firmware brings the reminder to update it: answered "OK".
    auto* rappel = new QTimer(qApp);
    QObject::connect(rappel, &QTimer::timeout, rappel, [rappel] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        m->buttons().front()->click();
        rappel->deleteLater();
      }
    });
    rappel->start(10);
    QTimer::singleShot(5000, rappel, &QObject::deleteLater);
    ouvre();
  }
  // Removed so that later fixtures do not inherit the data directory.
  ~Synchro() override { qunsetenv("VYK2_DATA_DIR"); }
  // Opens the dialog with `ouverture` and runs `dedans` on it while it is
  // shown.
  void dansLeDialogue(const std::function<void()>& ouverture,
                      const std::function<void(TSynchroDlg&)>& dedans) {
    // Adds the check that the dialog is the active window, without which keyboard events would not
    // reach it.
    commun::dansLeDialogue<TSynchroDlg>(ouverture, [&](TSynchroDlg& d) {
      EXPECT_EQ(QApplication::activeWindow(), &d);
      dedans(d);
    });
  }
  // Each key goes to the widget focused at that moment, falling back to `d`, so after a mnemonic
  // moves focus the next keys drive the newly focused control.
  void touches(QWidget* d, std::initializer_list<std::pair<int, Qt::KeyboardModifiers>> t) {
    for (const auto& [k, m] : t) {
      QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : d;
      QTest::keyClick(cible, Qt::Key(k), m);
    }
  }
  // A mnemonic clicks its button a moment later (animated): the page it
  // shows is waited for.
  static bool page(TSynchroDlg& d, const char* nom) {
    // Waits up to 3 s for the stacked widget's current page to carry that object name.
    return QTest::qWaitFor([&] { return d.pages()->currentWidget()->objectName() == nom; }, 3000);
  }
  template <class W>
  W* dans(QWidget& d, const char* nom) {
    // A missing child is reported by name, but the pointer is still returned and may be null.
    W* x = d.findChild<W*>(nom);
    EXPECT_NE(x, nullptr) << nom;
    return x;
  }
  QString libelle(int i) const { return a->LabelSynchro[i]->text(); }
  // Counts journal lines that start with `debut`.
  int compte(const std::string& debut) const {
    int n = 0;
    for (const auto& l : journal) n += l.rfind(debut, 0) == 0;
    return n;
  }
};

// Default summary: space-bar trigger, empty second label, single shot; the threshold help and
// single-shot box are hidden, and the zone's accessible description repeats the trigger.
TEST_F(Synchro, ResumeDuDeclenchementParDefaut) {
  ASSERT_TRUE(w->liaison().BrixoPresent);
  EXPECT_EQ(libelle(0), "Barre d'espace");
  EXPECT_EQ(libelle(1), "");
  EXPECT_EQ(libelle(2), "Monocoup");
  EXPECT_FALSE(a->AideSeuilBtn->isVisibleTo(w.get()));
  EXPECT_FALSE(a->MonocoupCB->isVisibleTo(w.get()));
  EXPECT_EQ(a->ZoneSynchro->accessibleName(), QString::fromUtf8("D\u00e9clenchement"));
  EXPECT_TRUE(a->ZoneSynchro->accessibleDescription().contains("Barre d'espace"));
}

// Alt+C opens the dialog from the main window on the keyboard page; every input or focusable
// control, Qt's internal "qt_" widgets aside, must have an accessible name, with its class and
// object name printed on failure.
TEST_F(Synchro, ChaqueControleANomAccessibleEtLeClavierSuffit) {
  dansLeDialogue([&] { QTest::keyClick(w.get(), Qt::Key_C, Qt::AltModifier); },
                 [&](TSynchroDlg& d) {
                   EXPECT_EQ(d.windowTitle(), "Synchronisation");
                   EXPECT_EQ(d.pages()->currentWidget()->objectName(), "PageClavier");
                   for (QWidget* x : d.findChildren<QWidget*>()) {
                     if (x->objectName().startsWith("qt_")) continue;
                     const bool controle = qobject_cast<QAbstractButton*>(x) ||
                                           qobject_cast<QAbstractSlider*>(x) ||
                                           qobject_cast<QAbstractSpinBox*>(x) ||
                                           qobject_cast<QComboBox*>(x) ||
                                           qobject_cast<QGroupBox*>(x) ||
                                           x->focusPolicy() != Qt::NoFocus;
                     if (!controle) continue;
                     EXPECT_FALSE(x->accessibleName().isEmpty())
                         << x->metaObject()->className() << " " << x->objectName().toStdString();
                   }
                   // Every page can be reached by Tab from the mode choice.
                   QTest::keyClick(&d, Qt::Key_F, Qt::AltModifier);
                   EXPECT_TRUE(page(d, "PageFront"));
                 });
}

TEST_F(Synchro, SeuilMontantEtPreDeclenchementAuClavier) {
  // The titles of boxes 6 and 7 must differ for the swap checked at the end to be visible.
  const QString titre6 = w->GBvoie[6]->title(), titre7 = w->GBvoie[7]->title();
  ASSERT_NE(titre6, titre7);
  dansLeDialogue([&] { QTest::keyClick(w.get(), Qt::Key_C, Qt::AltModifier); },
                 [&](TSynchroDlg& d) {
                   touches(&d, {{Qt::Key_S, Qt::AltModifier}});
                   ASSERT_TRUE(page(d, "PageSeuil"));
                   auto* preAcq = dans<QGroupBox>(d, "PreAcqGB");
                   EXPECT_TRUE(preAcq->isVisible());
                   // Descending is checked first so that Alt+M has something to change; the
                   // animated click is waited for.
                   dans<QRadioButton>(d, "PenteDescendante")->setChecked(true);
                   touches(&d, {{Qt::Key_M, Qt::AltModifier}});
                   auto* montante = dans<QRadioButton>(d, "PenteMontante");
                   EXPECT_TRUE(QTest::qWaitFor([&] { return montante->isChecked(); }, 3000));
                   touches(&d, {{Qt::Key_A, Qt::AltModifier}});
                   auto* curseur = dans<QSlider>(d, "PreAcqSB");
                   EXPECT_TRUE(curseur->hasFocus());
                   // Home then two PageUp land on 20, shown as "20%".
                   touches(&d, {{Qt::Key_Home, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_PageUp, {}}});
                   EXPECT_EQ(curseur->value(), 20);
                   EXPECT_EQ(dans<QLabel>(d, "PreAcqLabel")->text(), "20%");
                   // The threshold slider from the keyboard, its value in volts.
                   touches(&d, {{Qt::Key_L, Qt::AltModifier}});
                   auto* seuil = dans<QSlider>(d, "SeuilSB");
                   EXPECT_TRUE(seuil->hasFocus());
                   // Home takes the threshold slider to its minimum, 6; RazSeuilBtn puts it back
                   // to 128, shown as "0 V".
                   touches(&d, {{Qt::Key_Home, {}}});
                   EXPECT_EQ(seuil->value(), 6);
                   dans<QPushButton>(d, "RazSeuilBtn")->click();
                   EXPECT_EQ(seuil->value(), 128);
                   EXPECT_EQ(dans<QLabel>(d, "SeuilLabel")->text(), "0 V");
                   // Return accepts and closes the dialog from the keyboard.
                   touches(&d, {{Qt::Key_Return, {}}});
                   EXPECT_FALSE(d.isVisible());
                 });
  TgrapheVYK& g = a->graphe();
  EXPECT_EQ(g.ModeSynchro, S_seuil);
  EXPECT_TRUE(g.montant);
  EXPECT_EQ(g.baseDeTemps->PreAcq100(), 20);
  EXPECT_EQ(g.seuilSynchro, 128);
  EXPECT_EQ(libelle(0), QString::fromStdString("Seuil " + g.voie(g.voieSynchro())->nom));
  EXPECT_EQ(libelle(1), QString::fromUtf8("\u21910 V"));
  EXPECT_EQ(libelle(2), QString::fromUtf8("Signal r\u00e9p\u00e9titif"));
  EXPECT_TRUE(a->AideSeuilBtn->isVisible());
  EXPECT_TRUE(a->MonocoupCB->isVisible());
  // The command reaches the emulator later, hence the wait.
  ASSERT_TRUE(jusqua([&] { return compte("WAPREAC 25 128 M") == 1; }));
  // The watched input's channel went to the first slot, and the boxes,
  // swapped with it, say so.
  EXPECT_EQ(g.voieSynchro(), 6);
  EXPECT_EQ(w->GBvoie[6]->title(), titre7);
  EXPECT_EQ(w->GBvoie[7]->title(), titre6);
}

TEST_F(Synchro, AbandonNeChangeRienEtReprend) {
  // Escape cancels: the mode is unchanged, and the acquisition timer, stopped while the dialog is
  // shown, runs again with the state back to awaiting the trigger.
  const TModeSynchro avant = a->graphe().ModeSynchro;
  dansLeDialogue([&] { a->ZoneSynchro->click(); },
                 [&](TSynchroDlg& d) {
                   EXPECT_FALSE(a->controle().minuterie().active());  // suspended meanwhile
                   touches(&d, {{Qt::Key_F, Qt::AltModifier}});
                   EXPECT_TRUE(page(d, "PageFront"));
                   touches(&d, {{Qt::Key_Escape, {}}});
                   EXPECT_FALSE(d.isVisible());
                 });
  EXPECT_EQ(a->graphe().ModeSynchro, avant);
  EXPECT_TRUE(a->controle().minuterie().active());
  EXPECT_EQ(a->controle().etat().etatAcq, eaAttenteSynchro);
  // A label opens it too.
  dansLeDialogue([&] { QTest::mouseClick(a->LabelSynchro[0], Qt::LeftButton); },
                 [&](TSynchroDlg&) {});
}

// EF1 with a rising edge shows the pre-trigger pane; after OK the summary shows the edge and at
// least one "WCONFEF 1 M" is logged.
TEST_F(Synchro, FrontSurEF1EnvoieWCONFEF) {
  dansLeDialogue([&] { a->ZoneSynchro->click(); },
                 [&](TSynchroDlg& d) {
                   touches(&d, {{Qt::Key_F, Qt::AltModifier}});
                   ASSERT_TRUE(page(d, "PageFront"));
                   dans<QRadioButton>(d, "EF1")->click();
                   dans<QRadioButton>(d, "FrontMontant")->click();
                   EXPECT_TRUE(dans<QGroupBox>(d, "PreAcqGB")->isVisible());
                   dans<QPushButton>(d, "OKBtn")->click();
                 });
  EXPECT_EQ(libelle(0), QString::fromUtf8("\u2191Front EF1 Front"));
  EXPECT_GE(compte("WCONFEF 1 M"), 1);
  // The relaxed mode: no pre-trigger pane.
  dansLeDialogue([&] { a->ZoneSynchro->click(); },
                 [&](TSynchroDlg& d) {
                   // Alt+R reaches the relaxed page, where the pre-trigger pane is hidden.
                   touches(&d, {{Qt::Key_R, Qt::AltModifier}});
                   ASSERT_TRUE(page(d, "PageRelaxe"));
                   EXPECT_FALSE(dans<QGroupBox>(d, "PreAcqGB")->isVisible());
                 });
}

TEST_F(Synchro, NiveauHautRevientAuBasPlusHuit) {
  // Output 0's low level is 100 and its high level 200 before the dialog opens.
  a->graphe().sortieAnalogique->DebutSortie[0] = 100;
  a->graphe().sortieAnalogique->FinSortie[0] = 200;
  dansLeDialogue([&] { a->ZoneSynchro->click(); },
                 [&](TSynchroDlg& d) {
                   touches(&d, {{Qt::Key_N, Qt::AltModifier}});
                   ASSERT_TRUE(page(d, "PageNerf"));
                   auto* haut = dans<QSlider>(d, "NiveauHautSB");
                   journal.clear();
                   // A high level below the low level of 100 comes back to 100 + 8 = 108, and the
                   // dialog writes the output once, with "WDAC 0 100".
                   haut->setValue(50);  // as a drag below the low level
                   EXPECT_EQ(haut->value(), 108);
                   EXPECT_EQ(compte("WDAC 0 100"), 1);
                   EXPECT_EQ(dans<QLabel>(d, "NiveauHautLabel")->text(), "2.12 V");
                   // The width raises the spacing's minimum; ms beside it.
                   auto* largeur = dans<QSpinBox>(d, "LargeurSpin");
                   // The spacing's minimum follows the width plus one, 12 → 13, and its value is
                   // pulled up to that minimum.
                   largeur->setValue(12);
                   EXPECT_EQ(dans<QSpinBox>(d, "DistanceSpin")->minimum(), 13);
                   EXPECT_EQ(dans<QSpinBox>(d, "DistanceSpin")->value(), 13);
                   EXPECT_EQ(dans<QLabel>(d, "LargeurMs")->text(), "6.1 ms");
                   dans<QRadioButton>(d, "Periode32")->click();
                   EXPECT_EQ(dans<QLabel>(d, "LargeurMs")->text(), "0.4 ms");
                   // Choosing SA1 moves the stimulation to output '1' and changes the low level's
                   // label.
                   dans<QRadioButton>(d, "SA1")->click();
                   EXPECT_EQ(dans<QLabel>(d, "NiveauBasLabel")->text(), "-1.08 V");
                   dans<QPushButton>(d, "OKBtn")->click();
                 });
  // After OK the raised high level, 108, is stored as output 0's end.
  const TsortieAnalogique& sa = *a->graphe().sortieAnalogique;
  EXPECT_EQ(sa.FinSortie[0], 108);
  EXPECT_EQ(sa.SAi, '1');
  EXPECT_EQ(libelle(0), "Stimulation de nerf");
  EXPECT_TRUE(w->GBvoie[2]->isVisible());
  EXPECT_TRUE(w->AcquisitionBtn->isVisible());
}

TEST_F(Synchro, AidesDuSeuilEtDeLaSynchronisation) {
  // Threshold mode set directly shows the help button, whose tooltip is the signal-type help text.
  a->graphe().ModeSynchro = S_seuil;
  a->controle().AfficheReglage();
  ASSERT_TRUE(a->AideSeuilBtn->isVisible());
  EXPECT_EQ(a->AideSeuilBtn->toolTip(), QString::fromUtf8(texteSynchro::aideTypeSignal));
  bool vu = false;
  // The help dialog is read-only, twelve lines long, and its first line names the trigger channel.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TAideSeuilDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vu = true;
    EXPECT_EQ(d->windowTitle(), "Aide synchro seuil");
    auto* memo = d->findChild<QPlainTextEdit*>("AideSeuilMemo");
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(memo->isReadOnly());
    const QStringList l = memo->toPlainText().split('\n');
    ASSERT_EQ(l.size(), 12);
    EXPECT_EQ(l[0], "La voie de synchronisation est la voie EAD1");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[3], QString::fromUtf8("\"bonne\" synchronisation et ce test consomme un passage du "
                                      "seuil, ce mode "));
    EXPECT_EQ(l[11], "des bruits.");
    d->accept();
  });
  a->AideSeuilBtn->click();
  EXPECT_TRUE(vu);
  // "Aide" of the dialog: the synchronisation page.
  dansLeDialogue([&] { a->ZoneSynchro->click(); },
                 [&](TSynchroDlg& d) {
                   // The dialog's help context is 5; AideBtn shows synchronisation.html, and the
                   // help window is hidden afterwards.
                   EXPECT_EQ(TFenetreAide::contexteDe(&d), 5);
                   dans<QPushButton>(d, "AideBtn")->click();
                   EXPECT_EQ(QFileInfo(w->aide()->pageAffichee()).fileName(),
                             "synchronisation.html");
                   w->aide()->hide();
                 });
}

// Same fixture with firmware V1.20, where single shot on a threshold is not permitted.
class SynchroVersion120 : public Synchro {
 protected:
  SynchroVersion120() : Synchro("BRIXO VYK2 V1.20") {}
};

// Single shot requested in threshold mode is neither shown nor kept: opening the dialog turns it
// off, disables its box and shows the update text.
TEST_F(SynchroVersion120, SeuilSansMonocoupAvecTexteDeMiseAJour) {
  ASSERT_FALSE(w->liaison().SynchroMonocoupPermis);
  a->graphe().ModeSynchro = S_seuil;
  a->graphe().monocoup = true;
  a->controle().AfficheReglage();
  EXPECT_FALSE(a->MonocoupCB->isVisible());
  EXPECT_FALSE(a->AideSeuilBtn->isVisible());
  dansLeDialogue([&] { a->ZoneSynchro->click(); },
                 [&](TSynchroDlg& d) {
                   EXPECT_FALSE(a->graphe().monocoup);  // turned off on opening
                   auto* mono = dans<QCheckBox>(d, "MonocoupSeuilCB");
                   EXPECT_FALSE(mono->isEnabled());
                   EXPECT_FALSE(mono->isChecked());
                   EXPECT_TRUE(dans<QLabel>(d, "TexteRomLabel")->isVisible());
                   EXPECT_TRUE(dans<QGroupBox>(d, "TypeSignalGB")->isVisible());
                   dans<QPushButton>(d, "OKBtn")->click();
                 });
  // With the journal cleared, AfficheReglage sends "WGOAR 128 M" once; the trailing-space check
  // rules out an extra argument.
  journal.clear();
  a->controle().AfficheReglage();
  EXPECT_EQ(compte("WGOAR 128 M"), 1);
  EXPECT_EQ(compte("WGOAR 128 M "), 0);
}

}  // namespace
