// The stand-in companion program on the test's private session bus: started
// by the test or by the program under test, its log read back, and ended by
// its process id at the end.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>

#include "commun/attente.h"
#include "platform/bus/noms_bus.h"

namespace compagnon {

inline const QString programme = VYK2_BINARY_DIR "/src/sim/tavelmor/tavelmor-sim";

inline bool attendsReel(const std::function<bool()>& condition, int ms = 10000) {
  return commun::jusquaReel(condition, ms,
                            [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

inline bool present() {
  const auto r = QDBusConnection::sessionBus().interface()->isServiceRegistered(bus::nomTavelmor);
  return r.isValid() && r.value();
}

// The stand-in's log and, when the test starts it, its process.
class Compagnon {
 public:
  Compagnon() {
    // What the program under test starts finds its log here.
    qputenv("TAVELMOR_SIM_LOG", journal.toUtf8());
  }
  ~Compagnon() { arrete(); }
  bool demarre(const QStringList& options = {}) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    process_.start(programme, QStringList{"--log", journal} + options);
    return process_.waitForStarted(5000) && attendsReel(present);
  }
  // Ends whichever stand-in owns the name, and waits for the name to go.
  void arrete() {
    const auto pid = QDBusConnection::sessionBus().interface()->servicePid(bus::nomTavelmor);
    if (pid.isValid() && pid.value() > 0) ::kill(pid_t(pid.value()), SIGTERM);
    if (process_.state() != QProcess::NotRunning) process_.waitForFinished(5000);
    attendsReel([] { return !present(); }, 5000);
  }
  QStringList lignes() const {
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QStringList commandes() const {
    QStringList c;
    for (const QString& l : lignes())
      if (l.startsWith("commande: ")) c << l.mid(10);
    return c;
  }

  QTemporaryDir tmp;
  const QString journal = tmp.filePath("tavelmor.log");

 private:
  QProcess process_;
};

}  // namespace compagnon
