#include "core/exchange/tavelmor/transfert.h"

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/controle/controle.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/exchange/echange.h"
#include "core/exchange/fichier_donnees.h"
#include "core/exchange/tavelmor/lien_tavelmor.h"

TtransfertTavelmor::TtransfertTavelmor(TgrapheVYK& graphe, TechangeDonnees& echange,
                                       TcontroleAcquisition& controle, IvueTransfert& vue,
                                       std::function<bool(int, const std::string&)> envoie)
    : graphe_(graphe), echange_(echange), controle_(controle), vue_(vue), envoie_(std::move(envoie)) {}

bool TtransfertTavelmor::enregistrementLong() const {
  return graphe_.ModeAcq == AcqTemps && graphe_.baseDeTemps->DureeBalayage() > 600 &&
         controle_.etat().etatAcq == eaAttenteResul;
}

std::string TtransfertTavelmor::nomClavier() const {
  const Tvoie* v = graphe_.voie(3);
  return v ? v->nom : std::string();
}

void TtransfertTavelmor::EnvoieDonnees() {
  const bool page = echange_.infos.destination == dtNouvellePage;
  // The table turns the destination to a new page for the next transfer.
  vue_.pressePapiers(echange_.EnvoieDonnees(true));
  envoie_(page ? geClipAdd : geClipLoad, "");
}

void TtransfertTavelmor::AjouteColonnes() {
  vue_.pressePapiers(echange_.AjouteColonnes());
  envoie_(geClipAddCol, "");
}

void TtransfertTavelmor::AjouteDonnees(std::int32_t debut, std::int32_t fin) {
  if (debut == 0) {
    EnvoieDonnees();
    return;
  }
  vue_.pressePapiers(echange_.AjouteDonnees(debut, fin));
  envoie_(geClipPlus, "");
}

void TtransfertTavelmor::SauvePlusieursPages() {
  // The command goes even when the file could not be written: the companion
  // then says what it could not open.
  echange_.SauvePlusieursPages();
  envoie_(geFichier, echange_.infos.repertoireDonnees + nomPlusieursPages);
}

void TtransfertTavelmor::TavelmorBtnClick() {
  TgrapheVYK& g = graphe_;
  if (enregistrementLong()) {
    const std::int32_t n = g.NbreAff;
    if (controle_.etat().ajoutePermis) {
      AjouteDonnees(oldNbreAff, n - 1);
    } else {
      const bool ok = vue_.ConstanteDlg();
      controle_.permetAjout(ok);
      if (ok) EnvoieDonnees();
    }
    oldNbreAff = n;
    return;
  }
  switch (g.ModeAcq) {
    case AcqClavier:
      ajoutColPermis = oldModeAcq == AcqClavier && oldNomX == nomClavier();
      break;
    case AcqTemps:
      ajoutColPermis = oldModeAcq == AcqTemps && g.NbreAff == NbreReg &&
                       g.baseDeTemps->DureeBalayage() == DureeReg;
      break;
    default:
      ajoutColPermis = false;
      break;
  }
  vue_.DebutLectureParametres();
  if (!vue_.ConstanteDlg()) {
    vue_.FinLectureParametres();
    return;
  }
  switch (echange_.infos.destination) {
    case dtNouvelleColonne:
      if (ajoutColPermis) AjouteColonnes();
      else EnvoieDonnees();
      break;
    case dtUnePageParGrandeur:
      SauvePlusieursPages();
      break;
    default:
      EnvoieDonnees();
      break;
  }
  NbreReg = g.NbreAff;
  DureeReg = g.baseDeTemps->DureeBalayage();
  oldModeAcq = g.ModeAcq;
  oldNomX = nomClavier();
  vue_.cocheMonocoup();
  vue_.reactiveAuRetour();
}
