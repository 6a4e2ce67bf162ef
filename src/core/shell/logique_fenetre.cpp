#include "core/shell/logique_fenetre.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/base/messages_appelant.h"
#include "core/shell/demarrage.h"
#include "core/shell/textes.h"

TLogiqueFenetre::TLogiqueFenetre(IVueFenetre& vue, TLiaison& liaison)
    : vue_(vue), liaison_(liaison) {}

void TLogiqueFenetre::FormCreate(const IMagasinReglages& utilisateur,
                                 const IMagasinReglages* machine) {
  liaison_.BrixoPresent = false;
  const ReglagesRegistre r = litReglagesRegistre(utilisateur, machine, repertoireDonnees);
  liaison_.NumCom = r.NumCom;
  // The detection tries the PUX II first when it was the one used last time.
  liaison_.PuxActif = r.comPux2;
  liaison_.indexVitesse = r.indexVitesse;
  liaison_.TestROM = r.TestROM;
  liaison_.CompteurROM = static_cast<std::uint16_t>(r.CompteurROM);
  liaison_.CompteurAuto = static_cast<std::uint16_t>(r.CompteurAuto);
  liaison_.RecoPermis = r.RecoPermis;
  CfgVYKPath = r.CfgVYKPath;
  repertoireTavelmor = r.repertoireTavelmor;
  config.voiesUtiles = r.voiesUtiles;
  config.numEmission = r.numEmission;
  config.emissionActive = r.emissionActive;
  config.dragPermis = r.drag;
  config.SauverConfig = r.SauverConfig;
  config.sauveNum = r.sauveNum;
  registre = r;
  vue_.afficheLegende(legendeFenetre("", liaison_.PuxActif));
}

void TLogiqueFenetre::FormActivate(const IMagasinReglages& utilisateur) {
  if (premiereFois) {
    // Cleared first: the detection lets window events run, and a second
    // activation among them must not start a second detection.
    premiereFois = false;
    if (!liaison_.BrixoPresent) liaison_.detecteInterface();
    // A saved placement may be anything (a screen since removed, a damaged
    // file): the window opens where it can be seen.
    vue_.restaurePlacement(placementVisible(litPlacement(utilisateur, vue_.placement()), vue_.ecrans()));
  }
  vue_.fixePolicePanelMode(taillePolice(vue_.hauteurNonClient()));
}

bool TLogiqueFenetre::litConfiguration(const std::string& nom) {
  // The configuration file reader comes with the configuration files; until
  // then nothing is read and the defaults stay.
  return LitConfig ? LitConfig(nom).empty() : false;
}

void TLogiqueFenetre::chargeConfigurationEnAttente() {
  if (!PremierTest) return;
  // This runs inside the detection: a box here would hold it, and the
  // window half built, until someone clicks. What the files raise goes to
  // status panel 1 (and to whoever started the program, on its terminal).
  TmessagesAppelant messages;
  const ChoixConfigDemarrage choix = choixConfigDemarrage(
      fichierLigneCommande, repertoireConfig,
      fichierConfigProgramme.empty() ? cheminProgramme : fichierConfigProgramme, fichierExiste);
  bool lu = false;
  if (choix.ligneCommande && LitConfig) {
    // The file the user named: a refusal is said.
    const std::string erreur = LitConfig(choix.premier);
    lu = erreur.empty();
    if (!lu) messages.ajoute(erreur);
  } else {
    lu = litConfiguration(choix.premier);
  }
  if (!choix.ligneCommande && (!lu || !config.SauverConfig)) litConfiguration(choix.secours);
  liaison_.ecritBrixo("WBIN");
  vue_.boutonRazVisible(false);
  if (AfficheReglage) AfficheReglage();
  PremierTest = false;
  vue_.curseurNormal();
  if (!messages.messages().empty()) {
    vue_.afficheStatut(1, messages.texte());
    std::fprintf(stderr, "vyk2: %s\n", messages.texte().c_str());
  }
}

void TLogiqueFenetre::interfaceInstallee() {
  if (PremierTest) chargeConfigurationEnAttente();
  else {
    if (interfaceRetrouvee) interfaceRetrouvee();
    if (sortiesRetablies) sortiesRetablies();
  }
}

ReglagesRegistre TLogiqueFenetre::reglagesActuels() const {
  ReglagesRegistre r = registre;
  r.NumCom = liaison_.NumCom;
  // Without its library this run says nothing of the PUX II: kept as read.
  if (liaison_.puxDllChargee) r.comPux2 = liaison_.PuxActif;
  r.indexVitesse = liaison_.indexVitesse;
  r.TestROM = liaison_.TestROM;
  r.CompteurROM = liaison_.CompteurROM;
  r.CompteurAuto = liaison_.CompteurAuto;
  r.RecoPermis = liaison_.RecoPermis;
  r.CfgVYKPath = CfgVYKPath;
  r.repertoireTavelmor = repertoireTavelmor;
  r.voiesUtiles = config.voiesUtiles;
  r.numEmission = config.numEmission;
  r.emissionActive = config.emissionActive;
  r.drag = config.dragPermis;
  r.SauverConfig = config.SauverConfig;
  r.sauveNum = config.sauveNum;
  if (completeReglages) completeReglages(r);
  return r;
}

