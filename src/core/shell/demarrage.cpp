/*
 * Helpers that name the configuration read at start-up. They join command-line words into one
 * name, force an extension while keeping one that differs only in case, and compare ignoring case.
 * They also test for a regular file and choose between the command-line file, the default vyk2
 * file and a fallback named after the program.
 */
#include "core/shell/demarrage.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

// For example, {"mon", "essai.VY2"} gives "mon essai.VY2" and an empty list gives "".
std::string fichierLigneCommande(const std::vector<std::string>& arguments) {
  // One blank between every two words, empty ones included ("" counts as a
  // word wherever it stands).
  std::string nom;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) nom += ' ';
    nom += arguments[i];
  }
  return nom;
}

std::string forceExtension(std::string_view nom, std::string_view extension) {
  // Only a dot after the last slash starts an extension, so "dir.v/fichier" becomes
  // "dir.v/fichier.VY2".
  const auto slash = nom.rfind('/');
  const auto debutNom = slash == std::string_view::npos ? 0 : slash + 1;
  auto point = nom.rfind('.');
  if (point == std::string_view::npos || point < debutNom) point = nom.size();
  // File names are case-sensitive here: "x.vy2" must not become a new "x.VY2".
  const auto actuelle = nom.substr(point);
  if (egalSaufCasse(actuelle, extension)) return std::string(nom);
  return std::string(nom.substr(0, point)) + std::string(extension);
}

bool egalSaufCasse(std::string_view a, std::string_view b) {
  // tolower works byte by byte, so multibyte characters compare only as equal bytes.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

bool fichierExiste(const std::string& chemin) {
  std::error_code ec;
  return std::filesystem::is_regular_file(chemin, ec);
}

ChoixConfigDemarrage choixConfigDemarrage(const std::string& ligneCommande,
                                          const std::string& repertoireConfig,
                                          const std::string& cheminProgramme,
                                          bool (*existe)(const std::string&)) {
  ChoixConfigDemarrage c;
  // The command-line name counts only when existe accepts it as typed. Otherwise "vyk2" is
  // appended directly to repertoireConfig, which therefore needs its trailing separator.
  if (!ligneCommande.empty() && existe(ligneCommande)) {
    c.premier = forceExtension(ligneCommande, ".VY2");
    c.ligneCommande = true;
  } else {
    c.premier = forceExtension(repertoireConfig + "vyk2", ".VY2");
  }
  c.secours = forceExtension(cheminProgramme, ".VY2");
  return c;
}
