// The real programs, as a user or a script starts them: vyk2 on the offscreen
// platform and vyk2-sim publishing the simulated interface on a pty.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>

#include "commun/lignes.h"
#include "commun/attente.h"

namespace {

const QString vyk2 = VYK2_BINARY_DIR "/src/app/vyk2";
const QString vyk2sim = VYK2_BINARY_DIR "/src/sim/app/vyk2-sim";

using commun::lignes;

// Polls until `condition` holds or the time is up.
bool attends(const std::function<bool()>& condition, int ms = 20000) {
  return commun::jusquaReel(condition, ms, [] { QThread::msleep(10); });
}

// The command texts of a vyk2-sim log ("<time> <text>" lines).
QStringList commandes(const QString& journal) {
  QStringList c;
  for (const QString& l : lignes(journal)) c << l.section(' ', 1);
  return c;
}

// `attendu` appears in `liste` in this order (other lines may come between).
bool dansLOrdre(const QStringList& liste, const QStringList& attendu) {
  qsizetype i = 0;
  for (const QString& l : liste)
    if (i < attendu.size() && l == attendu[i]) ++i;
  return i == attendu.size();
}

class Programme : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    for (const char* d : {"home", "config", "xdg", "tmp", "ports", "run"}) QDir(tmp.path()).mkpath(d);
    QFile::setPermissions(tmp.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", tmp.filePath("home"));
    env.insert("XDG_CONFIG_HOME", tmp.filePath("config"));
    env.insert("XDG_CONFIG_DIRS", tmp.filePath("xdg"));
    env.insert("TMPDIR", tmp.filePath("tmp"));
    env.insert("XDG_RUNTIME_DIR", tmp.filePath("run"));  // keeps the instances of this test apart
    env.insert("VYK2_PORTS_DIR", tmp.filePath("ports"));
    env.insert("QT_QPA_PLATFORM", "offscreen");
  }
  void TearDown() override {
    for (QProcess* p : {&sim, &a, &b}) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
  }
  void lance(QProcess& p, const QString& trace, const QStringList& args = {}) {
    QProcessEnvironment e = env;
    e.insert("VYK2_TRACE", trace);
    p.setProcessEnvironment(e);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(vyk2, args);
    ASSERT_TRUE(p.waitForStarted(5000));
  }
  // Every number names a device that is gone: the machine's own serial
  // ports, which other tests' programs may hold meanwhile, stay out of it.
  void sansPortsDeLaMachine() {
    for (int n = 1; n <= 50; ++n)
      ASSERT_TRUE(QFile::link(tmp.filePath("absent"), tmp.filePath(QString("ports/COM%1").arg(n))));
  }
  bool contient(const QString& fichier, const QString& ligne) {
    return lignes(fichier).contains(ligne);
  }

  QTemporaryDir tmp;
  QProcessEnvironment env;
  QProcess sim, a, b;
};

