#pragma once
// Settings an experiment's configuration carries that no channel or
// acquisition object holds: the protocol texts, the enabled features and
// the controls of modes and windows still to come. (The page constant is
// the exchange's, TinfosEchange, which the page dialog edits.)
#include <cstdint>
#include <string>

#include "core/channels/model/enumerations.h"
#include "core/numbers/nombres.h"

struct TreglagesConfig {
  // "Renseignements généraux sur le protocole".
  std::string titreProtocole;
  std::string commProtocole;
  int NbreMoyCardiaque = 30;
  // The personal configuration is the start-up one.
  bool SauverConfig = false;
  int NbreHarmoniqueAff = 64;
  int NbreFreqAff = 1024;
  // Enabled features, bit TvoieUtile.
  std::uint8_t voiesUtiles = 0;
  bool dragPermis = true;
  // Relay buttons "SB1", "SB0" down: SB1 alone at start (a file without
  // them puts both down).
  bool relais1 = true;
  bool relais0 = false;
  // Point mode: numbering in exports, "Automatique", "sur Front", "Un point
  // sur", and the automatic mode's "%".
  bool sauveNum = true;
  bool pointAuto = true;
  bool pointPoincare = false;
  int unSurN = 1;
  int pourCentAuto = 1;
  // Analog-output emission set-up.
  int numEmission = 0;
  bool emissionActive = false;
  // Second timer: period in seconds and permission.
  int DeltatTop = 1;
  bool TopPermis = false;
  TDateHeure DebutAcquisition{};
  TDateHeure derniereSauvegarde{};
  // The configuration file last read or written.
  std::string nomFichierConfig;

  bool voieUtile(TvoieUtile v) const { return (voiesUtiles >> v) & 1u; }
  void fixeVoieUtile(TvoieUtile v, bool oui) {
    voiesUtiles = oui ? std::uint8_t(voiesUtiles | (1u << v)) : std::uint8_t(voiesUtiles & ~(1u << v));
  }
};
