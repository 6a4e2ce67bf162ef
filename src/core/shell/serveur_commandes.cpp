#include "core/shell/serveur_commandes.h"

#include "core/shell/demarrage.h"
#include "core/shell/logique_fenetre.h"

namespace {

std::string majuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

}  // namespace

std::optional<TcommandeServeur> analyseCommande(std::string_view texte) {
  // Lines end with CR LF, LF or CR; a break at the very end opens no line.
  const std::size_t fin = texte.find_first_of("\r\n");
  if (fin == std::string_view::npos) {
    if (texte.empty()) return std::nullopt;
  } else {
    std::size_t suite = fin + 1;
    if (texte[fin] == '\r' && suite < texte.size() && texte[suite] == '\n') ++suite;
    if (suite != texte.size()) return std::nullopt;
    texte = texte.substr(0, fin);
  }
  TcommandeServeur c;
  const std::size_t ouvre = texte.find('(');
  c.mot = std::string(texte.substr(0, ouvre));
  if (ouvre != std::string_view::npos) {
    // The last ")" rather than the first: a file manager's copies are named
    // "manip (2).vy2", and such a path must arrive whole.
    const std::size_t ferme = texte.rfind(')');
    if (ferme != std::string_view::npos && ferme > ouvre)
      c.argument = std::string(texte.substr(ouvre + 1, ferme - ouvre - 1));
  }
  return c;
}

TServeurDDE::TServeurDDE(TLogiqueFenetre& logique) : fichierExiste(::fichierExiste), logique_(logique) {}

std::string TServeurDDE::fichierACharger(const std::string& argument) const {
  const std::string nom = forceExtension(argument, ".VY2");
  if (fichierExiste(nom)) return nom;
  // The association opens ".vy2" in any case.
  const std::string base = nom.substr(0, nom.size() - 4);
  for (const char* ext : {".VY2", ".vy2", ".Vy2", ".vY2"})
    if (fichierExiste(base + ext)) return base + ext;
  return {};
}

void TServeurDDE::ServeurDDEExecuteMacro(std::string_view lignes) {
  try {
    if (const auto c = analyseCommande(lignes)) execute(*c, false);
  } catch (...) {
    // A command from outside never disturbs the program.
  }
}

void TServeurDDE::commandeSecondLancement(std::string_view lignes) {
  try {
    if (const auto c = analyseCommande(lignes)) execute(*c, true);
  } catch (...) {
  }
}

void TServeurDDE::execute(const TcommandeServeur& c, bool memeFichierRelu) {
  const std::string mot = majuscules(c.mot);
  if (mot == "CONFIG|LOAD" || mot == "FILE|LOAD") {
    if (c.argument.empty()) return;
    const std::string nom = fichierACharger(c.argument);
    if (nom.empty() || (nom == logique_.config.nomFichierConfig && !memeFichierRelu)) return;
    logique_.chargeConfiguration(nom);
  } else if (mot == "CONFIG|SAVE" || mot == "FILE|SAVE") {
    if (c.argument.empty() || !logique_.EcritConfig) return;
    logique_.EcritConfig(c.argument);
  } else if (mot == "FOCUS" || mot == "GETDATA") {
    if (prendFocus) prendFocus();
  }
}
