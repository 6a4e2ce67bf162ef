// majvyk2's window driven like a user would, against a real vyk2-sim process.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "commun/attente.h"
#include "commun/environnement_qt.h"
#include "logic/outils_hex.h"
#include "updater/logic/port_serie.h"
#include "updater/ui/apropos.h"
#include "updater/ui/feuille2.h"

namespace {

// One application for the whole program, gone before the statics of Qt are.
[[maybe_unused]] auto* const application = commun::installeQt("test_updater");

// Hands the condition, the time limit and a 5 ms event-processing pause to commun::jusquaReel.
// Timers, widget updates and the simulator's output keep being handled while the test waits. The
// result says whether the condition came true in time.
bool attendreQue(const std::function<bool()>& condition, int ms) {
  return commun::jusquaReel(condition, ms, [] { QTest::qWait(5); });
}

// A missing or unreadable file gives an empty string, so commandes then returns an empty list and
// does not fail.
QString lire(const QString& chemin) {
  QFile f(chemin);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll());
}

// Command lines of the simulator's log, without their time stamps.
QStringList commandes(const QString& log) {
  QStringList r;
  for (const QString& ligne : lire(log).split('\n', Qt::SkipEmptyParts)) {
    // The time stamp is everything before the first space. On a line with no space, indexOf gives
    // -1 and mid(0) keeps the whole line.
    const auto blanc = ligne.indexOf(' ');
    r << ligne.mid(blanc + 1);
  }
  return r;
}

// Each test gets its own temporary folder, which holds the port links, the simulator log and a
// 4000-byte firmware file. A timer also rejects any modal box and records its text.
class Fenetre : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dossier.isValid());
    ports = dossier.filePath("ports");
    log = dossier.filePath("sim.log");
    // The current folder is saved so TearDown can restore it. Otherwise later tests would run
    // inside a folder that QTemporaryDir deletes.
    avant = QDir::currentPath();
    // The firmware file is read from the current folder.
    QDir::setCurrent(dossier.path());
    // The simulator gets the same folder through --ports-dir, so the window and the simulator meet
    // on the COM links kept there.
    qputenv("VYK2_PORTS_DIR", ports.toUtf8());
    // The firmware file declares version 2.10 and holds taille data bytes. The first test expects
    // both in the label and in the simulator log.
    majtest::ecrire(dossier.filePath("codevyk2.hex").toStdString(), majtest::fichierHex("2.10", taille));
    // A box nobody answers would hang the test: close it and remember it.
    QObject::connect(&garde, &QTimer::timeout, [this] {
      if (auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        boites << b->text();
        b->reject();
      }
    });
    garde.start(50);
  }
  void TearDown() override {
    garde.stop();
    // Only a simulator that is still running is stopped. Tests that never start it leave it
    // NotRunning.
    if (sim.state() != QProcess::NotRunning) {
      sim.terminate();
      sim.waitForFinished(5000);
    }
    QDir::setCurrent(avant);
    qunsetenv("VYK2_PORTS_DIR");
  }

  void demarrerSim(const QStringList& options = {}) {
    // The simulator's stderr goes to the test's own stderr, so its errors show in the test output.
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(QStringLiteral(VYK2_BINARY_DIR "/src/sim/app/vyk2-sim"),
              QStringList{"--com", "1", "--ports-dir", ports, "--log", log} + options);
    ASSERT_TRUE(sim.waitForStarted(5000)) << sim.errorString().toStdString();
    // The simulator counts as ready only once COM1 is a symbolic link in the ports folder. A
    // search started earlier could find nothing.
    ASSERT_TRUE(attendreQue([this] { return QFileInfo(ports + "/COM1").isSymLink(); }, 10000));
  }

  // Fails the test on a hidden or disabled button instead of sending it a click that no user could
  // give.
  static void cliquer(QPushButton* b) {
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->text().toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }

  QTemporaryDir dossier;
  QString ports;
  QString log;
  QString avant;
  QProcess sim;
  // Polls for modal boxes; boites keeps the text of each box it closed, in order.
  QTimer garde;
  QStringList boites;
  // The transfer keeps to 19200 bauds even on a pty: 1920 bytes a second.
  static constexpr std::size_t taille = 4000;
};

