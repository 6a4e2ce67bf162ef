#pragma once
// What the exports read besides the acquisition set: fields of the main
// window and of the page-information dialog.

#include <string>
#include <vector>

// The destinations of the page dialog's "Données vers &Tavelmor".
enum TdestinationTavelmor {
  dtNouveauFichier = 0,
  dtNouvellePage = 1,
  dtNouvelleColonne = 2,
  dtUnePageParGrandeur = 3,
};

struct TinfosEchange {
  std::string repertoireDonnees;  // ends with '/'
  std::string cheminProgramme;    // the running program
  std::string versionBrixo;       // the interface's version text
  std::string commentaire;        // page comment
  // Constant of the page.
  std::string nomConstante;
  std::string uniteConstante;
  // "Sauvegarder l'ordre d'acquisition en point par point".
  bool sauveNum = false;
  // "sur Front" of the point-by-point mode.
  bool surFront = false;
  // The page dialog's destination choice (NewPageCB): every transfer table
  // turns it to "Nouvelle &page", also copied or saved from the menu.
  int destination = dtNouveauFichier;
};

// The page-information dialog's fields the exports read.
struct TconstantePage {
  std::string NomEdit;
  std::string UniteEdit;
  std::string SignifEdit;
  std::string ValeurEdit;
  // Column 1 of GridEdit: the constant of page p at index p - 1.
  std::vector<std::string> GridEdit;
};
