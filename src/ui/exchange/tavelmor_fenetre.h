#pragma once
// The "Tavelmor" button of the main window: the page-information dialog,
// the transfer table on the clipboard (or the one-page-per-quantity file)
// and the companion program, started when it is not running and told what
// to load, over the session bus.
#include <QObject>
#include <memory>

#include "core/exchange/tavelmor/lien_tavelmor.h"
#include "core/exchange/tavelmor/transfert.h"

class TAcquisitionFenetre;
class TConstanteDlg;
class TServeurBus;
class TtransportBus;
class TVYKmainForm;

class TtavelmorFenetre : public QObject, public IvueTransfert {
  Q_OBJECT
 public:
  // serveur: the program's command service, held while a transfer waits
  // for the companion (may be null).
  TtavelmorFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition,
                   TServeurBus* serveur = nullptr);
  ~TtavelmorFenetre() override;

  TConstanteDlg& ConstanteDlg_() { return *dlg_; }
  TtransfertTavelmor& transfert() { return *transfert_; }
  TtransportBus& transport() { return *transport_; }
  TlienTavelmor& lien() { return *lien_; }

  void TavelmorBtnClick();

 private:
  // --- IvueTransfert ---
  bool ConstanteDlg() override;
  void pressePapiers(const std::string& texte) override;
  void cocheMonocoup() override;
  void DebutLectureParametres() override;
  void FinLectureParametres() override;
  void reactiveAuRetour() override;
  void messageErreur(const std::string& texte) override;

  bool envoie(int genre, const std::string& nomFichier);

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TServeurBus* serveur_;
  TConstanteDlg* dlg_;
  std::unique_ptr<TtransportBus> transport_;
  std::unique_ptr<TlienTavelmor> lien_;
  std::unique_ptr<TtransfertTavelmor> transfert_;
};
