#pragma once
// The program's help: French HTML pages, one per dialog with a help button,
// reached by the context numbers the dialogs ask for.
#include <string>
#include <vector>

// The table of contents ("Aide" of the main window, unknown contexts).
inline constexpr int aideSommaire = -1;
inline constexpr char pageSommaire[] = "index.html";

// The context numbers of the windows.
namespace aide {
inline constexpr int options = 0;
inline constexpr int configuration = 3;
inline constexpr int modes = 4;
inline constexpr int synchronisation = 5;
inline constexpr int voie = 7;
inline constexpr int frequencemetre = 8;
inline constexpr int sortieAnalogique = 9;
inline constexpr int capteurs = 10;
inline constexpr int etalonnage = 11;
inline constexpr int codeur = 14;
inline constexpr int branchementDifferentiel = 17;
inline constexpr int voieCalculee = 19;
inline constexpr int syntaxeFormule = 20;
inline constexpr int nerf = 21;
inline constexpr int ultrasons = 22;
inline constexpr int optionsEmission = 25;
inline constexpr int optionsF1 = 806;
// Windows the numbering above leaves out (the generator's button shares 19
// with the computed channel there: each gets its own page here).
inline constexpr int generateurs = 1001;
inline constexpr int fourche = 1002;
inline constexpr int tavelmor = 1003;
inline constexpr int miseAJour = 1004;
}  // namespace aide

// The page of a context number, with its "#section" when it has one; the
// table of contents for an unknown one.
std::string pageAide(int contexte);
// Every context number the program knows.
std::vector<int> contextesAide();