std::string TLogiqueFenetre::fichierPersonnel() const {
  return forceExtension(repertoireConfig + "vyk2", ".VY2");
}

std::string TLogiqueFenetre::fichierProgramme() const {
  return forceExtension(fichierConfigProgramme.empty() ? cheminProgramme : fichierConfigProgramme,
                        ".VY2");
}

std::string TLogiqueFenetre::chargeConfiguration(const std::string& nom) {
  if (!LitConfig) return "Lecture des configurations indisponible";
  DebutLectureParametres();
  std::string erreur;
  try {
    erreur = LitConfig(nom);
  } catch (...) {
    FinLectureParametres();
    throw;
  }
  if (erreur.empty() && AfficheReglage) AfficheReglage();
  // After AfficheReglage, which re-arms, this only closes the bracket.
  FinLectureParametres();
  return erreur;
}

void TLogiqueFenetre::ConfigActuelle() {
  if (!EcritConfig) return;
  config.SauverConfig = false;
  // An installed program's own file is not the user's to write: the
  // personal file then says it is the start-up one, else the choice would
  // be lost at the next start.
  if (!configProgrammeModifiable || !EcritConfig(fichierProgramme()).empty()) config.SauverConfig = true;
  // The folder made at start may have gone since.
  std::error_code ec;
  std::filesystem::create_directories(repertoireConfig, ec);
  const std::string erreur = EcritConfig(fichierPersonnel());
  if (!erreur.empty()) vue_.messageErreur(erreur);
}

void TLogiqueFenetre::FormClose(IMagasinReglages& utilisateur) {
  // Asked while the interface is still there to be programmed.
  if (proposeModeDeconnecte) proposeModeDeconnecte();
  if (arreteTimerAcquisition) arreteTimerAcquisition();
  if (liaison_.BrixoPresent) {
    if (arreteSortieAnalogique) arreteSortieAnalogique();
    if (arreteAcquisitionEnCours) arreteAcquisitionEnCours();
    liaison_.arretInterface();
  }
  if (enregistreAssociation) enregistreAssociation();
  // "Charger la dernière configuration au démarrage": the next start reads
  // the personal configuration, which must then be the one left now.
  if (config.SauverConfig && EcritConfig) {
    std::error_code ec;
    std::filesystem::create_directories(repertoireConfig, ec);
    const std::string erreur = EcritConfig(fichierPersonnel());
    if (!erreur.empty())
      std::fprintf(stderr, "vyk2: configuration %s non enregistr\u00e9e : %s\n",
                   fichierPersonnel().c_str(), erreur.c_str());
  }
  const ReglagesRegistre r = reglagesActuels();
  ecritReglagesRegistre(utilisateur, r);
  ecritPlacement(utilisateur, placementVisible(vue_.placement(), vue_.ecrans()));
}

void TLogiqueFenetre::ShowHint(const std::string& indice) {
  vue_.afficheLegende(legendeFenetre(indice, liaison_.PuxActif));
}

void TLogiqueFenetre::ActivateApp() {
  if (!ReactiverVYK) return;
  ReactiverVYK = false;
  FinLectureParametres();
}

bool TLogiqueFenetre::FormKeyDown(Touche t) {
  switch (t) {
    case Touche::F5:
      if (basculeGraphePleinEcran) basculeGraphePleinEcran();
      return true;
    case Touche::F6:
      if (basculeVoltmetrePleinEcran) basculeVoltmetrePleinEcran();
      return true;
    case Touche::espace:
      return toucheAcquisition ? toucheAcquisition() : false;
  }
  return false;
}

void TLogiqueFenetre::DebutLectureParametres() {
  if (debutLecture) debutLecture();
}

void TLogiqueFenetre::FinLectureParametres() {
  if (finLecture) finLecture();
}

void TLogiqueFenetre::APropos(const std::string& versionPux) {
  DebutLectureParametres();
  vue_.afficheAPropos(ligneInterfaceConnectee(liaison_.PuxActif, versionPux,
                                              liaison_.VersionBrixo, liaison_.NumCom));
  FinLectureParametres();
}

void TLogiqueFenetre::Aide(int contexte) {
  if (FichierCHM) vue_.ouvreAide(contexte);
  else vue_.messageErreur(texte::aideAbsente);
}

void TLogiqueFenetre::Quitter() {
  if (arreteTimerAcquisition) arreteTimerAcquisition();
  vue_.fermeFenetre();
}
