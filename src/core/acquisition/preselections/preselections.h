#pragma once
// Two ready-made settings of the acquisition set for measuring how a circuit
// responds to the frequency of the generator that drives it.

#include <string>
#include <vector>

class TgrapheVYK;

namespace preselection {

// "Phase/Valeur eff.": the phase and RMS modules (avecPhase) or the RMS
// module alone. The analog inputs are set aside, then the module's outputs
// become the active inputs with their sensors, the frequency of EF1 (EF0 on
// the PUX II) the abscissa, one point at a time.
void phaseValeurEfficace(TgrapheVYK& g, bool avecPhase, bool pux);

// The wiring notes of the dialog's pages: [0] phase and RMS, [1] RMS alone.
std::vector<std::string> notesBranchement(int page, bool pux);
inline constexpr const char* titrePages[2] = {"Modules phase et valeur efficace",
                                              "Module valeur efficace seul"};

// "Phase TBF": every slot inactive, the low-frequency phase mode with its
// phase channel "phi" in degrees and its frequency "f" up to 300 Hz.
void phaseTBF(TgrapheVYK& g);
inline constexpr const char* questionPhaseTBF = "Mesure de phase en basse fréquence (<300 Hz)";

}  // namespace preselection
