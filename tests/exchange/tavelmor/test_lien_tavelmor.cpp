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

#include <csignal>

#include "commun/environnement_qt.h"
#include "core/base/services_bureau.h"
#include "core/numbers/nombres.h"
#include "core/exchange/tavelmor/lien_tavelmor.h"
#include "core/fichiers/ecriture_sure.h"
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
  QFile pid(compagnon.tmp.filePath("pid"));
  if (pid.open(QIODevice::ReadOnly)) ::kill(pid_t(pid.readAll().trimmed().toLongLong()), SIGTERM);
}

// A refusal is told, at once or when it comes.
TEST_F(LienTavelmor, ARefusedCommandIsTold) {
  struct Cas { QStringList options; bool aLInstant; };
  for (const Cas& c : {Cas{{"--refuse"}, true}, Cas{{"--refuse", "--lent", "1500"}, false}}) {
    SCOPED_TRACE(c.options.join(' ').toStdString());
    messages.clear();
    ASSERT_TRUE(compagnon.demarre(c.options));
    EXPECT_EQ(lien.EnvoieTavelmor(geClipPlus), !c.aLInstant);
    ASSERT_TRUE(attendsReel([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<std::string>{texteTransfertNonExecute});
    EXPECT_EQ(compagnon.commandes().last(), "CLIP|PLUS");
    compagnon.arrete();
  }
}

// The command is delivered without waiting for the companion to carry it
// out: a companion slow to answer, or mute, has it, and that is no failure
// ("Transfert non exécuté" came after 5 s before); the window repaints
// during the short wait for a refusal.
TEST_F(LienTavelmor, ASlowOrMuteCompanionHasTheCommandAndNoFailureIsTold) {
  for (const QStringList& options : {QStringList{"--lent", "6000"}, QStringList{"--muet"}}) {
    SCOPED_TRACE(options.join(' ').toStdString());
    ASSERT_TRUE(compagnon.demarre(options));
    transport.delaiReponse = 3000;  // a mute one's silence ends in time for the test
    int tics = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++tics; });
    t.start(20);
    QElapsedTimer duree;
    duree.start();
    EXPECT_TRUE(lien.EnvoieTavelmor(geClipLoad));
    EXPECT_LT(duree.elapsed(), 2500);
    EXPECT_GE(tics, 5);
    EXPECT_EQ(compagnon.commandes().last(), "CLIP|LOAD");
    // Its late answer, or no answer at all, is no refusal.
    attendsReel([] { return false; }, 3500);
    EXPECT_TRUE(messages.empty());
    compagnon.arrete();
  }
}

