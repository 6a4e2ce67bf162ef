#include "platform/bus/serveur_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>

#include "platform/bus/noms_bus.h"

TServeurBus::TServeurBus(std::function<void(const std::string&)> execute, QObject* parent)
    : QObject(parent), execute_(std::move(execute)) {}

TServeurBus::~TServeurBus() {
  if (nom_.isEmpty()) return;
  QDBusConnection c = QDBusConnection::sessionBus();
  c.unregisterObject(bus::objet);
  c.unregisterService(nom_);
}

bool TServeurBus::publie(const QString& nom) {
  QDBusConnection c = QDBusConnection::sessionBus();
  if (!c.isConnected()) return false;
  if (!c.registerObject(bus::objet, this, QDBusConnection::ExportAllSlots)) return false;
  // Never queued behind another owner: one program answers, or none.
  QDBusConnectionInterface* i = c.interface();
  const auto r = i->registerService(nom, QDBusConnectionInterface::DontQueueService,
                                    QDBusConnectionInterface::DontAllowReplacement);
  if (!r.isValid() || r.value() != QDBusConnectionInterface::ServiceRegistered) {
    c.unregisterObject(bus::objet);
    return false;
  }
  nom_ = nom;
  return true;
}

void TServeurBus::retiens(bool tenu) {
  if (tenu) {
    ++retenues_;
    return;
  }
  if (retenues_ == 0 || --retenues_ > 0 || enAttente_.empty()) return;
  QTimer::singleShot(0, this, [this] {
    if (retenues_ > 0 || enAttente_.empty()) return;
    auto travail = std::move(enAttente_.front());
    enAttente_.pop_front();
    enTour(std::move(travail));
  });
}

void TServeurBus::enTour(std::function<void()> travail) {
  if (retenues_ > 0) {
    if (enAttente_.size() < 64) enAttente_.push_back(std::move(travail));  // a flood is dropped
    return;
  }
  retiens(true);
  travail();
  retiens(false);
}

void TServeurBus::Execute(const QString& commande) {
  enTour([this, c = commande.toStdString()] { execute_(c); });
}
