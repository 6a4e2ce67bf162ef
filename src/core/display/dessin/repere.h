#pragma once
// A time mark of the acquisition set, as the drawing sees it; the drawing
// writes back where the mark's edit box goes (centred on the line).

#include <string>
#include <vector>

struct TrepereDessin {
  double Valeur = 0;
  std::string texte;
  int boiteGauche = 0;
  int boiteHaut = 0;
  int boiteLargeur = 0;
};

// Markers of the time axis.
using TlisteRepere = std::vector<TrepereDessin>;
