// The real programs under a private X server: vyk2 with a fresh user folder
// and vyk2-sim logging what the interface receives; keys come from xdotool
// as a user's would.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>

#include "commun/lignes.h"
#include "commun/attente.h"

namespace programme {

inline const QString vyk2 = VYK2_BINARY_DIR "/src/app/vyk2";
inline const QString vyk2sim = VYK2_BINARY_DIR "/src/sim/app/vyk2-sim";

using commun::lignes;


inline bool attends(const std::function<bool()>& condition, int ms = 20000) {
  return commun::jusquaReel(condition, ms, [] { QThread::msleep(20); });
}

// The last count of points the graph showed, as traced (0 before any).
inline int pointsDuGraphe(const QString& trace) {
  static const QRegularExpression graphe("^graphe: (\\d+) points$");
  int n = 0;
  for (const QString& l : lignes(trace))
    if (const auto m = graphe.match(l); m.hasMatch()) n = m.captured(1).toInt();
  return n;
}

inline QStringList commandes(const QString& journal) {
  QStringList c;
  for (const QString& l : lignes(journal)) c << l.section(' ', 1);
  return c;
}

// `attendu` in this order from index `depuis` on (other lines may come between).
inline bool dansLOrdre(const QStringList& liste, const QStringList& attendu, qsizetype depuis = 0) {
  qsizetype i = 0;
  for (qsizetype k = depuis; k < liste.size(); ++k)
    if (i < attendu.size() && liste[k] == attendu[i]) ++i;
  return i == attendu.size();
}

inline QString sansWEA(const QStringList& l) {
  QStringList r;
  for (const QString& c : l)
    if (!c.startsWith("WEA")) r << c;
  return r.join(" | ");
}

class AcquisitionProgramme : public ::testing::Test {
 protected:
  void SetUp() override {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xdotool").isEmpty())
      GTEST_SKIP() << "Xvfb and xdotool are needed to type into the window";
    ASSERT_TRUE(tmp.isValid());
    for (const char* d : {"home", "config", "xdg", "tmp", "ports", "run", "data"})
      QDir(tmp.path()).mkpath(d);
    QFile::setPermissions(tmp.filePath("run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A free display chosen by the server itself: two tests choosing at once
    // could otherwise share one, and lose it when the other ends.
    xvfb.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp"});
    ASSERT_TRUE(xvfb.waitForStarted(5000));
    QByteArray numero;
    ASSERT_TRUE(attends([&] {
      xvfb.waitForReadyRead(100);
      numero += xvfb.readAllStandardOutput();
      return numero.contains('\n');
    }, 10000)) << "Xvfb gave no display";
    affichage = ":" + QString::fromLatin1(numero).trimmed();
    ASSERT_EQ(xvfb.state(), QProcess::Running);
    env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", tmp.filePath("home"));
    env.insert("XDG_CONFIG_HOME", tmp.filePath("config"));
    env.insert("XDG_CONFIG_DIRS", tmp.filePath("xdg"));
    env.insert("XDG_DATA_HOME", tmp.filePath("data"));
    env.insert("TMPDIR", tmp.filePath("tmp"));
    env.insert("XDG_RUNTIME_DIR", tmp.filePath("run"));
    env.insert("VYK2_PORTS_DIR", tmp.filePath("ports"));
    env.insert("DISPLAY", affichage);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("WAYLAND_DISPLAY");
  }
  void TearDown() override {
    for (QProcess* p : {&programme, &sim, &xvfb}) {
      if (p->state() != QProcess::NotRunning) {
        p->terminate();
        if (!p->waitForFinished(5000)) {
          p->kill();
          p->waitForFinished(2000);
        }
      }
    }
  }
  // vyk2-sim with these options on COM1, logging to `journal`, then vyk2
  // (with these arguments) tracing to `trace`, until it is armed (by
  // default: the live values are polled; `arme` otherwise) and its window
  // found.
  void demarre(const QStringList& optionsSim, const QStringList& argumentsVyk2 = {},
               const QString& arme = {}) {
    sim.setProcessEnvironment(env);
    sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    sim.start(vyk2sim, QStringList{"--com", "1", "--ports-dir", tmp.filePath("ports"), "--log",
                                   journal} + optionsSim);
    ASSERT_TRUE(sim.waitForStarted(5000));
    ASSERT_TRUE(attends([&] { return QFileInfo::exists(tmp.filePath("ports/COM1")); }));

    QProcessEnvironment e = env;
    e.insert("VYK2_TRACE", trace);
    programme.setProcessEnvironment(e);
    programme.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    programme.start(vyk2, argumentsVyk2);
    ASSERT_TRUE(programme.waitForStarted(5000));

    // Armed: the interface answered and the live values are polled.
    ASSERT_TRUE(attends([&] { return lignes(trace).contains("statut 0: Brixo VYK II présente"); }))
        << lignes(trace).join(" | ").toStdString();
    ASSERT_TRUE(attends([&] {
      const QStringList c = commandes(journal);
      if (!arme.isEmpty()) return c.contains(arme);
      return std::count_if(c.begin(), c.end(), [](const QString& l) { return l.startsWith("WEA "); }) >= 2;
    })) << commandes(journal).join(" | ").toStdString() << "\n"
        << lignes(trace).mid(std::max<qsizetype>(0, lignes(trace).size() - 30)).join(" | ").toStdString();
    ASSERT_TRUE(attends([&] { return !(fenetre = cherche({"--pid", QString::number(programme.processId())})).isEmpty(); }));
    xdotool({"windowfocus", "--sync", fenetre});
  }
  // The first visible window xdotool finds with these criteria; empty when none.
  QString cherche(const QStringList& criteres) {
    QProcess x;
    x.setProcessEnvironment(env);
    x.start("xdotool", QStringList{"search", "--onlyvisible"} + criteres);
    x.waitForFinished(5000);
    return QString::fromUtf8(x.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).value(0);
  }
  // A file of the test's folder holding these bytes; its path.
  QString ecritFichier(const QString& nom, const QByteArray& octets) {
    QFile f(tmp.filePath(nom));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
    return f.fileName();
  }
  // A command of the file menu, which opens under the "Fichier" button (the
  // first of the tool bar), counted up from the menu's end: the first Up
  // selects "Quitter".
  bool commandeDepuisLaFin(int montees) {
    const qsizetype avant = lignes(trace).count(QString::fromUtf8("données: menu Fichier"));
    if (!xdotool({"mousemove", "--window", fenetre, "28", "25", "click", "1"})) return false;
    if (!attends([&] {
          return lignes(trace).count(QString::fromUtf8("données: menu Fichier")) > avant;
        }))
      return false;
    QStringList k{"key", "--delay", "150"};
    for (int i = 0; i <= montees; ++i) k << "Up";
    return xdotool(k << "Return");
  }
  // xdotool with the test's display.
  bool xdotool(const QStringList& args) {
    QProcess x;
    x.setProcessEnvironment(env);
    x.start("xdotool", args);
    return x.waitForFinished(10000) && x.exitCode() == 0;
  }
  bool touches(const QStringList& keys) {
    // Real key events (XTEST) to the focused window; events sent to a window
    // directly are synthetic and Qt ignores some of them.
    xdotool({"windowfocus", "--sync", fenetre});
    QStringList a{"key", "--delay", "40"};
    return xdotool(a + keys);
  }
  // Alt+M opens the "Mode d'acquisition" dialog; `keys` are typed in it at
  // a user's pace; true once "OK" applied mode `mode`.
  bool choisitMode(const QStringList& keys, int mode) {
    const qsizetype avant = lignes(trace).count("mode: ouvert");
    if (!touches({"alt+m"})) return false;
    if (!attends([&] { return lignes(trace).count("mode: ouvert") > avant; })) return false;
    return xdotool(QStringList{"key", "--delay", "300"} + keys) &&
           attends([&] { return lignes(trace).contains(QString("mode: OK, mode %1").arg(mode)); });
  }

  QTemporaryDir tmp;
  const QString journal = tmp.filePath("L");
  const QString trace = tmp.filePath("trace");
  QProcessEnvironment env;
  QString affichage;
  QString fenetre;
  QProcess xvfb, sim, programme;
};

}  // namespace programme
