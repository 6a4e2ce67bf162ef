/*
 * Reads and writes the program's settings as text values in an IMagasinReglages store, one value
 * per section and key. Every read falls back to a default when the value is missing, not a whole
 * number, or out of range, so a damaged store still gives usable settings. litReglagesCle fills a
 * ReglagesRegistre, ecritCle writes one back, and both it and ecritPlacement end with enregistre.
 */
#include "core/shell/reglages.h"

#include <charconv>

namespace {

// Accepts blanks around the number, one leading '+' (which from_chars would refuse, hence the
// strip) and decimal digits with an optional '-'. So " +42 " gives 42, while "4x", "" or a number
// too large for long long give nothing.
std::optional<long long> entier(const std::optional<std::string>& v) {
  if (!v) return std::nullopt;
  std::string_view s = *v;
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  long long n = 0;
  const auto [fin, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || fin != s.data() + s.size() || s.empty()) return std::nullopt;
  return n;
}

// Values outside the field's range are unreadable, not truncated.
int entierBorne(const IMagasinReglages& m, std::string_view s, std::string_view c, int defaut,
                long long mini, long long maxi) {
  const auto n = entier(m.litValeur(s, c));
  // With Vitesse = 7 and the range 0..3, the result is the default 1, not 3.
  if (!n || *n < mini || *n > maxi) return defaut;
  return static_cast<int>(*n);
}

// The bounds of a 32-bit int, so litEntier treats a value that would not fit as unreadable instead
// of wrapping it.
constexpr long long intMin = -2147483648LL;
constexpr long long intMax = 2147483647LL;

}  // namespace

int litEntier(const IMagasinReglages& m, std::string_view section, std::string_view cle,
              int defaut) {
  return entierBorne(m, section, cle, defaut, intMin, intMax);
}

bool litBooleen(const IMagasinReglages& m, std::string_view section, std::string_view cle,
                bool defaut) {
  const auto n = entier(m.litValeur(section, cle));
  // Any non-zero number counts as true, such as "2" or "-1"; text such as "true" is not a number
  // and gives the default.
  return n ? *n != 0 : defaut;
}

std::string litTexte(const IMagasinReglages& m, std::string_view section,
                     std::string_view cle, const std::string& defaut) {
  auto v = m.litValeur(section, cle);
  // An empty stored value is returned as it is; only a missing one takes the default.
  return v ? *v : defaut;
}

void ecritEntier(IMagasinReglages& m, std::string_view section, std::string_view cle,
                 int valeur) {
  m.ecritValeur(section, cle, std::to_string(valeur));
}

void ecritBooleen(IMagasinReglages& m, std::string_view section, std::string_view cle,
                  bool valeur) {
  m.ecritValeur(section, cle, valeur ? "1" : "0");
}

ReglagesRegistre litReglagesCle(const IMagasinReglages& cle,
                                const std::string& repertoireDonnees) {
  ReglagesRegistre r;
  // The speed index selects a row of a four-row table: anything else is
  // treated as unreadable rather than indexing past it.
  r.indexVitesse = entierBorne(cle, "COM", "Vitesse", 1, 0, 3);
  r.NumCom = litEntier(cle, "COM", "Num", 1);
  r.TestROM = litBooleen(cle, "TestROM", "Permis", true);
  // The counters are read within 0..65535, the range of the 16-bit fields FormCreate copies them
  // into.
  r.CompteurROM = static_cast<unsigned>(entierBorne(cle, "ROM", "Compteur", 0, 0, 65535));
  r.CompteurAuto = static_cast<unsigned>(entierBorne(cle, "Auto", "Compteur", 0, 0, 65535));
  r.RecoPermis = litBooleen(cle, "Reco", "Permis", true);
  r.CfgVYKPath = litTexte(cle, "Config", "Path", repertoireDonnees);
  r.repertoireTavelmor = litTexte(cle, "Repertoire", "Tavelmor", "");
  // Each of bits 0..5 of voiesUtiles comes from the key VoieUtile/<b>: keys 0 and 3 set to 1 give
  // 0b1001 = 9.
  for (int b = 0; b < 6; ++b)
    if (litBooleen(cle, "VoieUtile", std::to_string(b), false))
      r.voiesUtiles = std::uint8_t(r.voiesUtiles | (1u << b));
  r.numEmission = entierBorne(cle, "SAemission", "Num", 0, 0, 1);
  r.emissionActive = litBooleen(cle, "SAemission", "Active", false);
  r.analLog = litBooleen(cle, "Affichage", "AnalLog", false);
  r.loupe = litBooleen(cle, "Affichage", "Loupe", false);
  r.drag = litBooleen(cle, "Affichage", "Drag", false);
  r.SauverConfig = litBooleen(cle, "Acquisition", "Defaut", false);
  r.deconnecteActif = litBooleen(cle, "Deconnecte", "Actif", false);
  r.comPux2 = litBooleen(cle, "COM", "PUX2", false);
  r.remanence = litBooleen(cle, "Options", "Remanence", false);
  r.connectiquePux = entierBorne(cle, "PUX2", "connectique", 0, 0, 2);
  return r;
}

