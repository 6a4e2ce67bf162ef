// The generator, PWM, relay and external-generator windows in the real main
// window on the simulated interface, driven from the keyboard: what the
// interface receives and plays is what the window shows.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "commun/environnement_qt.h"
#include "sim/emulator/signal.h"
#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/generateur_g0.h"
#include "core/link/liaison.h"
#include "core/outputs/generateur/table_pux.h"
#include "core/outputs/pwm/sortie_pwm.h"
#include "core/shell/reglages_config.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/outputs/generateur_fenetre.h"
#include "ui/outputs/generateur_pux_fenetre.h"
#include "ui/outputs/kb712_fenetre.h"
#include "ui/outputs/pwm_fenetre.h"
#include "ui/outputs/sorties_fenetre.h"

namespace {

const auto* const environnement = commun::installeQt("test_ui_outputs", true);

class SortiesFenetre : public FenetreSimulee {
 protected:
  void SetUp() override {
    ouvre();
    ASSERT_TRUE(jusqua([this] { return !w->logique().PremierTest; }));
    s = std::make_unique<TsortiesFenetre>(*w, *a);
    journal.clear();
  }
  void TearDown() override { s.reset(); }

  QAction* action(const char* nom) { return w->actions.at(QString::fromUtf8(nom)); }
  template <class T>
  T* controle(QWidget* fenetre, const char* nom) {
    auto* c = fenetre->findChild<T*>(QString::fromUtf8(nom));
    EXPECT_NE(c, nullptr) << nom;
    return c;
  }
  static void appuie(QWidget* b) {
    QApplication::setActiveWindow(b->window());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Space);
  }
  bool recu(const std::string& ligne) {
    return jusqua([&] { return std::find(journal.begin(), journal.end(), ligne) != journal.end(); }, 3000);
  }

  std::unique_ptr<TsortiesFenetre> s;
};

TEST_F(SortiesFenetre, GeneratorSendsItsTableAndTheInterfacePlaysIt) {
  QAction* item = action("GTBF sur SA0 ou SA1");
  EXPECT_TRUE(item->isEnabled());
  item->trigger();
  TGBFForm* g = s->generateur();
  ASSERT_TRUE(g->isVisible());
  EXPECT_TRUE(item->isChecked());
  emulateur.etat().bouclages[0] = 1;  // input 0 wired to SA1

  appuie(controle<QToolButton>(g, "SinusBtn"));
  appuie(controle<QRadioButton>(g, "NumSA1"));
  EXPECT_EQ(g->windowTitle(), "Générateur basse fréquence sur SA1");
  auto* f = controle<QLineEdit>(g, "FrequenceEdit");
  f->setFocus();
  f->selectAll();
  QTest::keyClicks(f, "50");
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_EQ(g->generateur().periode(), 78);
  ASSERT_TRUE(g->majEnAttente());
  appuie(controle<QPushButton>(g, "MajBtn"));
  EXPECT_FALSE(g->majEnAttente());
  ASSERT_TRUE(recu("WSYNTH 1 78 0"));
  const auto attendu = g->generateur().table();
  const auto& e = emulateur.etat();
  ASSERT_EQ(e.table, std::vector<std::uint8_t>(attendu.begin(), attendu.end()));
  ASSERT_TRUE(e.synthese.active);

  // The input wired to the output reads a sine of 50 Hz (within 1 %) and of
  // 100 codes, 3.92 V (within 2 %), over one second.
  const double t0 = e.synthese.debutMs;
  double haut = -1e9, bas = 1e9, precedent = 0;
  std::vector<double> montees;
  for (int k = 0; k <= 20000; ++k) {
    const double t = t0 + k * 0.05;
    const double v = sim::voltsDeCode(emulateur.codeEntree(0, t));
    haut = std::max(haut, v);
    bas = std::min(bas, v);
    if (k > 0 && precedent < 0 && v >= 0) montees.push_back(t);
    precedent = v;
  }
  ASSERT_GE(montees.size(), 40u);
  const double periode = (montees.back() - montees.front()) / double(montees.size() - 1);
  EXPECT_NEAR(1000 / periode, 50, 0.5);
  EXPECT_NEAR((haut - bas) / 2, 100 * 10.0 / 255, 0.02 * 100 * 10.0 / 255);

  // Closing stops what plays and unticks the item.
  g->close();
  EXPECT_FALSE(item->isChecked());
  ASSERT_TRUE(jusqua([&] { return !emulateur.etat().synthese.active; }, 3000));
}

