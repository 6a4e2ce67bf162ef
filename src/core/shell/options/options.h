#pragma once
// The program-wide choices of the options dialog, gathered from where they
// live (link, shell settings, acquisition set) and put back there.

#include <array>
#include <string>

class TLogiqueFenetre;
class TLiaison;
class TgrapheVYK;

// Lines of the optional-channel list. Six of them have a flag; the others
// (binary input and output, burette) need no setting and are shown only.
inline constexpr int nbreLignesOptionnelles = 9;
extern const std::array<const char*, nbreLignesOptionnelles> lignesOptionnelles;
// The TvoieUtile flag of a line, or -1.
int voieUtileDeLigne(int ligne);

struct ToptionsProgramme {
  std::string repertoireConfig;
  std::string repertoireTavelmor;
  int numCom = 1;
  int indexVitesse = 1;  // "9600", "19200", "38400", "57600"
  bool ligne = true, motifs = false, palier = false, sinc = false, remanence = false;
  int tailleMotifs = 2, largeurLignes = 1;  // 0..5
  std::array<bool, nbreLignesOptionnelles> optionnelles{};
  bool reconnaissance = true;
  bool chargeDerniere = false;
  bool ordrePoint = true;
  int connecteurPux = 0;  // "Sans", "Adaptateur DIN 6 points", "Module de raccordement"
  bool glisser = true;
  int pulsations = 30;  // 20..200
  int emission = 0;     // SA0, SA1
  bool emissionActive = false;
};

ToptionsProgramme litOptions(const TLogiqueFenetre& l, const TLiaison& liaison, const TgrapheVYK& g);

// What OK does. Recognition switched off releases the recognised sensors
// of the measured channels. True when the acquisition must be set up again.
bool appliqueOptions(const ToptionsProgramme& o, TLogiqueFenetre& l, TLiaison& liaison, TgrapheVYK& g);
