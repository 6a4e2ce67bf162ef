/*
 * Backs the trigger dialog with plain values instead of widgets. ouvre bounds the acquisition set
 * and its analog output, then copies them into the working values. Each setter clamps its input to
 * the ranges of bornesStimulation or bornesSynchro. valide writes back only the chosen mode's
 * page. The stimulation page differs: pulse count, width, spacing, start and the 32 µs unit go
 * into the analog output as they change, and each level move sends a WDAC line through the
 * callback, so only the output and its levels wait for valide. On a PUX II the trigger input is
 * also written to the set at once.
 */
#include "core/acquisition/declenchement/dialogue_synchro.h"

#include <algorithm>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/numbers/texte.h"
#include "core/link/commandes/commandes.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

// Lengths are counted with nbreCaracteres, not in bytes. The order of the tests matters: a meaning
// shorter than the symbol wins first. Example: "EA1" and "Tension" (3 + 7 = 10) give
// "EA1/Tension"; "EA1" with a 13-character meaning (16 > 15) gives the meaning alone; "EA1" with
// an empty meaning (0 < 3) gives "EA1".
std::string texteEntree(const std::string& symbole, const std::string& signification) {
  const std::size_t s = nbreCaracteres(symbole), m = nbreCaracteres(signification);
  if (m < s) return symbole;
  if (s + m > 15) return signification;
  return symbole + "/" + signification;
}

// ---------------------------------------------------------------------------
// Stimulation page

TreglageNerf::TreglageNerf(TsortieAnalogique& sa, std::function<void(const std::string&)> envoie)
    : sa_(sa), envoie_(std::move(envoie)) {}

// The 32 µs flag is cleared in the output itself, not only in the copy, and the output's settings
// are bounded before they are read. Only level slot 0 of the output is used by this page.
void TreglageNerf::ouvre(bool base32Permis) {
  if (!base32Permis) sa_.Base32Micro = false;
  sa_.borneStimulation();
  v_.sortie = sa_.SAi;
  v_.niveauBas = sa_.DebutSortie[0];
  v_.niveauHaut = sa_.FinSortie[0];
  v_.nbrePulse = sa_.nbrePulse;
  v_.largeurPulse = sa_.largeurPulse;
  v_.distancePulse = sa_.distancePulse;
  v_.debutPulse = sa_.debutPulse;
  v_.base32 = sa_.Base32Micro;
}

// unitePulse is multiplied by 1000 to give milliseconds. Example: with a unit of 0.000512, a value
// of 10 is 5.12 and shows as "5.1 ms".
std::string TreglageNerf::texteMs(std::int32_t unites) const {
  return formatFixe(unites * sa_.unitePulse() * 1000, 1) + " ms";
}

std::string TreglageNerf::texteNiveau(std::int32_t code) const {
  // The output chosen here, not yet the one stored.
  const char stockee = sa_.SAi;
  // SAi is switched for the conversion so that ValeurReal and formatUnite use the output picked in
  // the dialog, then put back before returning.
  sa_.SAi = v_.sortie;
  const std::string t = sa_.formatUnite(sa_.ValeurReal(code));
  sa_.SAi = stockee;
  return t;
}

void TreglageNerf::fixeNbrePulse(std::int32_t n) {
  // At least one pulse; the value is stored in the output at once.
  v_.nbrePulse = std::clamp(n, 1, bornesStimulation::nbreMaxi);
  sa_.nbrePulse = v_.nbrePulse;
}

void TreglageNerf::fixeLargeurPulse(std::int32_t n) {
  // The width is capped one below dureeMaxi so that width + 1, the spacing's minimum, still fits
  // dureeMaxi. Example: with a spacing of 10, a width of 9 keeps it, while a width of 12 raises
  // the spacing to 13.
  v_.largeurPulse = std::clamp(n, 1, bornesStimulation::dureeMaxi - 1);
  sa_.largeurPulse = v_.largeurPulse;
  if (v_.distancePulse < distanceMini()) fixeDistancePulse(distanceMini());
}

