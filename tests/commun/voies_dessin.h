#pragma once
// Twelve channels bound to a drawing's slots without an acquisition set: a
// time base in slot 1 (symbol t, in s) and plain voltage inputs in 2..12.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/channels/model/voie.h"
#include "core/channels/model/voie_non_ea.h"
#include "core/display/dessin/dessin_graphe.h"

namespace commun {

struct TvoiesDessin {
  // nom gives the symbol of the input in slot s; signifTemps is the time
  // base's meaning.
  TvoiesDessin(TsourceDessin& source, const std::function<std::string(int)>& nom,
               const std::string& signifTemps) {
    voies.push_back(std::make_unique<TvoieNonEA>("t", "s", signifTemps, 1));
    for (int s = 2; s <= nbreSlots; ++s) voies.push_back(std::make_unique<Tvoie>(nom(s), "V", "", s));
    for (int s = 1; s <= nbreSlots; ++s) source.voieBrixo[std::size_t(s)] = voies[std::size_t(s - 1)].get();
  }
  Tvoie& voie(int s) { return *voies[std::size_t(s - 1)]; }

  std::vector<std::unique_ptr<Tvoie>> voies;
};

}  // namespace commun
