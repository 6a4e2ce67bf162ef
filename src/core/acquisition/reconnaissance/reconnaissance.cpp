/*
 * Turns the interface's recognition reply into channel settings. reconnait splits the reply into a
 * code and a signed 16-bit raw value per connector and hands each pair to traiteConnecteur. That
 * method either refreshes a channel already bound to that sensor or binds a new one. An ordinary
 * sensor takes a slot among 6..10; the trigger, ultrasound and fork codes go to installeCapteur,
 * which sets modes and counters instead. A new binding then has its potentiometers restored by
 * restaurePotars; code 0 and the three special codes make libereConnecteur drop slots a recognised
 * sensor held on that input, and presents_ keeps, per input 8..11, what the last pass found.
 */
#include "core/acquisition/reconnaissance/reconnaissance.h"

#include <cstdint>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/counters/frequence/brulon.h"
#include "core/counters/pivane/pivane.h"
#include "core/link/commandes/commandes.h"
#include "core/link/commandes/requetes.h"
#include "core/link/liaison.h"

namespace {

// Slots 6..10 are the ones a recognised sensor can be bound to, and the ones scanned to find or
// release it.
constexpr int premierSlotEntree = 6;
constexpr int dernierSlotEntree = 10;
// Codes of the reply that are handled apart from ordinary sensors, or that change the acquisition
// mode.
constexpr int codeDeclencheur = 1;
constexpr int codeUltrasons = 11;
constexpr int codeNerf = 13;
constexpr int codeFourche = 15;
constexpr int codeOxymetre = 20;

}  // namespace

Treconnaissance::Treconnaissance(TgrapheVYK& graphe, TLiaison& liaison)
    : graphe_(graphe), liaison_(liaison) {}

bool Treconnaissance::capteurPresent(int entree) const {
  // Inputs outside 8..11 have no flag and are reported absent.
  return entree >= 8 && entree <= 11 && presents_[std::size_t(entree - 8)];
}

bool Treconnaissance::reconnait() {
  if (!liaison_.BrixoPresent) return false;
  TgrapheVYK& g = graphe_;
  if (g.ModeSynchro == s_brulon) g.ModeSynchro = S_clavier;
  const pseudoWord r = commandes::lisReconnaissance(liaison_);
  // When the reply cannot be trusted, nothing is touched and the pass reports no change.
  if (!liaison_.reponseSure()) return false;
  const bool pux = liaison_.PuxActif;
  // With PuxActif, four connectors (inputs 8..11) are read; otherwise two (inputs 10..11).
  const int nombre = pux ? 4 : 2;
  const int premiere = pux ? 8 : 10;
  bool change = false;
  bool fourche = false;
  for (int i = 0; i < nombre; ++i) {
    const int code = r.octets[std::size_t(i)];
    // The reply holds the nombre codes first, then a low and a high byte per connector: with four
    // connectors, connector 1's value sits in bytes 6 and 7.
    const auto bas = r.octets[std::size_t(nombre + 2 * i)];
    const auto haut = r.octets[std::size_t(nombre + 2 * i + 1)];
    // The sign comes from the 16-bit view: low 0xFE and high 0xFF give -2.
    const int valeur = std::int16_t(std::uint16_t(bas | (haut << 8)));
    const int entree = premiere + i;
    // Codes beyond the known sensors are skipped, leaving their input as it was.
    if (code > nbreCapteursAuto) continue;
    if (traiteConnecteur(entree, code, valeur)) change = true;
    // With these codes the input no longer carries an ordinary recognised sensor, so slots bound
    // to it are released.
    if (code == 0 || code == codeDeclencheur || code == codeUltrasons || code == codeFourche)
      if (libereConnecteur(entree)) change = true;
    // A fork stops the scan, so the connectors after it are not read in this pass.
    if (code == codeFourche) {
      fourche = true;
      break;
    }
  }
  // Pivane acquisition needs a fork seen in this pass; without one, the mode returns to time
  // acquisition.
  if (g.ModeAcq == AcqPivane && !fourche) {
    g.ModeAcq = AcqTemps;
    change = true;
  }
  return change;
}

