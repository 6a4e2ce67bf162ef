#pragma once
// The acquisition set: the one object that holds the twelve channel slots
// (time base, analog output, keyboard entry, optical fork, frequency, five
// analog inputs 6..10, computed channel, ultrasound) with the recording
// they carry, and most of the settings that shape a recording (mode,
// trigger, display options). Every other part reaches the channels through
// it. The samples, counts and pages are the recording (Tenregistrement);
// the drawing reads the set through its own source (display/graphe).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/acquisition/enregistrement/enregistrement.h"
#include "core/channels/model/enumerations.h"
#include "core/channels/units/unite.h"
#include "core/display/dessin/options_affichage.h"
#include "core/display/dessin/repere.h"
#include "core/display/dessin/ttrace.h"

class TbaseDeTemps;
class TreglageBalayage;
class TsortieAnalogique;
class TentreeClavier;
class Tpivane;
class Tfrequence;
class TvoieCalculee;
class Tbrulon;
class TsortiePWM;
class ICibleFlux;

// Colours the platform gives to the window background and to an active
// caption (0x00BBGGRR); no curve is drawn in the background colour.
inline constexpr std::int32_t clWindow = 0xFFFFFF;
inline constexpr std::int32_t clActiveCaption = 0xD1B499;

// The display options (mode dialog, configuration file) are the set's own.
class TgrapheVYK : public Tenregistrement, public ToptionsAffichage {
 public:
  // The twelve channels, the marker list and the defaults; 128 points.
  TgrapheVYK();
  ~TgrapheVYK();

  // --- slots ---
  TbaseDeTemps* baseDeTemps = nullptr;              // 1
  TsortieAnalogique* sortieAnalogique = nullptr;    // 2
  TentreeClavier* entreeClavier = nullptr;          // 3
  Tpivane* pivane = nullptr;                        // 4
  Tfrequence* frequence = nullptr;                  // 5
  TvoieCalculee* voieCalculee = nullptr;            // 11
  Tbrulon* brulon = nullptr;                        // 12
  TsortiePWM* sortiePWM = nullptr;                  // beside the slots
  Tunite uniteVolt;

  // The "Balayage" settings bound to this set and its time base.
  TreglageBalayage& balayage() { return *Freglage; }
  const TreglageBalayage& balayage() const { return *Freglage; }
  // The set as the stream decoders write into it.
  ICibleFlux& cibleFlux();

  // --- operations ---
  // Received codes to shown values (inputs, optical fork, computed
  // channel); NbreAff := NbreCourant.
  void CourantVersAff();
  // Time origin of slot 1 at the trigger instant.
  void setOrigineTemps();
  void VerifSynchro();
  bool VerifBrulon();
  indiceVoie lireVoieSynchro();
  void fixeVoieSynchro(indiceVoie s);
  indiceVoie voieSynchro() const { return FvoieSynchro; }
  int numeroSynchro() const;
  double seuilSynchroReal();
  void setSeuilSynchro(double x);
  // The same for any threshold code, and the code of a value (not stored).
  double seuilSynchroReal(std::int32_t code);
  std::int32_t codeSeuilSynchro(double x);
  // Brings the active channels, the abscissa and the counts into line with
  // the mode (run whenever the settings are applied).
  void verifieVoiesActives();
  // Keeps the just-finished sweep as a saved page (remanence only).
  void SauvePage();
  std::string ordreLanceFiltre() const;

  // --- settings, in the order of the model ---
  indiceVoie FvoieSynchro = 6;
  TlisteRepere ListeRepere;
  sTrace Trace{trLigne};
  std::int32_t NbreCourbe = 0;
  indiceVoie voieAbscisse = 1;
  std::int32_t seuilSynchro = 128;
  std::int32_t modeSeuilSynchroVYK2 = 0;
  bool monocoup = true;
  bool loupeAuto = false;
  TModeSynchro ModeSynchro = S_clavier;
  bool montant = true;
  char FrontSynchro = '1';
  bool ReticuleTrace = false;
  std::int32_t deltaBouge = 2;
  indiceVoie voieBouge = 6;
  indiceVoie voieFiltreEntree = 6;
  indiceVoie voieFiltreSortie = 7;
  indiceVoie voieFiltrePhase = 8;
  std::int32_t deltatFiltre = 20;
  double DeltaSpiro = 1.0;

  // The interface in use is the PUX II.
  bool PuxActif = false;
  // Seconds of the optical fork's automatic stop ("Arrêt auto. après").
  int dureeArretPivane = 10;

 private:
  class Tliens;
  // A valid trigger slot: active, and input 11 on the VYK II or any input
  // on the PUX II.
  bool synchroValide(indiceVoie s) const;
  std::vector<std::unique_ptr<Tvoie>> Fvoies;  // owns the channels
  std::unique_ptr<Tliens> Fliens;
  std::unique_ptr<TreglageBalayage> Freglage;
};