TEST_F(Programme, TrouveLInterfaceSimuleeSurCom3) {
  const QString journal = tmp.filePath("L");
  sim.setProcessChannelMode(QProcess::ForwardedChannels);
  sim.start(vyk2sim, {"--com", "3", "--ports-dir", tmp.filePath("ports"), "--log", journal});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(attends([&] { return QFileInfo::exists(tmp.filePath("ports/COM3")); }));

  const QString trace = tmp.filePath("trace");
  lance(a, trace);
  ASSERT_TRUE(attends([&] { return contient(trace, "statut 0: Brixo VYK II présente"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] {
    return dansLOrdre(commandes(journal), {"WVERSION", "WRESET", "WBIN", "WBAUDS 1"});
  })) << commandes(journal).join(" | ").toStdString();
  EXPECT_FALSE(contient(trace, "BrixoAbsent: visible"));
  {
    // Each trace line carries the milliseconds since the start, never going back.
    QFile f(trace);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    qint64 avant = 0;
    for (const QString& l : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts)) {
      const auto m = QRegularExpression("^(\\d+)\t.+$").match(l);
      ASSERT_TRUE(m.hasMatch()) << l.toStdString();
      const qint64 t = m.captured(1).toLongLong();
      EXPECT_GE(t, avant);
      EXPECT_LT(t, 60000);
      avant = t;
    }
  }

  // Closing (here at the end of the session) resets the interface and keeps
  // the port in the user's settings.
  a.terminate();
  ASSERT_TRUE(a.waitForFinished(10000));
  EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
  ASSERT_TRUE(attends([&] {
    return dansLOrdre(commandes(journal), {"WVERSION", "WRESET", "WBIN", "WBAUDS 1", "WRESET"});
  })) << commandes(journal).join(" | ").toStdString();
  QSettings cle(tmp.filePath("config/VYK2/vyk2.ini"), QSettings::IniFormat);
  EXPECT_EQ(cle.value("COM/Num").toString(), "3");
  EXPECT_TRUE(cle.contains("Window/Width"));
  // Never the machine's settings, whoever runs it.
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("xdg/VYK2/vyk2.ini")));

  // Unless an administrator asks for it: the user's settings, without the
  // folder and the placement that are the user's own. An administrator may
  // well do it over a terminal without a display.
  QProcess admin;
  QProcessEnvironment sansEcran = env;
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) sansEcran.remove(v);
  admin.setProcessEnvironment(sansEcran);
  admin.start(vyk2, {"--write-machine-settings"});
  ASSERT_TRUE(admin.waitForFinished(10000));
  EXPECT_EQ(admin.exitCode(), 0) << admin.readAllStandardError().toStdString();
  QSettings machine(tmp.filePath("xdg/VYK2/vyk2.ini"), QSettings::IniFormat);
  EXPECT_EQ(machine.value("COM/Num").toString(), "3");
  EXPECT_FALSE(machine.contains("Window/Width"));
  EXPECT_FALSE(machine.contains("Config/Path"));
  admin.start(vyk2, {"--write-machine-settings", tmp.filePath("absent.ini")});
  ASSERT_TRUE(admin.waitForFinished(10000));
  EXPECT_NE(admin.exitCode(), 0);
}

TEST_F(Programme, SansPortLePanneauBrixoAbsent) {
  ASSERT_NO_FATAL_FAILURE(sansPortsDeLaMachine());
  const QString trace = tmp.filePath("trace");
  lance(a, trace);
  ASSERT_TRUE(attends([&] { return contient(trace, "BrixoAbsent: visible"); }))
      << lignes(trace).join(" | ").toStdString();
  bool nonDetectee = false;
  for (const QString& l : lignes(trace))
    nonDetectee |= l.startsWith("statut 0: Brixo VYK II non détectée sur COM");
  EXPECT_TRUE(nonDetectee) << lignes(trace).join(" | ").toStdString();
  EXPECT_FALSE(contient(trace, "statut 0: Brixo VYK II présente"));
}

