#pragma once
// Texts of the acquisition control, exactly as the window shows them.

#include <cstdint>
#include <string>

namespace texteAcq {

// Shown unchanged in the status panel, leading bar included.
inline constexpr const char* invitation =
    "|Cliquer \"Acquisition\" ou frapper la barre d'espace pour d\u00e9marrer l'enregistrement";
inline constexpr const char* attenteDeclenchement = "Attente de d\u00e9clenchement";
inline constexpr const char* attenteValeurs = "Attente des valeurs envoy\u00e9es par Brixo";
inline constexpr const char* terminee = "Acquisition termin\u00e9e";
inline constexpr const char* clavier =
    "Taper la valeur en haut \u00e0 droite puis valider pour enregistrer le point courant";
inline constexpr const char* attenteModification = "Attente de modification de l'entr\u00e9e";
inline constexpr const char* demarrageClap = "D\u00e9marrage de l'acquisition sur CLAP";
inline constexpr const char* fourche = "Fourche optique";
inline constexpr const char* pointFront = "Poincar\u00e9";
inline constexpr const char* pointAutomatique =
    "D\u00e9cocher \"Automatique\" pour arr\u00eater l'acquisition";
inline constexpr const char* pointManuel =
    "Cliquer \"Acquisition\" ou frapper la barre d'espace pour enregistrer le point courant";
inline constexpr const char* signalNonTrouve = "Signal non trouv\u00e9";
inline constexpr const char* monocoupObligatoire = "Monocoup obligatoire";
inline constexpr const char* bougePux = "Bouge PUX2 ?";
inline constexpr const char* modeNonPux =
    "Mode non disponible avec la PUX II : acquisition temporelle";
inline constexpr const char* suppression = "Suppression de l'acquisition courante";
inline constexpr const char* frequenceSA =
    "Fr\u00e9quence d'\u00e9chantillonnage SA entre 30 Hz et 50 kHz";
inline constexpr const char* indiceEnregistrePoint = "|Enregistre le point courant";
inline constexpr const char* indiceLance = "|Lance l'acquisition";
inline constexpr const char* pivaneLacher = "Cliquer sur \"Acquisition\" puis l\u00e2cher le mobile";
inline constexpr const char* questionDeconnecte = "Acquisition d\u00e9connect\u00e9e avec param\u00e8tres courants";
// Our own: added to the status of a fetch of the recording left in the
// interface that did not bring every value exactly (line cut, cable
// pulled, a byte lost): the interface keeps it and it is fetched again.
inline constexpr const char* recuperationIncomplete = "enregistrement conserv\u00e9 dans l'interface";
// Our own: status panel 1 (50 pixels wide) after the interface came back,
// when the recording that was running when it went away ended with the
// points received.
inline constexpr const char* interrompue = "Coup\u00e9e";
// Our own: a mode whose recording this version does not carry out yet says so
// instead of pretending to record.
inline constexpr const char* nonDisponible = "Mode non disponible dans cette version";
// Our own: status panel 1 when an automatic backup could not be written
// (the backups stop), followed by the reason.
inline constexpr const char* sauvegardeArretee = "Sauvegarde automatique arr\u00eat\u00e9e";

// Our own: status panel 0 at the end of a sweep that has fewer points than
// it was to have (stopped, timed out, cut by a line fault), and the words
// added when its stream did not hold its points exactly (a byte lost or one
// too many: values after it are shifted).
inline std::string incomplete(std::int32_t recus, std::int32_t total) {
  return "Acquisition incompl\u00e8te : " + std::to_string(recus) + " points sur " + std::to_string(total);
}
inline constexpr const char* decalees = "valeurs d\u00e9cal\u00e9es (octet perdu ou en trop)";
// The status of a sweep that ended as it did.
inline std::string finBalayage(std::int32_t recus, std::int32_t total, bool decale) {
  if (recus >= total) return decale ? std::string(terminee) + " : " + decalees : std::string(terminee);
  return incomplete(recus, total) + (decale ? std::string(", ") + decalees : std::string());
}

}  // namespace texteAcq
