#pragma once
// What the exports read besides the acquisition set: fields of the main
// window and of the page-information dialog.

#include <string>
#include <vector>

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
  // Destination choice of the page dialog on "Nouvelle &page".
  bool nouvellePage = false;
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
