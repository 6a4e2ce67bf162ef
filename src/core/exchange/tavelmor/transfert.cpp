/*
 * Drives the button that hands the acquisition to the companion program. Each path puts a text on
 * the clipboard through the view, or writes the one-page-per-quantity file, then calls envoie_
 * with the matching command genre. During a long time-mode recording, TavelmorBtnClick sends the
 * rows new since the last click, or the whole table after the page dialog. Otherwise it decides
 * whether columns may be added, asks the dialog and dispatches on the destination. NbreReg,
 * DureeReg, oldModeAcq, oldNomX and oldNbreAff carry the previous transfer's shape between clicks.
 */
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

// The test needs time mode, a DureeBalayage above 600 and an acquisition waiting for its result.
bool TtransfertTavelmor::enregistrementLong() const {
  return graphe_.ModeAcq == AcqTemps && graphe_.baseDeTemps->DureeBalayage() > 600 &&
         controle_.etat().etatAcq == eaAttenteResul;
}

std::string TtransfertTavelmor::nomClavier() const {
  const Tvoie* v = graphe_.voie(3);
  return v ? v->nom : std::string();
}

void TtransfertTavelmor::EnvoieDonnees() {
  // Read before the table is built, since building it changes the destination.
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
  // The companion loads the file only when it was written now: the one
  // there may be a previous experiment's.
  const auto r = echange_.SauvePlusieursPages();
  if (!r) {
    vue_.messageErreur(texteRienAEnvoyer);
    return;
  }
  if (!r->ok) {
    vue_.messageErreur("Impossible d'enregistrer le fichier\n" + r->chemin + "\n" + r->message +
                       ".\nRien n'est envoy\u00e9 \u00e0 Tavelmor.");
    return;
  }
  envoie_(geFichier, r->chemin);
}

void TtransfertTavelmor::TavelmorBtnClick() {
  TgrapheVYK& g = graphe_;
  // n becomes oldNbreAff even when the dialog is refused, so the next click's rows start after the
  // points shown now.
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
      // Columns may be added only when the acquisition has the shape of the last one sent. That is
      // keyboard mode with the same slot-3 name, or time mode with the same point count and sweep
      // duration.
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
  // Recorded for every destination once the dialog is accepted, whatever the send returned.
  NbreReg = g.NbreAff;
  DureeReg = g.baseDeTemps->DureeBalayage();
  oldModeAcq = g.ModeAcq;
  oldNomX = nomClavier();
  vue_.cocheMonocoup();
  vue_.reactiveAuRetour();
}
