/*
 * Calibrates a recognised sensor's potentiometers one at a time. Each trial writes a setting and
 * reads the channel until the reading settles. At the end, the found setting is kept, or the
 * stored one is restored when the search hit a stop or the link was lost. The constructor switches
 * the sensor to its first unit and the destructor restores the previous unit. procedureEtalonnage
 * picks which calibration a channel gets.
 */
#include "core/acquisition/reconnaissance/etalonnage_potars.h"

#include <cstdlib>

#include "core/base/horloge.h"
#include "core/channels/etalonnage/etalonnage.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"

TetalonnagePotars::TetalonnagePotars(TLiaison& liaison, IHorloge& horloge, Tvoie& voie,
                                     TCapteurAuto& capteur)
    : liaison_(liaison),
      horloge_(horloge),
      voie_(voie),
      capteur_(capteur),
      prise_(caractereEntree(voie.FnumBrixo, liaison.PuxActif)),
      uniteAvant_(capteur.codeUniteC) {
  // The expected values are in the sensor's first unit.
  capteur_.codeUniteC = 0;
}

TetalonnagePotars::~TetalonnagePotars() { capteur_.codeUniteC = std::uint8_t(uniteAvant_); }

int TetalonnagePotars::lecture() {
  // The whole two ticks: the pump may hand back as soon as any event ran.
  horloge_.attends(2 * tickMs);
  return liaison_.getInt(commandes::WEA(voie_.FnumBrixo));
}

// Reads until two readings in a row, from the sixth on, differ by less than 8, or until 21
// readings. Then it compares the converted value with potentiometer k's expected value.
bool TetalonnagePotars::auDessus(int k, int p) {
  // Once lost, every trial answers at once and the search runs down to
  // its end without a wait.
  if (perdu_) return true;
  liaison_.ecritBrixo(commandes::WEPOTAR(prise_, k, p));
  int n = 0;
  int precedente = 0;
  int derniere = 0;
  for (;;) {
    derniere = lecture();
    if (!liaison_.reponseSure()) {
      perdu_ = true;
      return true;
    }
    ++n;
    if ((n > 5 && std::abs(derniere - precedente) < 8) || n > 20) break;
    precedente = derniere;
  }
  return capteur_.ValeurReal(derniere) > capteur_.ValeurAttendue[std::size_t(k)];
}

TresultatPotar TetalonnagePotars::etalonne(int k, const std::function<void(int)>& etape) {
  const auto i = std::size_t(k);
  const int stocke = capteur_.ValeurPotar[i];
  // The search starts from the stored setting and calls back after each trial with the setting
  // tried.
  const TbissectionPotar b = bissectionPotar(stocke, [&](int p) {
    const bool r = auDessus(k, p);
    if (etape) etape(p);
    return r;
  });
  TresultatPotar r;
  if (perdu_) {
    // Nothing measured can be kept: the setting and the channel stay.
    r.butee = true;
    r.reglage = stocke;
    r.libelle = libelleEtalonnageImpossible;
    return r;
  }
  r.butee = b.butee();
  if (r.butee)
    liaison_.ecritBrixo(commandes::WEPOTAR(prise_, k, stocke));
  else
    capteur_.ValeurPotar[i] = std::uint16_t(b.dernierMilieu);
  r.reglage = capteur_.ValeurPotar[i];
  liaison_.ecritBrixo(commandes::WMPOTAR(prise_, k));
  // Potentiometers 2 and 3 also get a software correction from a fresh reading in volts, passing
  // the channel's slope and offset.
  if (k == 2 || k == 3) {
    const double v = voie_.ValeurVolt(lecture());
    correctionLogicielle(k, capteur_.ValeurAttendue[i], capteur_.OffsetC[0], capteur_.UnVoltC[0], v,
                         voie_.UnVolt, voie_.Offset);
  }
  r.libelle = libelleResultatPotar(k, r.butee);
  bool fait = true;
  // The sensor counts as calibrated only when every active potentiometer has a nonzero setting, so
  // one still at 0 leaves it uncalibrated.
  for (std::size_t j = 0; j < nbrePotars; ++j)
    if (capteur_.PotarActif[j] && capteur_.ValeurPotar[j] == 0) fait = false;
  capteur_.EtalonnageFait = fait;
  return r;
}

// The order matters: sensor code 20 goes to the oxygen probe before the channel flags are looked
// at. The flags come before the no-sensor case, so a Chromavel or Glowmetra channel without a
// recognised sensor still gets its own procedure.
TprocedureEtalonnage procedureEtalonnage(const Tvoie& voie) {
  const TCapteurAuto* c = voie.indexCapteurAuto > 0 ? capteurAuto(voie.indexCapteurAuto) : nullptr;
  if (c && c->CodeAuto == 20) return TprocedureEtalonnage::oxymetre;
  if (voie.isChromavel) return TprocedureEtalonnage::chromavel;
  if (voie.isGlowmetra || voie.isGlowmetraDB15) return TprocedureEtalonnage::glowmetra;
  if (!c) return TprocedureEtalonnage::aucune;
  if (!c->AvecEtalonnage()) return TprocedureEtalonnage::restaure;
  return c->PotarFige ? TprocedureEtalonnage::potarsFixes : TprocedureEtalonnage::potarsAuto;
}