void TreglageNerf::fixeDistancePulse(std::int32_t n) {
  // The spacing is kept at least one unit above the width, whatever the caller passes.
  v_.distancePulse = std::clamp(n, distanceMini(), bornesStimulation::dureeMaxi);
  sa_.distancePulse = v_.distancePulse;
}

void TreglageNerf::fixeDebutPulse(std::int32_t n) {
  v_.debutPulse = std::clamp(n, 1, bornesStimulation::dureeMaxi);
  sa_.debutPulse = v_.debutPulse;
}

void TreglageNerf::choisitBase32(bool b) {
  v_.base32 = b;
  sa_.Base32Micro = b;
}

void TreglageNerf::envoieNiveau() {
  if (envoie_) envoie_(commandes::WDAC(v_.sortie, v_.niveauBas));
}

std::int32_t TreglageNerf::fixeNiveauHaut(std::int32_t code) {
  using namespace bornesStimulation;
  // The high level stays at least ecartNiveaux above the low one and at most niveauMaxi. The WDAC
  // line carries the low level in both setters, not the one that moved. The kept value is returned
  // so the control can show it.
  v_.niveauHaut = std::clamp(code, v_.niveauBas + ecartNiveaux, niveauMaxi);
  envoieNiveau();
  return v_.niveauHaut;
}

std::int32_t TreglageNerf::fixeNiveauBas(std::int32_t code) {
  using namespace bornesStimulation;
  // The low level stays between 0 and the high level minus the gap. Example, with the header's
  // 8-code gap: a high level of 255 lets the low one reach at most 247.
  v_.niveauBas = std::clamp(code, 0, v_.niveauHaut - ecartNiveaux);
  envoieNiveau();
  return v_.niveauBas;
}

// Only slot 0 of each level array is written, narrowed to 16 bits. The pulse settings were already
// stored by their setters.
void TreglageNerf::valide() {
  sa_.SAi = v_.sortie;
  sa_.DebutSortie[0] = std::int16_t(v_.niveauBas);
  sa_.FinSortie[0] = std::int16_t(v_.niveauHaut);
}

// ---------------------------------------------------------------------------
// The dialog

TdialogueSynchro::TdialogueSynchro(TgrapheVYK& g, TpermissionsSynchro p,
                                   std::function<void(const std::string&)> envoie)
    : g_(g), p_(p), nerf_(*g.sortieAnalogique, std::move(envoie)) {}

// Bounding and the single-shot clearing change the set itself, not only the dialog's values.
// Single shot is cleared only in threshold mode and only when the firmware lacks threshold single
// shot.
void TdialogueSynchro::ouvre() {
  borneReglagesSynchro(g_, p_.pux);
  if (g_.ModeSynchro == S_seuil && !p_.monocoupSeuil) g_.monocoup = false;
  nerf_.ouvre(p_.base32);
  v_.mode = g_.ModeSynchro;
  v_.front = g_.FrontSynchro;
  // The edge and threshold pages both start from the set's one direction and single-shot flag, so
  // either page shows the current values.
  v_.montantFront = v_.montantSeuil = g_.montant;
  v_.monocoupFront = v_.monocoupSeuil = g_.monocoup;
  v_.seuil = plageSeuil().borne(g_.seuilSynchro);
  v_.typeSeuil = g_.modeSeuilSynchroVYK2;
  v_.preAcq = g_.baseDeTemps->PreAcq100();
  v_.deltaBouge = g_.deltaBouge;
  // Each list shows its slot, else its first entry, which is then stored.
  const std::vector<TentreeListe> liste = entrees();
  // Keeps the slot when it is listed, otherwise takes the first entry. An empty list keeps the
  // slot. Example: slot 8 inactive with only 6 and 7 listed gives 6.
  auto choisit = [&](indiceVoie s) {
    for (const auto& e : liste)
      if (e.first == s) return s;
    return liste.empty() ? s : liste.front().first;
  };
  v_.voieSynchro = choisit(g_.voieSynchro());
  // Only on a PUX II does a replaced trigger input go into the set at once. The movement input
  // always goes into the set on the next line.
  if (p_.pux && v_.voieSynchro != g_.voieSynchro()) g_.fixeVoieSynchro(v_.voieSynchro);
  v_.voieBouge = g_.voieBouge = choisit(g_.voieBouge);
}

