#include "core/shell/serveur_commandes.h"

#include <exception>

#include "core/base/messages_appelant.h"
#include "core/shell/demarrage.h"
#include "core/shell/logique_fenetre.h"

namespace {

std::string majuscules(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return r;
}

// A name as the answer quotes it: a command may carry anything at all, and
// no path is longer than this.
std::string nomCite(const std::string& nom) {
  constexpr std::size_t maxi = 4096;
  return nom.size() <= maxi ? nom : nom.substr(0, maxi) + "\u2026";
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

TreponseServeur TServeurDDE::ServeurDDEExecuteMacro(std::string_view lignes) {
  return lance(lignes, false);
}

TreponseServeur TServeurDDE::commandeSecondLancement(std::string_view lignes) {
  return lance(lignes, true);
}

TreponseServeur TServeurDDE::lance(std::string_view lignes, bool memeFichierRelu) {
  TmessagesAppelant messages;
  TreponseServeur r;
  try {
    if (const auto c = analyseCommande(lignes)) r = execute(*c, memeFichierRelu);
  } catch (const std::exception& e) {
    // A command from outside never disturbs the program; its caller learns
    // that it failed.
    r = {TreponseServeur::Issue::refusee, std::string("La commande a \u00e9chou\u00e9 : ") + e.what()};
  } catch (...) {
    r = {TreponseServeur::Issue::refusee, "La commande a \u00e9chou\u00e9"};
  }
  if (!messages.messages().empty()) {
    if (r.issue == TreponseServeur::Issue::faite) r.issue = TreponseServeur::Issue::avertissement;
    r.message += (r.message.empty() ? "" : " ; ") + messages.texte();
  }
  return r;
}

TreponseServeur TServeurDDE::execute(const TcommandeServeur& c, bool memeFichierRelu) {
  using Issue = TreponseServeur::Issue;
  const std::string mot = majuscules(c.mot);
  if (mot == "CONFIG|LOAD" || mot == "FILE|LOAD") {
    if (c.argument.empty()) return {};
    const std::string nom = fichierACharger(c.argument);
    if (nom.empty())
      return {Issue::refusee, "Fichier " + nomCite(forceExtension(c.argument, ".VY2")) + " introuvable"};
    if (nom == logique_.config.nomFichierConfig && !memeFichierRelu)
      return {Issue::faite, "Configuration " + nomCite(nom) + " d\u00e9j\u00e0 charg\u00e9e"};
    const std::string erreur = logique_.chargeConfiguration(nom);
    if (!erreur.empty()) return {Issue::refusee, erreur};
  } else if (mot == "CONFIG|SAVE" || mot == "FILE|SAVE") {
    if (c.argument.empty()) return {};
    if (!logique_.EcritConfig) return {Issue::refusee, "Enregistrement des configurations indisponible"};
    const std::string erreur = logique_.EcritConfig(c.argument);
    if (!erreur.empty())
      return {Issue::refusee,
              "Impossible d'enregistrer la configuration " + nomCite(c.argument) + " : " + erreur};
  } else if (mot == "FOCUS" || mot == "GETDATA") {
    if (prendFocus) prendFocus();
  }
  return {};
}
