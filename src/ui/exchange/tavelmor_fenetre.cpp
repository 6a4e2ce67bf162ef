/*
 * Connects the Tavelmor button to a TtavelmorFenetre's transfer object and serves as that object's
 * view through IvueTransfert. The constructor builds the bus transport and a link on it that shows
 * its errors in the window's message box. It then builds the transfer from the graph, exchange
 * data and control, with this object as its view and envoie as its way to send. The
 * page-information dialog is made once, as a child of the main window. envoie refreshes the link's
 * sources from the Tavelmor folder and holds the command server, when there is one, for the length
 * of the send.
 */
#include "ui/exchange/tavelmor_fenetre.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>

#include "core/acquisition/ensemble/ensemble.h"
#include "platform/bus/noms_bus.h"
#include "platform/bus/serveur_bus.h"
#include "platform/bus/sources_tavelmor.h"
#include "platform/bus/transport_bus.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/exchange/constante_dlg.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

TtavelmorFenetre::TtavelmorFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition,
                                   TServeurBus* serveur)
    : QObject(&fenetre), fenetre_(fenetre), acquisition_(acquisition), serveur_(serveur) {
  // Made before lien_, which keeps a reference to it. The members are declared in this order, so
  // the link is destroyed before the transport.
  transport_ = std::make_unique<TtransportBus>(bus::nomTavelmor);
  lien_ = std::make_unique<TlienTavelmor>(
      *transport_, [this](const std::string& t) { fenetre_.vue().messageErreur(t); });
  transfert_ = std::make_unique<TtransfertTavelmor>(
      acquisition.graphe(), acquisition.echange(), acquisition.controle(), *this,
      [this](int genre, const std::string& nom) { return envoie(genre, nom); });
  // A raw pointer: the main window, as Qt parent, deletes the dialog, not this object.
  dlg_ = new TConstanteDlg(acquisition.echange(), acquisition.graphe(), &fenetre);
  connect(dlg_, &TConstanteDlg::aideDemandee, this, [this] { fenetre_.logique().Aide(); });
  if (fenetre_.TavelmorBtn) {
    connect(fenetre_.TavelmorBtn, &QAction::triggered, this, [this] { TavelmorBtnClick(); });
    fenetre_.livre(fenetre_.TavelmorBtn);
    // Only the starting state, from the graph's displayed points at construction.
    fenetre_.active(fenetre_.TavelmorBtn, acquisition_.graphe().NbreAff > 0);
  }
}

TtavelmorFenetre::~TtavelmorFenetre() = default;

void TtavelmorFenetre::TavelmorBtnClick() {
  traceProgramme("tavelmor: bouton");
  transfert_->TavelmorBtnClick();
}

bool TtavelmorFenetre::ConstanteDlg() { return dlg_->execute(); }

void TtavelmorFenetre::pressePapiers(const std::string& texte) {
  const QString t = QString::fromStdString(texte);
  QGuiApplication::clipboard()->setText(t);
  traceProgramme(QString("tavelmor: presse-papiers %1 lignes").arg(t.count('\n')));
}

void TtavelmorFenetre::cocheMonocoup() {
  // The checkbox is found by object name; when it is absent nothing happens.
  if (auto* c = fenetre_.findChild<QCheckBox*>("MonocoupCB")) c->setChecked(true);
}

void TtavelmorFenetre::DebutLectureParametres() { fenetre_.logique().DebutLectureParametres(); }

void TtavelmorFenetre::FinLectureParametres() { fenetre_.logique().FinLectureParametres(); }

void TtavelmorFenetre::reactiveAuRetour() { fenetre_.logique().ReactiverVYK = true; }

void TtavelmorFenetre::messageErreur(const std::string& texte) { fenetre_.vue().messageErreur(texte); }

bool TtavelmorFenetre::envoie(int genre, const std::string& nomFichier) {
  lien_->MajTavelmor(sourcesTavelmor(fenetre_.logique().repertoireTavelmor));
  // Held while the link waits and released once the send returns; both steps are skipped when no
  // server was given.
  if (serveur_) serveur_->retiens(true);
  fenetre_.vue().curseurSablier(true);
  const bool ok = lien_->EnvoieTavelmor(genre, nomFichier);
  fenetre_.vue().curseurSablier(false);
  if (serveur_) serveur_->retiens(false);
  // The trace records the command text and whether it went through.
  traceProgramme(QString("tavelmor: %1 %2")
                     .arg(QString::fromStdString(commandeTavelmor(genre, nomFichier)),
                          ok ? "envoyé" : "non envoyé"));
  return ok;
}
