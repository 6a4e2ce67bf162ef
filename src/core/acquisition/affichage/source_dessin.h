#pragma once
// What the drawing reads of the acquisition set: its slots as curves, the
// counts, the modes, the saved pages, the markers and the display options.

#include "core/display/dessin/dessin_graphe.h"

class TgrapheVYK;

TsourceDessin sourceDessin(TgrapheVYK& g);
