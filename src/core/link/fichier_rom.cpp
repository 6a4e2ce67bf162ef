/*
 * Checks a firmware text file as Intel-HEX before anything is sent. The scan splits the text into
 * lines on CR, LF or CR LF and counts lines from 1. Blank lines are skipped. motifEnregistrement
 * checks each non-empty record and sets a flag when it meets the end-of-file record. The first
 * fault stops the scan and is returned with its line. texteErreurFichierRom turns that into the
 * message shown to the user.
 */
#include "core/link/fichier_rom.h"

#include "core/link/liaison.h"

namespace {

// Returns -1 for any character that is not a hex digit, which the caller treats as a fault.
int valeurHex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The fault of one record, empty when it is sound.
std::string motifEnregistrement(std::string_view r, bool& finDeFichier) {
  // Only non-empty records come here, so front() always has a character to read.
  if (r.front() != ':') return "l'enregistrement ne commence pas par « : »";
  std::string_view chiffres = r.substr(1);
  for (char c : chiffres)
    if (valeurHex(c) < 0) return "caractère non hexadécimal";
  // Ten digits is the smallest record: length, two address bytes, type and checksum.
  if (chiffres.size() % 2 != 0 || chiffres.size() < 10) return "enregistrement incomplet";
  unsigned somme = 0;
  int octets[5] = {};  // length, address high, address low, type, first data byte
  // Every byte is summed, the checksum included. When the record has no data, octets[4] ends up
  // holding the checksum.
  for (std::size_t k = 0; k < chiffres.size(); k += 2) {
    const int o = valeurHex(chiffres[k]) * 16 + valeurHex(chiffres[k + 1]);
    if (k / 2 < 5) octets[k / 2] = o;
    somme += unsigned(o);
  }
  // A data length of 3, for example, needs 10 + 6 = 16 digits.
  const std::size_t attendus = 10 + 2 * std::size_t(octets[0]);
  if (chiffres.size() < attendus) return "enregistrement incomplet";
  if (chiffres.size() > attendus) return "enregistrement trop long";
  // The end record ":00000001FF" sums to 0x100, which is 0 mod 256.
  if (somme % 256 != 0) return "somme de contrôle fausse";
  switch (octets[3]) {
    case 0:
      return {};
    case 1:
      finDeFichier = true;
      // The end flag is set even when the length is wrong, but the returned fault stops the scan
      // anyway.
      return octets[0] == 0 ? std::string() : "longueur fausse pour ce type";
    case 2:
    case 4:
      // Types 2 and 4 carry exactly 2 data bytes, and types 3 and 5 carry 4.
      return octets[0] == 2 ? std::string() : "longueur fausse pour ce type";
    case 3:
    case 5:
      return octets[0] == 4 ? std::string() : "longueur fausse pour ce type";
    default:
      return "type d'enregistrement inconnu";
  }
}

}  // namespace

std::optional<ErreurFichierRom> defautFichierRom(std::string_view contenu) {
  int ligne = 1;
  bool fin = false;
  std::size_t debut = 0;
  // The loop runs one step past the end, so a last line with no line end is still checked.
  for (std::size_t i = 0; i <= contenu.size(); ++i) {
    const bool finDeLigne = i == contenu.size() || contenu[i] == '\r' || contenu[i] == '\n';
    if (!finDeLigne) continue;
    const std::string_view r = contenu.substr(debut, i - debut);
    if (!r.empty()) {
      // Any non-empty line after the end record is a fault.
      if (fin) return ErreurFichierRom{ligne, "texte après l'enregistrement de fin"};
      const std::string motif = motifEnregistrement(r, fin);
      if (!motif.empty()) return ErreurFichierRom{ligne, motif};
    }
    if (i == contenu.size()) break;
    // CR LF is one line end.
    if (contenu[i] == '\r' && i + 1 < contenu.size() && contenu[i + 1] == '\n') ++i;
    debut = i + 1;
    // The counter only moves on when text follows. A trailing line end therefore does not push a
    // missing-end fault onto a line that does not exist.
    if (debut < contenu.size()) ++ligne;
  }
  // A file with no end record, an empty one included, is rejected at its last line.
  if (!fin) return ErreurFichierRom{ligne, "pas d'enregistrement de fin de fichier"};
  return std::nullopt;
}

std::string texteErreurFichierRom(const ErreurFichierRom& e) {
  return std::string("Fichier ") + nomFichierRom + " invalide, ligne " + std::to_string(e.ligne) + " : " +
         e.motif + ".\nLa mise à jour de la ROM n'est pas faite : rien n'a été envoyé à l'interface.";
}
