/*
 * Reads and writes the sensor file through TFichierIni. litFichierCapteurs fills the shared user
 * list, one litCapteur per numbered section, and then each recognised sensor from its "Auto"
 * section. texteFichierCapteurs writes the same sections back over the previous text, which
 * enregistreFichierCapteurs loads from disk first. Every read falls back on a default, or on the
 * sensor's current value, when a key is missing, not finite or out of range, so a damaged file
 * still gives values the dialogs accept. The recognised sensors are recreated before they are
 * read, because their unit 0 and potentiometer keys default to what the sensor already holds.
 */
#include "core/channels/capteurs/fichier_capteurs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/numbers/nombres.h"

namespace fs = std::filesystem;

namespace {

// Set by litFichierCapteurs and returned by fichierDecritCapteursAuto; it stays false until a file
// with a meaningful "Auto" section has been read.
bool gFichierDecritCapteursAuto = false;

double litReel(const TFichierIni& ini, const std::string& section, const std::string& cle,
               double defaut) {
  const double x = ini.ReadFloat(section, cle, defaut);
  // A NaN or infinite value in the file is replaced by the default, so no later range or
  // calibration computation ever sees one.
  return std::isfinite(x) ? x : defaut;
}

// An ordinal outside the enumeration gives its first member, as a dialog
// would show it.
std::int32_t litOrdinal(const TFichierIni& ini, const std::string& section, const std::string& cle,
                        std::int32_t nombre) {
  const std::int32_t i = ini.ReadInteger(section, cle, 0);
  return i >= 0 && i < nombre ? i : 0;
}

// Section name of a recognised sensor, e.g. code 20 gives "Auto20".
std::string sectionAuto(int code) { return "Auto" + std::to_string(code); }

// Key of an indexed entry, e.g. indice("Nom", 3) gives "Nom3".
std::string indice(const char* cle, std::size_t u) { return cle + std::to_string(u); }

}  // namespace

void litCapteur(TCapteur& c, const TFichierIni& ini, const std::string& s) {
  c.AvecPotarC = ini.ReadBool(s, "Etalonnage", false);
  c.ExpressionC = litChaineIni(ini, s, "Expression", "");
  // A sensor is linear exactly when it has no expression. ecritCapteur writes an empty expression
  // for a linear sensor, so this still holds after the file is read back.
  c.LinearC = c.ExpressionC.empty();
  c.AvecAmpliC = ini.ReadBool(s, "Ampli", false);
  c.OffsetC = litReel(ini, s, "0V", 0);
  c.UnVoltC = litReel(ini, s, "1V", 1);
  c.MiniAff = litReel(ini, s, "Mini", 0);
  c.MaxiAff = litReel(ini, s, "Maxi", 5);
  c.nomC = litChaineIni(ini, s, "Nom", "T");
  c.nomUniteC = litChaineIni(ini, s, "Unite", "");
  c.signifC = litChaineIni(ini, s, "Signif", "");
  c.titreC = litChaineIni(ini, s, "Titre", "");
  // An empty title or help falls back on the meaning, so a file that only gives "Signif" still
  // shows a title and a help text.
  if (c.titreC.empty()) c.titreC = c.signifC;
  c.aideC = litChaineIni(ini, s, "Aide", "");
  if (c.aideC.empty()) c.aideC = c.signifC;
  // The channel dialog offers the inputs EA0..EA9, EAD0, EAD1.
  const std::int32_t numero = ini.ReadInteger(s, "Numero", 0);
  c.numeroC = numero >= 0 && numero <= 11 ? numero : 0;
  // The enumeration sizes are passed as last member plus one, so any ordinal beyond cAutre or
  // gGlowmetraDB15 reads as the first member.
  c.constructeur = Tconstructeur(litOrdinal(ini, s, "Constructeur", cAutre + 1));
  c.Genre = TGenreCapteur(litOrdinal(ini, s, "Genre", gGlowmetraDB15 + 1));
}

void ecritCapteur(const TCapteur& c, TFichierIni& ini, const std::string& s) {
  ini.WriteBool(s, "Etalonnage", c.AvecPotarC);
  // A linear sensor's expression text is not saved, even when one is held.
  ecritChaineIni(ini, s, "Expression", c.LinearC ? std::string() : c.ExpressionC);
  ini.WriteBool(s, "Ampli", c.AvecAmpliC);
  ini.WriteFloat(s, "0V", c.OffsetC);
  ini.WriteFloat(s, "1V", c.UnVoltC);
  ini.WriteFloat(s, "Mini", c.MiniAff);
  ini.WriteFloat(s, "Maxi", c.MaxiAff);
  ecritChaineIni(ini, s, "Nom", c.nomC);
  ecritChaineIni(ini, s, "Unite", c.nomUniteC);
  ecritChaineIni(ini, s, "Signif", c.signifC);
  ecritChaineIni(ini, s, "Titre", c.titreC);
  ecritChaineIni(ini, s, "Aide", c.aideC);
  ini.WriteInteger(s, "Numero", c.numeroC);
  ini.WriteInteger(s, "Constructeur", c.constructeur);
  ini.WriteInteger(s, "Genre", c.Genre);
}