TEST_F(SortiesFenetre, AFrequencyThatDoesNotReadKeepsThePeriodAndSaysSo) {
  action("GTBF sur SA0 ou SA1")->trigger();
  TGBFForm* g = s->generateur();
  auto* f = controle<QLineEdit>(g, "FrequenceEdit");
  repondMessage();
  f->setFocus();
  f->selectAll();
  QTest::keyClicks(f, "abc");
  QTest::keyClick(f, Qt::Key_Return);
  EXPECT_FALSE(message.isEmpty());
  EXPECT_EQ(g->generateur().periode(), 1000);
  EXPECT_EQ(f->text(), QString::fromStdString(formatNombre(g->generateur().frequence())));
}

TEST_F(SortiesFenetre, PwmRunsOnlyWhileItsButtonIsDown) {
  action("Sortie PWM")->trigger();
  TPWMForm* p = s->pwm();
  ASSERT_TRUE(p->isVisible());
  appuie(controle<QPushButton>(p, "Fréquence plus"));
  EXPECT_EQ(a->graphe().sortiePWM->Ffrequence, 2000);
  EXPECT_FALSE(emulateur.etat().pwm.active);  // nothing sent while off

  auto* marche = controle<QPushButton>(p, "OnOffBtn");
  appuie(marche);
  ASSERT_TRUE(recu("WPWM 0 4000 8000 0"));
  EXPECT_EQ(marche->toolTip(), "Sortie PWM0 active");
  appuie(controle<QRadioButton>(p, "PWM1"));
  // The output left stops; the new one starts.
  ASSERT_TRUE(recu("WPWM 1 4000 8000 0"));
  EXPECT_NE(std::find(journal.begin(), journal.end(), "WPWM 0 0"), journal.end());
  EXPECT_TRUE(emulateur.etat().pwm.active);
  EXPECT_EQ(emulateur.etat().pwm.sortie, 1);

  appuie(marche);
  ASSERT_TRUE(recu("WPWM 1 0"));
  EXPECT_FALSE(emulateur.etat().pwm.active);
  EXPECT_EQ(marche->toolTip(), "Sorties PWM inactives");
}

TEST_F(SortiesFenetre, RelayButtonsSwitchTheInterfaceBits) {
  auto* groupe = w->findChild<QWidget*>("RelaisGB");
  auto* sb0 = w->findChild<QPushButton*>("SB0Btn");
  auto* sb1 = w->findChild<QPushButton*>("SB1Btn");
  ASSERT_TRUE(groupe && sb0 && sb1);
  EXPECT_FALSE(groupe->isVisible());
  // Shown when the options ask for them, with the other settings.
  w->logique().config.fixeVoieUtile(vRelais, true);
  a->controle().AfficheReglage();
  ASSERT_TRUE(groupe->isVisible());
  EXPECT_FALSE(sb0->isChecked());
  EXPECT_TRUE(sb1->isChecked());
  emulateur.etat().sortiesBinaires = 0b10;
  // In the main window the space bar starts a sweep; Enter switches a relay.
  const auto entree = [](QWidget* b) {
    QApplication::setActiveWindow(b->window());
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Return);
  };
  entree(sb0);
  EXPECT_TRUE(sb0->isChecked());
  ASSERT_TRUE(recu("WSBIT 0"));
  entree(sb1);
  EXPECT_FALSE(sb1->isChecked());
  ASSERT_TRUE(recu("WRBIT 1"));
  EXPECT_EQ(emulateur.etat().sortiesBinaires, 0b01);
}

