// vyk2: acquisition with the Brixo VYK II interface.
//
//   vyk2 [--demo [--pux]] [CONFIGURATION FILE WORDS...]
//   vyk2 --help | --version
//
// --demo       runs on a simulated interface published on a private
//              pseudo-terminal as COM1 (no hardware needed), with the
//              demonstration signals on its inputs.
// --demo --pux runs on the simulated PUX II instead, through the simulated
//              maker library of the build tree (the real loader and driver).
//
//   vyk2 --write-machine-settings [SETTINGS FILE]
//
// writes the machine's settings, which every user then gets, from the
// given file (default: the settings of the user who runs it), without the
// folder of configuration files, and ends.
// Other arguments, joined with blanks, name the configuration file to load.
// The manual page vyk2(1) says the same as --help: keep them together.
//
// Environment: VYK2_PORTS_DIR, folder of COMn links (see platform/link);
// VYK2_PUX_BIBLIOTHEQUE, the PUX II maker library to load in place of
// libpuxcommx.so beside the program or in the system's library path;
// VYK2_TRACE=FILE appends what the window shows that matters to scripts and
// tests (status panel texts, the BrixoAbsent panel, coming to the front), one
// line each.
#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "app/instance_unique.h"
#include "core/shell/demarrage.h"
#include "core/shell/textes.h"
#include "platform/folders/dossiers.h"
#include "core/link/pux/pilote_pux.h"
#include "platform/link/horloge_qt.h"
#include "platform/link/port_serie_qt.h"
#include "platform/pux/bibliotheque_pux.h"
#include "platform/pux/exclusivite_pux.h"
#include "platform/runtime/dossier_prive.h"
#include "sim/pux/pux_simulee.h"
#include "platform/settings/registre.h"
#include "sim/demo/oscillo_demo.h"
#include "sim/emulator/demonstration.h"
#include "sim/pty/pty_sim.h"
#include "ui/outputs/sorties_fenetre.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/acquisition/oscillo_fenetre.h"
#include "ui/acquisition/pivane_fenetre.h"
#include "ui/counters/brulon_fenetre.h"
#include "ui/counters/codeur_fenetre.h"
#include "ui/counters/nerf_fenetre.h"
#include "ui/counters/frequence_fenetre.h"
#include "ui/acquisition/sortie_fenetre.h"
#include "ui/acquisition/fourier_fenetre.h"
#include "ui/exchange/echange_fenetre.h"
#include "ui/tableur/export_tableur_fenetre.h"
#include "platform/tableur/classeur_xlsx.h"
#include "ui/shell/configuration/config_fenetre.h"
#include "ui/display/oscillo.h"
#include "ui/channels/capteurs/capteurs_fenetre.h"
#include "ui/formulas/voie_calculee/voie_calculee_fenetre.h"
#include "ui/shell/options/options_fenetre.h"
#include "platform/bus/sources_tavelmor.h"
#include "ui/exchange/serveur_fenetre.h"
#include "ui/exchange/tavelmor_fenetre.h"
#include "platform/association/association.h"
#include "platform/bus/noms_bus.h"
#include "ui/shell/fin_session.h"
#include "ui/shell/services_bureau.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/channels/dialogue_voie/voies_fenetre.h"
#include "ui/acquisition/modes/modes_fenetre.h"

// The program's own configuration: beside the program when it is there (a
// program run from its build folder, or copied whole), else the machine's
// (VYK2/vyk2.VY2 in /etc/xdg), else vyk2.VY2 in the program's data folder.
// When none exists, beside a program run from its own folder, where
// "Config. actuelle = par défaut" may create it.
static std::string fichierConfigProgramme(const std::string& cheminProgramme) {
  const std::string aCote = forceExtension(cheminProgramme, ".VY2");
  if (fichierExiste(aCote)) return aCote;
  const std::string machine = fichierConfigMachine();
  if (fichierExiste(machine)) return machine;
  const std::string nom = forceExtension(
      QFileInfo(QString::fromStdString(cheminProgramme)).fileName().toStdString(), ".VY2");
  const std::string donnees = dossierDonneesProgramme(cheminProgramme, nom);
  if (!donnees.empty()) return donnees + "/" + nom;
  // An installed program reads the machine's file, which only an
  // administrator puts there.
  return programmeInstalle(cheminProgramme) ? machine : aCote;
}

