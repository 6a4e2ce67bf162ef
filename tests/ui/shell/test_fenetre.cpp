/*
 * Tests the main window against an emulated interface and the desktop services. Each test of the
 * Fenetre fixture starts without the user's settings file, since the constructor deletes it. It
 * then calls ouvre() and reads widgets, menus, tool tips, the saved settings or the emulator's
 * command journal. A test that needs the interface found at opening plugs the emulator into a port
 * number with port.branche before ouvre(). The second namespace checks the Qt desktop services on
 * their own: special folders, and error boxes whose lines are split on carriage returns and that
 * offer a help button.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <csignal>
#include <cstdlib>
#include <memory>

#include "commun/banc_fenetre.h"
#include "commun/dialogue_modal.h"
#include "core/base/services_bureau.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"
#include "commun/environnement_qt.h"
#include "ui/shell/apropos.h"
#include "ui/shell/fin_session.h"
#include "ui/shell/services_bureau.h"
#include "ui/shell/vykmainform.h"

namespace {

// Settings folders that are never the real ones.
const auto* const environnement = commun::installeQt("test_ui_shell", true);

class Fenetre : public BancFenetre {
 protected:
  // Deleting the user's ini file gives each test the default placement and port. PlacementRestaure
  // seeds that file, and FermetureEcritLeRegistre reads it back.
  Fenetre() { QFile::remove(QString::fromStdString(TRegistreFichier())); }
  static std::string TRegistreFichier() {
    // This path must match where the window keeps its user settings: the tests below write and
    // read "Window/..." and "COM/Num" in it.
    return std::string(std::getenv("XDG_CONFIG_HOME")) + "/VYK2/vyk2.ini";
  }
  // Shows the window and lets its first activation run.
  void ouvre() {
    montreFenetre();
    // The first-activation flag must be cleared here, so every test reads the window only after
    // its first-activation handling.
    ASSERT_FALSE(w->logique().premiereFois);
  }
  // Header[0] is the 320-pixel status panel checked in DispositionEtTextes; it holds the interface
  // search result.
  QString statut() const { return w->Header[0]->text(); }
  // widgetForAction returns the button Qt built for a tool-bar action; the cast yields null if
  // that widget is not a QToolButton.
  QToolButton* bouton(QAction* a) const {
    return qobject_cast<QToolButton*>(w->ToolBar1->widgetForAction(a));
  }
};

TEST_F(Fenetre, BarreDOutilsEtMenus) {
  ouvre();
  QStringList textes;
  for (QAction* a : w->ToolBar1->actions()) textes << a->text();
  // The padded " Acquisition " and the order of all thirteen texts are compared exactly.
  EXPECT_EQ(textes, (QStringList{"Fichier", "Tavelmor", " Acquisition ", "Stop", "RàZ", "Repère",
                                 "Défaire", "Fourier", "Recon.", "Options", "...", "Aide",
                                 "A propos"}));
  EXPECT_FALSE(w->TavelmorBtn->isEnabled());
  EXPECT_FALSE(w->RazBtn->isVisible());
  EXPECT_FALSE(w->DefaireBtn->isVisible());
  EXPECT_TRUE(w->FourierBtn->isCheckable());
  EXPECT_EQ(w->ToolBar1->height(), 48);
  EXPECT_EQ(w->ToolBar1->iconSize(), QSize(20, 20));
  EXPECT_EQ(w->FichierBtn->menu(), w->FileMenu);
  EXPECT_EQ(w->MenuBtn->menu(), w->Menu);

  // Separators become "-" so that their positions are compared along with the texts.
  auto items = [](QMenu* m) {
    QStringList l;
    for (QAction* a : m->actions()) l << (a->isSeparator() ? "-" : a->text());
    return l;
  };
  EXPECT_EQ(items(w->FileMenu),
            (QStringList{"Ouvrir config.", "Enregistrer Config.", "Config. actuelle = par défaut",
                         "-", "Fichier capteurs", "Fichier capteurs DB15", "-", "Copier graphe",
                         "Imprimer", "Enregistrer graphe", "-", "Enregistrer données", "Copier données",
                         "Sauver données (XML)", "-", "Quitter"}));
  // The DB15 item stays in the menu but is hidden.
  EXPECT_FALSE(w->actions.at("Fichier capteurs DB15")->isVisible());
  EXPECT_EQ(items(w->Menu),
            (QStringList{"Sortie PWM", "KB 71-2", "GTBF sur SA0 ou SA1", "RàZ Brixo VYK2",
                         "Mode &déconnecté", "Nerf", "Phase/Valeur eff.", "Phase TBF"}));
  EXPECT_EQ(items(w->GraphePopupMenu), (QStringList{"&Graphe plein écran", "&Voltmètre plein écran",
                                                    "Copier graphe", "Imprimer", "Enregistrer graphe"}));
  // TouchesDeFonctionEtEspace checks that these F5 and F6 shortcuts reach the window's logic.
  EXPECT_EQ(w->actions.at("&Graphe plein écran")->shortcut(), QKeySequence(Qt::Key_F5));
  EXPECT_EQ(w->actions.at("&Voltmètre plein écran")->shortcut(), QKeySequence(Qt::Key_F6));
}

// Hovering a greyed item of the "..." menu says why it is greyed.
TEST_F(Fenetre, UnArticleGriseDitPourquoiAuSurvol) {
  ouvre();
  QMenu* m = w->Menu;
  m->popup(w->mapToGlobal(QPoint(10, 10)));
  // Lets the popup lay itself out, so actionGeometry returns real item rectangles.
  QCoreApplication::processEvents();
  for (const char* nom : {"Nerf", "Phase/Valeur eff.", "Phase TBF"}) {
    SCOPED_TRACE(nom);
    QAction* a = w->actions.at(QString::fromUtf8(nom));
    ASSERT_FALSE(a->isEnabled());
    const QPoint p = m->actionGeometry(a).center();
    // A ToolTip help event at the item's centre, sent synchronously, stands for the mouse resting
    // there.
    QHelpEvent survol(QEvent::ToolTip, p, m->mapToGlobal(p));
    QApplication::sendEvent(m, &survol);
    EXPECT_EQ(QToolTip::text(), "Bientôt disponible");
    // Hiding the tip makes the next item's text come from its own event.
    QToolTip::hideText();
  }
  m->hide();
}

TEST_F(Fenetre, DispositionEtTextes) {
  ouvre();
  EXPECT_EQ(w->minimumSize(), QSize(550, 380));
  EXPECT_EQ(w->PanelMode->width(), 150);
  EXPECT_EQ(w->PanelVoies->width(), 160);
  EXPECT_EQ(w->Header[0]->width(), 320);
  EXPECT_EQ(w->Header[1]->width(), 50);
  EXPECT_EQ(w->DureeLabel->text(), "00:00:00");
  // QFontInfo reports the font actually resolved, so this fails if the font is not installed and
  // another family is substituted.
  EXPECT_EQ(QFontInfo(w->DureeLabel->font()).family(), "Liberation Mono");
  EXPECT_EQ(QFontInfo(w->Oscillo->font()).family(), "Carlito");
  EXPECT_EQ(w->Gauge->maximum(), 256);
  EXPECT_FALSE(w->Gauge->isVisible());
  EXPECT_FALSE(w->DeconnecteP->isVisible());
  EXPECT_FALSE(w->PanelSA->isVisible());
  EXPECT_FALSE(w->FFTPaintBox->isVisible());
  // The acquisition timer is the acquisition control's, none of the window's.
  EXPECT_EQ(w->findChild<QTimer*>("Timer"), nullptr);
  EXPECT_FALSE(w->TimerTop->isActive());

  QStringList groupes;
  // findChildren returns boxes in child order, so the list also fixes the layout order; two boxes
  // share the title "Balayage".
  for (auto* g : w->PanelMode->findChildren<QGroupBox*>()) groupes << g->title();
  EXPECT_EQ(groupes, (QStringList{"Mode d'acquisition", "Point par point", "Déclenchement",
                                  "Balayage", "Balayage", "Fourche optique", "Sortie analogique",
                                  "Options FFT"}));
  // Channel boxes by slot, each with its value label in white.
  for (int slot : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}) {
    ASSERT_TRUE(w->GBvoie.count(slot)) << slot;
    EXPECT_EQ(w->GBvoie[slot]->property("Tag").toInt(), slot);
    ASSERT_TRUE(w->LabelVoie.count(slot)) << slot;
    EXPECT_EQ(w->LabelVoie[slot]->parentWidget(), w->GBvoie[slot]);
    EXPECT_EQ(w->LabelVoie[slot]->palette().color(QPalette::WindowText), QColor(Qt::white));
  }
  QStringList abscisses;
  for (auto* b : w->PanelAbscisse->findChildren<QPushButton*>()) abscisses << b->text();
  // The order is the order of the children, not numeric: "Voie 0" comes after "Voie 2".
  EXPECT_EQ(abscisses,
            (QStringList{"t", "clavier", "F", "Voie 1", "Voie 2", "Voie 0", "Voie 3", "Voie 4"}));
  EXPECT_EQ(w->findChild<QPushButton*>("SB0Btn")->text(), "SB0");
  EXPECT_EQ(w->findChild<QPushButton*>("SB1Btn")->text(), "SB1");
}

TEST_F(Fenetre, ToutControleANomEtDescriptionAccessibles) {
  ouvre();
  QList<QWidget*> controles = w->findChildren<QWidget*>();
  // The window itself is checked too; findChildren lists only descendants.
  controles << w.get();
  for (QWidget* c : controles) {
    // Qt's own inner parts (the tool bar's handle and extension button, the
    // splitter handle, the size grip) are described by Qt itself.
    if (c->objectName().startsWith("qt_")) continue;
    if (c->inherits("QToolBarExtension") || c->inherits("QSplitterHandle") ||
        c->inherits("QSizeGrip") || c->inherits("QToolBarSeparator"))
      continue;
    // The central container is skipped along with Qt's inner parts.
    if (c->objectName() == "central") continue;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(c);
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(i->text(QAccessible::Name).isEmpty())
        << c->metaObject()->className() << " " << c->objectName().toStdString();
    // A description may come from accessibleDescription or, failing that, from the tool tip; only
    // both empty fails.
    EXPECT_FALSE(c->accessibleDescription().isEmpty() && c->toolTip().isEmpty())
        << c->metaObject()->className() << " " << c->objectName().toStdString();
  }
}

TEST_F(Fenetre, SansInterfaceLePanneauBrixoAbsent) {
  ouvre();
  EXPECT_TRUE(w->BrixoAbsent->isVisible());
  EXPECT_TRUE(statut().startsWith("Brixo VYK II non détectée sur COM")) << statut().toStdString();
  EXPECT_EQ(w->findChild<QLabel*>("BrixoAbsentTexte")->text(), "Brixo VYK/PUX II non connectée");
  EXPECT_EQ(w->VerifierBtn->text(), "Vérifier puis cliquer ici");
  EXPECT_EQ(w->VerifierBtn->toolTip(), "Test VYK II");
  EXPECT_EQ(w->AbandonBtn->text(), "Abandon");
  EXPECT_EQ(w->findChild<QLabel*>("BrixoAbsentConseil")->text(),
            "Eteindre Brixo pendant 5 s puis rallumer");
  EXPECT_FALSE(w->AcquisitionBtn->isEnabled());
  EXPECT_FALSE(w->StopBtn->isVisible());
  EXPECT_FALSE(w->actions.at("Copier données")->isEnabled());

  // Plugged in later: "Vérifier puis cliquer ici" finds it.
  port.branche(2, emulateur);
  // Clicking runs a new search, which now finds the emulator plugged on port 2.
  QTest::mouseClick(w->VerifierBtn, Qt::LeftButton);
  EXPECT_EQ(statut(), "Brixo VYK II présente");
  EXPECT_FALSE(w->BrixoAbsent->isVisible());
}

TEST_F(Fenetre, AvecInterface) {
  // Plugged in before opening, so the first search finds it.
  port.branche(1, emulateur);
  ouvre();
  EXPECT_EQ(statut(), "Brixo VYK II présente");
  EXPECT_FALSE(w->BrixoAbsent->isVisible());
  EXPECT_FALSE(w->RazBtn->isVisible());
  // The search at opening must not leave a busy cursor set.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Fenetre, IndiceCommeLegende) {
  ouvre();
  QStatusTipEvent survol(w->VerifierBtn->statusTip());
  // Status tips show in the window title rather than in the status bar.
  QApplication::sendEvent(w->VerifierBtn, &survol);
  EXPECT_EQ(w->windowTitle(), "Recherche Brixo VYK II sur Comi");
  // An empty tip restores the normal title, and the status bar message stays empty.
  QStatusTipEvent sortie("");
  QApplication::sendEvent(w->VerifierBtn, &sortie);
  EXPECT_EQ(w->windowTitle(), "Acquisition par Brixo VYK II pour Tavelmor");
  EXPECT_EQ(w->statusBar()->currentMessage(), "");
}

TEST_F(Fenetre, LettresGrecquesAuClavier) {
  ouvre();
  auto* saisie = new QLineEdit(w->PanelMode);
  saisie->show();
  saisie->setFocus();
  // Ctrl+G arms the Greek mode for the next character only: "q" gives θ, and after the second
  // arming "1" is typed as is and "q" stays latin.
  QTest::keyClick(saisie, Qt::Key_G, Qt::ControlModifier);
  QTest::keyClicks(saisie, "q");
  EXPECT_EQ(saisie->text(), "θ");
  QTest::keyClick(saisie, Qt::Key_G, Qt::ControlModifier);
  QTest::keyClicks(saisie, "1q");
  EXPECT_EQ(saisie->text(), "θ1q");
  QTest::keyClick(saisie, Qt::Key_G, Qt::ControlModifier);
  QTest::keyClick(saisie, Qt::Key_Shift);  // no character: the mode stays armed
  QTest::keyClicks(saisie, "W");
  EXPECT_EQ(saisie->text(), "θ1qΩ");
}

TEST_F(Fenetre, TouchesDeFonctionEtEspace) {
  ouvre();
  int graphe = 0, voltmetre = 0;
  // The full-screen callbacks are replaced by counters, so no real full-screen switch happens.
  w->logique().basculeGraphePleinEcran = [&] { ++graphe; };
  w->logique().basculeVoltmetrePleinEcran = [&] { ++voltmetre; };
  auto* sb0 = w->findChild<QPushButton*>("SB0Btn");
  // The keys are sent to a button, not to a menu, so F5 and F6 must work as window-wide shortcuts.
  QTest::keyClick(w->VerifierBtn, Qt::Key_F5);
  QTest::keyClick(w->VerifierBtn, Qt::Key_F6);
  EXPECT_EQ(graphe, 1);
  EXPECT_EQ(voltmetre, 1);
  // Space still reaches the focused control.
  w->findChild<QGroupBox*>("RelaisGB")->show();
  sb0->setFocus();
  QTest::keyClick(sb0, Qt::Key_Space);
  EXPECT_TRUE(sb0->isChecked());
  // Tool bar buttons are reachable with the keyboard.
  EXPECT_EQ(bouton(w->AcquisitionBtn)->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

TEST_F(Fenetre, FermetureEcritLeRegistre) {
  const QString machine = QString(std::getenv("XDG_CONFIG_DIRS")) + "/VYK2/vyk2.ini";
  // Removing the machine-wide file first means its absence after closing proves the close did not
  // write it.
  QFile::remove(machine);
  port.branche(3, emulateur);
  ouvre();
  w->resize(700, 500);  // within the offscreen screen (800 x 600)
  w->close();
  // The user's settings only: run by root, the program would otherwise
  // write the machine's, which then decide every user's.
  EXPECT_FALSE(QFile::exists(machine));
  // The last command the emulator received on closing is WRESET, and the link is then marked
  // absent.
  EXPECT_EQ(journal.back(), "WRESET");
  EXPECT_FALSE(w->liaison().BrixoPresent);
  QSettings cle(QString::fromStdString(TRegistreFichier()), QSettings::IniFormat);
  // The port number is saved as text: "3", the port the emulator was plugged on.
  EXPECT_EQ(cle.value("COM/Num").toString(), "3");
  // The saved width is the frame width, not the client width.
  EXPECT_EQ(cle.value("Window/Width").toInt(), w->frameGeometry().width());
  EXPECT_EQ(cle.value("Window/State").toString(), "0");
}

TEST_F(Fenetre, PlacementRestaure) {
  {
    // The scope destroys QSettings, which writes the values to disk before the window reads them.
    QSettings cle(QString::fromStdString(TRegistreFichier()), QSettings::IniFormat);
    cle.setValue("Window/Width", 700);
    cle.setValue("Window/Height", 500);
    cle.setValue("Window/Left", 30);
    cle.setValue("Window/Top", 40);
  }
  ouvre();
  // The four saved values are the frame's rectangle, restored as is because it lies on the screen.
  EXPECT_EQ(w->frameGeometry(), QRect(30, 40, 700, 500));
}

TEST_F(Fenetre, UnPlacementHorsEcranOuvreSurLEcranEtNEstPasReecrit) {
  {
    QSettings cle(QString::fromStdString(TRegistreFichier()), QSettings::IniFormat);
    cle.setValue("Window/Width", 700);
    cle.setValue("Window/Height", 500);
    cle.setValue("Window/Left", 30);
    // The most negative int, stored as text, places the window far above any screen.
    cle.setValue("Window/Top", "-2147483648");
  }
  ouvre();
  const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(ecran.contains(w->frameGeometry())) << w->frameGeometry().y();
  // Only the vertical position is brought onto the screen; the left edge keeps its 30.
  EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(30, ecran.top()));
  w->close();
  QSettings cle(QString::fromStdString(TRegistreFichier()), QSettings::IniFormat);
  // On closing, the corrected top is saved instead of the off-screen value.
  EXPECT_EQ(cle.value("Window/Top").toInt(), ecran.top());
  EXPECT_EQ(cle.value("Window/Left").toInt(), 30);
}

TEST_F(Fenetre, AProposEtAide) {
  port.branche(5, emulateur);
  ouvre();
  // The About box is modal: read it once it is shown, then close it.
  QString ligne;
  // A zero-delay timer fires inside the About box's own modal loop, once the box exists.
  QTimer::singleShot(0, [&] {
    auto* a = w->findChild<TAboutBox*>();
    ASSERT_NE(a, nullptr);
    ligne = a->ligneInterface()->text();
    a->accept();
  });
  w->AproposBtn->trigger();
  // The interface line combines the version the emulator reports with port 5.
  EXPECT_EQ(ligne, "BRIXO VYK2 V1.29 sur COM5");
}

// The end of the session while a box waits for a click (a box of the
// desktop services has no parent when no window is active): the window
// closes as usual and the program ends. In a process of its own, as the
// program's end is what is tested.
TEST_F(Fenetre, LaFinDeSessionFermeLaBoiteOuverteEtTermine) {
  // The threadsafe style re-runs the test binary for this one test, so the child process starts
  // from a fresh program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        port.branche(3, emulateur);
        ouvre();
        installeFinDeSession(*w);
        QTimer::singleShot(0, [] {
          // A box without a parent, as the desktop services show when no window is active.
          QMessageBox b(QMessageBox::Critical, "Erreur", "V1+ : erreur de syntaxe");
          // SIGTERM arrives 100 ms after the box opens, while its modal loop is still running; the
          // end-of-session handling must close the box and then the window.
          QTimer::singleShot(100, [] { ::raise(SIGTERM); });
          b.exec();
        });
        // Nobody clicks: without the end of the session this stops here.
        QTimer::singleShot(10000, [] { std::_Exit(3); });
        const int code = QApplication::exec();
        const bool ferme = !w->isVisible() && !journal.empty() && journal.back() == "WRESET";
        std::_Exit(code == 0 && ferme ? 0 : 4);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

namespace {

TEST(ServicesBureau, DossiersSpeciaux) {
  TServicesBureauQt services;
  fixeServicesBureau(&services);
  // The application data folder is XDG_CONFIG_HOME with a trailing slash; an unknown id such as 38
  // gives an empty string.
  EXPECT_EQ(dossierSpecial(dossierDonneesAppli), std::string(std::getenv("XDG_CONFIG_HOME")) + "/");
  EXPECT_FALSE(dossierSpecial(dossierDocuments).empty());
  EXPECT_EQ(services.dossierSpecial(38), "");
  fixeServicesBureau(nullptr);
}

// The formula messages of the core break their lines with carriage returns
// alone; the computed channel's box has its help button, which leaves the
// box open.
TEST(ServicesBureau, MessagesSurPlusieursLignesEtAide) {
  TServicesBureauQt services;
  std::vector<int> aides;
  // Records each help context requested, so the test can check which context the button passed.
  services.aide = [&](int c) { aides.push_back(c); };
  commun::dansLeDialogue<QMessageBox>(
      [&] { services.afficheErreur("Erreur de syntaxe\rUtiliser le point d\u00e9cimal\rTension mesur\u00e9e : V"); },
      [](QMessageBox& b) {
        EXPECT_EQ(b.text().split('\n'),
                  QStringList({"Erreur de syntaxe", "Utiliser le point décimal", "Tension mesurée : V"}));
        // With no help context active, the box has a single button.
        EXPECT_EQ(b.buttons().size(), 1);
      });
  commun::dansLeDialogue<QMessageBox>(
      [&] {
        // The help context 20 exists only while this object lives, around the call, and that is
        // what adds the Help button.
        const TaideMessage contexte(20);
        services.afficheErreur("V1+ : erreur de syntaxe");
      },
      [&](QMessageBox& b) {
        EXPECT_EQ(b.text(), "V1+ : erreur de syntaxe");
        QAbstractButton* aide = nullptr;
        for (QAbstractButton* x : b.buttons())
          if (b.buttonRole(x) == QMessageBox::HelpRole) aide = x;
        ASSERT_NE(aide, nullptr);
        EXPECT_EQ(aide->text(), "Aide");
        ASSERT_NE(b.button(QMessageBox::Ok), nullptr);
        // The Help button reports context 20 and does not close the box.
        aide->click();
        EXPECT_EQ(aides, std::vector<int>{20});
        EXPECT_TRUE(b.isVisible());
      });
}

}  // namespace