bool TdialogueSynchro::voletPreAcq() const {
  return v_.mode == S_front || v_.mode == S_seuil;
}

bool TdialogueSynchro::curseurPreAcq() const { return p_.preAcq; }

bool TdialogueSynchro::choixModeActif() const { return g_.ModeAcq != AcqUnMega; }

// The firmware-update text shows only on a VYK II whose firmware lacks threshold single shot.
bool TdialogueSynchro::texteMiseAJourRom() const { return !p_.pux && !p_.monocoupSeuil; }

bornesSynchro::Tplage TdialogueSynchro::plageSeuil() const { return bornesSynchro::seuil(p_.pux); }

// Slider steps of 64 on the 12-bit PUX II and 16 on the 8-bit VYK II.
std::int32_t TdialogueSynchro::pasSeuil() const { return p_.pux ? 64 : 16; }

// The unit comes from the trigger channel stored in the set, not from v_.voieSynchro. The result
// is empty when that slot has no channel.
std::string TdialogueSynchro::texteSeuil() const {
  const indiceVoie t = g_.lireVoieSynchro();
  const Tvoie* c = g_.voie(t);
  return c ? c->formatUnite(g_.seuilSynchroReal(v_.seuil)) : std::string();
}

std::vector<TentreeListe> TdialogueSynchro::entrees() const {
  std::vector<TentreeListe> l;
  // Slots 6 to 10 inclusive. Missing or inactive channels are skipped, so the list may be empty.
  for (int s = bornesSynchro::premiereEntree; s <= bornesSynchro::derniereEntree; ++s) {
    const Tvoie* c = g_.voie(s);
    if (c && c->active) l.emplace_back(s, texteEntree(c->nom, c->signif));
  }
  return l;
}

void TdialogueSynchro::fixeSeuil(std::int32_t code) { v_.seuil = plageSeuil().borne(code); }

// Takes the code of the physical value 0, then clamps it to the interface's threshold range.
void TdialogueSynchro::razSeuil() { fixeSeuil(g_.codeSeuilSynchro(0)); }

void TdialogueSynchro::fixeTypeSeuil(std::int32_t t) { v_.typeSeuil = bornesSynchro::typeSeuil.borne(t); }

// Stays false whenever the firmware does not allow threshold single shot.
void TdialogueSynchro::fixeMonocoupSeuil(bool m) { v_.monocoupSeuil = m && p_.monocoupSeuil; }

void TdialogueSynchro::choisitVoieSynchro(indiceVoie s) {
  v_.voieSynchro = s;
  if (p_.pux) g_.fixeVoieSynchro(s);
}

void TdialogueSynchro::fixePreAcq(std::int32_t p) { v_.preAcq = bornesSynchro::preAcq.borne(p); }

void TdialogueSynchro::fixeDeltaBouge(std::int32_t d) { v_.deltaBouge = bornesSynchro::deltaBouge.borne(d); }

// Modes other than the four handled below only change the mode. The edge and threshold pages write
// the same direction and single-shot fields of the set, so only the validated mode's values end up
// there.
void TdialogueSynchro::valide() {
  g_.ModeSynchro = v_.mode;
  switch (v_.mode) {
    case S_front:
      g_.FrontSynchro = v_.front;
      g_.montant = v_.montantFront;
      g_.monocoup = v_.monocoupFront;
      g_.baseDeTemps->fixePreAcq100(v_.preAcq);
      break;
    case S_seuil:
      g_.montant = v_.montantSeuil;
      g_.monocoup = v_.monocoupSeuil;
      g_.modeSeuilSynchroVYK2 = v_.typeSeuil;
      g_.seuilSynchro = v_.seuil;
      g_.baseDeTemps->fixePreAcq100(v_.preAcq);
      if (p_.pux) g_.fixeVoieSynchro(v_.voieSynchro);
      break;
    case S_nerf:
      nerf_.valide();
      break;
    case s_bouge:
      g_.deltaBouge = v_.deltaBouge;
      g_.voieBouge = v_.voieBouge;
      break;
    default:
      break;
  }
}
