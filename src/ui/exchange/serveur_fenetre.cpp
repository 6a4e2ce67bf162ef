#include "ui/exchange/serveur_fenetre.h"

#include <QRegularExpression>

#include "platform/bus/noms_bus.h"
#include "platform/bus/serveur_bus.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

TServeurFenetre::TServeurFenetre(TVYKmainForm& fenetre)
    : QObject(&fenetre), fenetre_(fenetre), serveur_(fenetre.logique()) {
  serveur_.prendFocus = [this] { fenetre_.amenePremierPlan(); };
  bus_ = std::make_unique<TServeurBus>([this](const std::string& c, bool secondLancement) {
    // The trace gets the first line only, cut short: a command may be
    // anything at all.
    QString l = QString::fromStdString(c.substr(0, 200));
    traceProgramme((secondLancement ? "second lancement: " : "serveur: ") +
                   l.left(l.indexOf(QRegularExpression("[\\r\\n]"))));
    const TreponseServeur r =
        secondLancement ? serveur_.commandeSecondLancement(c) : serveur_.ServeurDDEExecuteMacro(c);
    // The caller gets the answer; the window keeps a word of it.
    if (!r.message.empty()) fenetre_.vue().afficheStatut(1, r.message);
    return r;
  });
}

TServeurFenetre::~TServeurFenetre() = default;

bool TServeurFenetre::publie() { return bus_->publie(bus::nomVYK2); }

void TServeurFenetre::execute(const std::string& commande) {
  bus_->executeLocale(QString::fromStdString(commande), false);
}

void TServeurFenetre::executeSecondLancement(const std::string& commande) {
  bus_->executeLocale(QString::fromStdString(commande), true);
}