// A companion slow to start (a loaded or old computer) is waited for while
// its program runs, not reported as one that cannot start; a program that
// runs but never answers is given up after the longest wait.
TEST_F(LienTavelmor, ACompanionSlowToStartIsWaitedFor) {
  qputenv("TAVELMOR_SIM_OPTIONS", "--retard 4000");
  QElapsedTimer duree;
  duree.start();
  EXPECT_TRUE(lien.EnvoieTavelmor(geClipLoad));
  qunsetenv("TAVELMOR_SIM_OPTIONS");
  EXPECT_GE(duree.elapsed(), 3500);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(compagnon.commandes(), QStringList{"CLIP|LOAD"});
  compagnon.arrete();

  const QString muet = compagnon.tmp.filePath("attend");
  {
    QFile f(muet);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("#!/bin/sh\necho $$ > " + compagnon.tmp.filePath("pid") +
             "\nexec sleep 30 >/dev/null 2>&1 </dev/null\n").toUtf8());
  }
  QFile::setPermissions(muet, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  lien.cheminTavelmor = muet.toStdString();
  lien.attenteLancementMaxi = 2500;
  duree.restart();
  EXPECT_FALSE(lien.EnvoieTavelmor(geClipLoad));
  EXPECT_LT(duree.elapsed(), 6000);
  EXPECT_EQ(messages, std::vector<std::string>{texteImpossibleLancer});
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
// The desktop's error boxes, recorded instead of shown.
struct BoitesEnregistrees : TServicesBureau {
  void afficheErreur(const std::string& m) override { messages.push_back(m); }
  std::string dossierSpecial(int) override { return {}; }
  std::vector<std::string> messages;
};

class ServiceBus : public ::testing::Test {
 protected:
  ServiceBus()
      : port(horloge), liaison(port, horloge, vue), logique(vue, liaison), serveur(logique),
        service([this](const std::string& c, bool) {
          recues.push_back(c);
          return serveur.ServeurDDEExecuteMacro(c);
        }) {
    vue.logique = &logique;
    // A real file is written: a folder that cannot hold it fails for real.
    logique.EcritConfig = [this](const std::string& nom) {
      ecritures.push_back(nom);
      const TresultatEcriture r = ecritFichierSur(nom, "[Acquisition]\r\nMode=1\r\n");
      return r.ok ? std::string() : r.message;
    };
    logique.LitConfig = [this](const std::string& nom) {
      lectures.push_back(nom);
      return std::string();
    };
  }
  void SetUp() override {
    if (QStandardPaths::findExecutable("gdbus").isEmpty())
      GTEST_SKIP() << "gdbus is missing: run scripts/setup-deps";
    ASSERT_TRUE(service.publie(bus::nomVYK2));
  }
  // gdbus call ... Execute(commande), started.
  void lanceGdbus(QProcess& p, const QString& commande) {
    p.start("gdbus", {"call", "--session", "--dest", bus::nomVYK2, "--object-path", bus::objet,
                      "--method", QString(bus::interfaceServeur) + "." + bus::methode, commande});
    p.waitForStarted(5000);
  }
  // Its exit code once it ended (the test's events run meanwhile: the
  // service lives in this process), and what it printed.
  int fin(QProcess& p, QString* sortie = nullptr) {
    attendsReel([&] { return p.state() == QProcess::NotRunning; });
    if (sortie) *sortie = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return p.state() == QProcess::NotRunning && p.exitStatus() == QProcess::NormalExit ? p.exitCode()
                                                                                         : -1;
  }
  int gdbus(const QString& commande, QString* sortie = nullptr) {
    QProcess p;
    lanceGdbus(p, commande);
    return fin(p, sortie);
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
  TServeurBus autre([](const std::string&, bool) { return TreponseServeur{}; });
  EXPECT_FALSE(autre.publie(bus::nomVYK2));
  // The first one still answers.
  QTemporaryDir d;
  EXPECT_EQ(gdbus("FILE|SAVE(" + d.filePath("b") + ")"), 0);
  EXPECT_EQ(ecritures.size(), 1u);
}

// A command that waits its turn is answered when it has run, so that its
// caller learns what it did.
TEST_F(ServiceBus, CommandsWaitWhileHeldThenRunInOrderAndAreAnswered) {
  QTemporaryDir d;
  QFile(d.filePath("fichier")).open(QIODevice::WriteOnly);
  // One caller's calls, in the order it sends them.
  QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "ordre");
  const auto appel = [&](const QString& commande) {
    QDBusMessage m = QDBusMessage::createMethodCall(bus::nomVYK2, bus::objet, bus::interfaceServeur,
                                                    bus::methode);
    m << commande;
    return c.asyncCall(m, 20000);
  };
  service.retiens(true);
  QDBusPendingCall un = appel("FILE|SAVE(" + d.filePath("1.VY2") + ")");
  QDBusPendingCall deux = appel("FILE|SAVE(" + d.filePath("fichier/2.VY2") + ")");
  // They arrive, and wait: no answer yet.
  attendsReel([] { return false; }, 500);
  EXPECT_FALSE(un.isFinished());
  EXPECT_FALSE(deux.isFinished());
  EXPECT_TRUE(ecritures.empty());
  service.retiens(false);
  ASSERT_TRUE(attendsReel([&] { return un.isFinished() && deux.isFinished(); }));
  EXPECT_FALSE(un.isError()) << un.error().message().toStdString();
  ASSERT_TRUE(deux.isError());
  EXPECT_EQ(deux.error().name(), bus::erreurRefusee);
  ASSERT_EQ(ecritures.size(), 2u);
  EXPECT_EQ(ecritures[0], d.filePath("1.VY2").toStdString());
  EXPECT_EQ(ecritures[1], d.filePath("fichier/2.VY2").toStdString());
  QDBusConnection::disconnectFromBus("ordre");
}

// Beyond the commands that may wait, a flood is dropped and each dropped
// caller is told at once; the others run and are answered in turn.
TEST_F(ServiceBus, AFloodWhileHeldIsToldWhatWasDropped) {
  QTemporaryDir d;
  QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "flot");
  service.retiens(true);
  std::vector<QDBusPendingCall> appels;
  const int n = TServeurBus::attenteMaxi + 6;
  for (int i = 0; i < n; ++i) {
    QDBusMessage m = QDBusMessage::createMethodCall(bus::nomVYK2, bus::objet, bus::interfaceServeur,
                                                    bus::methode);
    m << "FILE|SAVE(" + d.filePath(QString("%1.VY2").arg(i)) + ")";
    appels.push_back(c.asyncCall(m, 20000));
  }
  const auto finis = [&] {
    return std::count_if(appels.begin(), appels.end(), [](const QDBusPendingCall& a) { return a.isFinished(); });
  };
  ASSERT_TRUE(attendsReel([&] { return finis() == 6; }));
  for (int i = 0; i < n; ++i) {
    SCOPED_TRACE(i);
    if (i < TServeurBus::attenteMaxi) {
      EXPECT_FALSE(appels[std::size_t(i)].isFinished());
    } else {
      ASSERT_TRUE(appels[std::size_t(i)].isError());
      EXPECT_EQ(appels[std::size_t(i)].error().name(), bus::erreurAbandonnee);
      EXPECT_TRUE(appels[std::size_t(i)].error().message().contains("abandonn"));
    }
  }
  EXPECT_TRUE(ecritures.empty());
  service.retiens(false);
  ASSERT_TRUE(attendsReel([&] { return finis() == n; }, 20000));
  for (int i = 0; i < TServeurBus::attenteMaxi; ++i)
    EXPECT_FALSE(appels[std::size_t(i)].isError()) << i;
  EXPECT_EQ(ecritures.size(), std::size_t(TServeurBus::attenteMaxi));
  QDBusConnection::disconnectFromBus("flot");
}

