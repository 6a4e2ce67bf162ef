/*
 * Calibrates the dissolved-oxygen probe over the link in four stages: the concentration reading
 * settles, the temperature is read, the probe repolarises, and then gain potentiometer 3 is
 * bisected against the expected value. The constructor switches the sensor to its first unit,
 * binds the probe to the channel's socket and clears EtalonnageFait after noting its old value.
 * The destructor puts that old value back unless lance ran to an end. Every wait goes through
 * attends, which returns false once abandon_ is set, either by abandonne() or by a reading that
 * got no sure answer.
 */
#include "core/acquisition/reconnaissance/etalonnage_oxymetre.h"

#include <cstdlib>

#include "core/base/horloge.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"

TetalonnageOxymetre::TetalonnageOxymetre(TLiaison& liaison, IHorloge& horloge, Tvoie& voie,
                                         TCapteurAuto& capteur, TOxymetre& oxymetre)
    : liaison_(liaison),
      horloge_(horloge),
      voie_(voie),
      capteur_(capteur),
      oxy_(oxymetre),
      prise_(caractereEntree(voie.FnumBrixo, liaison.PuxActif)) {
  capteur_.codeUniteC = 0;
  oxy_.code = prise_;
  oxy_.voie = voie.FnumBrixo;
  etaitFait_ = capteur_.EtalonnageFait;
  capteur_.EtalonnageFait = false;
}

TetalonnageOxymetre::~TetalonnageOxymetre() {
  if (!mene_) capteur_.EtalonnageFait = etaitFait_;
}

double TetalonnageOxymetre::temperature() const { return oxy_.Temp; }

int TetalonnageOxymetre::lecture() {
  const int v = liaison_.getInt(commandes::WEA(voie_.FnumBrixo));
  // An interface that no longer answers ends the calibration as abandoned.
  if (!liaison_.reponseSure()) abandon_ = true;
  return v;
}

bool TetalonnageOxymetre::attends(double ms, double debut, double sur) {
  const double fin = horloge_.maintenantMs() + ms;
  while (!abandon_) {
    const double t = horloge_.maintenantMs();
    // The gauge counts tenths of a second and stops at sur. For example, with sur at 15000 and
    // 4200 ms gone, it shows jauge(150, 42). With sur at 0 the gauge is left alone.
    if (jauge && sur > 0) jauge(int(sur / 100), int(std::min(t - debut, sur) / 100));
    if (t >= fin) return true;
    // The clock is pumped for at most 50 ms at a time, so an abandon is seen within about that
    // long.
    horloge_.pompe(std::min(50.0, fin - t));
  }
  return false;
}

// Takes at most 21 readings 50 ms apart. From the sixth reading on, it stops when two readings in
// a row differ by less than 8. An abandon returns the last reading taken.
int TetalonnageOxymetre::lectureStable(int premiere) {
  int precedente = premiere;
  int derniere = premiere;
  for (int n = 1; n <= 21; ++n) {
    if (!attends(50, 0, 0)) break;
    derniere = lecture();
    if (n > 5 && std::abs(derniere - precedente) < 8) break;
    precedente = derniere;
  }
  return derniere;
}