ReglagesRegistre litReglagesRegistre(const IMagasinReglages& utilisateur,
                                     const IMagasinReglages* machine,
                                     const std::string& repertoireDonnees) {
  // When a machine store is given, only that store is read and the user store is not consulted.
  if (machine) return litReglagesCle(*machine, repertoireDonnees);
  return litReglagesCle(utilisateur, repertoireDonnees);
}

namespace {

// With dossierConfig false, Config/Path is not written. ecritReglagesMachine reads its source with
// an empty data folder, so a missing path would otherwise be written as empty.
void ecritCle(IMagasinReglages& cle, const ReglagesRegistre& r, bool dossierConfig) {
  ecritEntier(cle, "COM", "Vitesse", r.indexVitesse);
  ecritEntier(cle, "COM", "Num", r.NumCom);
  ecritBooleen(cle, "TestROM", "Permis", r.TestROM);
  ecritEntier(cle, "ROM", "Compteur", static_cast<int>(r.CompteurROM));
  ecritBooleen(cle, "Reco", "Permis", r.RecoPermis);
  if (dossierConfig) cle.ecritValeur("Config", "Path", r.CfgVYKPath);
  cle.ecritValeur("Repertoire", "Tavelmor", r.repertoireTavelmor);
  for (int b = 0; b < 6; ++b) ecritBooleen(cle, "VoieUtile", std::to_string(b), (r.voiesUtiles >> b) & 1u);
  ecritEntier(cle, "SAemission", "Num", r.numEmission);
  ecritBooleen(cle, "SAemission", "Active", r.emissionActive);
  ecritBooleen(cle, "Affichage", "AnalLog", r.analLog);
  ecritBooleen(cle, "Affichage", "Loupe", r.loupe);
  ecritBooleen(cle, "Affichage", "Drag", r.drag);
  ecritBooleen(cle, "Acquisition", "Defaut", r.SauverConfig);
  ecritBooleen(cle, "Deconnecte", "Actif", r.deconnecteActif);
  ecritBooleen(cle, "COM", "PUX2", r.comPux2);
  ecritBooleen(cle, "Options", "Remanence", r.remanence);
  ecritEntier(cle, "PUX2", "connectique", r.connectiquePux);
  ecritBooleen(cle, "Point", "Ordre", r.sauveNum);
  // Bit 0 of voiesUtiles is also written under its own key here.
  ecritBooleen(cle, "VoieCalc", "Permis", r.voiesUtiles & 1u);
  // The values are handed to the store one by one, and enregistre runs once, after all of them.
  cle.enregistre();
}

}  // namespace

void ecritReglagesRegistre(IMagasinReglages& cle, const ReglagesRegistre& r) { ecritCle(cle, r, true); }

void ecritReglagesMachine(const IMagasinReglages& source, IMagasinReglages& machine) {
  // The source's values go through the same defaults and range checks as at start-up before they
  // are copied.
  ecritCle(machine, litReglagesCle(source, {}), false);
}

PlacementFenetre litPlacement(const IMagasinReglages& cle, const PlacementFenetre& actuel) {
  PlacementFenetre p;
  // A state outside 0..2 falls back to 0. Sizes and positions keep any int value; placementVisible
  // later brings them onto a screen.
  p.etat = entierBorne(cle, "Window", "State", 0, 0, 2);
  p.hauteur = litEntier(cle, "Window", "Height", actuel.hauteur);
  p.largeur = litEntier(cle, "Window", "Width", actuel.largeur);
  p.haut = litEntier(cle, "Window", "Top", actuel.haut);
  p.gauche = litEntier(cle, "Window", "Left", actuel.gauche);
  return p;
}

void ecritPlacement(IMagasinReglages& cle, const PlacementFenetre& p) {
  ecritEntier(cle, "Window", "State", p.etat);
  ecritEntier(cle, "Window", "Height", p.hauteur);
  ecritEntier(cle, "Window", "Width", p.largeur);
  ecritEntier(cle, "Window", "Top", p.haut);
  ecritEntier(cle, "Window", "Left", p.gauche);
  cle.enregistre();
}
