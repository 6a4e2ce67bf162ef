#pragma once
// The main window's own logic: start-up, first activation, the application
// hooks, the commands of the shell and closing. The Qt window renders it.
#include <functional>
#include <string>

#include "core/link/liaison.h"
#include "core/shell/aide.h"
#include "core/shell/grec.h"
#include "core/shell/reglages.h"
#include "core/shell/reglages_config.h"
#include "core/shell/vue_fenetre.h"

class TLogiqueFenetre {
 public:
  TLogiqueFenetre(IVueFenetre& vue, TLiaison& liaison);

  // --- process-wide, set before FormCreate ---
  std::string repertoireDonnees;  // ends with '/'
  std::string repertoireConfig;   // ends with '/'
  std::string cheminProgramme;    // the program file itself
  // The configuration file named on the command line (may be empty).
  std::string fichierLigneCommande;

  // --- fields ---
  bool premiereFois = true;
  bool PremierTest = true;
  bool FichierCHM = false;
  bool isXP = false;
  bool ReactiverVYK = false;
  TFiltreGrec filtreGrec;  // holds GrecActif
  std::string CfgVYKPath;
  bool Sauvegarde = true;
  // What configurations carry beside the acquisition set: the start-up
  // choice SauverConfig, the cardiac and spectrum counts, the features,
  // the file last read or written (nomFichierConfig) ...
  TreglagesConfig config;
  std::string repertoireTavelmor;  // the companion program's folder
  // The program's own configuration (beside the program, or in its data
  // folder when installed); the program's path with ".VY2" when empty.
  std::string fichierConfigProgramme;
  // Whether "Config. actuelle = par défaut" writes the program's own file:
  // only one beside a program run from its own folder. An installed
  // program's is the machine's, an administrator's to put there, never
  // written by whoever runs the program (root included).
  bool configProgrammeModifiable = true;
  // The computer's settings as last read, for those no object holds.
  ReglagesRegistre registre;

  // --- what later subsystems plug in (empty: nothing to do yet) ---
  // Reads a configuration file; "" when read, else the French reason.
  std::function<std::string(const std::string& nom)> LitConfig;
  // Writes the configuration; "" when written, else the French reason.
  std::function<std::string(const std::string& nom)> EcritConfig;
  // Adds to the computer's settings what the acquisition set holds.
  std::function<void(ReglagesRegistre&)> completeReglages;
  // Applies every setting to the window and arms the acquisition.
  std::function<void()> AfficheReglage;
  // The interface came back after it went away (acquisition control).
  std::function<void()> interfaceRetrouvee;
  // Then the output windows send what they show again.
  std::function<void()> sortiesRetablies;
  // Closing: analog output, then any recording under way (a cardiac one
  // included: its mode's suspension stops it).
  std::function<void()> arreteSortieAnalogique;
  std::function<void()> arreteAcquisitionEnCours;
  // Closing, first: a long sweep may be left to the interface (which then
  // is neither stopped nor reset).
  std::function<void()> proposeModeDeconnecte;
  // Registers the file association of configuration files.
  std::function<void()> enregistreAssociation;
  // Full-screen graph and voltmeter, and the acquisition key.
  std::function<void()> basculeGraphePleinEcran;
  std::function<void()> basculeVoltmetrePleinEcran;
  std::function<bool()> toucheAcquisition;  // true when the key was used
  // Suspends and resumes the acquisition around a dialog (the acquisition
  // counts nested suspensions), and stops its timer on closing.
  std::function<void()> debutLecture;
  std::function<void()> finLecture;
  std::function<void()> arreteTimerAcquisition;

  // FormCreate, from step 5: defaults, then the registry (user key, then the
  // machine key when it exists).
  void FormCreate(const IMagasinReglages& utilisateur, const IMagasinReglages* machine);

  // Every activation of the window; the first one detects the interface and
  // restores the placement from the user's key.
  void FormActivate(const IMagasinReglages& utilisateur);

  // From the link after a successful detection.
  void chargeConfigurationEnAttente();
  // After each set-up of a detected interface: the start-up configuration
  // the first time, the acquisition's own resumption afterwards.
  void interfaceInstallee();

  // FormClose: interface, association, the personal configuration when it
  // is the start-up one (SauverConfig), the settings and the placement to
  // the user's key. The machine's key is never written here: a program run
  // by root (sudo) would otherwise decide every user's settings.
  void FormClose(IMagasinReglages& utilisateur);

  // --- application hooks ---
  // ShowHint: `indice` is the long part of the current hint (may be empty).
  void ShowHint(const std::string& indice);
  void ActivateApp();
  // Keyboard filter for one character; returns the character to deliver.
  char32_t filtreClavier(char32_t code, bool controle) {
    return filtreGrec.filtreCaractere(code, controle);
  }

  // --- commands ---
  enum class Touche { F5, F6, espace };
  // FormKeyDown; true when the key was used (then no control gets it).
  bool FormKeyDown(Touche t);
  void APropos(const std::string& versionPux);
  // The help at a context number's page (the contents by default).
  void Aide(int contexte = aideSommaire);
  void Quitter();
  void DebutLectureParametres();
  void FinLectureParametres();

  // Registry values as they stand now (for writing).
  ReglagesRegistre reglagesActuels() const;

  // A configuration given from outside (the session bus, a second start):
  // any sweep under way is stopped first, so that nothing of the file
  // meets an interface still streaming; a file read is applied, one refused
  // leaves everything as it was, recording included. The refusal, empty when read.
  std::string chargeConfiguration(const std::string& nom);

  // "Config. actuelle = par défaut": the configuration goes to the
  // program's own file and to the personal one.
  void ConfigActuelle();
  // The personal configuration and the program's own one.
  std::string fichierPersonnel() const;
  std::string fichierProgramme() const;

 private:
  bool litConfiguration(const std::string& nom);

  IVueFenetre& vue_;
  TLiaison& liaison_;
};