// Takes the full three-click path against the simulator: detection, then reading versions, then
// the download. Label and button texts are checked after each click.
TEST_F(Fenetre, ThreePressesUpdateTheEmulatedInterface) {
  demarrerSim();
  majvyk2::PortPosix port;
  Feuille2 f(port);
  f.show();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Mise à jour d'BRIXO VYK2"));
  EXPECT_EQ(f.Lab1()->text(),
            QStringLiteral("Bienvenue,\n\nVous allez procéder à la mise à jour de\nla mémoire 'Flash' d'BRIXO VYK2"));
  EXPECT_EQ(f.Command4()->text(), QStringLiteral("&Mise à jour"));
  EXPECT_EQ(f.Commande2()->text(), QStringLiteral("&Quitter"));
  EXPECT_FALSE(f.gauge()->isVisible());

  cliquer(f.Command4());
  EXPECT_EQ(f.Lab1()->text(), QStringLiteral("BRIXO VYK2 a été détecté"));
  EXPECT_EQ(f.Command4()->text(), QStringLiteral("&Poursuivre"));
  EXPECT_EQ(f.Commande2()->text(), QStringLiteral("&Terminer"));

  cliquer(f.Command4());
  EXPECT_EQ(f.Lab1()->text(), QStringLiteral("\nLa version actuelle de votre\n BRIXO VYK2 est la V  V1.29\n"
                                             "La version à votre disposition est la : V2.10"));
  EXPECT_EQ(f.Command4()->text(), QStringLiteral("&Télécharger"));

  // The bar shows during the transfer only.
  bool jaugeVue = false;
  // The gauge shows only while the third click is handled. A 5 ms timer samples it during that
  // time, and the texts checked right after the click already describe the finished transfer.
  QTimer sonde;
  QObject::connect(&sonde, &QTimer::timeout, [&] { jaugeVue = jaugeVue || f.gauge()->isVisible(); });
  sonde.start(5);
  cliquer(f.Command4());
  sonde.stop();
  EXPECT_TRUE(jaugeVue);
  EXPECT_FALSE(f.gauge()->isVisible());
  // 40 steps for 4000 bytes, the same ratio as 400 for 40 000 in the logic tests.
  EXPECT_EQ(f.gauge()->maximum(), 40);
  EXPECT_EQ(f.Lab1()->text(), QStringLiteral("\nLe transfert est terminé avec succès.\nLa version actuelle de la rom  "
                                             "de votre BRIXO VYK2 est :  V2.10"));
  EXPECT_FALSE(f.Command4()->isVisible());
  EXPECT_TRUE(f.Commande2()->isVisible() && f.Commande2()->isEnabled());
  EXPECT_TRUE(boites.isEmpty()) << boites.join('|').toStdString();

  // WVERSION comes once at detection, once when versions are read, and once after the ROM to read
  // the new version.
  const QStringList attendu = {"WVERSION", "WVERSION", "WDEBUG", "WBAUDS 1", "WERR", "WROM", "HEX 4000 octets",
                               "WVERSION"};
  // Another process writes the log, so the test waits until all eight lines are there before
  // comparing.
  EXPECT_TRUE(attendreQue([&] { return commandes(log).size() >= attendu.size(); }, 5000));
  EXPECT_EQ(commandes(log), attendu);

  QSignalSpy fin(&f, &Feuille2::fini);
  cliquer(f.Commande2());
  EXPECT_EQ(fin.count(), 1);
  EXPECT_FALSE(f.isVisible());
  // Quitting closes the serial port too.
  EXPECT_FALSE(port.estOuvert());
}

