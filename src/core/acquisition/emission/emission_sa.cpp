/*
 * Builds the analog output's computed table from the last complete sweep and plays it on the
 * interface. envoieApresBalayage checks disponible, compiles an expression brought by a
 * configuration, then calls lance. lance fills the expression's six quantities from slots 6..10
 * and the output's own shown values, evaluates it, encodes each sample and sends "WTELE n", the
 * bytes and "WSYNTH". arrete stops a playing table, and both it and lance report through
 * changement.
 */
#include "core/acquisition/emission/emission_sa.h"

#include <algorithm>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/base/horloge.h"
#include "core/link/liaison.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"

namespace {
// Upper bound on the table: a complete 5000-point sweep sends only its first 2000 points.
constexpr std::int32_t echantillonsMaxi = 2000;
}

TemissionSA::TemissionSA(TgrapheVYK& graphe, TLiaison& liaison, IHorloge& horloge)
    : g_(graphe), l_(liaison), h_(horloge) {}

bool TemissionSA::disponible() const {
  const bool mode = g_.ModeAcq == AcqTemps || g_.ModeAcq == AcqUnMega;
  // An unset demandee callback counts as not wanted, the same as one returning false.
  return mode && demandee && demandee() && emissionSA::disponible(g_.baseDeTemps->Deltat, g_.nbreInter());
}

bool TemissionSA::envoieApresBalayage() {
  if (!disponible()) return false;
  // Nothing before an expression is given. One a configuration brought is
  // compiled the first time; one that does not compile sends nothing (its
  // message comes when the user validates it).
  const std::string& texte = g_.sortieAnalogique->expressionFiltre;
  if (!compilee() && (texte.empty() || !valide(texte))) return false;
  // Without a numeroSortie callback the table goes to output 0.
  return lance(numeroSortie ? numeroSortie() : 0);
}

std::vector<std::string> TemissionSA::nomsEntrees() const {
  std::vector<std::string> n;
  for (int s = 6; s <= 10; ++s)
    if (const Tvoie* v = g_.voie(s); v && v->active) n.push_back(v->nom);
  return n;
}

// The quantities take the channels' current symbols, the output its own.
void TemissionSA::nomme() {
  for (int k = 0; k < 5; ++k)
    if (const Tvoie* v = g_.voie(6 + k)) contexte_.grandeurs[std::size_t(k)].nom = v->nom;
  sortie_.nom = g_.sortieAnalogique->nom;
  contexte_.grandeurs[5].nom = g_.sortieAnalogique->nom;
}

bool TemissionSA::valide(const std::string& texte) {
  // The text is stored before compiling, so a text that fails to compile is still what the next
  // envoieApresBalayage finds and tries again.
  g_.sortieAnalogique->expressionFiltre = texte;
  nomme();
  sortie_.expression = texte;
  return compileF(sortie_, contexte_);
}

bool TemissionSA::lance(int numero) {
  // Any table already playing is stopped first, so "WSYNTH 2" always precedes a new upload.
  arrete();
  if (g_.NbreAff <= 0 || g_.NbreAff != g_.nbreInter() || !l_.BrixoPresent) return false;
  std::int32_t n = std::min(g_.NbreAff, echantillonsMaxi);
  periode_ = emissionSA::periode(g_.baseDeTemps->Deltat);
  // Without a compiled expression every sample stays at 2.0 and the whole capped count is sent.
  echantillons_.assign(std::size_t(n), 2.0);
  if (compilee()) {
    nomme();
    for (int k = 0; k < 5; ++k) {
      const Tvoie* v = g_.voie(6 + k);
      Tgrandeur& q = contexte_.grandeurs[std::size_t(k)];
      // A missing slot gives zeros for that quantity.
      for (std::int32_t i = 0; i < n; ++i) q.valeur[std::size_t(i)] = v ? v->vecteurAff[std::size_t(i)] : 0;
    }
    for (std::int32_t i = 0; i < n; ++i)
      contexte_.grandeurs[5].valeur[std::size_t(i)] = g_.sortieAnalogique->vecteurAff[std::size_t(i)];
    contexte_.nbrePoints = n;
    calcColonne(sortie_, contexte_);
    for (std::int32_t i = 0; i < n; ++i) echantillons_[std::size_t(i)] = sortie_.valeur[std::size_t(i)];
    // The count that emissionSA::PeriodesEntieres returns replaces n, and the table is cut to it;
    // the "WTELE" count and the bytes both use this shortened n.
    n = emissionSA::PeriodesEntieres(echantillons_.data(), n);
    echantillons_.resize(std::size_t(n));
  }
  l_.ecritBrixo("WTELE " + std::to_string(n));
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(n));
  for (std::int32_t i = 0; i < n; ++i) codes[std::size_t(i)] = emissionSA::code(echantillons_[std::size_t(i)], numero);
  l_.ecritOctets(codes.data(), codes.size());
  // The bytes are flushed before "WSYNTH" so the table is complete before playback starts.
  l_.videOutBuffer();
  l_.ecritBrixo("WSYNTH " + std::to_string(numero) + " " + std::to_string(periode_) + " 0");
  joue_ = true;
  if (changement) changement();
  return true;
}

void TemissionSA::arrete() {
  // Does nothing when no table plays, so changement fires only on a real stop.
  if (!joue_) return;
  joue_ = false;
  if (l_.BrixoPresent) {
    l_.ecritBrixo("WSYNTH 2");
    h_.attends(10);
  }
  if (changement) changement();
}

std::string TemissionSA::texteVariables() const {
  return emissionSA::texteVariables(nomsEntrees(), g_.sortieAnalogique->nom);
}

std::string TemissionSA::indiceSyntaxe() const {
  return emissionSA::indiceSyntaxe(nomsEntrees(), g_.sortieAnalogique->nom);
}
