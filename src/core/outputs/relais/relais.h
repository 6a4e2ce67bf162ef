#pragma once
// The relays SB0 and SB1 of the interface. The interface's state is never
// read back: the buttons' state is sent again whenever the interface may
// have lost it (each arming, a reconnection).
#include <string>
#include <vector>

namespace relais {

// The line one button sends when clicked: set when down, reset when up.
std::string commande(int numero, bool enfonce);
// SB1 then SB0, when the relays are in use; nothing otherwise.
std::vector<std::string> etat(bool proposes, bool sb1, bool sb0);

}  // namespace relais
