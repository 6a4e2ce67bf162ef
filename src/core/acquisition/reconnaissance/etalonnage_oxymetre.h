#pragma once
// Calibration of the dissolved-oxygen probe (recognised sensor 20) in air:
// the concentration reading is let settle, the probe's temperature gives
// the saturation value expected, and the gain potentiometer is bisected
// until the reading matches it. Every wait goes through the clock and can be
// cut short by abandonne().

#include <functional>
#include <string>

class IHorloge;
class TLiaison;
class Tvoie;
class TCapteurAuto;
class TOxymetre;

inline constexpr const char* msgTemperatureImpossible = "Impossible de mesurer la temp\u00e9rature";
inline constexpr const char* msgGainSature = "Impossible d'\u00e9talonner le gain (saturation)";

class TetalonnageOxymetre {
 public:
  // Opening: the sensor's first unit, the probe's switching bound to the
  // channel's socket, the calibration not done.
  TetalonnageOxymetre(TLiaison& liaison, IHorloge& horloge, Tvoie& voie, TCapteurAuto& capteur,
                      TOxymetre& oxymetre);
  // Closed without a calibration run to its end: the probe is as it was.
  ~TetalonnageOxymetre();
  TetalonnageOxymetre(const TetalonnageOxymetre&) = delete;
  TetalonnageOxymetre& operator=(const TetalonnageOxymetre&) = delete;

  // What the dialog shows as it goes: the status line, the gauge's span
  // (steps) and position, an error box.
  std::function<void(const std::string&)> statut;
  std::function<void(int maxi, int position)> jauge;
  std::function<void(const std::string&)> erreur;

  // "Lancer l'étalonnage"; true when the gain was set (the channel then
  // reads with the new slope).
  bool lance();
  // "Abandon": ends the wait under way.
  void abandonne() { abandon_ = true; }
  bool enCours() const { return enCours_; }

  double temperature() const;
  int attendu() const { return attendu_; }

 private:
  int lecture();
  // Waits ms, the gauge following `sur` ms from `debut`; false on abandon.
  bool attends(double ms, double debut, double sur);
  int lectureStable(int premiere);

  TLiaison& liaison_;
  IHorloge& horloge_;
  Tvoie& voie_;
  TCapteurAuto& capteur_;
  TOxymetre& oxy_;
  char prise_;
  bool abandon_ = false;
  bool etaitFait_ = false;  // the probe was calibrated when the dialog opened
  bool mene_ = false;       // a calibration ran to its end (done or failed)
  bool enCours_ = false;
  int attendu_ = 0;
};
