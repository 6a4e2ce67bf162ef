// Dates and times as typed or stored: read, refused, written back.
#include <gtest/gtest.h>

#include <string>

#include "core/fichiers/date_heure.h"

namespace {

TEST(DateHeure, LuesRefuseesEtRelues) {
  struct Cas {
    const char* texte;
    bool lisible;
  };
  const Cas cas[] = {
      {"13/12/2025 14:03:07", true}, {"1/2/24", true},        {"2025-12-13", true},
      {"13.12.2025 8:05", true},     {"29/02/2024", true},    {"29/02/2023", false},
      {"31/04/2025", false},         {"13/12/2025 24:00", false}, {"13/12", false},
      {"2025-13-01", false},         {"", false},
      // Beyond what the clock holds: refused rather than overflowing it.
      {"31-12-9991 0:00", false},    {"1/1/1600", false},     {"31/12/2261 23:59:59", true},
  };
  for (const Cas& c : cas) {
    TDateHeure t{};
    EXPECT_EQ(essaieTexteVersDateHeure(c.texte, t), c.lisible) << c.texte;
    if (!c.lisible) continue;
    TDateHeure relu{};
    ASSERT_TRUE(essaieTexteVersDateHeure(formatDateHeure(t), relu)) << formatDateHeure(t);
    EXPECT_EQ(relu, t) << c.texte;
  }
}

}  // namespace
