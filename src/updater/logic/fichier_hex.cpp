/*
 * Checks a firmware file in Intel HEX format before it is sent. lireFichier reads it whole, up to
 * a size limit. verifieHex checks each record and reports the first defect with its line number.
 * octetsProgramme adds up the data bytes, which texteTropGrand compares with memoireProgramme.
 * chercheVersion finds the version text after marqueurVersion near the top of the file. The texte…
 * functions turn each failure into the French message shown to the user.
 */
#include "updater/logic/fichier_hex.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace majvyk2 {

namespace {

// Returns -1 for anything that is not a hexadecimal digit, so callers can reject it.
int chiffreHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// One line of text; CR, LF and CR LF all end a line.
bool lireLigne(std::istream& in, std::string& ligne) {
  ligne.clear();
  int c = in.get();
  // Returns false only when nothing is left to read; a final line break does not produce an extra
  // empty line.
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\n' && c != '\r') {
    ligne.push_back(static_cast<char>(c));
    c = in.get();
  }
  // Consumes the LF of a CR LF pair so it is not read as a second, empty line.
  if (c == '\r' && in.peek() == '\n') in.get();
  return true;
}

}  // namespace

std::optional<std::string> chercheVersion(std::istream& texte, int* ligneTrouvee) {
  const std::string marqueur = marqueurVersion;
  std::string ligne;
  // Only the first lignesMaxVersion lines are searched.
  for (int numero = 1; numero <= lignesMaxVersion && lireLigne(texte, ligne); ++numero) {
    const auto pos = ligne.find(marqueur);
    if (pos == std::string::npos) continue;
    // The first line with the marker decides, as the interface's own loader does.
    if (ligneTrouvee) *ligneTrouvee = numero;
    const std::size_t debut = pos + marqueur.size();
    // Eight hexadecimal digits, meaning four characters, must follow the marker.
    if (ligne.size() < debut + 8) return std::nullopt;
    std::string version;
    for (int i = 0; i < 4; ++i) {
      // Each pair of digits gives one character; for example, the digits 4 and 1 give code 0x41.
      const int h = chiffreHex(ligne[debut + 2 * i]);
      const int l = chiffreHex(ligne[debut + 2 * i + 1]);
      if (h < 0 || l < 0) return std::nullopt;
      const int code = h * 16 + l;
      // Only printable ASCII is accepted; any other code fails the whole search, and no later line
      // is tried.
      if (code < 0x20 || code > 0x7E) return std::nullopt;
      version.push_back(static_cast<char>(code));
    }
    return version;
  }
  return std::nullopt;
}

std::optional<DefautHex> verifieHex(std::string_view texte) {
  int numero = 0;
  bool fin = false;
  std::size_t i = 0;
  while (i < texte.size()) {
    std::size_t j = i;
    while (j < texte.size() && texte[j] != '\r' && texte[j] != '\n') ++j;
    const std::string_view ligne = texte.substr(i, j - i);
    ++numero;
    // CR LF counts as one line break, and CR alone or LF alone as one each, so line numbers match
    // an editor's.
    if (j < texte.size() && texte[j] == '\r' && j + 1 < texte.size() && texte[j + 1] == '\n') ++j;
    i = j + 1;
    // Blank lines are counted for numbering but not checked.
    if (ligne.empty()) continue;
    auto defaut = [&](std::string raison) { return DefautHex{numero, std::move(raison)}; };
    if (fin) return defaut("texte après l'enregistrement de fin");
    if (ligne[0] != ':') return defaut("l'enregistrement ne commence pas par « : »");
    for (std::size_t k = 1; k < ligne.size(); ++k)
      if (chiffreHex(ligne[k]) < 0) return defaut("caractère non hexadécimal");
    const std::size_t chiffres = ligne.size() - 1;
    // The shortest record has 10 digits: the length, two address bytes, the type and the checksum.
    if (chiffres < 10 || chiffres % 2 != 0) return defaut("enregistrement incomplet");
    auto octet = [&](std::size_t n) { return chiffreHex(ligne[1 + 2 * n]) * 16 + chiffreHex(ligne[2 + 2 * n]); };
    const int longueur = octet(0);
    // The digit count must equal 10 + 2·LL exactly; for example, ":00000001FF" has LL = 0 and 10
    // digits.
    if (chiffres != 10 + 2 * static_cast<std::size_t>(longueur))
      return defaut(chiffres < 10 + 2 * static_cast<std::size_t>(longueur) ? "enregistrement incomplet"
                                                                            : "enregistrement trop long");
    int somme = 0;
    for (std::size_t n = 0; n < chiffres / 2; ++n) somme += octet(n);
    // All bytes, checksum included, must add up to zero modulo 256: in ":00000001FF", 0x01 + 0xFF
    // = 0x100.
    if ((somme & 0xFF) != 0) return defaut("somme de contrôle fausse");
    const int type = octet(3);
    static constexpr int longueurs[] = {-1, 0, 2, 4, 2, 4};  // -1: any
    if (type > 5) return defaut("type d'enregistrement inconnu");
    // Type 00 allows any length; 01 needs 0 bytes, 02 and 04 need 2, and 03 and 05 need 4.
    if (longueurs[type] >= 0 && longueur != longueurs[type]) return defaut("longueur fausse pour ce type");
    // After the end record, any further non-empty line is a defect.
    if (type == 1) fin = true;
  }
  // An empty file has its one (empty) line.
  if (!fin) return DefautHex{std::max(numero, 1), "pas d'enregistrement de fin de fichier"};
  return std::nullopt;
}