TEST_F(SortiesFenetre, RelaysFollowTheConfigurationAndAreSentAtEachArming) {
  auto* sb0 = w->findChild<QPushButton*>("SB0Btn");
  auto* sb1 = w->findChild<QPushButton*>("SB1Btn");
  ASSERT_TRUE(sb0 && sb1);
  TreglagesConfig& r = w->logique().config;
  // Not in use: nothing sent when armed.
  a->controle().AfficheReglage();
  EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                           [](const std::string& l) { return l.rfind("WSBIT", 0) == 0 || l.rfind("WRBIT", 0) == 0; }));
  r.fixeVoieUtile(vRelais, true);
  r.relais0 = true;
  r.relais1 = false;
  a->controle().AfficheReglage();
  EXPECT_TRUE(sb0->isChecked());
  EXPECT_FALSE(sb1->isChecked());
  ASSERT_TRUE(recu("WSBIT 0"));
  const auto l1 = std::find(journal.begin(), journal.end(), "WRBIT 1");
  ASSERT_NE(l1, journal.end());
  EXPECT_LT(l1, std::find(journal.begin(), journal.end(), "WSBIT 0"));  // SB1 first
  EXPECT_EQ(emulateur.etat().sortiesBinaires, 0b01);
  // A click is kept with the settings a saved configuration carries.
  QApplication::setActiveWindow(w.get());
  sb1->setFocus();
  QTest::keyClick(sb1, Qt::Key_Return);
  EXPECT_TRUE(r.relais1);
}

// The interface went away and came back powered down: the relays, the
// generator's table and the PWM are what the windows show again.
TEST_F(SortiesFenetre, OutputsAreSentAgainWhenTheInterfaceComesBack) {
  w->logique().config.fixeVoieUtile(vRelais, true);
  a->controle().AfficheReglage();
  auto* sb0 = w->findChild<QPushButton*>("SB0Btn");
  QApplication::setActiveWindow(w.get());
  sb0->setFocus();
  QTest::keyClick(sb0, Qt::Key_Return);
  ASSERT_TRUE(recu("WSBIT 0"));

  action("GTBF sur SA0 ou SA1")->trigger();
  TGBFForm* g = s->generateur();
  appuie(controle<QToolButton>(g, "SinusBtn"));
  appuie(controle<QRadioButton>(g, "NumSA1"));
  appuie(controle<QPushButton>(g, "MajBtn"));
  ASSERT_TRUE(recu("WSYNTH 1 1000 0"));
  action("Sortie PWM")->trigger();
  TPWMForm* p = s->pwm();
  appuie(controle<QPushButton>(p, "OnOffBtn"));
  ASSERT_TRUE(jusqua([&] { return emulateur.etat().pwm.active; }, 3000));
  const auto table = g->generateur().table();

  emulateur.debrancher();
  port.retire(1);
  ASSERT_TRUE(jusqua([&] { return w->BrixoAbsent->isVisible(); }));
  // Powered down meanwhile: its outputs are back to rest.
  emulateur.etat().table.clear();
  emulateur.etat().synthese = {};
  emulateur.etat().pwm = {};
  emulateur.etat().sortiesBinaires = 0;
  emulateur.rebrancher();
  port.branche(1, emulateur);
  journal.clear();
  w->VerifierBtn->click();
  ASSERT_TRUE(w->liaison().BrixoPresent);
  ASSERT_TRUE(jusqua([&] { return emulateur.etat().synthese.active && emulateur.etat().pwm.active; }, 3000));
  const auto& e = emulateur.etat();
  EXPECT_EQ(e.table, std::vector<std::uint8_t>(table.begin(), table.end()));
  EXPECT_EQ(e.synthese.sortie, 1);
  EXPECT_EQ(e.sortiesBinaires & 0b11, 0b11);
  EXPECT_EQ(w->Header[1]->text(), "Interface retrouvée : sorties et relais remis comme affichés");
  EXPECT_FALSE(g->majEnAttente());
  // Each relay once, not once by the arming and again by the windows.
  const auto table2 = std::find(journal.begin(), journal.end(), "WTELE 256");
  ASSERT_NE(table2, journal.end());
  EXPECT_EQ(std::count(journal.begin(), table2, "WSBIT 0"), 1);
  EXPECT_EQ(std::count(journal.begin(), table2, "WSBIT 1"), 1);
}

