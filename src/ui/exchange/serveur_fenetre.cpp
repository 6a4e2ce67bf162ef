#include "ui/exchange/serveur_fenetre.h"

#include <QRegularExpression>

#include "platform/bus/noms_bus.h"
#include "platform/bus/serveur_bus.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

TServeurFenetre::TServeurFenetre(TVYKmainForm& fenetre)
    : QObject(&fenetre), fenetre_(fenetre), serveur_(fenetre.logique()) {
  serveur_.prendFocus = [this] { fenetre_.amenePremierPlan(); };
  bus_ = std::make_unique<TServeurBus>(
      [this](const std::string& c) {
        // The trace gets the first line only, cut short: a command may be
        // anything at all.
        QString l = QString::fromStdString(c.substr(0, 200));
        traceProgramme("serveur: " + l.left(l.indexOf(QRegularExpression("[\\r\\n]"))));
        serveur_.ServeurDDEExecuteMacro(c);
      });
}

TServeurFenetre::~TServeurFenetre() = default;

bool TServeurFenetre::publie() { return bus_->publie(bus::nomVYK2); }

void TServeurFenetre::execute(const std::string& commande) { bus_->Execute(QString::fromStdString(commande)); }

void TServeurFenetre::executeSecondLancement(const std::string& commande) {
  bus_->enTour([this, commande] {
    traceProgramme("second lancement: " + QString::fromStdString(commande.substr(0, 200)));
    serveur_.commandeSecondLancement(commande);
  });
}