// What a command could not do comes back as an error with a French
// message; what the program said while it ran comes back as the answer,
// never as a box waiting for a click.
TEST_F(ServiceBus, AScriptLearnsWhatFailedAndWhatWasSaid) {
  QTemporaryDir d;
  QFile(d.filePath("fichier")).open(QIODevice::WriteOnly);
  QString sortie;
  EXPECT_NE(gdbus("CONFIG|SAVE(" + d.filePath("fichier/manip.VY2") + ")", &sortie), 0);
  EXPECT_TRUE(sortie.contains(bus::erreurRefusee)) << sortie.toStdString();
  EXPECT_TRUE(sortie.contains("Impossible d'enregistrer la configuration")) << sortie.toStdString();

  EXPECT_NE(gdbus("CONFIG|LOAD(" + d.filePath("absente") + ")", &sortie), 0);
  EXPECT_TRUE(sortie.contains(bus::erreurRefusee)) << sortie.toStdString();
  EXPECT_TRUE(sortie.contains("introuvable")) << sortie.toStdString();
  EXPECT_TRUE(lectures.empty());

  logique.LitConfig = [](const std::string& nom) { return "Le fichier " + nom + " n'est pas une configuration"; };
  QFile(d.filePath("texte.VY2")).open(QIODevice::WriteOnly);
  EXPECT_NE(gdbus("CONFIG|LOAD(" + d.filePath("texte.VY2") + ")", &sortie), 0);
  EXPECT_TRUE(sortie.contains("n'est pas une configuration")) << sortie.toStdString();

  // A load that raises an error box in the program (a formula, say).
  BoitesEnregistrees boites;
  fixeServicesBureau(&boites);
  logique.LitConfig = [](const std::string&) {
    afficheErreur("Erreur de syntaxe dans la voie calcul\u00e9e");
    return std::string();
  };
  QFile(d.filePath("calcul.VY2")).open(QIODevice::WriteOnly);
  EXPECT_EQ(gdbus("CONFIG|LOAD(" + d.filePath("calcul.VY2") + ")", &sortie), 0);
  EXPECT_TRUE(sortie.contains("Erreur de syntaxe dans la voie calcul")) << sortie.toStdString();
  EXPECT_TRUE(boites.messages.empty());
  // The same message outside a command is the user's, in a box.
  afficheErreur("Nombre mal \u00e9crit");
  EXPECT_EQ(boites.messages, std::vector<std::string>{"Nombre mal \u00e9crit"});
  fixeServicesBureau(nullptr);
}

TEST_F(ServiceBus, ALargeCommandArrivesAndIsRefusedBriefly) {
  // Several megabytes in one call (the bus's own bound is well above).
  const QString grande = "FILE|LOAD(" + QString(8 << 20, 'x') + ")";
  QDBusConnection c = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "appelant");
  QDBusMessage m = QDBusMessage::createMethodCall(bus::nomVYK2, bus::objet, bus::interfaceServeur,
                                                  bus::methode);
  m << grande;
  QDBusPendingCall appel = c.asyncCall(m, 20000);
  ASSERT_TRUE(attendsReel([&] { return appel.isFinished(); }, 20000));
  // No such file: refused, with a message of a sensible length.
  ASSERT_TRUE(appel.isError());
  EXPECT_EQ(appel.error().name(), bus::erreurRefusee);
  EXPECT_TRUE(appel.error().message().contains("introuvable"));
  EXPECT_LT(appel.error().message().size(), 5000);
  ASSERT_EQ(recues.size(), 1u);
  EXPECT_EQ(recues[0].size(), std::size_t(grande.size()));
  EXPECT_TRUE(lectures.empty());
  QDBusConnection::disconnectFromBus("appelant");
}

}  // namespace