TEST_F(SortiesFenetre, ExternalGeneratorFollowsItsSliderAndSweeps) {
  QAction* item = action("KB 71-2");
  item->trigger();
  TKB712Form* k = s->kb712();
  ASSERT_TRUE(k->isVisible());
  auto* curseur = controle<QSlider>(k, "FreqTB");
  curseur->setFocus();
  for (int i = 0; i < 4; ++i) QTest::keyClick(curseur, Qt::Key_PageUp);
  ASSERT_TRUE(recu("WDAC 0 128"));
  const QString sepa = QString(QChar(separateurDecimal()));
  EXPECT_EQ(controle<QLabel>(k, "FreqLabel")->text(), "SA0=128 ; f=252" + sepa + "5 Hz");
  EXPECT_EQ(emulateur.etat().sortiesAnalogiques[0], 128);

  appuie(controle<QCheckBox>(k, "OnOffCB"));
  ASSERT_TRUE(recu("WSBLOC 31"));
  EXPECT_TRUE(k->balayageActif());
  ASSERT_TRUE(recu("WDAC 0 3"));  // t = 3/256 of the rising sweep
  k->close();
  EXPECT_FALSE(k->balayageActif());
  EXPECT_FALSE(item->isChecked());
}

// Stands for the PUX II driver's generator: a period of a hundred samples
// at the multiple of 3 Hz just under the one asked.
struct FauxG0 : IGenerateurPux {
  TfrequenceGBF f;
  std::vector<int> demandes;
  std::vector<std::int32_t> joue;
  int lancements = 0, arrets = 0;
  const TfrequenceGBF& fixeFreqGBF(int hz) override {
    demandes.push_back(hz);
    f.nombre = 100;
    f.frequence = hz - hz % 3;
    return f;
  }
  void LanceGenerateur(std::span<const std::int32_t> e) override {
    joue.assign(e.begin(), e.end());
    ++lancements;
  }
  void StopGenerateur() override { ++arrets; }
};