// With --rom-report 5 the interface ends the ROM transfer with report 5, which the label shows as
// "Erreur  5".
TEST_F(Fenetre, ErrorReportAndRestart) {
  demarrerSim({"--rom-report", "5"});
  majvyk2::PortPosix port;
  Feuille2 f(port);
  f.show();
  cliquer(f.Command4());
  cliquer(f.Command4());
  // Closing the window in the middle of the transfer is refused: the
  // interface would stay at 19200 bauds with half a file.
  QSignalSpy fin(&f, &Feuille2::fini);
  int refus = 0;
  QTimer fermeture;
  QObject::connect(&fermeture, &QTimer::timeout, [&] {
    // Tries close() once while the gauge shows. The refus == 0 guard stops the timer from trying
    // again after the first refusal.
    if (f.gauge()->isVisible() && refus == 0 && !f.close()) ++refus;
  });
  fermeture.start(5);
  cliquer(f.Command4());
  fermeture.stop();
  EXPECT_EQ(refus, 1);
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(fin.count(), 0);
  EXPECT_EQ(f.Lab1()->text(), QStringLiteral("Une erreur s'est produite pendant le transfert (Erreur  5) \n"
                                             "Eteindre puis rallumer BRIXO VYK2\n Cliquez sur 'Recommencer' ou "
                                             "cliquez sur 'Quitter' pour Arrêter."));
  EXPECT_EQ(f.Command4()->text(), QStringLiteral("&Recommencer"));
  // Back at 9600 bauds: a new search finds the interface again.
  cliquer(f.Command4());
  EXPECT_EQ(f.Lab1()->text(), QStringLiteral("BRIXO VYK2 a été détecté"));
  EXPECT_TRUE(boites.isEmpty()) << boites.join('|').toStdString();
}

// The only port scanned is a COM1 link to a path that does not exist. Opening it fails, so the
// search reports that no interface was found.
TEST_F(Fenetre, NothingOnThePorts) {
  majvyk2::Reglages r;
  r.premierPort = 1;
  r.dernierPort = 1;  // only the links folder, never this machine's own ports
  qputenv("VYK2_PORTS_DIR", ports.toUtf8());
  QDir().mkpath(ports);
  // The link target is never created, so the link is dangling.
  QFile::link(dossier.filePath("absent"), ports + "/COM1");
  majvyk2::PortPosix port;
  Feuille2 f(port, r);
  f.show();
  cliquer(f.Command4());
  EXPECT_EQ(f.Lab1()->text(), QStringLiteral("\nBRIXO VYK2 n'a pas été détecté...\n\nVérifiez vos connexions et "
                                             "cliquez sur 'Recommencer' ou cliquez sur 'Quitter' pour Arrêter."));
  EXPECT_EQ(f.Command4()->text(), QStringLiteral("&Recommencer"));
  EXPECT_TRUE(f.Commande2()->isEnabled());
}

// Runs without the simulator. It checks that every main widget has an accessible name and
// description, opens and closes the About box, and triggers the main button through its Alt
// mnemonic.
TEST_F(Fenetre, AboutBoxAndAccessibility) {
  majvyk2::PortPosix port;
  Feuille2 f(port);
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  for (QWidget* w : std::initializer_list<QWidget*>{&f, f.Lab1(), f.Command4(), f.Commande2(), f.Command3(),
                                                    f.gauge()}) {
    EXPECT_FALSE(w->accessibleName().isEmpty()) << w->objectName().toStdString();
    EXPECT_FALSE(w->accessibleDescription().isEmpty()) << w->objectName().toStdString();
  }
  EXPECT_EQ(f.Command4()->accessibleName(), QStringLiteral("Mise à jour"));
  EXPECT_TRUE(f.Command4()->hasFocus() || QApplication::focusWidget() == nullptr);

  cliquer(f.Command3());
  Apropos* a = f.apropos();
  ASSERT_TRUE(attendreQue([&] { return a->isVisible(); }, 2000));
  EXPECT_EQ(a->windowTitle(), QStringLiteral("A propos ..."));
  EXPECT_EQ(a->titre()->text(), QStringLiteral("Logiciel de mise à jour d'BRIXO VYK2"));
  EXPECT_TRUE(a->ligneVersion()->text().contains(QStringLiteral("2.00")));
  EXPECT_TRUE(a->ligneVersion()->text().contains(QStringLiteral("2006")));
  EXPECT_EQ(a->ok()->text(), QStringLiteral("&Ok"));
  // Space activates the focused push button, so this closes the box from the keyboard.
  QTest::keyClick(a->ok(), Qt::Key_Space);
  EXPECT_TRUE(attendreQue([&] { return !a->isVisible(); }, 2000));

  // The main button works from the keyboard too.
  majvyk2::Reglages r;
  r.dernierPort = 0;  // no port at all: the search fails at once
  Feuille2 g(port, r);
  g.show();
  g.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
  // Alt+M matches the & in "&Mise à jour". With no port to scan, the search fails and the button
  // caption becomes "&Recommencer".
  QTest::keyClick(&g, Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(attendreQue([&] { return g.Command4()->text() == QStringLiteral("&Recommencer"); }, 2000));
}

}  // namespace
