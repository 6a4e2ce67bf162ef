/*
 * Holds the sensor model: the user's sensor list, the table of recognised sensors of codes
 * 1..nbreCapteursAuto and the single oxygen probe. Each is reached through a function that creates
 * it on its first call. A recognised sensor turns a raw code into volts (20 V over 65536 codes)
 * and then into its selected unit. Units other than 0 use the compiled formula; otherwise it uses
 * that unit's line. The probe works in two calls: temperature() stores Temp, which
 * valeurAttendue() then reads to compute the saturation concentration.
 */
#include "core/channels/model/capteur.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/channels/model/vue_voies.h"
#include "core/numbers/nombres.h"
#include "core/numbers/texte.h"
#include "core/parser/parser.h"

std::string texteEtatAcq(TetatAcq etat) {
  switch (etat) {
    case eaAttenteSynchro:
      return "Attente de d\u00e9clenchement";
    case eaAttenteResul:
      return "Attente des valeurs envoy\u00e9es par Brixo";
    case eaTerminee:
      return "Acquisition termin\u00e9e";
    // eaMajResul, and any value outside the enumeration, fall through to the empty text.
    case eaMajResul:
      break;
  }
  return "";
}

// --- TCapteur ----------------------------------------------------------------

void TCapteur::Assign(const TCapteur& Acapteur) {
  AvecPotarC = Acapteur.AvecPotarC;
  LinearC = Acapteur.LinearC;
  AvecAmpliC = Acapteur.AvecAmpliC;
  OffsetC = Acapteur.OffsetC;
  UnVoltC = Acapteur.UnVoltC;
  nomC = Acapteur.nomC;
  nomUniteC = Acapteur.nomUniteC;
  signifC = Acapteur.signifC;
  aideC = Acapteur.aideC;
  titreC = Acapteur.titreC;
  MiniAff = Acapteur.MiniAff;
  MaxiAff = Acapteur.MaxiAff;
}

// --- TlisteCapteur -----------------------------------------------------------

std::size_t TlisteCapteur::Add(std::unique_ptr<TCapteur> capteur) {
  // Adding never reorders, so the returned index holds until a Delete, Remove or TrieParTitre
  // shifts or reorders entries.
  Fitems.push_back(std::move(capteur));
  return Fitems.size() - 1;
}

TCapteur* TlisteCapteur::Get(std::size_t i) const {
  return i < Fitems.size() ? Fitems[i].get() : nullptr;
}

void TlisteCapteur::Put(std::size_t i, std::unique_ptr<TCapteur> capteur) {
  if (i < Fitems.size()) Fitems[i] = std::move(capteur);
}

int TlisteCapteur::IndexOf(const TCapteur* capteur) const {
  // Compares pointers, not contents; the first match wins.
  for (std::size_t i = 0; i < Fitems.size(); ++i)
    if (Fitems[i].get() == capteur) return int(i);
  return -1;
}

int TlisteCapteur::Remove(const TCapteur* capteur) {
  const int i = IndexOf(capteur);
  if (i >= 0) Delete(std::size_t(i));
  return i;
}

void TlisteCapteur::Delete(std::size_t i) {
  // Later sensors move down by one, so indices held elsewhere shift.
  if (i < Fitems.size()) Fitems.erase(Fitems.begin() + std::ptrdiff_t(i));
}

void TlisteCapteur::Clear() { Fitems.clear(); }

void TlisteCapteur::TrieParTitre() {
  // Ordinal order of the titles as the file holds them; equal titles keep
  // their order. Each key is made once: a list may hold thousands.
  std::vector<std::pair<std::string, std::unique_ptr<TCapteur>>> cles;
  cles.reserve(Fitems.size());
  // From here until the loop below, Fitems holds empty pointers. The loop refills every slot,
  // since the key vector has the same length.
  for (auto& c : Fitems) cles.emplace_back(versWindows1252(c->titreC), std::move(c));
  std::stable_sort(cles.begin(), cles.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < cles.size(); ++i) Fitems[i] = std::move(cles[i].second);
}

// --- TCapteurAuto --------------------------------------------------------------

TCapteurAuto::TCapteurAuto(int Acode) : CodeAuto(Acode) {
  // Only unit 0 gets defaults; units 1 and 2 keep zero slopes until something fills them.
  nomC[0] = "T";
  nomUniteC[0] = "\u00b0C";
  UnVoltC[0] = 10;
  MiniAff[0] = -50;
  MaxiAff[0] = 110;
}

TCapteurAuto::~TCapteurAuto() = default;

int TCapteurAuto::uniteChoisie() const {
  // A stored unit code of 3 or more falls back to unit 0.
  return codeUniteC < nbreUnitesAuto ? int(codeUniteC) : 0;
}

bool TCapteurAuto::avecFormule() const { return Parser && Parser->Compiled(); }

