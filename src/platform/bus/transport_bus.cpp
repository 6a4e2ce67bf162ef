#include "platform/bus/transport_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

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

}  // namespace

TtransportBus::TtransportBus(QString nom) : nom_(std::move(nom)) {}

bool TtransportBus::enMarche() {
  QDBusConnection c = QDBusConnection::sessionBus();
  if (!c.isConnected() || !c.interface()) return false;
  const auto r = c.interface()->isServiceRegistered(nom_);
  return r.isValid() && r.value();
}

bool TtransportBus::lance(const std::string& programme) {
  return QProcess::startDetached(QString::fromStdString(programme), {});
}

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
  QDBusPendingCallWatcher appel(c.asyncCall(m, delaiReponse));
  if (!appel.isFinished()) boucle(&appel, &QDBusPendingCallWatcher::finished, delaiReponse + 1000);
  if (!appel.isFinished() || appel.isError()) return Issue::refuse;
  return Issue::fait;
}