namespace {

void aide(const std::string& cheminProgramme) {
  std::printf(
      "Usage: vyk2 [--demo [--pux]] [CONFIGURATION FILE]\n"
      "       vyk2 --write-machine-settings [SETTINGS FILE]\n"
      "       vyk2 --help | --version\n"
      "Measurements with the Brixo VYK II school-laboratory interface on a serial\n"
      "port: live values, time sweeps, oscilloscope and spectrum (in French).\n"
      "\n"
      "  --demo     run on a simulated interface published as COM1, with\n"
      "             demonstration signals on its inputs (no hardware needed)\n"
      "  --pux      with --demo: a simulated PUX II instead, reached through the\n"
      "             simulated maker library of the build folder\n"
      "  --help     show this help and the files this program uses, and exit\n"
      "  --version  show the version and exit\n"
      "  --write-machine-settings [SETTINGS FILE]\n"
      "             (administrator) write the settings of that file, default the\n"
      "             user's own, as the machine's settings every user gets, and\n"
      "             exit; the program never writes them otherwise\n"
      "\n"
      "Other arguments, joined with blanks, name a configuration file (.VY2) to\n"
      "load; a second start hands it to the running window.\n"
      "\n"
      "The interface is looked for on COM1..COM50: /dev/ttyS*, /dev/ttyUSB* and\n"
      "/dev/ttyACM* in a stable order. To open them the user must be a member of\n"
      "the group dialout: an administrator runs \"adduser USER dialout\" and the\n"
      "user logs in again.\n"
      "\n"
      "The PUX II is reached through its maker's library: libpuxcommx.so beside\n"
      "the program, else in the system's library path, or the file named by\n"
      "VYK2_PUX_BIBLIOTHEQUE. Without it only the VYK II is looked for.\n"
      "\n");
  const auto ligne = [](const char* quoi, const std::string& chemin) {
    if (chemin.empty()) std::printf("  %-24s (none found)\n", quoi);
    else std::printf("  %-24s %s%s\n", quoi, chemin.c_str(),
                     QFileInfo::exists(QString::fromStdString(chemin)) ? "" : " (absent)");
  };
  std::printf("Files of this program:\n");
  const std::string aidePages = dossierDonneesProgramme(cheminProgramme, "aide/index.html");
  const std::string capteurs = dossierDonneesProgramme(cheminProgramme, "vyk2.CPT");
  ligne("help pages", aidePages.empty() ? aidePages : aidePages + "/aide");
  ligne("sensor list (user)", fichierCapteursUtilisateur());
  ligne("sensor list (machine)", fichierCapteursMachine());
  ligne("sensor list (installed)", capteurs.empty() ? capteurs : capteurs + "/vyk2.CPT");
  ligne("personal configuration", cheminDonneesApplication() + "/Tavelmor/vyk2.VY2");
  ligne("program's configuration", fichierConfigProgramme(cheminProgramme));
  std::printf("\nSee vyk2(1) for the settings, the files and the environment.\n");
}

// --help and --version are answered before any window system is needed
// (a script or a package check runs them without a display). -1: neither.
int optionInformation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      aide(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().toStdString());
      return 0;
    }
    if (a == "--version") {
      std::printf("vyk2 %s\n", VYK2_VERSION);
      return 0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = optionInformation(argc, argv); code >= 0) return code;
  if (argc >= 2 && std::string(argv[1]) == "--write-machine-settings") {
    // An administrator's explicit request, also over a terminal without a
    // display; the program never writes the machine's settings otherwise.
    QCoreApplication outil(argc, argv);
    QCoreApplication::setApplicationName(texte::titreApplication);
    const std::string source = argc >= 3 ? std::string(argv[2]) : TRegistre::fichierUtilisateur();
    const std::string erreur = TRegistre::ecritCleMachine(source);
    if (!erreur.empty()) {
      std::fprintf(stderr, "vyk2: %s\n", erreur.c_str());
      return 1;
    }
    std::printf("vyk2: r\u00e9glages de la machine \u00e9crits dans %s\n",
                TRegistre::fichierMachine().c_str());
    return 0;
  }
  QApplication app(argc, argv);
  QCoreApplication::setApplicationName(texte::titreApplication);
  // The program speaks French: so do Qt's own dialogs (file dialog, Yes/No).
  QTranslator traductionQt;
  if (traductionQt.load(QLocale(QLocale::French), "qtbase", "_",
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&traductionQt);

  bool demo = false, demoPux = false;
  std::vector<std::string> mots;
  const QStringList arguments = QCoreApplication::arguments();
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    if (arguments[i] == "--demo") demo = true;
    else if (arguments[i] == "--pux") demoPux = true;
    else mots.push_back(arguments[i].toStdString());
  }
  demoPux = demoPux && demo;

  // A file opened from the file manager while the program runs is loaded by
  // the running one; its path is made whole here, where it was given.
  QString commande;
  if (!mots.empty()) {
    const QString nom = QString::fromStdString(fichierLigneCommande(mots));
    if (!nom.isEmpty()) commande = "FILE|LOAD(" + QFileInfo(nom).absoluteFilePath() + ")";
  }
  TInstanceUnique instance;
  switch (instance.demarre(commande)) {
    case TInstanceUnique::Issue::premiere:
      if (!instance.message().isEmpty()) std::fprintf(stderr, "vyk2: %s\n", instance.message().toUtf8().constData());
      break;
    case TInstanceUnique::Issue::autreAppelee:
      return 0;
    case TInstanceUnique::Issue::bloquee:
      // The user asked for the program and gets no window: say why.
      std::fprintf(stderr, "vyk2: %s\n", instance.message().toUtf8().constData());
      QMessageBox::warning(nullptr, texte::titreApplication, instance.message());
      return 1;
    case TInstanceUnique::Issue::sansVerrou:
      std::fprintf(stderr, "vyk2: %s\n", instance.message().toUtf8().constData());
      break;
  }

  // The demonstration interface lives for the whole run, in a folder of its
  // own inside the user's private one (never in the shared /tmp).
  std::unique_ptr<QTemporaryDir> dossierPorts;
  std::unique_ptr<sim::PtySim> simulation;
  if (demoPux) {
#ifdef VYK2_PUX_SIMULEE
    // The simulated library of the build tree, never installed.
    if (QFileInfo::exists(VYK2_PUX_SIMULEE)) {
      qputenv(variableBibliothequePux, VYK2_PUX_SIMULEE);
      qputenv(variableSignauxPuxSimulee, "demo");
    } else
#endif
      std::fprintf(stderr, "vyk2: PUX II simulée indisponible (programme installé)\n");
  } else if (demo) {
    try {
      const DossierPrive prive = dossierExecution();
      if (!prive.ok()) throw std::runtime_error(prive.erreur);
      dossierPorts = std::make_unique<QTemporaryDir>(QString::fromStdString(prive.chemin) + "/demo-XXXXXX");
      if (!dossierPorts->isValid()) throw std::runtime_error("dossier temporaire impossible");
      sim::ConfigEmulateur config;
      config.prepare = sim::prepareDemonstration;
      simulation = std::make_unique<sim::PtySim>(1, dossierPorts->path().toStdString(), config);
      qputenv("VYK2_PORTS_DIR", dossierPorts->path().toUtf8());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vyk2: interface simulée indisponible : %s\n", e.what());
    }
  }

  EnvironnementFenetre env;
  env.repertoireDonnees = dossierTavelmor(cheminDocuments());
  env.repertoireConfig = dossierTavelmor(cheminDonneesApplication());
  env.cheminProgramme = QCoreApplication::applicationFilePath().toStdString();
  env.fichierLigneCommande = fichierLigneCommande(mots);
  env.fichierConfigProgramme = fichierConfigProgramme(env.cheminProgramme);
  env.configProgrammeModifiable =
      env.fichierConfigProgramme == forceExtension(env.cheminProgramme, ".VY2");

  TServicesBureauQt services;
  fixeServicesBureau(&services);

  HorlogeQt horloge;
  PortSerieQt port;
  TVYKmainForm fenetre(port, horloge, env);
  services.aide = [&fenetre](int contexte) { fenetre.logique().Aide(contexte); };
  TAcquisitionFenetre acquisition(fenetre);
  TspectreFenetre spectre(fenetre, acquisition);
  ToscilloFenetre oscillo(fenetre, acquisition);
  TpivaneFenetre pivane(fenetre, acquisition);
  TfrequenceFenetre frequence(fenetre, acquisition);
  TcodeurFenetre codeur(fenetre, acquisition);
  TbrulonFenetre brulon(fenetre, acquisition);
  TnerfFenetre nerf(fenetre, acquisition);
  TmodesFenetre modes(fenetre, acquisition);
  TsortieFenetre sortie(fenetre, acquisition);
  TsortiesFenetre sorties(fenetre, acquisition);
  TEchangeFenetre echange(fenetre, acquisition);
  TclasseurXlsx classeur;
  TexportTableurFenetre tableur(fenetre, acquisition, echange, classeur);
  TConfigFenetre configuration(fenetre, acquisition);
  TCapteursFenetre capteurs(fenetre, acquisition, horloge);
  TvoieCalculeeFenetre voieCalculee(fenetre, acquisition);
  TOptionsFenetre options(fenetre, acquisition);
  TVoiesFenetre voies(fenetre, acquisition, capteurs);
  // The PUX II maker library, when there is one. Its driver's reception
  // thread hands each count to the window's thread as a queued call.
  ChargementPux chargementPux;
  const std::unique_ptr<TbibliothequePux> bibliothequePux = chargeBibliothequePux(
      QCoreApplication::applicationDirPath().toStdString(), chargementPux);
  TexclusivitePux exclusivitePux(cheminDossierExecution());
  std::unique_ptr<TPUX2> pilotePux;
  if (bibliothequePux) {
    TVYKmainForm* f = &fenetre;
    pilotePux = std::make_unique<TPUX2>(
        bibliothequePux->points(), bibliothequePux->versionFichier(), horloge, [f](int n) {
          QMetaObject::invokeMethod(f, [f, n] { f->liaison().messagePux(n); }, Qt::QueuedConnection);
        });
    pilotePux->prendExclusivite = [&exclusivitePux] { return exclusivitePux.prend(); };
    pilotePux->rendExclusivite = [&exclusivitePux] { exclusivitePux.rend(); };
    pilotePux->surPerte = [f] { f->liaison().pertePux(); };
    fenetre.liaison().puxDllChargee = true;
    fenetre.liaison().pilotePux = pilotePux.get();
  } else if (!chargementPux.message.empty()) {
    // The program goes on with the VYK II alone, and says why.
    std::fprintf(stderr, "vyk2: %s\n", chargementPux.message.c_str());
    fenetre.vue().afficheStatut(1, chargementPux.message);
  }
  TServeurFenetre serveur(fenetre);
  if (!serveur.publie())
    std::fprintf(stderr, "vyk2: service %s indisponible sur le bus de session\n", bus::nomVYK2);
  TtavelmorFenetre tavelmor(fenetre, acquisition, &serveur.bus());
  if (const std::string demo = sim::optionsDemoOscillo(); !demo.empty())
    if (auto* o = qobject_cast<TOscillo*>(fenetre.Oscillo))
      o->setFournisseur(sim::fournisseurDemo(demo, o->fournisseur()));
  options.majTavelmor = [&tavelmor](const std::string& dossier) {
    tavelmor.lien().MajTavelmor(sourcesTavelmor(dossier));
  };
  fenetre.logique().enregistreAssociation = [&env] {
    association::enregistreAssociation(env.cheminProgramme);
  };
  QObject::connect(&instance, &TInstanceUnique::premierPlanDemande, &fenetre,
                   &TVYKmainForm::amenePremierPlan);
  QObject::connect(&instance, &TInstanceUnique::commandeRecue, &fenetre,
                   [&serveur](const QString& c) { serveur.executeSecondLancement(c.toStdString()); });
  installeFinDeSession(fenetre);
  // The help's page of what is to come is checked against this list.
  for (const QString& c : fenetre.commandesAVenir()) traceProgramme("à venir: " + c);
  fenetre.show();
  const int code = app.exec();
  if (pilotePux) {
    fenetre.liaison().pilotePux = nullptr;
    pilotePux->ferme();
    // A library that stopped answering keeps a thread inside it: it stays loaded.
    if (pilotePux->bloquee()) bibliothequePux->retiens();
    pilotePux.reset();
  }
  fixeServicesBureau(nullptr);
  return code;
}