// Unit 0 and the potentiometers default to what the sensor holds, so a key missing from the file
// keeps the value recreeCapteursAuto gave it. Units 1 and up default to empty and zero, so a unit
// absent from the file is cleared.
void litCapteurAuto(TCapteurAuto& c, const TFichierIni& ini) {
  const std::string s = sectionAuto(c.CodeAuto);
  for (std::size_t k = 0; k < nbrePotars; ++k) {
    // The current setting is the default, so a missing key leaves it unchanged; a stored 2000
    // becomes 1024 and a stored -5 becomes 0.
    const std::int32_t p = ini.ReadInteger(s, indice("ValeurPotar", k), c.ValeurPotar[k]);
    // The potentiometers take settings 0 to 1024.
    c.ValeurPotar[k] = std::uint16_t(std::clamp<std::int32_t>(p, 0, 1024));
    c.PotarActif[k] = ini.ReadBool(s, indice("PotarActif", k), c.PotarActif[k]);
    c.AidePotar[k] = litChaineIni(ini, s, indice("AidePotar", k), c.AidePotar[k]);
    c.ValeurAttendue[k] = litReel(ini, s, indice("Valeur", k), c.ValeurAttendue[k]);
  }
  c.expressionC[0] = litChaineIni(ini, s, "Expression", c.expressionC[0]);
  c.OffsetC[0] = litReel(ini, s, "0V", c.OffsetC[0]);
  c.UnVoltC[0] = litReel(ini, s, "1V", c.UnVoltC[0]);
  c.MiniAff[0] = litReel(ini, s, "Mini", c.MiniAff[0]);
  c.MaxiAff[0] = litReel(ini, s, "Maxi", c.MaxiAff[0]);
  c.nomC[0] = litChaineIni(ini, s, "Nom", c.nomC[0]);
  c.nomUniteC[0] = litChaineIni(ini, s, "Unite", c.nomUniteC[0]);
  c.signifC[0] = litChaineIni(ini, s, "Signif", c.signifC[0]);
  c.titreC[0] = litChaineIni(ini, s, "Titre", c.titreC[0]);
  // nbreUniteBis is recounted from the file. A unit counts when it has a name and either a
  // non-zero slope or an expression; the counted units need not be consecutive.
  c.nbreUniteBis = 0;
  for (std::size_t u = 1; u < nbreUnitesAuto; ++u) {
    c.nomC[u] = litChaineIni(ini, s, indice("Nom", u), "");
    c.nomUniteC[u] = litChaineIni(ini, s, indice("Unite", u), "");
    c.signifC[u] = litChaineIni(ini, s, indice("Signif", u), "");
    c.titreC[u] = litChaineIni(ini, s, indice("Titre", u), "");
    c.OffsetC[u] = litReel(ini, s, indice("0V", u), 0);
    c.UnVoltC[u] = litReel(ini, s, indice("1V", u), 0);
    c.MiniAff[u] = litReel(ini, s, indice("Mini", u), 0);
    c.MaxiAff[u] = litReel(ini, s, indice("Maxi", u), 0);
    c.expressionC[u] = litChaineIni(ini, s, indice("Expression", u), "");
    if (!c.nomC[u].empty() && (c.UnVoltC[u] != 0 || !c.expressionC[u].empty())) ++c.nbreUniteBis;
  }
  // Only unit 1 has a compiled formula; a text that does not compile is
  // kept for the dialog and the unit stays linear.
  if (!c.expressionC[1].empty()) c.setExpression(c.expressionC[1]);
  const std::int32_t unite = ini.ReadInteger(s, "Code", 0);
  // The chosen unit must be 0 or one of the counted extra units; e.g. with two counted units, a
  // stored 3 falls back to 0.
  c.codeUniteC = unite >= 0 && unite <= c.nbreUniteBis ? std::uint8_t(unite) : 0;
  // An acquisition mode below 0 or past AcqFiltre reads as AcqTemps.
  if (const std::int32_t m = ini.ReadInteger(s, "modeAcq", AcqTemps); m >= 0 && m <= AcqFiltre)
    c.modeAcq = TModeAcq(m);
  else
    c.modeAcq = AcqTemps;
  c.capteurSynchro = ini.ReadBool(s, "Synchro", false);
  c.PotarFige = ini.ReadBool(s, "PotarFige", false);
  // Reading a file marks any sensor that needs calibration as not yet calibrated, whatever state
  // it had before.
  c.EtalonnageFait = !c.AvecEtalonnage();
}

