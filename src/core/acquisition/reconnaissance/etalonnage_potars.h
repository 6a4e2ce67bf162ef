#pragma once
// Automatic calibration of a recognised sensor's potentiometers through the
// interface: each trial sets the potentiometer, waits for the reading to
// settle and compares it with the value expected; a bisection finds the
// setting, which the interface then memorises.

#include <functional>
#include <string>

class IHorloge;
class TLiaison;
class Tvoie;
class TCapteurAuto;

// What "&Etalonnage" runs for a channel: the oxygen sensor first, then the
// colour sensors, then a recognised sensor's potentiometers (read only when
// they are fixed); a recognised sensor without an active potentiometer only
// has its settings restored.
enum class TprocedureEtalonnage { aucune, oxymetre, chromavel, glowmetra, potarsFixes, potarsAuto, restaure };
TprocedureEtalonnage procedureEtalonnage(const Tvoie& voie);

struct TresultatPotar {
  bool butee = false;
  int reglage = 0;      // the setting kept
  std::string libelle;  // "Etalonnage effectué", "Etalonnage logiciel", ...
};

class TetalonnagePotars {
 public:
  // The channel bound to the sensor; its input and socket are the channel's.
  TetalonnagePotars(TLiaison& liaison, IHorloge& horloge, Tvoie& voie, TCapteurAuto& capteur);
  ~TetalonnagePotars();

  // Calibrates potentiometer k (0..4). `etape` follows the bisection.
  TresultatPotar etalonne(int k, const std::function<void(int)>& etape = {});

  // The main timer's tick, of which a trial waits two between readings.
  static constexpr double tickMs = 55;

 private:
  bool auDessus(int k, int p);
  int lecture();

  TLiaison& liaison_;
  IHorloge& horloge_;
  Tvoie& voie_;
  TCapteurAuto& capteur_;
  char prise_;
  int uniteAvant_;
  // The interface stopped answering: the rest of the search is not tried.
  bool perdu_ = false;
};
