// An acquisition set of twelve plain channels and an acquisition control
// that records what the decoders hand over.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/channels/model/voie.h"
#include "core/link/flux/cible_flux.h"
#include "core/link/flux/flux.h"

// Test target for the stream decoders: twelve channels numbered 1 to 12, and plain fields that
// tests set directly and that the decoders read or write through the ICibleFlux overrides.
struct CibleTest : ICibleFlux {
  // Thirteen entries so that channel numbers index directly; entry 0 stays empty.
  std::array<std::unique_ptr<Tvoie>, 13> voies;
  std::int32_t NbreCourant = 0;
  std::int32_t NbreInter = 256;
  std::int32_t NbreVoie = 1;
  TVecteur vecteurTemps;
  ParametresMega mega;
  bool brulon = false;
  bool AttenteDeltat = false;
  bool chute = false;
  double duree = 15;

  // All twelve channels are built here, so voie(i) for i in 1..12 never dereferences an empty
  // pointer.
  CibleTest() {
    for (int i = 1; i <= 12; ++i) voies[std::size_t(i)] = std::make_unique<Tvoie>(i);
  }
  Tvoie& voie(int i) { return *voies[std::size_t(i)]; }
  // Only the given analog inputs (slotsActifs 6..10) active.
  void actives(const std::vector<int>& slotsActifs) {
    // All analog slots 6..10 are cleared before the listed ones are set, so a previous call leaves
    // nothing behind; NbreVoie is the list's length, duplicates included.
    for (int s = 6; s <= 10; ++s) voie(s).active = false;
    for (int s : slotsActifs) voie(s).active = true;
    NbreVoie = std::int32_t(slotsActifs.size());
  }

  // Numbers outside 1..12, including 0, give nullptr instead of reaching the array.
  Tvoie* voieFlux(int i) override { return i >= 1 && i <= 12 ? voies[std::size_t(i)].get() : nullptr; }
  // Returns a reference so the decoder advances the point count stored in this object;
  // refVecteurTemps and refAttenteDeltat work the same way.
  std::int32_t& refNbreCourant() override { return NbreCourant; }
  std::int32_t nbreInter() const override { return NbreInter; }
  std::int32_t lireNbreVoie() const override { return NbreVoie; }
  TVecteur& refVecteurTemps() override { return vecteurTemps; }
  ParametresMega lireParametresMega() const override { return mega; }
  bool synchroBrulon() const override { return brulon; }
  bool& refAttenteDeltat() override { return AttenteDeltat; }
  bool lireChute() const override { return chute; }
  double lireDureeBalayage() const override { return duree; }
};

// Acquisition-control double: every call is counted or appended to a list, so a test can check
// what the decoder asked for and in which order.
struct ControleTest : IControleFlux {
  TetatAcq etatAcq = eaAttenteResul;
  bool premiere = false;
  // Time moved by hand by the test; secondesDepuisDebutAcquisition is its distance from
  // debutAcquisition, which razDebutAcquisition sets to the current value.
  double horloge = 100;  // seconds
  double debutAcquisition = 0;
  int timerAssure = 0;
  std::vector<int> periodesTimer;
  std::vector<int> labels;
  std::vector<std::string> erreurs;
  int relancesBalayage = 0;
  std::vector<bool> erreurBrulon;
  int unPointSur = 1;
  int pointsPoincare = 0;
  int relancesOrdre = 0;
  int relancesCardiaque = 0;

  TetatAcq lireEtatAcq() const override { return etatAcq; }
  void fixeEtatAcq(TetatAcq e) override { etatAcq = e; }
  bool premiereAcquisition() const override { return premiere; }
  double maintenant() override { return horloge; }
  double secondesDepuisDebutAcquisition() override { return horloge - debutAcquisition; }
  void razDebutAcquisition() override { debutAcquisition = horloge; }
  void assureTimerAcquisition() override { ++timerAssure; }
  void relanceTimerAcquisition(int ms) override { periodesTimer.push_back(ms); }
  void afficheValeurVoie(int i) override { labels.push_back(i); }
  void afficheErreur(const std::string& m) override { erreurs.push_back(m); }
  void relanceBalayage() override { ++relancesBalayage; }
  void montreErreurBrulon(bool v) override { erreurBrulon.push_back(v); }
  int lireUnPointSur() const override { return unPointSur; }
  void enregistrePointPoincare() override { ++pointsPoincare; }
  void relanceOrdreR() override { ++relancesOrdre; }
  void relanceComptageCardiaque() override { ++relancesCardiaque; }
};

// Little-endian bytes of a list of 16-bit values.
inline std::vector<std::uint8_t> octets16(const std::vector<int>& valeurs) {
  // Low byte first: 0x1234 gives 0x34, 0x12, and -2 gives 0xFE, 0xFF because masking keeps the
  // two's-complement bits.
  std::vector<std::uint8_t> o;
  for (int v : valeurs) {
    o.push_back(std::uint8_t(v & 0xFF));
    o.push_back(std::uint8_t((v >> 8) & 0xFF));
  }
  return o;
}

inline void ajoute32(std::vector<std::uint8_t>& o, std::uint32_t v) {
  // Appends the four bytes lowest first: 0x01020304 gives 04, 03, 02, 01.
  for (int i = 0; i < 4; ++i) o.push_back(std::uint8_t(v >> (8 * i)));
}