void ecritCapteurAuto(const TCapteurAuto& c, TFichierIni& ini) {
  const std::string s = sectionAuto(c.CodeAuto);
  for (std::size_t k = 0; k < nbrePotars; ++k) {
    ini.WriteInteger(s, indice("ValeurPotar", k), c.ValeurPotar[k]);
    ini.WriteBool(s, indice("PotarActif", k), c.PotarActif[k]);
    ecritChaineIni(ini, s, indice("AidePotar", k), c.AidePotar[k]);
    ini.WriteFloat(s, indice("Valeur", k), c.ValeurAttendue[k]);
  }
  ecritChaineIni(ini, s, "Expression", c.expressionC[0]);
  ini.WriteFloat(s, "0V", c.OffsetC[0]);
  ini.WriteFloat(s, "1V", c.UnVoltC[0]);
  ini.WriteFloat(s, "Mini", c.MiniAff[0]);
  ini.WriteFloat(s, "Maxi", c.MaxiAff[0]);
  ecritChaineIni(ini, s, "Nom", c.nomC[0]);
  ecritChaineIni(ini, s, "Unite", c.nomUniteC[0]);
  ecritChaineIni(ini, s, "Signif", c.signifC[0]);
  ecritChaineIni(ini, s, "Titre", c.titreC[0]);
  for (std::size_t u = 1; u < nbreUnitesAuto; ++u) {
    // Units without a name are not written. Reading then gives them empty fields, which matches
    // the way litCapteurAuto clears them.
    if (c.nomC[u].empty()) continue;
    ecritChaineIni(ini, s, indice("Nom", u), c.nomC[u]);
    ecritChaineIni(ini, s, indice("Unite", u), c.nomUniteC[u]);
    ecritChaineIni(ini, s, indice("Signif", u), c.signifC[u]);
    ecritChaineIni(ini, s, indice("Titre", u), c.titreC[u]);
    ini.WriteFloat(s, indice("0V", u), c.OffsetC[u]);
    ini.WriteFloat(s, indice("1V", u), c.UnVoltC[u]);
    ini.WriteFloat(s, indice("Mini", u), c.MiniAff[u]);
    ini.WriteFloat(s, indice("Maxi", u), c.MaxiAff[u]);
    ecritChaineIni(ini, s, indice("Expression", u), c.expressionC[u]);
  }
  ini.WriteInteger(s, "Code", c.codeUniteC);
  ini.WriteInteger(s, "modeAcq", c.modeAcq);
  ini.WriteBool(s, "Synchro", c.capteurSynchro);
  ini.WriteBool(s, "PotarFige", c.PotarFige);
}

void litListeCapteurs(TlisteCapteur& liste, const TFichierIni& ini) {
  // The list is emptied first, so the sensors it held are replaced, not merged.
  liste.Clear();
  const std::int32_t nombre = ini.ReadInteger("Capteurs", "Nombre", 0);
  // Only the sections "1".."Nombre" that the file holds are read, in number
  // order: a damaged "Nombre" (a thousand million, say) can neither make
  // the reading run on nor fill memory with default sensors.
  std::map<std::int32_t, std::string> sections;
  if (nombre > 0)
    for (const std::string& nom : ini.ReadSections()) {
      std::int32_t i = 0;
      if (!nom.empty() && nom.find_first_not_of("0123456789") == std::string::npos &&
          essaieTexteVersEntier(nom, i) && i >= 1 && i <= nombre)
        sections.emplace(i, nom);
    }
  // The map orders the sensors by section number and keeps one per number: sections "1" and "3"
  // with Nombre 3 give two sensors. If two names give the same number, the first one met is kept,
  // because emplace does not replace.
  for (const auto& [i, nom] : sections) {
    auto c = std::make_unique<TCapteur>();
    litCapteur(*c, ini, nom);
    liste.Add(std::move(c));
  }
  // The list is never empty after reading.
  if (liste.Count() == 0) liste.Add(std::make_unique<TCapteur>());
  // Sorting comes after the default is added, so the list is returned in title order, not section
  // order.
  liste.TrieParTitre();
}