// The PUX II's window, from the keyboard: nothing plays before "MàJ" or a
// change; "MàJ" plays the table the preview shows; a change plays by itself
// three seconds after; a frequency that does not read changes nothing.
TEST(GenerateurPuxFenetre, PlaysOnMajOrByItselfAndStopsAtClose) {
  FauxG0 p;
  TGBF_PUX2Form f;
  QStringList erreurs;
  int parametres = 0, fermee = 0;
  f.pilote = [&p]() -> IGenerateurPux* { return &p; };
  f.parametres = [&](bool debut) { parametres += debut ? 1 : 10; };
  f.erreur = [&](const QString& m) { erreurs << m; };
  f.ferme = [&] { ++fermee; };
  f.show();
  QApplication::setActiveWindow(&f);
  EXPECT_EQ(f.windowTitle(), TGBF_PUX2Form::titreEnAttente);
  EXPECT_EQ(p.demandes, std::vector<int>{100});  // the preview: nothing played yet
  EXPECT_EQ(p.lancements, 0);
  auto* frequence = f.findChild<QLineEdit*>("FrequenceEdit");
  auto* maj = f.findChild<QPushButton*>("MajBtn");
  auto* amplitude = f.findChild<QScrollBar*>("AmplitudeScroll");
  ASSERT_TRUE(frequence && maj && amplitude);

  frequence->setFocus();
  frequence->selectAll();
  QTest::keyClicks(frequence, "440");
  QTest::keyClick(frequence, Qt::Key_Return);
  EXPECT_EQ(frequence->text(), "438");  // what the driver can produce
  EXPECT_EQ(p.lancements, 0);
  maj->setFocus();
  QTest::keyClick(maj, Qt::Key_Space);
  ASSERT_EQ(p.lancements, 1);
  EXPECT_EQ(parametres, 11);  // the acquisition suspended around it
  EXPECT_EQ(p.demandes.back(), 438);
  ASSERT_EQ(p.joue.size(), 100u);
  EXPECT_EQ(p.joue[0], tablePUX::code(-5));  // triangle, 5 V peak
  EXPECT_EQ(p.joue[50], tablePUX::code(5));
  EXPECT_FALSE(maj->isEnabled());
  EXPECT_EQ(f.windowTitle(), TGBF_PUX2Form::titre);

  frequence->setFocus();
  frequence->selectAll();
  QTest::keyClicks(frequence, "abc");
  QTest::keyClick(frequence, Qt::Key_Return);
  ASSERT_EQ(erreurs.size(), 1);
  EXPECT_EQ(frequence->text(), "438");
  EXPECT_EQ(p.lancements, 1);

  amplitude->setFocus();
  QTest::keyClick(amplitude, Qt::Key_Left);  // 4.9 V
  EXPECT_EQ(amplitude->value(), 49);
  EXPECT_TRUE(maj->isEnabled());
  EXPECT_EQ(f.windowTitle(), TGBF_PUX2Form::titreEnAttente);
  ASSERT_TRUE(QTest::qWaitFor([&] { return p.lancements == 2; }, 8000));
  EXPECT_EQ(p.joue[0], tablePUX::code(-4.9));
  EXPECT_FALSE(maj->isEnabled());

  f.close();
  EXPECT_EQ(p.arrets, 1);
  EXPECT_EQ(fermee, 1);
}

// A PUX II driver that answers nothing but has a generator.
struct FauxPilotePux : IPilotePux {
  FauxG0 g0;
  bool ouvre() override { return true; }
  std::string version() override { return {}; }
  void ferme() override {}
  void ecrit(const std::string&) override {}
  void requete(const std::string&, int, int, pseudoWord&) override {}
  void videSortie() override {}
  IGenerateurPux* generateur() override { return &g0; }
};

// With the PUX II in use the item opens the window of G0; unticked, it
// closes it and G0 stops.
TEST_F(SortiesFenetre, GeneratorItemOpensTheWindowOfTheInterfaceInUse) {
  FauxPilotePux pux;
  IPilotePux* avant = w->liaison().pilotePux;
  w->liaison().pilotePux = &pux;
  w->liaison().PuxActif = true;
  QAction* item = action("GTBF sur SA0 ou SA1");
  item->trigger();
  TGBF_PUX2Form* g = s->generateurPux();
  EXPECT_TRUE(g->isVisible());
  EXPECT_EQ(pux.g0.demandes, std::vector<int>{100});  // the preview asks the frequency, sends nothing
  EXPECT_EQ(pux.g0.lancements, 0);
  appuie(controle<QPushButton>(g, "MajBtn"));
  EXPECT_EQ(pux.g0.lancements, 1);
  item->trigger();
  EXPECT_FALSE(g->isVisible());
  EXPECT_EQ(pux.g0.arrets, 1);
  w->liaison().PuxActif = false;
  w->liaison().pilotePux = avant;
  // The VYK II's own table was never touched.
  EXPECT_TRUE(std::none_of(journal.begin(), journal.end(),
                           [](const std::string& l) { return l.rfind("WTELE", 0) == 0; }));
}

