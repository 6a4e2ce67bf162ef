// The frequency meter in the real window on the simulated interface: the
// "Fréquence" box and its error button, the dialog from the keyboard, the
// stop of the previous kind of measurement when the input kind changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <cmath>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "commun/dialogue_modal.h"
#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/counters/frequence/frequence.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/counters/filtre_fenetre.h"
#include "ui/counters/frequence_fenetre.h"
#include "ui/widgets/float_edit.h"

namespace {

// A namespace-scope constant, so the program's Qt application is created during static
// initialisation, before any test of the binary runs; the other window tests in this directory
// rely on it.
const auto* const environnement = commun::installeQt("test_ui_counters", true);

// Each test opens the real window on the simulated interface. It starts in the point mode, with
// slot 6 on the abscissa, the meter inactive, EF chosen rather than an analog input (FreqEA11
// false), and channel 0.
class FrequenceFenetre : public FenetreSimulee {
 protected:
  FrequenceFenetre() {
    // The 440 Hz square wave is set before ouvre(), so the interface is opened with the tuning
    // fork already on EF0.
    emulateur.etat().entreesFront[0] = sim::ModeleSignal{sim::Forme::carre, 2.5, 2.5, 440};
    ouvre();
    frequence = std::make_unique<TfrequenceFenetre>(*w, *a);
    TgrapheVYK& g = a->graphe();
    g.ModeAcq = AcqPoint;
    g.voieAbscisse = 6;
    g.frequence->active = false;
    g.frequence->FreqEA11 = false;
    g.frequence->numVoie = 0;
    // The settings above only reach the window through AfficheReglage; without it the "Fréquence"
    // box may not reflect point mode.
    a->controle().AfficheReglage();
  }
  // Reset in the derived destructor, which runs before the base fixture's, so the frequency window
  // goes while the window and set it was built on still exist.
  ~FrequenceFenetre() override { frequence.reset(); }
  QGroupBox* boite() { return w->findChild<QGroupBox*>("FrequenceGB"); }
  // Slot 5 is the frequency's label, the one the abscissa moves to on activation.
  QLabel* valeur() { return w->LabelVoie.at(5); }
  QToolButton* erreur() { return boite()->findChild<QToolButton*>("ErreurFrequenceBtn"); }
  // Opens the dialog with Enter on the box; `dedans` runs in it.
  void dansLeDialogue(const std::function<void(TEfrontDlg&)>& dedans) {
    commun::dansLeDialogue<TEfrontDlg>(
        [this] {
          boite()->setFocus();
          QTest::keyClick(boite(), Qt::Key_Return);
        },
        dedans);
  }
  // Returns journal.size() when the line is absent, so callers test the result against the size.
  // Passing an earlier index as `depuis` checks order, e.g. a WAUTO 0 only after the period stop.
  std::size_t indexDe(const std::string& ligne, std::size_t depuis = 0) const {
    for (std::size_t i = depuis; i < journal.size(); ++i)
      if (journal[i] == ligne) return i;
    return journal.size();
  }
  std::unique_ptr<TfrequenceFenetre> frequence;
};

TEST_F(FrequenceFenetre, ActiverPuisLireLeDiapason) {
  ASSERT_TRUE(boite()->isVisible());
  dansLeDialogue([&](TEfrontDlg& d) {
    EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Configuration du fréquencemètre"));
    EXPECT_FALSE(d.findChild<QPushButton*>("Test")->isVisible());  // VYK II: read every second
    EXPECT_FALSE(d.findChild<QSpinBox*>("Seuil")->isVisible());
    auto* v = d.findChild<QLineEdit*>("Valeur courante");
    // The dialog reads the input once a second, hence up to 5 s before the first value.
    ASSERT_TRUE(jusqua([&] { return !v->text().isEmpty(); }, 5000));
    EXPECT_EQ(v->text(), "440.0 Hz");
    // (Alt+A from the keyboard: the program's own test.)
    d.findChild<QPushButton*>("Activer")->click();
  });
  TgrapheVYK& g = a->graphe();
  EXPECT_TRUE(g.frequence->active);
  // Activating moves the abscissa from slot 6 to the frequency's slot 5.
  EXPECT_EQ(g.voieAbscisse, 5);
  ASSERT_TRUE(jusqua([&] { return valeur()->text() == "440.0 Hz"; })) << valeur()->text().toStdString();
  EXPECT_FALSE(erreur()->isVisible());
  // The generator unplugged: the error button with its hint, the value kept.
  emulateur.etat().entreesFront[0] = sim::ModeleSignal{sim::Forme::constante, 0, 0, 1};
  ASSERT_TRUE(jusqua([&] { return erreur()->isVisible(); }));
  EXPECT_EQ(erreur()->toolTip(), "Pas de signal compatible TTL sur EF");
  EXPECT_EQ(valeur()->text(), "440.0 Hz");
}

TEST_F(FrequenceFenetre, ChangerDEntreeArreteLaMesureEnCours) {
  a->graphe().frequence->active = true;
  a->controle().AfficheReglage();
  // With the meter active, showing the settings starts the period measurement on EF0; this waits
  // for its WPER 0 before changing the input.
  ASSERT_TRUE(jusqua([&] { return indexDe("WPER 0") < journal.size(); }));
  std::size_t avant = 0;
  dansLeDialogue([&](TEfrontDlg& d) {
    // Taken inside the dialog, so only commands sent from the input change on are checked.
    avant = journal.size();
    auto* ea = d.findChild<QRadioButton*>(QString::fromUtf8("Entrée EAD1"));
    ea->click();
    EXPECT_TRUE(d.findChild<QSpinBox*>("Seuil")->isVisible());
    EXPECT_FALSE(d.findChild<QSpinBox*>("Voie de mesure")->isVisible());
    EXPECT_TRUE(d.reglage().change());
    // "Désactiver" stops the automatic measurement now in force.
    d.findChild<QPushButton*>(QString::fromUtf8("Désactiver"))->click();
  });
  const std::size_t stopPeriode = indexDe("WPER 4", avant);
  ASSERT_LT(stopPeriode, journal.size());
  const std::size_t stopAuto = indexDe("WAUTO 0", stopPeriode);
  EXPECT_LT(stopAuto, journal.size());
  // rfind(x, 0) == 0 means "starts with": no WAUTO command may be sent before the period stop WPER
  // 4.
  for (std::size_t i = avant; i < stopPeriode; ++i) EXPECT_NE(journal[i].rfind("WAUTO", 0), 0u) << journal[i];
  TgrapheVYK& g = a->graphe();
  EXPECT_TRUE(g.frequence->FreqEA11);
  EXPECT_FALSE(g.frequence->active);
  EXPECT_FALSE(erreur()->isVisible());
}

TEST_F(FrequenceFenetre, LesBornesEtLEchelleLogarithmique) {
  dansLeDialogue([&](TEfrontDlg& d) {
    auto* mini = d.findChild<TFloatEdit*>("Minimum");
    auto* maxi = d.findChild<TFloatEdit*>("Maximum");
    // Arrows only: a typed digit changes nothing.
    mini->setFocus();
    QTest::keyClick(mini, Qt::Key_5);
    // A typed digit is ignored, so the minimum keeps its default of 100.
    EXPECT_DOUBLE_EQ(mini->Value(), 100);
    QTest::keyClick(mini, Qt::Key_Down);
    EXPECT_LT(mini->Value(), 100);
    // The maximum's lower bound follows the minimum, kept a decade above it.
    EXPECT_DOUBLE_EQ(maxi->MinValue(), 10 * mini->Value());
    d.findChild<QCheckBox*>("Echelle logarithmique")->setChecked(true);
    d.findChild<QPushButton*>("Activer")->click();
  });
  TgrapheVYK& g = a->graphe();
  EXPECT_LT(g.frequence->miniF, 100);
  EXPECT_TRUE(g.frequence->axeLog);
  EXPECT_EQ(g.voieAbscisse, 5);
  // In log scale Mini() is the decimal log of miniF, e.g. miniF 90 gives about 1.954.
  EXPECT_NEAR(g.frequence->Mini(), std::log10(g.frequence->miniF), 1e-12);
}

// In the phase mode the box opens "Filtre basse fréquence": its groups list
// the active inputs, "Activer" measures the chosen ones.
TEST_F(FrequenceFenetre, FiltreBasseFrequenceChoisitSesEntrees) {
  TgrapheVYK& g = a->graphe();
  for (int s = 6; s <= 10; ++s) g.voie(s)->active = true;
  g.ModeAcq = AcqFiltre;
  a->controle().AfficheReglage();
  bool vu = false;
  // Queued before Enter opens the modal dialog, so the lambda runs inside its event loop. `vu`
  // proves it ran, since an ASSERT there only leaves the lambda.
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<TFreqFiltreDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vu = true;
    EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Filtre basse fréquence"));
    auto* entree = d->findChild<QGroupBox*>(QString::fromUtf8("Entrée"));
    const auto boutons = entree->findChildren<QRadioButton*>();
    // One entry per active input, in slot order.
    QStringList attendus;
    for (int s = 6; s <= 10; ++s)
      if (g.voie(s)->active) attendus << QString::fromStdString(g.voie(s)->nom);
    QStringList vus;
    // The first word of each radio button's text is compared to the slot names.
    for (QRadioButton* b : boutons) vus << b->text().section(' ', 0, 0);
    EXPECT_EQ(vus, attendus);
    EXPECT_GE(boutons.size(), 4);
    const QString nom9 = QString::fromStdString(g.voie(9)->nom);
    for (QRadioButton* b : boutons)
      if (b->text().startsWith(nom9)) b->click();
    const QString nom10 = QString::fromStdString(g.voie(10)->nom);
    for (QRadioButton* b : d->findChild<QGroupBox*>("Sortie")->findChildren<QRadioButton*>())
      if (b->text().startsWith(nom10)) b->click();
    d->findChild<QPushButton*>("Activer")->click();
  });
  const std::size_t avant = journal.size();
  boite()->setFocus();
  QTest::keyClick(boite(), Qt::Key_Return);
  ASSERT_TRUE(vu);
  EXPECT_EQ(g.ModeAcq, AcqFiltre);
  EXPECT_EQ(g.voieFiltreEntree, 9);
  EXPECT_EQ(g.voieFiltreSortie, 10);
  // The measurement starts again on the chosen inputs.
  const std::string fin = " " + std::to_string(g.voie(9)->FnumBrixo) + " " + std::to_string(g.voie(10)->FnumBrixo);
  ASSERT_TRUE(jusqua([&] {
    for (std::size_t i = avant; i < journal.size(); ++i)
      if (journal[i].rfind("WPE ", 0) == 0 && journal[i].size() > fin.size() &&
          journal[i].compare(journal[i].size() - fin.size(), fin.size(), fin) == 0)
        return true;
    return false;
  }));
  // "Désactiver": back to the time mode.
  QTimer::singleShot(0, [&] {
    // Guarded by the cast, so the lambda does nothing if no filter dialog is open.
    if (auto* d = qobject_cast<TFreqFiltreDlg*>(QApplication::activeModalWidget()))
      d->findChild<QPushButton*>(QString::fromUtf8("Désactiver"))->click();
  });
  QTest::keyClick(boite(), Qt::Key_Return);
  EXPECT_EQ(g.ModeAcq, AcqTemps);
}

}  // namespace