bool TetalonnageOxymetre::lance() {
  abandon_ = false;
  enCours_ = true;
  // A calibration that fails leaves the probe as it was: its gain setting
  // and whether it was calibrated (an uncalibrated probe gives no value).
  const bool etaitFait = etaitFait_;
  // On success the flag is set; on failure it goes back to its value at opening. In both cases
  // mene_ keeps the destructor from touching it.
  const auto fin = [this, etaitFait](bool ok) {
    enCours_ = false;
    mene_ = true;
    capteur_.EtalonnageFait = ok || etaitFait;
    return ok;
  };
  liaison_.ecritBrixo(commandes::WRPOTAR(prise_));
  liaison_.ecritBrixo(oxy_.MesureC());
  if (statut) statut("Attente de stabilisation en concentration (<15 s)");
  double debut = horloge_.maintenantMs();
  if (!attends(1000, debut, 15000)) return fin(false);
  // Ten readings 30 ms apart, again until two sums agree.
  long precedente = 0;
  for (;;) {
    long somme = 0;
    for (int i = 0; i < 10; ++i) {
      somme += lecture();
      if (!attends(30, debut, 15000)) return fin(false);
    }
    if (!attends(300, debut, 15000)) return fin(false);
    // Two sums of ten readings that differ by 31 or less count as settled. After 15 s the loop
    // goes on anyway. The first sum is compared with 0.
    if (std::labs(somme - precedente) <= 31 || horloge_.maintenantMs() - debut >= 15000) break;
    precedente = somme;
  }

  liaison_.ecritBrixo(oxy_.MesureT());
  if (statut) statut("Attente de stabilisation en temp\u00e9rature (5 s)");
  debut = horloge_.maintenantMs();
  if (!attends(5000, debut, 5000)) return fin(false);
  const double t = oxy_.temperature(lecture());
  // A temperature of exactly 0 or 100 is taken as not measured, and 20 is used in its place.
  if (t == 0 || t == 100) {
    if (erreur) erreur(msgTemperatureImpossible);
    oxy_.Temp = 20;
  }

  // This must come after Temp is settled, since the expected value is worked out from the probe's
  // temperature.
  attendu_ = oxy_.valeurAttendue();
  liaison_.ecritBrixo(oxy_.MesureC());
  if (statut) statut("Attente de repolarisation (10 s)");
  debut = horloge_.maintenantMs();
  if (!attends(10000, debut, 10000)) return fin(false);

  if (statut) statut("Etalonnage du gain en cours");
  int bas = 0;
  int haut = 1024;
  int milieu = 512;
  int derniere = 0;
  int etape = 0;
  bool abandonne = false;
  // Ten halvings of 0..1024 bring the span to 1. For example, the first trial is 512; a reading
  // above the expected value moves haut to 512, so the next trial is 256.
  while (haut - bas > 1) {
    milieu = (bas + haut) / 2;
    liaison_.ecritBrixo(commandes::WEPOTAR(prise_, 3, milieu));
    if (!attends(50, 0, 0)) {
      abandonne = true;
      break;
    }
    derniere = lectureStable(lecture());
    if (abandon_) {
      abandonne = true;
      break;
    }
    if (attendu_ < derniere)
      haut = milieu;
    else
      bas = milieu;
    if (jauge) jauge(10, std::min(++etape, 10));
  }
  bool sature = false;
  // A final setting below 16 or above 1008 counts as saturation, and the gain is set back to 512.
  if (!abandonne && (milieu < 16 || milieu > 1008)) {
    liaison_.ecritBrixo(commandes::WEPOTAR(prise_, 3, 512));
    if (erreur) erreur(msgGainSature);
    abandonne = sature = true;
  } else if (abandonne || derniere == 0) {
    // Stopped half-way: the gain goes back where it was.
    liaison_.ecritBrixo(commandes::WEPOTAR(prise_, 3, capteur_.ValeurPotar[3]));
    abandonne = true;
  }
  // Sent whatever the outcome, after the setting has been written.
  liaison_.ecritBrixo(commandes::WMPOTAR(prise_, 3));
  if (sature) {
    // The gain moved to its middle: an earlier calibration holds no more.
    enCours_ = false;
    mene_ = true;
    capteur_.EtalonnageFait = false;
    return false;
  }
  if (abandonne) return fin(false);
  capteur_.ValeurPotar[3] = std::uint16_t(milieu);
  // derniere cannot be 0 here because of the branch above. The slope scales with expected / read,
  // so a reading twice the expected value halves it.
  capteur_.UnVoltC[1] = capteur_.UnVoltC[0] * 21 / oxy_.cRef * attendu_ / derniere;
  voie_.UnVolt = capteur_.UnVoltC[1];
  voie_.setMinMax();
  return fin(true);
}
