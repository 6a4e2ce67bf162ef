#pragma once
// The recording: what a sweep leaves behind, without a pixel in sight. The
// samples live in the channels of the twelve slots (raw codes as received
// and values in the channel's unit); beside them the counts of received and
// shown points, the saved pages of earlier sweeps, the event times of the
// cardiac mode and the 1 MHz block layout. It turns what was received into
// values; the acquisition set fills its slots and the display reads it.

#include <array>
#include <cstdint>
#include <vector>

#include "core/channels/model/enumerations.h"
#include "core/channels/model/vecteur.h"

class Tvoie;

using indiceVoie = int;  // 1..12
inline constexpr int slotPremier = 1;
inline constexpr int slotDernier = 12;

class Tenregistrement {
 public:
  Tenregistrement() = default;
  Tenregistrement(const Tenregistrement&) = delete;
  Tenregistrement& operator=(const Tenregistrement&) = delete;

  // --- slots ---
  // voieBrixo[1..12] (index 0 unused): the channels of the slots, owned by
  // the acquisition set; those of slots 6..10 may swap places.
  std::array<Tvoie*, slotDernier + 1> voieBrixo{};
  Tvoie* voie(int slot) const {
    return slot >= slotPremier && slot <= slotDernier ? voieBrixo[std::size_t(slot)] : nullptr;
  }

  // --- counts ---
  // Points of a full sweep.
  std::int32_t nbreInter() const { return nbreInter_; }
  // Sets them: 8 .. 60000 div NbreVoie, whole 1 MHz blocks;
  // makes slot 6 active when no input is. Stored unchanged in AcqPivane,
  // where events are counted rather than samples.
  void fixeNbreInter(std::int32_t n);
  // Input numbers of the active analog inputs (slots 6..10), in slot order.
  std::vector<int> entreesActives() const;
  int compteEntreesActives() const;

  // --- conversion ---
  // The received codes of the analog inputs to values, each input brought
  // back to the sampling instant of the first one (the 1 MHz sweep: its two
  // fast inputs whole); each input's last value is shown. Returns the
  // number of points converted, NbreCourant within the vectors.
  std::int32_t convertitEntrees();

  // --- pages ---
  // The just-finished sweep kept as a saved page when it is complete (the
  // time, the abscissa and the active channels).
  void gardePage(indiceVoie voieAbscisse);
  // No point shown and the pages forgotten (their memory given back).
  void effaceAcquisition();

  // --- other operations on the points ---
  // Points sorted by increasing frequency (slot 5), stable; outside the
  // time sweep and with the frequency channel active only.
  void tri();
  // Refines a period index on slot s (the spectrum's use).
  void SetIndexPeriode(indiceVoie s, std::int32_t& index) const;

  // --- fields ---
  TModeAcq ModeAcq = AcqTemps;

 private:
  std::int32_t nbreInter_ = 128;

 public:
  // Active analog inputs taking part in the sweep.
  std::int32_t NbreVoie = 0;
  // Points converted and shown / received so far in the current sweep.
  std::int32_t NbreAff = 0;
  std::int32_t NbreCourant = 0;
  // Fraction of a sampling interval between two successive analog inputs.
  double CoeffInterp = 0;
  // Time of each detected heartbeat.
  TVecteur vecteurTemps;
  indicePage nbrePages = 0;
  indicePage premierePage = 0;
  std::array<std::int32_t, nbrePagesMax> oldNbre{};
  // --- 1 MHz mode ---
  int FreqMega = 1;
  std::int32_t blocMega = 10;
  std::int32_t nbreBlocMega = 0;
  std::int32_t nbreBlancMega = 10;

 private:
  // Converted values of an input before its interpolation.
  std::vector<double> Fconversion;
};
