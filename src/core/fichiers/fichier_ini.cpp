/*
 * Keeps a sections-and-keys file as a vector of sections, each a list of raw Windows-1252 lines,
 * plus a map from the small-letter name to the first section of that name. SetText parses bytes
 * into that form and GetText gives them back; Rename loads a file through SetText, and UpdateFile
 * writes GetText out. Each UTF-8 read or write converts the section and key names to the code
 * page. It then finds the section through the index, with the last UTF-8 name found kept at hand,
 * and scans its lines for the first key that matches without regard to case. Any change that
 * removes sections must call reindexe, because the index holds positions in the vector.
 */
#include "core/fichiers/fichier_ini.h"

#include <cstdio>
#include <fstream>
#include <limits>
#include <unordered_set>
#include <utility>

#include "core/fichiers/date_heure.h"
#include "core/numbers/nombres.h"
#include "core/numbers/texte.h"

namespace {

// Trims every byte up to the blank from both ends, tabs and other control bytes included; an
// all-blank text gives an empty view.
std::string_view enleveBords(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= ' ') ++a;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= ' ') --b;
  return s.substr(a, b - a);
}

// A name or value must stay on its line.
std::string surUneLigne(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == '\0') c = ' ';
  return s;
}

std::string en1252(const std::string& utf8) { return versWindows1252(utf8); }

// Used with estUtf8 in SetText: pure ASCII is the same in both encodings, so only text with a byte
// of 0x80 or above is worth converting.
bool estAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Puts the value of one hexadecimal digit of either case into v; for any other character v is left
// untouched and false is returned.
bool chiffreHexa(char c, unsigned& v) {
  if (c >= '0' && c <= '9') v = unsigned(c - '0');
  else if (c >= 'a' && c <= 'f') v = unsigned(c - 'a' + 10);
  else if (c >= 'A' && c <= 'F') v = unsigned(c - 'A' + 10);
  else return false;
  return true;
}

// Integer text as the Windows programs write and read it: decimal, or
// hexadecimal after "$" or "0x".
bool lisEntierIni(std::string_view t, std::int32_t& valeur) {
  // Example: "-$1" sets negatif, finds the digits at position 2, reads v = 1 and negates it in 32
  // bits to 0xFFFFFFFF, which is stored as -1; "$FF" gives 255.
  std::size_t i = 0;
  bool negatif = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';
  std::size_t debutHexa = std::string_view::npos;
  if (i < t.size() && t[i] == '$') debutHexa = i + 1;
  else if (i + 1 < t.size() && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) debutHexa = i + 2;
  // Without "$" or "0x", the whole text, sign included, goes to the decimal reader.
  if (debutHexa == std::string_view::npos) return essaieTexteVersEntier(t, valeur);
  // A prefix with no digits after it, or more than 8 digits, would not fit 32 bits and is refused;
  // "0xFFFFFFFF" is accepted and reads as -1.
  if (debutHexa >= t.size() || t.size() - debutHexa > 8) return false;
  std::uint32_t v = 0;
  for (std::size_t k = debutHexa; k < t.size(); ++k) {
    unsigned c;
    if (!chiffreHexa(t[k], c)) return false;
    v = (v << 4) | c;
  }
  // Two's complement negation in unsigned arithmetic, which wraps instead of overflowing.
  if (negatif) v = ~v + 1;
  valeur = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

TFichierIni::TFichierIni(std::string nomFichier) : FnomFichier(std::move(nomFichier)) {
  // The constructor loads the file at once through Rename.
  Rename(FnomFichier, true);
}

void TFichierIni::Rename(const std::string& nomFichier, bool recharge) {
  FnomFichier = nomFichier;
  if (!recharge) return;
  // The old content goes even when the new file cannot be opened or read, so a missing file reads
  // as empty.
  Clear();
  if (FnomFichier.empty()) return;
  std::FILE* f = std::fopen(FnomFichier.c_str(), "rb");
  if (f == nullptr) return;
  std::string contenu;
  char tampon[65536];
  std::size_t n;
  while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0) contenu.append(tampon, n);
  const bool erreur = std::ferror(f) != 0;
  std::fclose(f);
  // On a read error nothing is kept, rather than a partial file.
  if (!erreur) SetText(contenu);
}

