/*
 * Checks the relay commands: each button's set or reset of one bit, and the whole state, bit 1
 * first, sent only when the relays are in use.
 */
#include "core/outputs/relais/relais.h"

#include <gtest/gtest.h>

namespace {

using V = std::vector<std::string>;

TEST(Relais, EachButtonSetsOrResetsItsOutput) {
  EXPECT_EQ(relais::commande(0, true), "WSBIT 0");
  EXPECT_EQ(relais::commande(0, false), "WRBIT 0");
  EXPECT_EQ(relais::commande(1, true), "WSBIT 1");
  EXPECT_EQ(relais::commande(1, false), "WRBIT 1");
}

TEST(Relais, TheWholeStateIsSentSb1FirstOnlyWhenTheRelaysAreInUse) {
  // The second flag drives bit 1, the third drives bit 0.
  EXPECT_EQ(relais::etat(true, true, false), (V{"WSBIT 1", "WRBIT 0"}));
  EXPECT_EQ(relais::etat(true, false, true), (V{"WRBIT 1", "WSBIT 0"}));
  EXPECT_EQ(relais::etat(false, true, true), V{});
}

}  // namespace
