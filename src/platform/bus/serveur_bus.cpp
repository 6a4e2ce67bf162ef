/*
 * Runs commands from the bus and from the program itself one at a time. recoit runs a command at
 * once through lance unless the server is held; then it queues the command, keeping the bus
 * message for a delayed reply, up to attenteMaxi. lance holds the server while the command runs,
 * so a command arriving during it waits. When the last hold is released, a zero timer runs one
 * queued command; its own lance releases again and schedules the next, so the queue empties one
 * command per event-loop turn.
 */
#include "platform/bus/serveur_bus.h"

#include <QDBusConnectionInterface>
#include <QTimer>

#include "platform/bus/noms_bus.h"

namespace {

const char* const texteAbandonnee =
    "Trop de commandes en attente : commande abandonn\u00e9e, rien n'a \u00e9t\u00e9 fait";

}  // namespace

TServeurBus::TServeurBus(std::function<TreponseServeur(const std::string&, bool secondLancement)> execute, QObject* parent)
    : QObject(parent), execute_(std::move(execute)) {}

TServeurBus::~TServeurBus() {
  // Callers still waiting learn that their command was not run.
  for (const Attente& a : enAttente_)
    repond(a, {TreponseServeur::Issue::refusee, "Programme arr\u00eat\u00e9 : commande non ex\u00e9cut\u00e9e"});
  // There is a name and an object to withdraw only when publie succeeded.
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
  // The object is withdrawn when the name cannot be taken, so nothing stays half published.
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
  // A release without a hold is ignored, so the count never goes below zero. Only the release that
  // brings it to zero with commands waiting schedules the next one.
  if (retenues_ == 0 || --retenues_ > 0 || enAttente_.empty()) return;
  QTimer::singleShot(0, this, [this] {
    // Checked again, since a new hold may have begun before the timer fired.
    if (retenues_ > 0 || enAttente_.empty()) return;
    const Attente a = enAttente_.front();
    enAttente_.pop_front();
    repond(a, lance(a.commande, a.secondLancement));
  });
}

TreponseServeur TServeurBus::lance(const QString& commande, bool secondLancement) {
  retiens(true);
  const TreponseServeur r = execute_(commande.toStdString(), secondLancement);
  retiens(false);
  return r;
}

void TServeurBus::repond(const Attente& a, const TreponseServeur& r) {
  // Local commands have no message, so nothing is sent for them.
  if (!a.appel || !a.connexion) return;
  if (r.issue == TreponseServeur::Issue::refusee)
    a.connexion->send(a.appel->createErrorReply(bus::erreurRefusee, QString::fromStdString(r.message)));
  else
    a.connexion->send(a.appel->createReply(QString::fromStdString(r.message)));
}

// calledFromDBus is false when the slot is called directly.
QString TServeurBus::Execute(const QString& commande) { return recoit(commande, calledFromDBus(), false); }

void TServeurBus::executeLocale(const QString& commande, bool secondLancement) {
  recoit(commande, false, secondLancement);
}

QString TServeurBus::recoit(const QString& commande, bool parBus, bool secondLancement) {
  if (retenues_ > 0) {
    // Its turn comes when what runs now ends; the caller waits for the
    // answer meanwhile, so that it learns what the command did.
    if (enAttente_.size() >= std::size_t(attenteMaxi)) {
      // When the queue is full, a bus caller gets an error at once; a local command is dropped
      // silently.
      if (parBus) sendErrorReply(bus::erreurAbandonnee, QString::fromUtf8(texteAbandonnee));
      return {};
    }
    Attente a{commande, secondLancement, std::nullopt, std::nullopt};
    if (parBus) {
      // The return value below is then ignored by the bus, and the answer goes out later through
      // repond.
      setDelayedReply(true);
      a.appel = message();
      a.connexion = connection();
    }
    enAttente_.push_back(std::move(a));
    return {};
  }
  const TreponseServeur r = lance(commande, secondLancement);
  if (r.issue == TreponseServeur::Issue::refusee) {
    // A refusal becomes an error reply on the bus; a local caller just gets an empty string.
    if (parBus) sendErrorReply(bus::erreurRefusee, QString::fromStdString(r.message));
    return {};
  }
  return QString::fromStdString(r.message);
}
