/*
 * Turns stored trigger values back into valid ones. Ordinals outside the mode table become the
 * keyboard start. File thresholds outside the file range become the middle code.
 * borneReglagesSynchro clamps each trigger setting of the set in place.
 */
#include "core/acquisition/declenchement/synchro.h"

#include "core/acquisition/ensemble/ensemble.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

const TdescriptionSynchro& descriptionSynchro(TModeSynchro mode) {
  // The table is indexed by the mode's ordinal, so its rows must stay in enum order.
  return tableSynchro[mode < tableSynchro.size() ? mode : S_clavier];
}

TModeSynchro modeSynchroDe(std::int32_t valeur) {
  return valeur >= 0 && valeur < std::int32_t(tableSynchro.size()) ? TModeSynchro(valeur)
                                                                    : S_clavier;
}

namespace bornesSynchro {

std::int32_t seuilLu(std::int32_t valeur, bool pux) {
  // File ranges differ from the dialog ranges. Example: VYK II 250 is outside 8..248 and reads as
  // 128; PUX II 4050 is outside 48..4048 and reads as 2048.
  return (pux ? seuilFichierPUX : seuilFichierVYK).contient(valeur) ? valeur : seuilMilieu(pux);
}

}  // namespace bornesSynchro

void borneReglagesSynchro(TgrapheVYK& g, bool pux) {
  using namespace bornesSynchro;
  g.ModeSynchro = modeSynchroDe(g.ModeSynchro);
  // Edge inputs are the characters '0' to '2'; any other becomes '0'.
  if (g.FrontSynchro < '0' || g.FrontSynchro > '2') g.FrontSynchro = '0';
  g.seuilSynchro = seuil(pux).borne(g.seuilSynchro);
  g.modeSeuilSynchroVYK2 = typeSeuil.borne(g.modeSeuilSynchroVYK2);
  g.deltaBouge = deltaBouge.borne(g.deltaBouge);
  const Tplage entrees{premiereEntree, derniereEntree};
  // The movement input is clamped to slots 6..10. The threshold input is left untouched here.
  g.voieBouge = entrees.borne(g.voieBouge);
  g.sortieAnalogique->borneStimulation();
}
