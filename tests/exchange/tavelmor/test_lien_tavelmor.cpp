// The hand-off to the companion program on a private session bus, with the
// stand-in companion: finding it, starting it, the command, a companion that
// refuses or never answers, none at all; and the program's own command
// service called by another program (gdbus).
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include "commun/environnement_qt.h"
#include "core/exchange/tavelmor/lien_tavelmor.h"
#include "core/link/liaison.h"
#include "core/shell/serveur_commandes.h"
#include "exchange/tavelmor/compagnon.h"
#include "platform/bus/noms_bus.h"
#include "platform/bus/serveur_bus.h"
#include "platform/bus/transport_bus.h"
#include "shell/vue_enregistree.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"

namespace {

[[maybe_unused]] auto* const qt = commun::installeQt<QGuiApplication>("test_tavelmor", true);

using compagnon::attendsReel;
using compagnon::Compagnon;

TEST(MajTavelmor, TheFirstRuleThatGivesAPathWins) {
  TsourcesTavelmor s;
  s.reglageCompagnon = [](const std::string& section, const std::string& cle)
      -> std::optional<std::string> {
    if (cle != "Path") return std::nullopt;
    if (section.empty()) return "/opt/compagnon/tavelmor";
    return "/opt/section/tavelmor";
  };
  s.supportsAmovibles = {"/media/u/CD1", "/media/u/CD2"};
  s.executable = [](const std::string& p) { return p != "/media/u/CD2/Tavelmor"; };
  s.repertoireTavelmor = "/opt/reglage";
  EXPECT_EQ(MajTavelmor(s), "/opt/reglage/tavelmor");
  s.repertoireTavelmor = "/opt/reglage/";
  EXPECT_EQ(MajTavelmor(s), "/opt/reglage/tavelmor");
  s.repertoireTavelmor.clear();
  EXPECT_EQ(MajTavelmor(s), "/opt/compagnon/tavelmor");
  s.reglageCompagnon = [](const std::string& section, const std::string&)
      -> std::optional<std::string> {
    if (section.empty()) return "";  // present but empty: the next rule
    return "/opt/section/tavelmor";
  };
  EXPECT_EQ(MajTavelmor(s), "/opt/section/tavelmor");
  s.reglageCompagnon = nullptr;
  EXPECT_EQ(MajTavelmor(s), "/media/u/CD1/Tavelmor");
  s.executable = [](const std::string&) { return true; };
  EXPECT_EQ(MajTavelmor(s), "/media/u/CD2/Tavelmor");  // a later medium replaces
  s.executable = [](const std::string&) { return false; };
  EXPECT_EQ(MajTavelmor(s), "tavelmor");
}

TEST(CommandesTavelmor, TextsOfEachGenre) {
  EXPECT_EQ(commandeTavelmor(geClipAdd, ""), "CLIP|ADD");
  EXPECT_EQ(commandeTavelmor(geClipLoad, ""), "CLIP|LOAD");
  EXPECT_EQ(commandeTavelmor(geClipPlus, ""), "CLIP|PLUS");
  EXPECT_EQ(commandeTavelmor(geClipAddCol, ""), "CLIP|ADDCOL");
  EXPECT_EQ(commandeTavelmor(geFichier, "/d/VYK2.qv3"), "FILE|LOAD(/d/VYK2.qv3)");
  EXPECT_EQ(commandeTavelmor(5, ""), "");
}

class LienTavelmor : public ::testing::Test {
 protected:
  LienTavelmor() : transport(bus::nomTavelmor), lien(transport, [this](const std::string& m) { messages.push_back(m); }) {
    lien.cheminTavelmor = compagnon::programme.toStdString();
  }
  ~LienTavelmor() override { compagnon.arrete(); }
  Compagnon compagnon;
  TtransportBus transport;
  TlienTavelmor lien;
  std::vector<std::string> messages;
};

TEST_F(LienTavelmor, StartedWhenNotRunningThenTheCommandArrives) {
  ASSERT_FALSE(transport.enMarche());
  ASSERT_TRUE(lien.EnvoieTavelmor(geClipLoad));
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(transport.enMarche());
  EXPECT_EQ(compagnon.commandes(), QStringList{"CLIP|LOAD"});
  // Running now: the next command goes to the same companion.
  ASSERT_TRUE(lien.EnvoieTavelmor(geFichier, "/d/ü (1)/VYK2.qv3"));
  EXPECT_EQ(compagnon.commandes(), (QStringList{"CLIP|LOAD", "FILE|LOAD(/d/ü (1)/VYK2.qv3)"}));
}

TEST_F(LienTavelmor, StartedAgainAfterTheCompanionQuit) {
  ASSERT_TRUE(lien.EnvoieTavelmor(geClipLoad));
  compagnon.arrete();
  ASSERT_FALSE(transport.enMarche());
  ASSERT_TRUE(lien.EnvoieTavelmor(geClipAdd));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(compagnon.commandes(), (QStringList{"CLIP|LOAD", "CLIP|ADD"}));
}

TEST_F(LienTavelmor, NoProgramToStart) {
  lien.cheminTavelmor = compagnon.tmp.filePath("absent/tavelmor").toStdString();
  EXPECT_FALSE(lien.EnvoieTavelmor(geClipLoad));
  EXPECT_EQ(messages, std::vector<std::string>{texteImpossibleLancer});
}

TEST_F(LienTavelmor, ARefusedCommandIsTold) {
  ASSERT_TRUE(compagnon.demarre({"--refuse"}));
  EXPECT_FALSE(lien.EnvoieTavelmor(geClipPlus));
  EXPECT_EQ(messages, std::vector<std::string>{texteTransfertNonExecute});
  EXPECT_EQ(compagnon.commandes(), QStringList{"CLIP|PLUS"});
}

TEST_F(LienTavelmor, ACompanionThatNeverAnswersDoesNotFreezeTheWindow) {
  ASSERT_TRUE(compagnon.demarre({"--muet"}));
  transport.delaiReponse = 400;
  // A repaint-like timer of the window keeps running during the wait.
  int tics = 0;
  QTimer t;
  QObject::connect(&t, &QTimer::timeout, [&] { ++tics; });
  t.start(20);
  EXPECT_FALSE(lien.EnvoieTavelmor(geClipLoad));
  EXPECT_EQ(messages, std::vector<std::string>{texteTransfertNonExecute});
  EXPECT_GE(tics, 5);
}

TEST_F(LienTavelmor, TheWaitAfterAStartEndsWhenTheNameAppears) {
  // Waiting for a companion that is started by someone else meanwhile.
  QProcess p;
  QTimer::singleShot(100, [&] { p.start(compagnon::programme, {"--log", compagnon.journal}); });
  EXPECT_TRUE(transport.attends(8000));
  EXPECT_TRUE(transport.enMarche());
  // Nobody to wait for: false once the time has passed.
  compagnon.arrete();
  EXPECT_FALSE(transport.attends(100));
}

// The program's command service, called by gdbus as a teacher's script
// would, with the shell's configuration hooks bound to fakes.
class ServiceBus : public ::testing::Test {
 protected:
  ServiceBus()
      : port(horloge), liaison(port, horloge, vue), logique(vue, liaison), serveur(logique),
        service([this](const std::string& c) {
          recues.push_back(c);
          serveur.ServeurDDEExecuteMacro(c);
        }) {
    vue.logique = &logique;
    logique.EcritConfig = [this](const std::string& nom) {
      ecritures.push_back(nom);
      return std::string();
    };
    logique.LitConfig = [this](const std::string& nom) {
      lectures.push_back(nom);
      return true;
    };
  }
  void SetUp() override {
    if (QStandardPaths::findExecutable("gdbus").isEmpty())
      GTEST_SKIP() << "gdbus is missing: run scripts/setup-deps";
    ASSERT_TRUE(service.publie(bus::nomVYK2));
  }
  // gdbus call ... Execute(commande); its exit code (the test's events run
  // meanwhile: the service lives in this process).
  int gdbus(const QString& commande) {
    QProcess p;
    p.start("gdbus", {"call", "--session", "--dest", bus::nomVYK2, "--object-path", bus::objet,
                      "--method", QString(bus::interfaceServeur) + "." + bus::methode, commande});
    if (!p.waitForStarted(5000)) return -1;
    attendsReel([&] { return p.state() == QProcess::NotRunning; });
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  sim::HorlogeSimulee horloge;
  sim::PortEmule port;
  VueEnregistree vue;
  TLiaison liaison;
  TLogiqueFenetre logique;
  TServeurDDE serveur;
  TServeurBus service;
  std::vector<std::string> recues, ecritures, lectures;
};

TEST_F(ServiceBus, ScriptSavesAndLoadsAConfiguration) {
  QTemporaryDir d;
  const QString f = d.filePath("manip.VY2");
  EXPECT_EQ(gdbus("CONFIG|SAVE(" + f + ")"), 0);
  EXPECT_EQ(ecritures, std::vector<std::string>{f.toStdString()});
  QFile(f).open(QIODevice::WriteOnly);
  EXPECT_EQ(gdbus("config|load(" + d.filePath("manip") + ")"), 0);
  EXPECT_EQ(lectures, std::vector<std::string>{f.toStdString()});
}

TEST_F(ServiceBus, TwoLinesDoNothing) {
  QTemporaryDir d;
  EXPECT_EQ(gdbus("CONFIG|SAVE(" + d.filePath("a") + ")\nFOCUS"), 0);
  ASSERT_EQ(recues.size(), 1u);  // it arrived, whole
  EXPECT_TRUE(ecritures.empty());
}

TEST_F(ServiceBus, TheNameIsTakenOnce) {
  TServeurBus autre([](const std::string&) {});
  EXPECT_FALSE(autre.publie(bus::nomVYK2));
  // The first one still answers.
  QTemporaryDir d;
  EXPECT_EQ(gdbus("FILE|SAVE(" + d.filePath("b") + ")"), 0);
  EXPECT_EQ(ecritures.size(), 1u);
}

TEST_F(ServiceBus, CommandsWaitWhileHeldThenRunInOrder) {
  QTemporaryDir d;
  service.retiens(true);
  EXPECT_EQ(gdbus("FILE|SAVE(" + d.filePath("1") + ")"), 0);
  EXPECT_EQ(gdbus("FILE|SAVE(" + d.filePath("2") + ")"), 0);
  EXPECT_TRUE(ecritures.empty());
  service.retiens(false);
  ASSERT_TRUE(attendsReel([&] { return ecritures.size() == 2; }));
  EXPECT_EQ(ecritures[0], d.filePath("1").toStdString());
  EXPECT_EQ(ecritures[1], d.filePath("2").toStdString());
}

TEST_F(ServiceBus, ALargeCommandArrivesAndIsIgnored) {
  // Several megabytes in one call (the bus's own bound is well above).
  const QString grande = "FILE|LOAD(" + QString(8 << 20, 'x') + ")";
  QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "appelant");
  QDBusMessage m = QDBusMessage::createMethodCall(bus::nomVYK2, bus::objet, bus::interfaceServeur,
                                                  bus::methode);
  m << grande;
  QDBusPendingCall appel = c.asyncCall(m, 20000);
  ASSERT_TRUE(attendsReel([&] { return appel.isFinished(); }, 20000));
  EXPECT_FALSE(appel.isError()) << appel.error().message().toStdString();
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].size(), std::size_t(grande.size()));
  EXPECT_TRUE(lectures.empty());
  QDBusConnection::disconnectFromBus("appelant");
}

}  // namespace
