/*
 * Chooses, for each way of starting a sweep, the orders to send: a streamed start, a silent start
 * and, only for nerve stimulation, a third order asking for the results. It also turns a sampling
 * interval into the base in µs and multiplier that WPE takes, and builds that programming order
 * from the launch parameters.
 */
#include "core/link/commandes/lancement.h"

#include <algorithm>

#include "core/numbers/arrondis.h"
#include "core/link/commandes/commandes.h"

using namespace commandes;

TordresLancement ordresFront(const TparametresLancement& p) {
  TordresLancement o;
  // A pre-trigger start on a front exists only streamed; lance is left empty.
  if (p.pointsAvant > 0) {
    o.lanceR = WFPREAC(p.pointsAvant, p.front);
  } else {
    o.lanceR = WGOF(p.front, true);
    o.lance = WGOF(p.front, false);
  }
  return o;
}

TordresLancement ordresSeuil(const TparametresLancement& p) {
  TseuilSynchro s;
  s.pux = p.pux;
  s.entreeSynchro = p.entreeSynchro;
  s.seuil = p.seuil;
  s.montant = p.montant;
  s.monocoupPermis = p.monocoupPermis;
  s.modeSeuil = p.modeSeuil;
  const TlancementSeuil l = lancementSeuil(s, p.pointsAvant);
  return {l.lanceR, l.lance, {}};
}

TordresLancement ordresImmediat(const TparametresLancement&) { return {WGO(true), WGO(false), {}}; }

TordresLancement ordresSodar(const TparametresLancement&) { return {WSODAR, WSODAR, {}}; }

TordresLancement ordresNerf(const TparametresLancement& p) {
  const TstimulationNerf& n = p.nerf;
  // The results count is points times channels, with at least one channel: nbreInter 1000 and
  // nbreVoie 0 give WRESUL 1000.
  return {WGENEACQUI(n.sortie, n.niveau, n.nbrePulse, n.largeurPulse, n.distancePulse,
                     n.debutPulse, n.base32Micro),
          WGO(false), WRESUL(p.nbreInter * std::max(1, p.nbreVoie))};
}

TordresLancement ordresBrulon(const TparametresLancement& p) {
  return {WBRULON(p.frontEcho, p.sortieEmetteur, true), WGO(false), {}};
}

double TperiodeBalayage::deltat() const {
  // Whole units of 10 µs, divided once so that 781 units give 0.00781.
  return static_cast<double>((baseUs / 10) * multiplicateur) / 1e5;
}

// Largest base, in 10 µs units, kept before switching to a fixed base and a multiplier: 1300 with
// pux, 3200 without.
long limiteBase(bool pux) { return pux ? 1300 : 3200; }

TperiodeBalayage periodeBalayage(double deltat, bool pux) {
  TperiodeBalayage p;
  // b is the interval in 10 µs units, at least 1. Past the limit the base is fixed at 100 units
  // (1000 µs) and the multiplier becomes the interval in ms, clamped to 1..65535: 0.05 s without
  // pux gives b 5000, above 3200, so base 1000 µs and multiplier 50.
  long b = static_cast<long>(std::clamp<std::int64_t>(balayage::quotientTronque(deltat, 1e-5), 1,
                                                      1000000000));
  long c = 1;
  if (b > limiteBase(pux)) {
    b = 100;
    c = static_cast<long>(std::clamp<std::int64_t>(balayage::quotientArrondi(deltat, 1e-3), 1,
                                                   65535));
  }
  p.baseUs = b * 10;
  p.multiplicateur = c;
  return p;
}

std::string ordreProgramme(long nbreInter, long pointsAvant, const TperiodeBalayage& periode,
                           std::span<const int> entrees) {
  // WPE takes the points after the trigger, so the points before are taken off the total.
  return WPE(nbreInter - pointsAvant, periode.baseUs, periode.multiplicateur, entrees);
}

std::string ordreProgramme(const TparametresLancement& p) {
  return ordreProgramme(p.nbreInter, p.pointsAvant, periodeBalayage(p.deltat, p.pux), p.entrees);
}
