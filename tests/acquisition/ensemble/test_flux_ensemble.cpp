// The result stream decoded straight into the acquisition set, then
// converted: what the acquisition control does at the end of a sweep.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/flux/flux.h"

namespace {

// Stub control that only records the state the stream sets; every other call does nothing or
// returns a fixed value, such as a first acquisition and one point in one.
struct Controle : IControleFlux {
  // Starts as waiting for results; the test arms the stream with eaResul and expects it to end at
  // eaMajResul.
  TetatAcq etat = eaAttenteResul;
  TetatAcq lireEtatAcq() const override { return etat; }
  void fixeEtatAcq(TetatAcq e) override { etat = e; }
  bool premiereAcquisition() const override { return true; }
  double maintenant() override { return 0; }
  double secondesDepuisDebutAcquisition() override { return 0; }
  void razDebutAcquisition() override {}
  void assureTimerAcquisition() override {}
  void relanceTimerAcquisition(int) override {}
  void afficheValeurVoie(int) override {}
  void afficheErreur(const std::string&) override {}
  void relanceBalayage() override {}
  void montreErreurBrulon(bool) override {}
  int lireUnPointSur() const override { return 1; }
  void enregistrePointPoincare() override {}
  void relanceOrdreR() override {}
  void relanceComptageCardiaque() override {}
};

// Distinct raw code per slot and point, e.g. slot 7, point 150: 7000 - 1050 = 5950.
std::int16_t code(int slot, int i) { return std::int16_t(slot * 1000 - i * 7); }

TEST(FluxVersGraphe, BalayageCompletDeTroisEntrees) {
  TgrapheVYK g;
  g.voie(9)->active = true;  // slots 6, 7 and 9
  g.fixeNbreInter(300);
  g.CoeffInterp = 0;  // no interpolation: values are the plain conversions
  Controle controle;
  TfluxResultats flux(g.cibleFlux(), controle);
  flux.arme(eaResul);

  std::vector<std::uint8_t> octets;
  // Frames interleave slots 6, 7, 9 per point, each value as two little-endian bytes: 300 x 3 x 2
  // = 1800 bytes.
  for (int i = 0; i < 300; ++i)
    for (int s : {6, 7, 9}) {
      const auto v = std::uint16_t(code(s, i));
      octets.push_back(std::uint8_t(v & 0xFF));
      octets.push_back(std::uint8_t(v >> 8));
    }
  octets.insert(octets.end(), {0x12, 0x34, 0x56});  // after the sweep: discarded
  flux.TriggerAvailBin(octets.data(), octets.size());

  EXPECT_EQ(g.NbreCourant, 300);
  EXPECT_EQ(controle.etat, eaMajResul);
  // Copies the current codes into the displayed vectors, converted through each slot's ValeurReal.
  g.CourantVersAff();
  EXPECT_EQ(g.NbreAff, 300);
  for (int s : {6, 7, 9})
    for (int i : {0, 1, 150, 299})
      EXPECT_DOUBLE_EQ(g.voie(s)->vecteurAff[std::size_t(i)], g.voie(s)->ValeurReal(code(s, i)))
          << s << " " << i;
  // The trailing three bytes must not reach a 301st point, so index 300 keeps zero.
  EXPECT_EQ(g.voie(6)->vecteurCourant[300], 0);
}

}  // namespace