void litFichierCapteurs(const TFichierIni& ini) {
  litListeCapteurs(listeCapteurs(), ini);
  // The recognised sensors are rebuilt before reading, so keys missing from this file default to
  // fresh values and not to those of a file read earlier.
  recreeCapteursAuto();
  gFichierDecritCapteursAuto = false;
  // One "Auto" section whose unit-0 meaning is not empty is enough to set the flag.
  for (int code = 1; code <= nbreCapteursAuto; ++code) {
    TCapteurAuto& c = *capteurAuto(code);
    litCapteurAuto(c, ini);
    if (!c.signifC[0].empty()) gFichierDecritCapteursAuto = true;
  }
  // A file written before the oxygen sensor measured a concentration.
  TCapteurAuto& oxy = *capteurAuto(20);
  // Only a file that describes recognised sensors and still gives sensor 20 the unit °C is
  // converted. Its unit 0 becomes a 0 to 15 mg/L scale reading 1.5 at 1 V, potentiometer 3 is
  // turned on at 512, and the sensor must be calibrated again.
  if (gFichierDecritCapteursAuto && oxy.nomUniteC[0] == "\u00b0C") {
    oxy.PotarActif[3] = true;
    oxy.ValeurPotar[3] = 512;
    oxy.nomC[0] = "cO2";
    oxy.nomUniteC[0] = "mg/L";
    oxy.signifC[0] = "concentration O2";
    oxy.titreC[0] = "Oxym\u00e8tre 15 mg/L";
    oxy.OffsetC[0] = 0;
    oxy.UnVoltC[0] = 1.5;
    oxy.MiniAff[0] = 0;
    oxy.MaxiAff[0] = 15;
    oxy.EtalonnageFait = false;
  }
}

std::string texteFichierCapteurs(std::string_view avant) {
  TFichierIni ini;
  // Sections this program does not write (another version's, or sensors
  // removed since, which "Nombre" leaves unread) stay as they were; the
  // sections written are written whole, so no stale key comes back.
  ini.SetText(avant);
  // The sections "1".."Count" and every "Auto" section are erased and then rewritten whole.
  // Numbered sections above the new count are not erased: a file that had 5 sensors, saved with 3,
  // keeps "4" and "5", and Nombre = 3 leaves them unread.
  const TlisteCapteur& liste = listeCapteurs();
  std::vector<std::string> ecrites;
  for (std::size_t i = 0; i < liste.Count(); ++i) ecrites.push_back(std::to_string(i + 1));
  for (int code = 1; code <= nbreCapteursAuto; ++code) ecrites.push_back(sectionAuto(code));
  ini.EraseSections(ecrites);
  ini.WriteInteger("Capteurs", "Nombre", std::int32_t(liste.Count()));
  for (std::size_t i = 0; i < liste.Count(); ++i) ecritCapteur(*liste.Get(i), ini, std::to_string(i + 1));
  for (int code = 1; code <= nbreCapteursAuto; ++code) ecritCapteurAuto(*capteurAuto(code), ini);
  return ini.GetText();
}

TresultatEcriture enregistreFichierCapteurs(const std::string& chemin) {
  // The user's folder may not exist yet; a failure shows in the write.
  std::error_code ec;
  // parent_path is empty for a bare file name, and then no folder is created.
  const fs::path dossier = fs::path(chemin).parent_path();
  if (!dossier.empty()) fs::create_directories(dossier, ec);
  std::string avant;
  if (std::ifstream f{chemin, std::ios::binary}) {
    // A sensor file is a few kilobytes; anything huge is not one to keep.
    std::error_code tec;
    const auto taille = fs::file_size(chemin, tec);
    // A file of 4 << 20 bytes (4 MiB) or more, or one whose size cannot be read, leaves avant
    // empty. The new text then carries none of that file's other sections.
    if (!tec && taille < (std::uintmax_t(4) << 20)) avant.assign(std::istreambuf_iterator<char>(f), {});
  }
  return ecritFichierSur(chemin, texteFichierCapteurs(avant));
}

std::string fichierCapteursALire(const std::vector<std::string>& candidats) {
  for (const std::string& c : candidats) {
    std::error_code ec;
    // Empty paths and anything that is not a regular file (a folder, a missing path) are skipped;
    // the error code stops is_regular_file from throwing.
    if (c.empty() || !fs::is_regular_file(c, ec)) continue;
    // A candidate is returned only if it also opens for reading; otherwise the next one is tried.
    if (std::ifstream(c, std::ios::binary)) return c;
  }
  return {};
}

// Reflects only the most recent call of litFichierCapteurs.
bool fichierDecritCapteursAuto() { return gFichierDecritCapteursAuto; }
