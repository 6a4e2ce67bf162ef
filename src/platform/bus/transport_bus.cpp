#include "platform/bus/transport_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <csignal>

#include "platform/bus/noms_bus.h"

namespace {

// Runs the window's events except user input until `fin` is emitted or
// `ms` have passed.
template <typename Emetteur, typename Signal>
void boucle(Emetteur* e, Signal fin, int ms) {
  QEventLoop b;
  QObject::connect(e, fin, &b, &QEventLoop::quit);
  QTimer::singleShot(ms, &b, &QEventLoop::quit);
  b.exec(QEventLoop::ExcludeUserInputEvents);
}

// The companion said no; a call merely unanswered (a companion slow, busy
// or mute) is no refusal.
bool refus(const QDBusError& e) {
  return e.isValid() && e.type() != QDBusError::NoReply && e.type() != QDBusError::Timeout &&
         e.type() != QDBusError::TimedOut;
}

}  // namespace

TtransportBus::TtransportBus(QString nom) : nom_(std::move(nom)), appels_(std::make_unique<QObject>()) {}

TtransportBus::~TtransportBus() = default;

bool TtransportBus::enMarche() {
  QDBusConnection c = QDBusConnection::sessionBus();
  if (!c.isConnected() || !c.interface()) return false;
  const auto r = c.interface()->isServiceRegistered(nom_);
  return r.isValid() && r.value();
}

bool TtransportBus::lance(const std::string& programme) {
  pid_ = 0;
  return QProcess::startDetached(QString::fromStdString(programme), {}, {}, &pid_);
}

bool TtransportBus::lanceEnCours() { return pid_ > 0 && ::kill(pid_t(pid_), 0) == 0; }

bool TtransportBus::attends(int ms) {
  QDBusConnection c = QDBusConnection::sessionBus();
  if (!c.isConnected()) return false;
  QDBusServiceWatcher veille(nom_, c, QDBusServiceWatcher::WatchForRegistration);
  // Looked at once the watch is in place, so that no appearance is missed.
  if (enMarche()) return true;
  boucle(&veille, &QDBusServiceWatcher::serviceRegistered, ms);
  return enMarche();
}

ItransportTavelmor::Issue TtransportBus::execute(const std::string& commande) {
  QDBusConnection c = QDBusConnection::sessionBus();
  if (!c.isConnected()) return Issue::refuse;
  QDBusMessage m = QDBusMessage::createMethodCall(nom_, bus::objet, bus::interfaceServeur, bus::methode);
  m << QString::fromStdString(commande);
  auto* appel = new QDBusPendingCallWatcher(c.asyncCall(m, delaiReponse), appels_.get());
  // A refusal that comes at once (no companion, a command it rejects) is
  // told at once; beyond that the command is the companion's to carry out.
  if (!appel->isFinished()) boucle(appel, &QDBusPendingCallWatcher::finished, delaiRefus);
  if (appel->isFinished()) {
    const bool refuse = refus(appel->error());
    delete appel;
    return refuse ? Issue::refuse : Issue::fait;
  }
  QObject::connect(appel, &QDBusPendingCallWatcher::finished, appel, [this, appel] {
    if (refus(appel->error()) && refusTardif_) refusTardif_();
    appel->deleteLater();
  });
  return Issue::fait;
}
