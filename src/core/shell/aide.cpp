#include "core/shell/aide.h"

#include <utility>

namespace {

// Several dialogs may share a page; a page not written yet falls back to the
// table of contents when it is opened.
constexpr std::pair<int, const char*> sujets[] = {
    {0, "options.html"},         {806, "options.html"},      {25, "options.html"},
    {3, "protocole.html"},       {4, "modes.html"},       {5, "synchronisation.html"}, {7, "voie.html"},
    {17, "voie.html"},           {8, "frequencemetre.html"}, {9, "sortie_analogique.html"},
    {10, "capteurs.html"},       {11, "etalonnage.html"},    {14, "codeur.html"},
    {19, "generateurs.html"},    {20, "voie_calculee.html"},   {21, "nerf.html"},
    {22, "ultrasons.html"},
};

}  // namespace

std::string pageAide(int contexte) {
  for (const auto& [n, page] : sujets)
    if (n == contexte) return page;
  return pageSommaire;
}