bool Treconnaissance::traiteConnecteur(int entree, int code, int valeur) {
  TgrapheVYK& g = graphe_;
  const bool pux = liaison_.PuxActif;
  const char prise = caractereEntree(entree, pux);
  if (code == 0) {
    // An empty connector only clears its presence flag; releasing its slots is done by the caller.
    presents_[std::size_t(entree - 8)] = false;
    return false;
  }
  TCapteurAuto& capteur = *capteurAuto(code);
  // Already bound here: only its value is refreshed, and the settings of a
  // sensor without potentiometers are read back once in a while.
  for (int s = premierSlotEntree; s <= dernierSlotEntree; ++s) {
    Tvoie* v = g.voie(s);
    if (v && v->active && v->indexCapteurAuto == code && v->FnumBrixo == entree) {
      v->ValeurCourante = capteur.mesureUtilisable() ? capteur.ValeurReal(valeur) : valeurAbsente;
      // For a sensor without calibration, WRPOTAR is sent on the fifteenth pass that finds it
      // bound. The counter then stays at 15 until a new binding resets it to 0.
      if (!capteur.AvecEtalonnage() && capteur.compteurWRpotar < 15 &&
          ++capteur.compteurWRpotar == 15)
        liaison_.ecritBrixo(commandes::WRPOTAR(prise));
      return false;
    }
  }
  Tvoie* cible = nullptr;
  switch (code) {
    case codeDeclencheur:
      // Nothing to do when edge synchro is already on this input.
      if (g.ModeSynchro == S_front && g.FrontSynchro == prise) return false;
      break;
    case codeUltrasons:
      if (g.brulon->active && g.brulon->indexCapteurAuto == codeUltrasons &&
          g.brulon->FnumBrixo == entree)
        return false;
      break;
    case codeFourche:
      if (g.pivane->active && g.pivane->indexCapteurAuto == codeFourche &&
          g.pivane->FnumBrixo == entree)
        return false;
      break;
    default:
      // The nerf sensor also switches to nerf synchro, time acquisition and separate curves, then
      // is bound like any sensor.
      if (code == codeNerf) {
        g.ModeSynchro = S_nerf;
        g.ModeAcq = AcqTemps;
        g.courbesSeparees = true;
      }
      break;
  }
  if (code != codeDeclencheur && code != codeUltrasons && code != codeFourche) {
    // Target: the first slot among 6..9 that is free or already reads this input; slot 10 is taken
    // over when none is.
    for (int s = premierSlotEntree; s < dernierSlotEntree && !cible; ++s) {
      Tvoie* v = g.voie(s);
      if (!v->active || v->FnumBrixo == entree) cible = v;
    }
    if (!cible) cible = g.voie(dernierSlotEntree);
    // Names, units, range and formula are copied from the sensor only when the slot did not
    // already hold this sensor, so a rebind keeps them.
    const bool dejaLie = cible->active && cible->indexCapteurAuto == code;
    cible->active = true;
    cible->indexCapteurAuto = code;
    if (!dejaLie) {
      // The oxygen sensor always uses its unit 1, other sensors the unit in codeUniteC; unit 0
      // gets no formula.
      const int u = code == codeOxymetre ? 1 : capteur.codeUniteC;
      const auto k = std::size_t(u);
      cible->nom = capteur.nomC[k];
      cible->setNomUnite(capteur.nomUniteC[k]);
      cible->signif = capteur.signifC[k];
      cible->Fmini = capteur.MiniAff[k];
      cible->Fmaxi = capteur.MaxiAff[k];
      cible->UnVolt = capteur.UnVoltC[k];
      cible->Offset = capteur.OffsetC[k];
      cible->setExpression(u > 0 ? capteur.expressionC[k] : std::string());
    }
    cible->FnumBrixo = entree;
    // The recognised sensor replaces the amplifier, potentiometer and user-sensor options of a
    // voltage input.
    cible->AvecAmpli = false;
    cible->AvecPotar = false;
    cible->AvecCapteur = false;
    cible->setMinMax();
    cible->ValeurCourante = capteur.mesureUtilisable() ? capteur.ValeurReal(valeur) : valeurAbsente;
  } else {
    // Trigger, ultrasound and fork take no slot: cible stays null for the loop below and for
    // restaurePotars.
    installeCapteur(entree, code, nullptr);
  }
  // Other channels reading this input give way to the sensor.
  for (int s = premierSlotEntree; s <= dernierSlotEntree; ++s) {
    Tvoie* v = g.voie(s);
    if (v != cible && v->FnumBrixo == entree && (v->active || code == codeFourche))
      v->active = false;
  }
  presents_[std::size_t(entree - 8)] = true;
  restaurePotars(entree, code, cible);
  // Restarts the fifteen-pass count for the sensor just bound.
  capteur.compteurWRpotar = 0;
  // The caller applies the settings again, channel boxes included.
  return true;
}