void TFichierIni::SetText(std::string_view octets) {
  Clear();
  std::string converti;
  // A file saved by a Unicode editor, with or without its mark: back to the
  // code page. Text in the code page with an accent is almost never valid
  // UTF-8 (an accented letter alone is a broken sequence), and every
  // configuration holds one ("Dur\xE9e").
  const bool marque = octets.substr(0, 3) == "\xEF\xBB\xBF";
  // The mark is dropped from the bytes, and its presence alone forces the conversion, even for
  // ASCII text.
  if (marque) octets.remove_prefix(3);
  if (marque || (estUtf8(octets) && !estAscii(octets))) {
    converti = versWindows1252(octets);
    octets = converti;
  }
  Section* courante = nullptr;
  std::size_t i = 0;
  // One pass per line. A line ends at CR or LF, and a CR LF pair counts as one end, so "a\r\nb",
  // "a\nb" and "a\rb" each give two lines.
  while (i < octets.size()) {
    std::size_t fin = i;
    while (fin < octets.size() && octets[fin] != '\r' && octets[fin] != '\n') ++fin;
    // A NUL byte reads as the blank that the writer would put in its place,
    // so that a value reads the same before and after it is written again.
    const std::string sansNul = surUneLigne(std::string(octets.substr(i, fin - i)));
    const std::string_view ligne = enleveBords(sansNul);
    i = fin;
    // Steps over the end of line. Only a CR followed by LF consumes two bytes, so "\n\r" leaves an
    // empty line between.
    if (i < octets.size()) {
      if (octets[i++] == '\r' && i < octets.size() && octets[i] == '\n') ++i;
    }

    // Empty lines and comments starting with ";" are dropped, so GetText does not write them back.
    if (ligne.empty() || ligne[0] == ';') continue;
    // A header opens a new section even when one of that name exists; ajouteSection indexes only
    // the first, so later copies are kept but never read.
    if (ligne[0] == '[' && ligne.back() == ']' && ligne.size() >= 2) {
      courante = &ajouteSection(std::string(enleveBords(ligne.substr(1, ligne.size() - 2))));
    } else if (courante != nullptr) {
      const auto egal = ligne.find('=');
      if (egal == std::string_view::npos) {
        // A line without "=" is kept as it is, trimmed, and written back unchanged.
        courante->lignes.emplace_back(ligne);
      } else {
        // Blanks around the name and the value are dropped: " Cle = 5 " becomes "Cle=5".
        std::string l(enleveBords(ligne.substr(0, egal)));
        l += '=';
        l += enleveBords(ligne.substr(egal + 1));
        courante->lignes.push_back(std::move(l));
      }
    }
  }
}

// Lines come out exactly as stored, bare lines included; an empty object gives an empty text.
std::string TFichierIni::GetText() const {
  std::string r;
  for (const auto& s : Fsections) {
    r += '[';
    r += s.nom;
    r += "]\r\n";
    for (const auto& l : s.lignes) {
      r += l;
      r += "\r\n";
    }
    r += "\r\n";
  }
  return r;
}