TEST_F(Programme, UneSeuleInstance) {
  const QString traceA = tmp.filePath("traceA");
  const QString traceB = tmp.filePath("traceB");
  lance(a, traceA);
  ASSERT_TRUE(attends([&] { return contient(traceA, "BrixoAbsent: visible"); }));

  // A second start brings the first to the front and ends at once, silently.
  lance(b, traceB, {"--demo"});
  ASSERT_TRUE(b.waitForFinished(10000));
  EXPECT_EQ(b.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(b.exitCode(), 0);
  EXPECT_TRUE(lignes(traceB).isEmpty());
  EXPECT_TRUE(attends([&] { return contient(traceA, "premier plan"); }));

  // A crashed first instance does not block the next start.
  a.kill();
  ASSERT_TRUE(a.waitForFinished(5000));
  lance(b, traceB);
  EXPECT_TRUE(attends([&] { return contient(traceB, "BrixoAbsent: visible"); }))
      << lignes(traceB).join(" | ").toStdString();
}

// A second start with a file hands it to the first, which loads it and
// lives on: also when loading lets the window run (a threshold trigger
// armed on the interface, a message box about the file) while the second
// start, its request sent, goes away; also when it is the file in use.
TEST_F(Programme, UnSecondLancementAvecUnFichierLeCharge) {
  const QString journal = tmp.filePath("L");
  sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  sim.start(vyk2sim, {"--com", "1", "--ports-dir", tmp.filePath("ports"), "--log", journal, "--input",
                      "11=sine:amp=2,off=0,freq=3"});
  ASSERT_TRUE(sim.waitForStarted(5000));
  ASSERT_TRUE(attends([&] { return QFileInfo::exists(tmp.filePath("ports/COM1")); }));
  const QString traceA = tmp.filePath("traceA");
  lance(a, traceA);
  ASSERT_TRUE(attends([&] { return contient(traceA, "statut 0: Brixo VYK II présente"); }))
      << lignes(traceA).join(" | ").toStdString();

  const auto ecrit = [&](const QString& nom, const QByteArray& octets) {
    QFile f(tmp.filePath(nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return f.fileName();
  };
  const QString seuil = ecrit("seuil.VY2",
                              "[Acquisition]\r\nMode=1\r\n[Synchro]\r\nMode=1\r\nSeuil=140\r\n"
                              "Monocoup=0\r\n[Balayage]\r\nDur\xE9" "e=0,5\r\nNombre=500\r\n");
  const QString calcul = ecrit("calcul.VY2",
                               "[Acquisition]\r\nMode=1\r\n[VoieCalc]\r\nPermis=1\r\nActive=1\r\n"
                               "Expression=V1+\r\n");
  const auto nbLancements = [&] {
    const QStringList c = commandes(journal);
    return std::count_if(c.begin(), c.end(), [](const QString& l) { return l.startsWith("WPE 2 500 "); });
  };
  const QString traceB = tmp.filePath("traceB");
  QMap<QString, int> passages;
  for (const QString& fichier : {seuil, seuil, calcul}) {
    const int n = ++passages[fichier];
    SCOPED_TRACE(fichier.toStdString() + " " + std::to_string(n));
    const auto avant = nbLancements();
    lance(b, traceB, {fichier});
    ASSERT_TRUE(b.waitForFinished(10000));
    EXPECT_EQ(b.exitCode(), 0);
    const QString vu = "second lancement: FILE|LOAD(" + fichier + ")";
    ASSERT_TRUE(attends([&] { return lignes(traceA).count(vu) == n; }))
        << lignes(traceA).join(" | ").toStdString();
    if (fichier == seuil) {
      // Read (again) and armed on the interface.
      EXPECT_TRUE(attends([&] { return nbLancements() > avant; }))
          << commandes(journal).join(" | ").toStdString();
    }
    // The window lives on (a box about the faulty formula waits meanwhile).
    QThread::msleep(1500);
    ASSERT_EQ(a.state(), QProcess::Running);
  }
}

// "--demo --pux": the real loader and driver over the simulated PUX II
// library of the build tree. A file armed on a threshold makes it record
// sweep after sweep of the demonstration signals and draw them; the file,
// made with the VYK II, has its inputs 10 and 11 renumbered 8 and 9.
TEST_F(Programme, DemonstrationPuxEnregistreEtDessine) {
  QFile f(tmp.filePath("seuil.VY2"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[Acquisition]\r\nMode=1\r\n[Synchro]\r\nMode=1\r\nSeuil=2048\r\nMonocoup=0\r\n"
          "[Balayage]\r\nDur\xE9" "e=0,5\r\nNombre=250\r\n[V1]\r\nActive=1\r\nNumeroBrixo=10\r\n"
          "[V2]\r\nActive=1\r\nNumeroBrixo=11\r\n");
  f.close();
  const QString trace = tmp.filePath("trace");
  lance(a, trace, {"--demo", "--pux", f.fileName()});
  ASSERT_TRUE(attends([&] { return contient(trace, "statut 0: Brixo PUX II présente"); }))
      << lignes(trace).join(" | ").toStdString();
  // The inputs renumbered, then sweep after sweep recorded whole and drawn.
  EXPECT_TRUE(attends([&] { return contient(trace, "voie 6: V1 (EAD-G)"); }))
      << lignes(trace).join(" | ").toStdString();
  ASSERT_TRUE(attends([&] {
    return contient(trace, "graphe: 250 points") &&
           lignes(trace).count("statut 0: Acquisition terminée") >= 2;
  })) << lignes(trace).join(" | ").toStdString();
  EXPECT_FALSE(contient(trace, "BrixoAbsent: visible"));
  EXPECT_FALSE(contient(trace, "statut 1: Coupée"));
}

// A library that lacks an entry point, or is missing, leaves the program
// usable with the VYK II, and says why.
TEST_F(Programme, BibliothequePuxIncompleteOuAbsente) {
  ASSERT_NO_FATAL_FAILURE(sansPortsDeLaMachine());
  for (const QString& chemin : {QString(VYK2_BINARY_DIR "/tests/platform/pux/incomplete/libfausse_pux_incomplete.so"),
                                tmp.filePath("absente.so")}) {
    SCOPED_TRACE(chemin.toStdString());
    const QString trace = tmp.filePath("trace-" + QFileInfo(chemin).baseName());
    QProcessEnvironment e = env;
    e.insert("VYK2_PUX_BIBLIOTHEQUE", chemin);
    e.insert("VYK2_TRACE", trace);
    a.setProcessEnvironment(e);
    a.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    a.start(vyk2, {});
    ASSERT_TRUE(a.waitForStarted(5000));
    ASSERT_TRUE(attends([&] { return contient(trace, "BrixoAbsent: visible"); }))
        << lignes(trace).join(" | ").toStdString();
    bool message = false, vykSeule = false;
    for (const QString& l : lignes(trace)) {
      message |= l.startsWith("statut 1: Biblioth\u00e8que de la PUX II") && l.contains(chemin);
      vykSeule |= l.startsWith("statut 0: Brixo VYK II non d\u00e9tect\u00e9e sur COM");
    }
    EXPECT_TRUE(message) << lignes(trace).join(" | ").toStdString();
    EXPECT_TRUE(vykSeule) << lignes(trace).join(" | ").toStdString();
    a.terminate();
    ASSERT_TRUE(a.waitForFinished(10000));
    EXPECT_EQ(a.exitStatus(), QProcess::NormalExit);
  }
}

// --help and --version answer without a display (a package check, a
// script over ssh) and start nothing: no window, no settings written. The
// help lists the options and the files found, here the data of the source
// tree, and says how to get the serial ports.
// The help's page of what is to come names exactly the commands the
// program greys as such: none it has built, none it lacks.
TEST_F(Programme, LaPageDesFonctionsAVenirDitCeQuiEstGrise) {
  QFile page(VYK2_SOURCE_DIR "/data/aide/a_venir.html");
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  QStringList annoncees;
  const QString texte = QString::fromUtf8(page.readAll());
  for (auto it = QRegularExpression("data-commande=\"([^\"]+)\"").globalMatch(texte); it.hasNext();)
    annoncees << it.next().captured(1);
  annoncees.sort();
  const QString trace = tmp.filePath("trace");
  lance(a, trace, {"--demo"});
  ASSERT_TRUE(attends([&] { return contient(trace, "statut 0: Brixo VYK II présente"); }))
      << lignes(trace).join(" | ").toStdString();
  QStringList grisees;
  for (const QString& l : lignes(trace))
    if (l.startsWith("à venir: ")) grisees << l.mid(9);
  grisees.sort();
  EXPECT_EQ(grisees, annoncees);
}

TEST_F(Programme, AideEtVersionSansAffichage) {
  QProcessEnvironment e = env;
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VYK2_DATA_DIR"}) e.remove(v);
  const auto sortie = [&](const QString& programme, const QString& option) {
    QProcess p;
    p.setProcessEnvironment(e);
    p.start(programme, {option});
    EXPECT_TRUE(p.waitForFinished(10000)) << option.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
  };
  const QRegularExpression version(R"(^(vyk2|majvyk2) \d+\.\d+(\.\d+)*\n$)");
  EXPECT_TRUE(version.match(sortie(vyk2, "--version")).hasMatch());
  const QString majvyk2 = VYK2_BINARY_DIR "/src/updater/app/majvyk2";
  EXPECT_TRUE(version.match(sortie(majvyk2, "--version")).hasMatch());

  const QString aide = sortie(vyk2, "--help");
  for (const char* mot : {"--demo", "--version", "adduser USER dialout", "vyk2(1)"})
    EXPECT_TRUE(aide.contains(mot)) << mot << "\n" << aide.toStdString();
  const QString pages = QDir::cleanPath(VYK2_SOURCE_DIR "/data/aide");
  EXPECT_TRUE(aide.contains(QRegularExpression("help pages +" + QRegularExpression::escape(pages) + "\n")))
      << aide.toStdString();
  EXPECT_TRUE(aide.contains(QRegularExpression(
      "sensor list \\(user\\) +" + QRegularExpression::escape(tmp.filePath("config/VYK2/vyk2.CPT")) +
      " \\(absent\\)\n")))
      << aide.toStdString();
  EXPECT_TRUE(sortie(majvyk2, "--help").contains("codevyk2.hex"));
  // Nothing of a run: no settings, no folders made.
  EXPECT_TRUE(QDir(tmp.filePath("config")).isEmpty());
  EXPECT_TRUE(QDir(tmp.filePath("home")).isEmpty());
}

}  // namespace