void Treconnaissance::installeCapteur(int entree, int code, Tvoie*) {
  TgrapheVYK& g = graphe_;
  const bool pux = liaison_.PuxActif;
  const char prise = caractereEntree(entree, pux);
  switch (code) {
    case codeDeclencheur:
      g.ModeAcq = AcqTemps;
      g.ModeSynchro = S_front;
      g.FrontSynchro = prise;
      g.balayage().appliqueConfiguration(0.1, 1000);
      break;
    case codeUltrasons: {
      g.ModeAcq = AcqClavier;
      g.voieAbscisse = 3;
      Tbrulon& b = *g.brulon;
      b.FnumBrixo = entree;
      b.EAi = entree;
      // Counter indices follow the input. With PuxActif, input 9 gives EFi 1 and SBi 3; without
      // it, input 10 gives EFi 0 and SBi 8.
      b.EFi = pux ? entree - 8 : entree - 10;
      b.SBi = pux ? 2 * (entree - 8) + 1 : entree - 2;
      b.active = true;
      b.indexCapteurAuto = codeUltrasons;
      b.nom = "dt";
      b.setNomUnite("s");
      b.signif = "Dur\u00e9e";
      b.Fmini = 0;
      b.Fmaxi = 0.02;
      // Slot 3, the abscissa set just above, becomes the distance between the two microphones.
      Tvoie& d = *g.voie(3);
      d.active = true;
      d.nom = "d";
      d.setNomUnite("m");
      d.signif = "distance entre les deux micros";
      d.Fmini = 0;
      d.Fmaxi = 5;
      g.balayage().appliqueConfiguration(0.01, 1000);
      break;
    }
    case codeFourche: {
      g.ModeAcq = AcqPivane;
      Tpivane& p = *g.pivane;
      p.indexCapteurAuto = codeFourche;
      p.FnumBrixo = entree;
      g.voieAbscisse = 1;
      // With PuxActif, input 8 gives EBi 1 and input 11 gives 7; without it, input 10 gives 7 and
      // input 11 gives 9.
      p.EBi = std::uint8_t(pux ? 2 * entree - 15 : 2 * entree - 13);
      p.EFi = std::uint8_t(pux ? entree - 8 : entree - 10);
      // Every slot from 2 to 12 is switched off, leaving the fork's counter, with slot 1 as
      // abscissa.
      for (int s = 2; s <= 12; ++s)
        if (Tvoie* v = g.voie(s)) v->active = false;
      p.active = true;
      break;
    }
    default:
      break;
  }
}

void Treconnaissance::restaurePotars(int entree, int code, Tvoie* cible) {
  TCapteurAuto& capteur = *capteurAuto(code);
  const char prise = caractereEntree(entree, liaison_.PuxActif);
  // WRPOTAR is sent for the connector first; then each active potentiometer with a non-zero
  // setting gets WEPOTAR, then WMPOTAR.
  liaison_.ecritBrixo(commandes::WRPOTAR(prise));
  bool aEtalonner = !capteur.EtalonnageFait;
  for (int k = 0; k < nbrePotars; ++k) {
    if (!capteur.PotarActif[std::size_t(k)]) continue;
    const int p = capteur.ValeurPotar[std::size_t(k)];
    // A setting of 0 counts as never calibrated.
    if (p == 0) {
      aEtalonner = true;
      continue;
    }
    liaison_.ecritBrixo(commandes::WEPOTAR(prise, k, p));
    liaison_.ecritBrixo(commandes::WMPOTAR(prise, k));
  }
  // The user is asked nothing when calibration was done and every active setting is non-zero.
  if (!aEtalonner) return;
  if (message) message("Etalonnez votre capteur");
  // The oxygen probe's calibration opens only with a target slot and a handler set.
  if (code == codeOxymetre && cible && etalonneOxymetre) etalonneOxymetre(*cible);
}

bool Treconnaissance::libereConnecteur(int entree) {
  bool change = false;
  for (int s = premierSlotEntree; s <= dernierSlotEntree; ++s) {
    Tvoie* v = graphe_.voie(s);
    // Only slots holding a recognised sensor (indexCapteurAuto > 0) on this input are released;
    // plain voltage channels stay as they are.
    if (!v->active || v->FnumBrixo != entree || v->indexCapteurAuto <= 0) continue;
    v->active = false;
    rendEntreeTension(*v, s);
    change = true;
  }
  return change;
}
