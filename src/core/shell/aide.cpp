/*
 * Maps the context numbers that dialogs pass to the help page they open. One table does this and
 * also lists every known context; a page may be followed by a "#section" anchor.
 */
#include "core/shell/aide.h"

#include <utility>

namespace {

// Several windows may share a page.
constexpr std::pair<int, const char*> sujets[] = {
    {aide::options, "options.html"},
    {aide::optionsF1, "options.html"},
    {aide::optionsEmission, "options.html"},
    {aide::configuration, "protocole.html"},
    {aide::modes, "modes.html"},
    {aide::synchronisation, "synchronisation.html"},
    {aide::voie, "voie.html"},
    {aide::branchementDifferentiel, "voie.html#branchement"},
    {aide::frequencemetre, "frequencemetre.html"},
    {aide::sortieAnalogique, "sortie_analogique.html"},
    {aide::capteurs, "capteurs.html"},
    {aide::etalonnage, "etalonnage.html"},
    {aide::codeur, "codeur.html"},
    {aide::voieCalculee, "voie_calculee.html"},
    {aide::syntaxeFormule, "voie_calculee.html#syntaxe"},
    {aide::generateurs, "generateurs.html"},
    {aide::fourche, "fourche.html"},
    {aide::tavelmor, "tavelmor.html"},
    {aide::miseAJour, "mise_a_jour.html"},
    {aide::nerf, "nerf.html"},
    {aide::ultrasons, "ultrasons.html"},
};

}  // namespace

// A linear scan returns the page of the first matching row. A context absent from the table,
// aideSommaire included, falls back to the table of contents.
std::string pageAide(int contexte) {
  for (const auto& [n, page] : sujets)
    if (n == contexte) return page;
  return pageSommaire;
}

// Contexts come back in table order, one per row.
std::vector<int> contextesAide() {
  std::vector<int> c;
  for (const auto& s : sujets) c.push_back(s.first);
  return c;
}
