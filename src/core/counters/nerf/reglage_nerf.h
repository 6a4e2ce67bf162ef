#pragma once
// What "OK" of the nerve-stimulation set-up does to the acquisition set,
// without the widgets: the modules' inputs, the stimulation trigger on
// SA1, a time sweep drawn one band per curve.

class TgrapheVYK;

// The dialog's pages: both modules, or the stimulation module alone.
enum class TpageNerf { stimulationReception, stimulationSeule };

// Inputs of the modules: the stimulation's return on socket G, the
// reception on socket H.
struct TentreesNerf {
  int stimulation;
  int reception;
};
TentreesNerf entreesNerf(bool pux);

void appliqueNerf(TgrapheVYK& graphe, TpageNerf page, bool pux);
