// Any command line (words separated by NUL bytes): the configuration file
// named is the words joined with single blanks, its extension is forced to
// ".VY2" on the last path component only, and the start-up choice only ever
// takes it when it exists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/shell/demarrage.h"

namespace {

bool existeSiPair(const std::string& chemin) { return chemin.size() % 2 == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> mots(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      mots.emplace_back();
    } else {
      mots.back().push_back(char(data[i]));
    }
  }
  const std::string nom = fichierLigneCommande(mots);
  std::string attendu;
  for (std::size_t i = 0; i < mots.size(); ++i) attendu += (i ? " " : "") + mots[i];
  if (nom != attendu) std::abort();

  const std::string force = forceExtension(nom, ".VY2");
  const auto slash = nom.rfind('/');
  const std::string dossier = slash == std::string::npos ? "" : nom.substr(0, slash + 1);
  if (force.compare(0, dossier.size(), dossier) != 0) std::abort();
  if (force.size() < 4) std::abort();
  std::string fin = force.substr(force.size() - 4);
  for (char& c : fin) c = char(std::toupper(static_cast<unsigned char>(c)));
  if (fin != ".VY2") std::abort();
  if (forceExtension(force, ".VY2") != force) std::abort();

  const ChoixConfigDemarrage c = choixConfigDemarrage(nom, "/home/eleve/.config/Tavelmor/", "/usr/bin/vyk2", existeSiPair);
  if (c.ligneCommande != (!nom.empty() && existeSiPair(nom))) std::abort();
  if (c.ligneCommande && c.premier != force) std::abort();
  if (!c.ligneCommande && c.premier != "/home/eleve/.config/Tavelmor/vyk2.VY2") std::abort();
  if (c.secours != "/usr/bin/vyk2.VY2") std::abort();
  return 0;
}