std::size_t octetsProgramme(std::string_view texte) {
  std::size_t total = 0;
  std::size_t i = 0;
  while (i < texte.size()) {
    std::size_t j = i;
    while (j < texte.size() && texte[j] != '\r' && texte[j] != '\n') ++j;
    const std::string_view l = texte.substr(i, j - i);
    i = j + 1;
    // ":LLAAAATT...": the length of a data record (type 00).
    if (l.size() >= 9 && l[0] == ':' && l[7] == '0' && l[8] == '0') {
      const int h = chiffreHex(l[1]), b = chiffreHex(l[2]);
      // The length byte gives the data bytes, for example ":10…" counts 16.
      if (h >= 0 && b >= 0) total += std::size_t(h * 16 + b);
    }
  }
  return total;
}

namespace {

// 65536 as "65 536", the way French numbers are grouped.
std::string groupe(std::size_t n) {
  std::string s = std::to_string(n);
  // Spaces are inserted from the right every three digits: 1234567 gives "1234 567", then "1 234
  // 567".
  for (int k = int(s.size()) - 3; k > 0; k -= 3) s.insert(std::size_t(k), " ");
  return s;
}

}  // namespace

std::optional<std::string> texteTropGrand(const std::string& chemin, std::string_view texte) {
  const std::size_t n = octetsProgramme(texte);
  // A file exactly the size of memoireProgramme is accepted.
  if (n <= memoireProgramme) return std::nullopt;
  return "Le fichier " + chemin + " contient " + groupe(n) +
         " octets de programme : la mémoire programme de BRIXO VYK2 en contient " +
         groupe(memoireProgramme) + " (" + std::to_string(memoireProgramme / 1024) +
         " Ko) au plus.\nRien n'a été envoyé à l'interface.";
}

std::string texteDefautHex(const std::string& chemin, const DefautHex& d) {
  return "Le fichier " + chemin + " est corrompu, ligne " + std::to_string(d.ligne) + " : " + d.raison +
         ".\nRien n'a été envoyé à l'interface.";
}

std::string texteErreurFichier(const std::string& chemin, int err) {
  switch (err) {
    case ENOENT: return chemin + " non trouvé";
    case EACCES:
    case EPERM: return chemin + " : accès refusé";
    case EISDIR: return chemin + " : c'est un dossier";
    default: return chemin + " : " + std::strerror(err);
  }
}

LectureFichier lireFichier(const std::string& chemin, std::size_t tailleMax) {
  LectureFichier r;
  struct stat st{};
  // stat runs first so that a missing file or a folder gets its own message before any opening.
  if (::stat(chemin.c_str(), &st) != 0) {
    r.erreur = texteErreurFichier(chemin, errno);
    return r;
  }
  if (S_ISDIR(st.st_mode)) {
    r.erreur = texteErreurFichier(chemin, EISDIR);
    return r;
  }
  std::ifstream f(chemin, std::ios::binary);
  if (!f) {
    // Falls back to EIO when the failed open left errno at zero.
    r.erreur = texteErreurFichier(chemin, errno ? errno : EIO);
    return r;
  }
  char tampon[65536];
  while (f) {
    f.read(tampon, sizeof tampon);
    r.contenu.append(tampon, static_cast<std::size_t>(f.gcount()));
    // Content is cleared when over the limit, so the caller never sees part of a file; a file of
    // exactly tailleMax bytes passes.
    if (r.contenu.size() > tailleMax) {
      r.contenu.clear();
      r.erreur = chemin + " : fichier trop grand";
      return r;
    }
  }
  // The end of the file sets failbit, which is normal here; only badbit means a read error.
  if (f.bad()) {
    r.contenu.clear();
    r.erreur = chemin + " : erreur de lecture";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace majvyk2