// What a screen reader reads of every control of the four windows.
TEST_F(SortiesFenetre, EveryControlHasAName) {
  for (QWidget* f : std::initializer_list<QWidget*>{s->generateur(), s->generateurPux(), s->pwm(), s->kb712()}) {
    f->show();
    int controles = 0;
    for (QWidget* c : f->findChildren<QWidget*>()) {
      if (!c->isVisibleTo(f) || c->focusPolicy() == Qt::NoFocus) continue;
      // A spin box's own editor is read as the spin box.
      if (qobject_cast<QAbstractSpinBox*>(c->parentWidget())) continue;
      QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
      ASSERT_NE(i, nullptr);
      EXPECT_FALSE(i->text(QAccessible::Name).trimmed().isEmpty())
          << f->objectName().toStdString() << ": " << c->metaObject()->className() << " "
          << c->objectName().toStdString();
      ++controles;
    }
    EXPECT_GT(controles, 5) << f->objectName().toStdString();
  }
}

// The "..." menu that holds these windows opens from the keyboard (the
// space bar starts a sweep in the main window), and its items open them.
TEST_F(SortiesFenetre, TheMenuOpensFromTheKeyboard) {
  auto* bouton = qobject_cast<QToolButton*>(w->ToolBar1->widgetForAction(w->MenuBtn));
  ASSERT_NE(bouton, nullptr);
  w->logique().config.fixeVoieUtile(vSortiePWM, true);
  QString ouvert;
  QTimer::singleShot(0, w.get(), [&ouvert] {
    if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      ouvert = m->objectName();
      // Down to "Sortie PWM", the first item, and Enter.
      QTest::keyClick(m, Qt::Key_Down);
      QTest::keyClick(m, Qt::Key_Return);
    }
  });
  QApplication::setActiveWindow(w.get());
  bouton->setFocus();
  QTest::keyClick(bouton, Qt::Key_Return);
  EXPECT_EQ(ouvert, "Menu");
  ASSERT_TRUE(jusqua([this] { return s->pwm()->isVisible(); }, 3000));
}

TEST_F(SortiesFenetre, PresetsApplyOnlyWhenAccepted) {
  TgrapheVYK& g = a->graphe();
  const TModeAcq avant = g.ModeAcq;
  const bool v9 = g.voie(9)->active;
  bool accepte = false;
  QObject::connect(s.get(), &TsortiesFenetre::dialogue, s.get(), [&accepte](QDialog* d) {
    QTimer::singleShot(0, d, [d, &accepte] {
      QApplication::setActiveWindow(d);
      if (auto* p = d->findChild<QTabWidget*>("Pages")) {
        // The second page, "Module valeur efficace seul", from the keyboard.
        p->setFocus();
        QTest::keyClick(p, Qt::Key_Tab, Qt::ControlModifier);
      }
      QTest::keyClick(d, accepte ? Qt::Key_Return : Qt::Key_Escape);
    });
  });

  action("Phase/Valeur eff.")->trigger();
  EXPECT_EQ(g.ModeAcq, avant);
  EXPECT_EQ(g.voie(9)->active, v9);
  action("Phase TBF")->trigger();
  EXPECT_EQ(g.ModeAcq, avant);
  EXPECT_EQ(g.voie(9)->active, v9);

  accepte = true;
  action("Phase/Valeur eff.")->trigger();
  EXPECT_EQ(g.ModeAcq, AcqPoint);
  // Without the phase module the frequency is not measured: the settings
  // take the first active input as the abscissa.
  EXPECT_EQ(g.voieAbscisse, 6);
  EXPECT_TRUE(g.voie(6)->active);
  EXPECT_EQ(g.voie(6)->nom, "Ve");
  EXPECT_FALSE(g.voie(8)->active);  // second page: no phase module
  EXPECT_FALSE(g.voie(9)->active);

  action("Phase TBF")->trigger();
  EXPECT_EQ(g.ModeAcq, AcqFiltre);
  EXPECT_EQ(g.voie(g.voieFiltrePhase)->nom, "phi");
  // The mode's own channels only: entry, exit and phase.
  EXPECT_TRUE(g.voie(g.voieFiltrePhase)->active);
  EXPECT_FALSE(g.voie(9)->active);
  EXPECT_FALSE(g.voie(10)->active);
}

}  // namespace
