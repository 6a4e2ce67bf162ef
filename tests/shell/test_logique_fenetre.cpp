/*
 * Checks the window's logic TLogiqueFenetre driving a TLiaison over an emulated serial port in
 * simulated time, with VueEnregistree recording what the window would show and MagasinMemoire
 * holding the settings as key/value pairs. The first fixture replaces configuration reading with a
 * recorder that logs each file name and succeeds or fails on demand, so the order of files tried
 * at start-up can be checked; DemarrageConfig swaps in a real Tconfiguration that reads and writes
 * files in a temporary folder. Tests call FormCreate then FormActivate through demarre, act, and
 * check the emulator's command journal, the view's records and the settings FormClose writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/link/liaison.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/infos_echange.h"
#include "core/shell/configuration/configuration.h"
#include "core/shell/logique_fenetre.h"
#include "shell/vue_enregistree.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/port_emule.h"

namespace {

// The constructor's initializer list relies on the members below being built in declaration order:
// clock, port, emulator, view, link, then the logic, which takes both the view and the link.
class LogiqueFenetre : public ::testing::Test {
 protected:
  LogiqueFenetre() : port(horloge), liaison(port, horloge, vue), logique(vue, liaison) {
    vue.logique = &logique;
    // Every command the emulator logs lands in journal with its time dropped, so tests compare
    // exact command sequences.
    emulateur.setJournal([this](double, const std::string& l) { journal.push_back(l); });
    // The seed and the test name keep each test's folder apart; the destructor removes it with all
    // it holds.
    dossier = std::filesystem::temp_directory_path() /
              ("vyk2-shell-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dossier / "config");
    logique.repertoireDonnees = (dossier / "docs").string() + "/";
    logique.repertoireConfig = (dossier / "config").string() + "/";
    // The program's own configuration is looked for beside this path, as bin/vyk2.VY2 in the tests
    // below.
    logique.cheminProgramme = (dossier / "bin" / "vyk2").string();
    // The acquisition's suspension, as deep as it stands.
    logique.debutLecture = [this] { ++vue.suspensions; };
    logique.finLecture = [this] { --vue.suspensions; };
    // Records each requested name and answers with an empty message for success or a non-empty one
    // for failure; lectureReussie starts false, so by default every fallback file is tried.
    logique.LitConfig = [this](const std::string& nom) {
      lectures.push_back(nom);
      return lectureReussie ? std::string() : std::string("illisible");
    };
  }
  ~LogiqueFenetre() override { std::filesystem::remove_all(dossier); }

  void demarre() {
    // The machine store is passed only when a test has emplaced it; otherwise the logic gets a
    // null pointer.
    logique.FormCreate(utilisateur, machine ? &*machine : nullptr);
    logique.FormActivate(utilisateur);
  }
  long compte(const std::string& ligne) const {
    return std::count(journal.begin(), journal.end(), ligne);
  }

  sim::HorlogeSimulee horloge;
  sim::PortEmule port;
  sim::Emulateur emulateur;
  VueEnregistree vue;
  TLiaison liaison;
  TLogiqueFenetre logique;
  MagasinMemoire utilisateur;
  std::optional<MagasinMemoire> machine;
  std::vector<std::string> journal;
  std::vector<std::string> lectures;
  bool lectureReussie = false;
  std::filesystem::path dossier;
};

// Top is the smallest 32-bit int and Left lies beyond both screens; the expected placement has Top
// 0 and Left 208, which is 1280 minus the width 1072, so the window ends at the first screen's
// right edge.
TEST_F(LogiqueFenetre, UnPlacementHorsEcranEstRamene) {
  // A damaged settings file: the window opens on the screen and is never
  // written back off it.
  utilisateur.valeurs = {{"Window/Top", "-2147483648"}, {"Window/Left", "99999"}, {"Window/Height", "700"}};
  vue.ecranList = {{0, 0, 1280, 1024}, {1280, 0, 1024, 768}};
  demarre();
  ASSERT_EQ(vue.restaurations.size(), 1u);
  EXPECT_EQ(vue.restaurations[0], (PlacementFenetre{0, 700, 1072, 0, 208}));
  // Moved off the screens meanwhile (a screen unplugged): written back on one.
  vue.actuel = {0, 700, 1072, -32767, -40000};
  vue.ecranList = {{0, 0, 1280, 1024}};
  logique.FormClose(utilisateur);
  EXPECT_EQ(utilisateur.valeurs.at("Window/Top"), "0");
  EXPECT_EQ(utilisateur.valeurs.at("Window/Left"), "0");
  EXPECT_EQ(utilisateur.valeurs.at("Window/Width"), "1072");
}

TEST_F(LogiqueFenetre, DemarrageAvecInterface) {
  // The emulator answers on port 3, the port the user's COM/Num names.
  port.branche(3, emulateur);
  utilisateur.valeurs = {{"COM/Num", "3"}, {"Window/Left", "40"}, {"Window/Width", "900"}};
  demarre();
  EXPECT_TRUE(liaison.BrixoPresent);
  ASSERT_FALSE(vue.statuts.empty());
  EXPECT_EQ(vue.statuts.back(), "Brixo VYK II présente");
  EXPECT_FALSE(vue.brixoAbsent);
  // Detection, the speed, then the start-up configuration (its own "WBIN").
  const std::vector<std::string> attendu{"WVERSION", "WRESET", "WBIN", "WBAUDS 1", "WBIN"};
  EXPECT_EQ(journal, attendu);
  EXPECT_FALSE(logique.PremierTest);
  EXPECT_FALSE(vue.raz);
  EXPECT_FALSE(vue.sablier);
  ASSERT_EQ(vue.restaurations.size(), 1u);
  // Left 40 and width 900 come from the settings; the other fields are what the logic chooses when
  // their keys are absent.
  EXPECT_EQ(vue.restaurations[0], (PlacementFenetre{0, 829, 900, 100, 40}));
  // The font size depends on the view's non-client size: 10 here, 8 once nonClient is 20 in
  // UneSeuleDetection.
  EXPECT_EQ(vue.policeMode, 10);
  EXPECT_EQ(vue.legende, "Acquisition par Brixo VYK II pour Tavelmor");
}

TEST_F(LogiqueFenetre, SansInterface) {
  demarre();
  EXPECT_FALSE(liaison.BrixoPresent);
  EXPECT_TRUE(vue.brixoAbsent);
  // With no interface found, no configuration is read and PremierTest stays set, leaving the
  // start-up load pending for a later detection.
  EXPECT_TRUE(lectures.empty());
  EXPECT_TRUE(logique.PremierTest);
  EXPECT_EQ(vue.restaurations.size(), 1u);
  EXPECT_TRUE(journal.empty());
}

TEST_F(LogiqueFenetre, UneSeuleDetection) {
  port.branche(1, emulateur);
  demarre();
  // Activating again, with a changed non-client size, must neither redo the detection nor restore
  // the placement a second time.
  vue.nonClient = 20;
  logique.FormActivate(utilisateur);
  logique.FormActivate(utilisateur);
  EXPECT_EQ(compte("WVERSION"), 1);
  EXPECT_EQ(vue.restaurations.size(), 1u);
  EXPECT_EQ(vue.policeMode, 8);  // the font rule runs on every activation
}

TEST_F(LogiqueFenetre, ConfigurationDeLaLigneDeCommande) {
  port.branche(1, emulateur);
  const auto fichier = dossier / "mes manips" / "pendule.vy2";
  std::filesystem::create_directories(fichier.parent_path());
  std::ofstream(fichier) << "[Acquisition]\n";
  // The string names an existing folder, not a file, followed by a space and a second word, so the
  // whole string names no existing file.
  logique.fichierLigneCommande = (dossier / "mes manips").string() + " manips/x";
  demarre();
  // A name that does not exist falls back to the personal, then the program's file.
  EXPECT_EQ(lectures, (std::vector<std::string>{logique.repertoireConfig + "vyk2.VY2",
                                                (dossier / "bin" / "vyk2.VY2").string()}));

  lectures.clear();
  // Raising PremierTest again stands for a new detection, after which chargeConfigurationEnAttente
  // reads the file given on the command line, now a real path.
  logique.PremierTest = true;
  logique.fichierLigneCommande = fichier.string();
  logique.chargeConfigurationEnAttente();
  EXPECT_EQ(lectures, std::vector<std::string>{fichier.string()});
  // Once loaded, later detections load nothing.
  lectures.clear();
  logique.chargeConfigurationEnAttente();
  EXPECT_TRUE(lectures.empty());
}

TEST_F(LogiqueFenetre, ConfigurationPersonnelleParDefaut) {
  port.branche(1, emulateur);
  lectureReussie = true;
  utilisateur.valeurs = {{"Acquisition/Defaut", "1"}};  // the start-up choice is the computer's
  demarre();
  // The recorder now reports success, so reading stops after the personal file and the program's
  // file is never asked for.
  EXPECT_EQ(lectures, std::vector<std::string>{logique.repertoireConfig + "vyk2.VY2"});
}

TEST_F(LogiqueFenetre, FermetureArreteLeBalayageAvantLeReset) {
  port.branche(2, emulateur);
  demarre();
  ASSERT_TRUE(liaison.BrixoPresent);
  std::vector<std::string> ordre;
  // Each shutdown step records its turn; arreteAcquisitionEnCours also records how many resets had
  // been sent by then, only the start-up one, showing that the closing reset comes after the scan
  // stops.
  logique.arreteTimerAcquisition = [&] { ordre.push_back("timer"); };
  logique.arreteSortieAnalogique = [&] { ordre.push_back("SA"); };
  logique.arreteAcquisitionEnCours = [&] {
    ordre.push_back("balayage");
    ordre.push_back("resets " + std::to_string(compte("WRESET")));
  };
  logique.enregistreAssociation = [&] { ordre.push_back("association"); };
  // A non-zero ROM counter, expected back as ROM/Compteur when the window closes.
  liaison.CompteurROM = 5;
  logique.FormClose(utilisateur);
  // The acquisition's timer stops before anything else, so that no tick
  // polls an interface being stopped.
  EXPECT_EQ(ordre, (std::vector<std::string>{"timer", "SA", "balayage", "resets 1",
                                             "association"}));
  // Two resets in all, the start-up one and the closing one, which is the last command sent; after
  // it the interface counts as absent.
  EXPECT_EQ(compte("WRESET"), 2);
  EXPECT_EQ(journal.back(), "WRESET");
  EXPECT_FALSE(liaison.BrixoPresent);
  // Settings and placement to the user's key.
  EXPECT_EQ(utilisateur.valeurs.at("COM/Num"), "2");
  EXPECT_EQ(utilisateur.valeurs.at("ROM/Compteur"), "5");
  // No automatic counter entry is written.
  EXPECT_EQ(utilisateur.valeurs.count("Auto/Compteur"), 0u);
  EXPECT_EQ(utilisateur.valeurs.at("Window/Width"), "1072");
}

TEST_F(LogiqueFenetre, FermetureSansInterface) {
  demarre();
  bool arret = false;
  logique.arreteAcquisitionEnCours = [&] { arret = true; };
  logique.FormClose(utilisateur);
  // With no interface, closing stops no acquisition and sends nothing, yet the settings, the speed
  // included, are still written and the store is saved at least once.
  EXPECT_FALSE(arret);
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(utilisateur.valeurs.at("COM/Vitesse"), "1");
  EXPECT_GT(utilisateur.enregistrements, 0);
}

TEST_F(LogiqueFenetre, LaCleMachineDecideDuPort) {
  port.branche(1, emulateur);
  port.branche(5, emulateur);
  utilisateur.valeurs = {{"COM/Num", "5"}};
  // The machine store with Reco/Permis set overrides the user's COM/Num 5: the first port opened
  // is 1, and the link keeps it.
  machine.emplace();
  machine->valeurs = {{"Reco/Permis", "1"}};
  demarre();
  EXPECT_EQ(port.ouvertures().front(), 1);
  EXPECT_EQ(liaison.NumCom, 1);
}

TEST_F(LogiqueFenetre, IndiceEtReactivation) {
  demarre();
  logique.ShowHint("Recherche Brixo VYK II sur Comi");
  EXPECT_EQ(vue.legende, "Recherche Brixo VYK II sur Comi");
  // An empty hint restores the default caption, whose device name follows PuxActif.
  logique.ShowHint("");
  EXPECT_EQ(vue.legende, "Acquisition par Brixo VYK II pour Tavelmor");
  liaison.PuxActif = true;
  logique.ShowHint("");
  EXPECT_EQ(vue.legende, "Acquisition par Brixo PUX II pour Tavelmor");

  // The acquisition suspended while the user was in the companion program
  // resumes once, on the first activation.
  logique.DebutLectureParametres();
  EXPECT_EQ(vue.suspensions, 1);
  // ReactiverVYK marks a pending resume: the next ActivateApp ends the suspension and clears the
  // flag, so a second activation changes nothing.
  logique.ReactiverVYK = true;
  logique.ActivateApp();
  EXPECT_EQ(vue.suspensions, 0);
  EXPECT_FALSE(logique.ReactiverVYK);
  logique.ActivateApp();
  EXPECT_EQ(vue.suspensions, 0);
}

TEST_F(LogiqueFenetre, AProposEtAide) {
  port.branche(4, emulateur);
  demarre();
  // The about line names the port in use, and the acquisition is suspended while it shows and
  // resumed afterwards.
  logique.APropos("");
  EXPECT_EQ(vue.ligneAPropos, "BRIXO VYK2 V1.29 sur COM4");
  EXPECT_TRUE(vue.suspenduPendantAPropos);
  EXPECT_EQ(vue.suspensions, 0);

  // Without FichierCHM, help reports the missing file and opens nothing; once the flag is set,
  // help opens.
  logique.Aide();
  EXPECT_EQ(vue.erreurs, std::vector<std::string>{"Fichier VYK2.chm non trouvé"});
  EXPECT_EQ(vue.ouverturesAide, 0);
  logique.FichierCHM = true;
  logique.Aide();
  EXPECT_EQ(vue.ouverturesAide, 1);
}

TEST_F(LogiqueFenetre, TouchesEtQuitter) {
  int graphe = 0, voltmetre = 0;
  logique.basculeGraphePleinEcran = [&] { ++graphe; };
  logique.basculeVoltmetrePleinEcran = [&] { ++voltmetre; };
  EXPECT_TRUE(logique.FormKeyDown(TLogiqueFenetre::Touche::F5));
  EXPECT_TRUE(logique.FormKeyDown(TLogiqueFenetre::Touche::F6));
  EXPECT_EQ(graphe, 1);
  EXPECT_EQ(voltmetre, 1);
  // The space bar goes on to the focused control until the acquisition uses it.
  EXPECT_FALSE(logique.FormKeyDown(TLogiqueFenetre::Touche::espace));
  logique.toucheAcquisition = [] { return true; };
  EXPECT_TRUE(logique.FormKeyDown(TLogiqueFenetre::Touche::espace));

  bool timerArrete = false;
  // True only if the timer is stopped while the window is still open.
  logique.arreteTimerAcquisition = [&] { timerArrete = !vue.fermee; };
  logique.Quitter();
  EXPECT_TRUE(timerArrete);  // before the window closes
  EXPECT_TRUE(vue.fermee);
}

}  // namespace

namespace {

// The window's logic with the real configuration files.
class DemarrageConfig : public LogiqueFenetre {
 protected:
  // Creates bin so that the program's own file can be written, and routes reading and writing
  // through a real Tconfiguration; messageLectureConfig turns the read result and the name into
  // the message form LitConfig returns.
  DemarrageConfig() {
    std::filesystem::create_directories(dossier / "bin");
    // The acquisition's suspension, as deep as it stands.
    logique.debutLecture = [this] { ++vue.suspensions; };
    logique.finLecture = [this] { --vue.suspensions; };
    logique.LitConfig = [this](const std::string& nom) {
      lectures.push_back(nom);
      return messageLectureConfig(conf->lit(nom), nom);
    };
    logique.EcritConfig = [this](const std::string& nom) { return conf->EcritConfig(nom); };
  }
  // A fresh program state, as after a restart.
  void redemarre() {
    // The configuration is released before the graph it was built on is replaced, then rebuilt on
    // the new graph with the logic's config and the exchange infos.
    conf.reset();
    graphe = std::make_unique<TgrapheVYK>();
    conf = std::make_unique<Tconfiguration>(*graphe, logique.config, infos);
    lectures.clear();
    // Raising PremierTest again makes chargeConfigurationEnAttente load as it does at a first
    // detection.
    logique.PremierTest = true;
    logique.chargeConfigurationEnAttente();
  }
  // graphe is declared before conf because conf's initializer dereferences it; logique.config
  // belongs to the base class and is already built.
  std::unique_ptr<TgrapheVYK> graphe = std::make_unique<TgrapheVYK>();
  TinfosEchange infos;
  std::unique_ptr<Tconfiguration> conf = std::make_unique<Tconfiguration>(*graphe, logique.config, infos);
};

TEST_F(DemarrageConfig, ParDefautPuisRedemarrageLitLePersonnelPuisCeluiDuProgramme) {
  port.branche(1, emulateur);
  demarre();
  graphe->ModeAcq = AcqPoint;
  graphe->FrontSynchro = '1';
  // With the interface present, ConfigActuelle writes both the personal file and the program's own
  // file.
  logique.ConfigActuelle();
  const std::string personnel = logique.repertoireConfig + "vyk2.VY2";
  const std::string programme = (dossier / "bin" / "vyk2.VY2").string();
  ASSERT_TRUE(std::filesystem::exists(personnel));
  ASSERT_TRUE(std::filesystem::exists(programme));
  EXPECT_TRUE(vue.erreurs.empty());

  redemarre();
  // The personal file is read first and the program's file after it, so the program's file has the
  // last word.
  EXPECT_EQ(lectures, (std::vector<std::string>{personnel, programme}));
  EXPECT_EQ(graphe->ModeAcq, AcqPoint);
  EXPECT_EQ(graphe->FrontSynchro, '1');

  // The program's own file decides: what it holds now is what starts.
  std::ofstream(programme, std::ios::trunc) << "[Acquisition]\r\nMode=4\r\nDefaut=0\r\n";
  redemarre();
  EXPECT_EQ(lectures, (std::vector<std::string>{personnel, programme}));
  // Mode=4 from the rewritten program file comes back as AcqSortieAna, replacing AcqPoint.
  EXPECT_EQ(graphe->ModeAcq, AcqSortieAna);
}

// "Charger la dernière configuration au démarrage" ticked: the next start
// comes up as the program was left, whether or not a default configuration
// was made before.
TEST_F(DemarrageConfig, ChargerLaDerniereConfigurationReprendCelleDeLaFermeture) {
  const std::string personnel = logique.repertoireConfig + "vyk2.VY2";
  // Runs twice, without and then with an earlier default configuration; both files are removed
  // first so that each pass starts with neither.
  for (const bool defautAvant : {false, true}) {
    SCOPED_TRACE(defautAvant);
    std::filesystem::remove(personnel);
    std::filesystem::remove(dossier / "bin" / "vyk2.VY2");
    port.branche(1, emulateur);
    demarre();
    graphe->ModeAcq = AcqClavier;
    if (defautAvant) logique.ConfigActuelle();  // written with "Defaut" off
    graphe->ModeAcq = AcqPoint;
    graphe->FrontSynchro = '2';
    logique.config.SauverConfig = true;  // the option, kept in the user's key
    logique.FormClose(utilisateur);
    // The option is written to the user's key as Acquisition/Defaut.
    EXPECT_EQ(utilisateur.valeurs.at("Acquisition/Defaut"), "1");
    redemarre();
    // Only the personal file is read, and it holds the state at closing, AcqPoint and '2', not the
    // AcqClavier written before.
    EXPECT_EQ(lectures, std::vector<std::string>{personnel});
    EXPECT_EQ(graphe->ModeAcq, AcqPoint);
    EXPECT_EQ(graphe->FrontSynchro, '2');
    // Re-arms the first-start path and marks the interface absent so that the next pass's demarre
    // goes through start-up again.
    logique.premiereFois = true;
    liaison.BrixoPresent = false;
  }
}

TEST_F(DemarrageConfig, SansDroitSurLeFichierDuProgrammeLePersonnelDecide) {
  port.branche(1, emulateur);
  demarre();
  // The program's folder does not take files (here: it is not a folder).
  std::filesystem::remove_all(dossier / "bin");
  // A plain file named bin stands where the program's folder should be, so nothing can be created
  // inside it.
  std::ofstream(dossier / "bin") << "programme";
  graphe->ModeAcq = AcqCardiaque;
  logique.ConfigActuelle();
  // When the program's file cannot be written, ConfigActuelle turns SauverConfig on, and the
  // personal file is what starts next.
  EXPECT_TRUE(logique.config.SauverConfig);
  redemarre();
  EXPECT_EQ(lectures, std::vector<std::string>{logique.repertoireConfig + "vyk2.VY2"});
  EXPECT_EQ(graphe->ModeAcq, AcqCardiaque);
}

// An installed program's own file (the machine's) is the administrator's:
// "Config. actuelle = par défaut" never writes it, even where it could
// (root), and the personal file becomes the start-up one.
TEST_F(DemarrageConfig, LeFichierDUnProgrammeInstalleNEstJamaisEcrit) {
  const std::filesystem::path machine = dossier / "etc" / "vyk2.VY2";
  std::filesystem::create_directories(machine.parent_path());
  logique.fichierConfigProgramme = machine.string();
  // The program's file is moved to a machine folder that exists and is marked not modifiable, so
  // only that flag keeps the file unwritten.
  logique.configProgrammeModifiable = false;
  port.branche(1, emulateur);
  demarre();
  graphe->ModeAcq = AcqCardiaque;
  logique.ConfigActuelle();
  EXPECT_FALSE(std::filesystem::exists(machine));
  EXPECT_TRUE(logique.config.SauverConfig);
  redemarre();
  EXPECT_EQ(lectures, std::vector<std::string>{logique.repertoireConfig + "vyk2.VY2"});
  EXPECT_EQ(graphe->ModeAcq, AcqCardiaque);
}

TEST_F(DemarrageConfig, LesReglagesDuRegistreSontRelusEtReecrits) {
  utilisateur.valeurs = {{"VoieUtile/2", "1"}, {"VoieUtile/5", "1"}, {"SAemission/Num", "1"},
                         {"Affichage/Drag", "1"},  {"Acquisition/Defaut", "1"},
                         {"Deconnecte/Actif", "1"}, {"PUX2/connectique", "2"}, {"COM/PUX2", "1"}};
  demarre();
  // VoieUtile/2 and VoieUtile/5 are read as the bits vRelais and vGBF of voiesUtiles.
  EXPECT_EQ(logique.config.voiesUtiles, (1 << vRelais) | (1 << vGBF));
  EXPECT_EQ(logique.config.numEmission, 1);
  EXPECT_TRUE(logique.config.dragPermis);
  EXPECT_TRUE(logique.config.SauverConfig);
  logique.completeReglages = [](ReglagesRegistre& r) { r.loupe = true; };
  MagasinMemoire ecrit;
  // Closing into a fresh store shows exactly what is written, including the loupe flag added by
  // completeReglages.
  logique.FormClose(ecrit);
  const std::map<std::string, std::string> attendu{
      {"VoieUtile/2", "1"}, {"VoieUtile/0", "0"},    {"SAemission/Num", "1"},
      {"Affichage/Drag", "1"}, {"Affichage/Loupe", "1"}, {"Acquisition/Defaut", "1"},
      {"Deconnecte/Actif", "1"}, {"PUX2/connectique", "2"}, {"COM/PUX2", "1"},
      {"Point/Ordre", "1"},     {"VoieCalc/Permis", "0"}};
  // operator[] inserts an empty value for a missing key, so an absent entry fails with its key
  // printed rather than throwing.
  for (const auto& [cle, valeur] : attendu) EXPECT_EQ(ecrit.valeurs[cle], valeur) << cle;
}

}  // namespace
