#pragma once
// The trigger modes as the user meets them: the dialog's choice, the name
// the window shows, what each does to single shot, and the ranges of the
// trigger settings.

#include <array>
#include <cstdint>

#include "core/channels/model/enumerations.h"

class TgrapheVYK;

// What a trigger mode does to single shot.
enum class TregleMonocoup {
  auChoix,         // the user chooses
  auChoixSiPermis, // the user chooses when the firmware allows it, else off
  jamais,          // always off
  toujours,        // always on
  inchange         // left as it is (its check box is hidden)
};

struct TdescriptionSynchro {
  TModeSynchro mode;
  const char* choix;  // the dialog's radio button, with its mnemonic
  const char* nom;    // the name the trigger summary shows
  TregleMonocoup monocoup;
};

inline constexpr std::array<TdescriptionSynchro, 8> tableSynchro{{
    {S_front, "&Front", "Front", TregleMonocoup::auChoix},
    {S_seuil, "&Seuil", "Seuil", TregleMonocoup::auChoixSiPermis},
    {S_relaxe, "&Relax\u00e9", "Relax\u00e9", TregleMonocoup::jamais},
    {S_clavier, "&Clavier", "Barre d'espace", TregleMonocoup::toujours},
    {S_nerf, "&Nerf", "Stimulation de nerf", TregleMonocoup::toujours},
    {s_bouge, "&Bouge", "Bouge", TregleMonocoup::toujours},
    {s_brulon, "Brulon", "D\u00e9marrage sur CLAP", TregleMonocoup::inchange},
    {s_sodar, "Sodar", "Sodar", TregleMonocoup::toujours},
}};

// The row of a mode; a stored value out of range reads as the keyboard start.
const TdescriptionSynchro& descriptionSynchro(TModeSynchro mode);
// A stored ordinal as a mode (out of range: the keyboard start).
TModeSynchro modeSynchroDe(std::int32_t valeur);

// Threshold signal types of the VYK II ("ModeSeuil").
inline constexpr std::array<const char*, 3> typesSeuil{"r\u00e9p\u00e9titif", "rapide", "lent"};

// The texts of the dialog and of the threshold help, as the user reads them.
namespace texteSynchro {
inline constexpr const char* titreAideSeuil = "Aide synchro seuil";
inline constexpr std::array<const char*, 12> aideSeuil{
    "La voie de synchronisation est la voie EAD1",
    "",
    "Mode r\u00e9p\u00e9titif : la synchronisation effectue un test pour effectuer une ",
    "\"bonne\" synchronisation et ce test consomme un passage du seuil, ce mode ",
    "de fonctionnement n\u00e9cessite donc un signal r\u00e9p\u00e9titif.",
    "",
    "Mode rapide (>1 kHz) : aucun test, ni filtrage : utile pour les synchro ",
    "monocoup.",
    "",
    "Mode lent : afin d\u2019\u00e9viter des synchronisations intempestives dues aux bruits ",
    "sur le signal, un filtre est appliqu\u00e9 de fa\u00e7on \u00e0 \u00e9viter des d\u00e9clenchements sur ",
    "des bruits."};
inline constexpr std::array<const char*, 8> sodar{
    "SODAR",
    "Emetteur r\u00e9cepteur d'ultrason 40 kHz",
    "Une frappe de la barre d'espace va ",
    "d\u00e9clencher une salve de 1 ms ",
    "(excitation 0,6 ms + pause 0,4 ms)",
    "puis le capteur passera en  mode ",
    "r\u00e9ception.",
    "R\u00e9ception sur EA1 et EA0 (amplifi\u00e9)"};
inline constexpr std::array<const char*, 2> miseAJourRom{"Le mode monocoup n\u00e9cessite une",
                                                         "mise \u00e0 jour de la ROM de VYK2"};
inline constexpr const char* surEAD1 = "Synchronisation sur EAD1";
inline constexpr const char* aideTypeSignal = "Aide choix type de signal";
}  // namespace texteSynchro

namespace bornesSynchro {

struct Tplage {
  std::int32_t mini;
  std::int32_t maxi;
  std::int32_t borne(std::int32_t v) const { return v < mini ? mini : v > maxi ? maxi : v; }
  bool contient(std::int32_t v) const { return v >= mini && v <= maxi; }
};

// Threshold codes: 8-bit on the VYK II, 12-bit on the PUX II.
inline constexpr Tplage seuilVYK{6, 250};
inline constexpr Tplage seuilPUX{96, 4000};
inline constexpr Tplage seuilFichierVYK{8, 248};
inline constexpr Tplage seuilFichierPUX{48, 4048};
inline Tplage seuil(bool pux) { return pux ? seuilPUX : seuilVYK; }
inline std::int32_t seuilMilieu(bool pux) { return pux ? 2048 : 128; }
// A threshold read from a configuration file: the middle code when outside
// what a file may hold.
std::int32_t seuilLu(std::int32_t valeur, bool pux);

inline constexpr Tplage deltaBouge{1, 256};
inline constexpr Tplage typeSeuil{0, 2};
inline constexpr Tplage preAcq{0, 100};
inline constexpr int premiereEntree = 6;
inline constexpr int derniereEntree = 10;

}  // namespace bornesSynchro

// Every trigger setting of the set (and the stimulation settings of its
// analog output) within its range, whatever wrote it.
void borneReglagesSynchro(TgrapheVYK& g, bool pux);
