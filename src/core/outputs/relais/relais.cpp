/*
 * Builds the relay command lines: one set or reset line for a clicked button, and the pair SB1
 * then SB0 when both states must be sent again.
 */
#include "core/outputs/relais/relais.h"

#include "core/link/commandes/commandes.h"

namespace relais {

std::string commande(int numero, bool enfonce) {
  return enfonce ? commandes::WSBIT(numero) : commandes::WRBIT(numero);
}

std::vector<std::string> etat(bool proposes, bool sb1, bool sb0) {
  if (!proposes) return {};
  return {commande(1, sb1), commande(0, sb0)};
}

}  // namespace relais
