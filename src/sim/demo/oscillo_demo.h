#pragma once
// VYK2_DEMO_OSCILLO, to look at the drawing before the mode dialog exists:
// words "grille", "separees" and "points" set those display options on
// whatever is drawn; "synthetique" draws a built-in sweep (a sine on the
// first input, a square on the second) instead of the recorded one.

#include <functional>
#include <string>

#include "core/acquisition/affichage/source_dessin.h"

namespace sim {

using TfournisseurDessin = std::function<TsourceDessin()>;

// The words asked for (empty: no demonstration).
std::string optionsDemoOscillo();

// The drawing's source as the words ask, around the window's own.
TfournisseurDessin fournisseurDemo(const std::string& options, TfournisseurDessin fenetre);

}  // namespace sim