// Without a file name there is nothing to write, and the result is false.
bool TFichierIni::UpdateFile() const {
  if (FnomFichier.empty()) return false;
  std::ofstream f(FnomFichier, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  const std::string texte = GetText();
  f.write(texte.data(), static_cast<std::streamsize>(texte.size()));
  f.close();
  // A failure of the open, the write or the close all show in fail().
  return !f.fail();
}

void TFichierIni::Clear() {
  Fsections.clear();
  Findex.clear();
  // The cached section position would otherwise point into a vector just emptied.
  FrecentValide = false;
}

TFichierIni::Section& TFichierIni::ajouteSection(std::string nom) {
  // try_emplace leaves an existing entry alone, so the index keeps the first section of a name
  // while the new one still goes at the end of the vector.
  Findex.try_emplace(minuscules1252(nom), Fsections.size());
  Fsections.push_back({std::move(nom), {}});
  return Fsections.back();
}

void TFichierIni::reindexe() {
  // Positions change when sections are erased, so the index and the cached position are both
  // rebuilt; try_emplace again keeps the first of duplicate names.
  FrecentValide = false;
  Findex.clear();
  for (std::size_t i = 0; i < Fsections.size(); ++i)
    Findex.try_emplace(minuscules1252(Fsections[i].nom), i);
}

// Takes a name in Windows-1252 and matches it without regard to case through its small-letter
// form.
const TFichierIni::Section* TFichierIni::trouveSection(std::string_view nom) const {
  const auto it = Findex.find(minuscules1252(nom));
  return it == Findex.end() ? nullptr : &Fsections[it->second];
}

TFichierIni::Section* TFichierIni::trouveSection(std::string_view nom) {
  const auto it = Findex.find(minuscules1252(nom));
  return it == Findex.end() ? nullptr : &Fsections[it->second];
}

const TFichierIni::Section* TFichierIni::sectionUtf8(const std::string& nom) const {
  // Compares the exact UTF-8 spelling asked for last time; a different case misses the cache but
  // still finds the section below. The position is kept rather than a pointer, because adding
  // sections can move the vector.
  if (FrecentValide && nom == FnomRecent) return &Fsections[FindexRecent];
  const Section* s = trouveSection(en1252(nom));
  if (s != nullptr) {
    FnomRecent = nom;
    FindexRecent = std::size_t(s - Fsections.data());
    FrecentValide = true;
  }
  return s;
}

// A linear scan that returns the position of the first line whose text before its first "="
// matches the key without regard to case, or -1; bare lines never match.
std::ptrdiff_t TFichierIni::trouveCle(const Section& s, std::string_view cle) {
  for (std::size_t i = 0; i < s.lignes.size(); ++i) {
    const std::string& l = s.lignes[i];
    const auto egal = l.find('=');
    if (egal != std::string::npos && egauxSansCasse1252(std::string_view(l).substr(0, egal), cle))
      return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

bool TFichierIni::SectionExists(const std::string& section) const {
  return sectionUtf8(section) != nullptr;
}

bool TFichierIni::ValueExists(const std::string& section, const std::string& cle) const {
  const Section* s = sectionUtf8(section);
  return s != nullptr && trouveCle(*s, en1252(cle)) >= 0;
}

std::vector<std::string> TFichierIni::ReadSections() const {
  std::vector<std::string> r;
  for (const auto& s : Fsections) {
    // A section is listed only when the index points to it, that is when it is the first of its
    // name, so duplicates appear once.
    if (trouveSection(s.nom) == &s) r.push_back(depuisWindows1252(s.nom));
  }
  return r;
}

std::vector<std::string> TFichierIni::ReadSection(const std::string& section) const {
  std::vector<std::string> r;
  const Section* s = sectionUtf8(section);
  if (s == nullptr) return r;
  for (const auto& l : s->lignes) {
    // Bare lines have no key and are left out.
    const auto egal = l.find('=');
    if (egal != std::string::npos) r.push_back(depuisWindows1252(l.substr(0, egal)));
  }
  return r;
}

void TFichierIni::EraseSection(const std::string& section) { EraseSections({section}); }

void TFichierIni::EraseSections(const std::vector<std::string>& sections) {
  // Every section of those names goes, so that no older copy resurfaces.
  std::unordered_set<std::string> noms;
  for (const std::string& s : sections) {
    // Names unknown to the index are dropped here, so a list of absent names changes nothing and
    // skips the rebuild.
    std::string n = minuscules1252(en1252(s));
    if (Findex.count(n) != 0) noms.insert(std::move(n));
  }
  if (noms.empty()) return;
  // Removes every copy of each name, not only the indexed first one.
  std::erase_if(Fsections, [&](const Section& s) { return noms.count(minuscules1252(s.nom)) != 0; });
  reindexe();
}

void TFichierIni::DeleteKey(const std::string& section, const std::string& cle) {
  // Looked up without the cache, which stays valid because no section is added or removed here.
  Section* s = trouveSection(en1252(section));
  if (s == nullptr) return;
  const std::string c = en1252(cle);
  // Each erase shifts the lines, so the search restarts from the top until no entry of the key is
  // left.
  for (std::ptrdiff_t i = trouveCle(*s, c); i >= 0; i = trouveCle(*s, c))
    s->lignes.erase(s->lignes.begin() + i);
}

std::string TFichierIni::ReadRawString(const std::string& section, const std::string& cle,
                                       std::string_view defaut) const {
  const Section* s = sectionUtf8(section);
  if (s == nullptr) return std::string(defaut);
  const std::ptrdiff_t i = trouveCle(*s, en1252(cle));
  if (i < 0) return std::string(defaut);
  const std::string& l = s->lignes[static_cast<std::size_t>(i)];
  // The value is everything after the first "=", so a value that itself holds "=" comes back
  // whole.
  return l.substr(l.find('=') + 1);
}

void TFichierIni::WriteRawString(const std::string& section, const std::string& cle,
                                 std::string_view valeur) {
  // The name is converted and made single-line before the search, so the stored name is the one
  // later lookups compare.
  const std::string nomSection = surUneLigne(en1252(section));
  Section* s = trouveSection(nomSection);
  // A missing section is added at the end of the file.
  if (s == nullptr) s = &ajouteSection(nomSection);
  const std::string c = surUneLigne(en1252(cle));
  std::string ligne = c + "=" + surUneLigne(std::string(valeur));
  const std::ptrdiff_t i = trouveCle(*s, c);
  // Only the first entry of the key is replaced; later duplicates stay but are never read.
  if (i >= 0) s->lignes[static_cast<std::size_t>(i)] = std::move(ligne);
  else s->lignes.push_back(std::move(ligne));
}

std::string TFichierIni::ReadString(const std::string& section, const std::string& cle,
                                    const std::string& defaut) const {
  // The existence check comes first because defaut is UTF-8 and must come back unconverted, while
  // ReadRawString would give its default as raw bytes.
  if (!ValueExists(section, cle)) return defaut;
  return depuisWindows1252(ReadRawString(section, cle, {}));
}

void TFichierIni::WriteString(const std::string& section, const std::string& cle,
                              const std::string& valeur) {
  WriteRawString(section, cle, versWindows1252(valeur));
}

std::int32_t TFichierIni::ReadInteger(const std::string& section, const std::string& cle,
                                      std::int32_t defaut) const {
  std::int32_t v;
  // Values such as "$1F" and "-12" both read; any text lisEntierIni refuses gives defaut.
  return lisEntierIni(ReadRawString(section, cle, {}), v) ? v : defaut;
}

void TFichierIni::WriteInteger(const std::string& section, const std::string& cle,
                               std::int32_t valeur) {
  WriteRawString(section, cle, std::to_string(valeur));
}

bool TFichierIni::ReadBool(const std::string& section, const std::string& cle, bool defaut) const {
  // The default passes through as 1 or 0, so an absent or unreadable value gives it back; "5" and
  // "-1" read as true.
  return ReadInteger(section, cle, defaut ? 1 : 0) != 0;
}

void TFichierIni::WriteBool(const std::string& section, const std::string& cle, bool valeur) {
  WriteRawString(section, cle, valeur ? "1" : "0");
}

double TFichierIni::ReadFloat(const std::string& section, const std::string& cle,
                              double defaut) const {
  const std::string t = ReadRawString(section, cle, {});
  // An absent key also gives the empty text, hence the default.
  if (t.empty()) return defaut;
  // Files travel between machines set for either separator.
  const char sep = separateurDecimal();
  double v;
  // Tries the user's separator first, then the other one: on a machine set for ",", "3.5" fails
  // the first try and reads as 3.5 on the second.
  if (essaieTexteVersReel(t, v, sep) || essaieTexteVersReel(t, v, sep == ',' ? '.' : ','))
    return v;
  return defaut;
}

void TFichierIni::WriteFloat(const std::string& section, const std::string& cle, double valeur) {
  WriteRawString(section, cle, formatGeneral(valeur, 15, 0));
}

TDateHeure TFichierIni::ReadDateTime(const std::string& section, const std::string& cle,
                                     TDateHeure defaut) const {
  TDateHeure t;
  return essaieTexteVersDateHeure(ReadRawString(section, cle, {}), t) ? t : defaut;
}

void TFichierIni::WriteDateTime(const std::string& section, const std::string& cle,
                                TDateHeure valeur) {
  WriteRawString(section, cle, texteDateHeure(valeur));
}

void ecritChaineIni(TFichierIni& ini, const std::string& section, const std::string& cle,
                    const std::string& valeur) {
  // The value is encoded by codeChaineIni and stored raw, with no code-page conversion.
  ini.WriteRawString(section, cle, codeChaineIni(valeur));
}

std::string litChaineIni(const TFichierIni& ini, const std::string& section,
                         const std::string& cle, const std::string& defaut) {
  // Checked first so that an absent key returns defaut without decoding.
  if (!ini.ValueExists(section, cle)) return defaut;
  // These strings hold 255 bytes at most, as the writer cuts them: a longer
  // value in a file is cut the same way, so that it reads the same once
  // written back.
  const std::string octets = ini.ReadRawString(section, cle, {});
  // Nor does a value read end with a blank, as the reader drops them: a
  // cut after one would not read the same once written back.
  return decodeChaineIni(enleveBords(std::string_view(octets).substr(0, 255)));
}
