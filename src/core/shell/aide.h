#pragma once
// The program's help: French HTML pages, one per dialog with a help button,
// reached by the context numbers the dialogs ask for.
#include <string>

// The table of contents ("Aide" of the main window, unknown contexts).
inline constexpr int aideSommaire = -1;
inline constexpr char pageSommaire[] = "index.html";

// The page of a context number; the table of contents for an unknown one.
std::string pageAide(int contexte);