double TCapteurAuto::ValeurReal(int V) const {
  // Example: code 32768 gives 10 V, which unit 0's default line (10 per volt, offset 0) turns into
  // 100.
  const double x = V * 20.0 / 65536.0;
  const int u = uniteChoisie();
  // Units 1 and 2 share the single Parser; unit 0 never uses it.
  if (avecFormule() && u != 0) {
    Parser->V() = x;
    return Parser->ValeurOu(valeurAbsente);
  }
  return UnVoltC[std::size_t(u)] * x + OffsetC[std::size_t(u)];
}

// Only code 20 depends on EtalonnageFait; every other recognised sensor counts as usable.
bool TCapteurAuto::mesureUtilisable() const { return CodeAuto != codeCapteurOxymetre || EtalonnageFait; }

bool TCapteurAuto::AvecEtalonnage() const {
  return std::any_of(PotarActif.begin(), PotarActif.end(), [](bool b) { return b; });
}

void TCapteurAuto::setExpression(const std::string& texte) {
  expressionC[1] = texte;
  if (!Parser) Parser = std::make_unique<TParser>();
  std::string t = texte;
  enleveBlancs(t);
  try {
    Parser->SetExpression(t);
  } catch (const EMathParserError&) {
    Parser->SetExpression("");
    vueVoies().afficheMessage(msgErreurFormuleCapteurAuto);
  }
}

// --- TOxymetre ---------------------------------------------------------------

double TOxymetre::temperature(int V) {
  const double x = V * 20.0 / 65536.0;
  // The two pieces of the probe's curve fall from about 50 °C at 1.47 V to
  // 0 °C at 3.8287 V; outside them the reading saturates at the end it left
  // from (hot below, 0 °C above), never jumping to the opposite end.
  if (x < 1.47)
    Temp = 100;
  else if (x < 2.106)
    Temp = (3.5758 - x) / 0.04199;
  else if (x < 3.8287)
    Temp = (3.8287 - x) / 0.049216;
  else
    Temp = 0;
  return Temp;
}

int TOxymetre::valeurAttendue() {
  // Reads Temp as the last call to temperature() left it, so that call must come first.
  const double T = Temp;
  const double a = T - 20;
  const double p =
      ((((3.042e-8 * a + 5.3782e-6) * a + 5.9652e-4) * a + 0.039262) * a + 1.4478) * a + 23.373;
  const double s = ((((-2.7825548e-9 * T + 8.2611937e-7) * T - 1.1381568e-4) * T + 8.5384937e-3) *
                        T -
                    0.41022722) *
                       T +
                   14.646;
  cRef = (1013 - p) * s / 1013;
  // Example: a cRef of 15 mg/L gives 32767, the top code; concentration() maps that code back to
  // 15.
  return int(arrondiEntier(cRef * 32767 / 15));
}

double TOxymetre::concentration(int V) const { return V * 15.0 / 32767.0; }

std::string TOxymetre::MesureT() const {
  switch (code) {
    case '0':
    case '1':
      // Codes '0' and '1' send a DAC command with 255 here and 0 in MesureC. Codes '2' and '3'
      // address bits 6 and 7, with WRBIT here and WSBIT in MesureC.
      return std::string("WDAC ") + code + " 255";
    case '2':
      return "WRBIT 6";
    case '3':
      return "WRBIT 7";
    default:
      return "";
  }
}

std::string TOxymetre::MesureC() const {
  switch (code) {
    case '0':
    case '1':
      return std::string("WDAC ") + code + " 0";
    case '2':
      return "WSBIT 6";
    case '3':
      return "WSBIT 7";
    default:
      return "";
  }
}

// --- shared objects ------------------------------------------------------------

TlisteCapteur& listeCapteurs() {
  // A function-local static is built on the first call, so the list exists before any caller uses
  // it.
  static TlisteCapteur liste;
  return liste;
}

namespace {
struct TableCapteursAuto {
  std::array<std::unique_ptr<TCapteurAuto>, nbreCapteursAuto> capteurs;
  TableCapteursAuto() { recree(); }
  void recree() {
    // Slot i holds the sensor of code i + 1. Replacing a slot frees its old sensor, so pointers
    // taken from capteurAuto before recree must not be kept.
    for (int i = 0; i < nbreCapteursAuto; ++i) capteurs[std::size_t(i)] = std::make_unique<TCapteurAuto>(i + 1);
  }
};

TableCapteursAuto& tableCapteursAuto() {
  static TableCapteursAuto table;
  return table;
}
}  // namespace

TCapteurAuto* capteurAuto(int code) {
  if (code < 1 || code > nbreCapteursAuto) return nullptr;
  // Code 1 is in slot 0.
  return tableCapteursAuto().capteurs[std::size_t(code - 1)].get();
}

void recreeCapteursAuto() { tableCapteursAuto().recree(); }

TOxymetre& oxymetre() {
  static TOxymetre o;
  return o;
}
