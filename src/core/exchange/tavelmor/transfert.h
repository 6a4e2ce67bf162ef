#pragma once
// The "Tavelmor" button: the page-information dialog, the transfer table
// (or the one-page-per-quantity file) and the command to the companion
// program; during a long time recording, the rows recorded since the last
// click. The window shows the dialog and holds the clipboard.
#include <cstdint>
#include <functional>
#include <string>

#include "core/channels/model/enumerations.h"

class TgrapheVYK;
class TechangeDonnees;
class TcontroleAcquisition;

class IvueTransfert {
 public:
  virtual ~IvueTransfert() = default;
  // The page-information dialog, modal; true when closed with OK.
  virtual bool ConstanteDlg() = 0;
  // The text on the clipboard.
  virtual void pressePapiers(const std::string& texte) = 0;
  // Ticks the "Monocoup" check box.
  virtual void cocheMonocoup() = 0;
  // The program window's suspension around the dialog, and the resumption
  // left for its next activation.
  virtual void DebutLectureParametres() = 0;
  virtual void FinLectureParametres() = 0;
  virtual void reactiveAuRetour() = 0;
  // An error box.
  virtual void messageErreur(const std::string& texte) = 0;
};

// "&Une page par grandeur" with nothing to put in the file.
inline constexpr const char* texteRienAEnvoyer =
    "Rien n'est envoy\u00e9 \u00e0 Tavelmor : une page par grandeur demande au moins 8 points "
    "et une grandeur en plus de la premi\u00e8re";

class TtransfertTavelmor {
 public:
  // envoie: EnvoieTavelmor(genre, nomFichier).
  TtransfertTavelmor(TgrapheVYK& graphe, TechangeDonnees& echange, TcontroleAcquisition& controle,
                     IvueTransfert& vue, std::function<bool(int, const std::string&)> envoie);

  // --- bookkeeping of the transfers ---
  bool ajoutColPermis = false;
  std::int32_t oldNbreAff = 0;
  std::int32_t NbreReg = 0;
  double DureeReg = 0;
  TModeAcq oldModeAcq = AcqFiltre;
  std::string oldNomX;

  // The toolbar button.
  void TavelmorBtnClick();

  // The transfers, each followed by its command.
  void EnvoieDonnees();  // the whole table: "CLIP|ADD" or "CLIP|LOAD"
  void AjouteColonnes();
  void AjouteDonnees(std::int32_t debut, std::int32_t fin);
  void SauvePlusieursPages();

 private:
  bool enregistrementLong() const;
  std::string nomClavier() const;

  TgrapheVYK& graphe_;
  TechangeDonnees& echange_;
  TcontroleAcquisition& controle_;
  IvueTransfert& vue_;
  std::function<bool(int, const std::string&)> envoie_;
};
