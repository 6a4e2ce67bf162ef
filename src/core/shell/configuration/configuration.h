#pragma once
// Configuration files (".VY2"): the complete set-up of an experiment as
// sections and keys. Reading validates the file first and then applies it
// whole, so a file that is not a configuration leaves every setting as it
// was; a configuration applies what it holds, keys it lacks and values no
// dialog could produce taking their defaults or limits.

#include <functional>
#include <string>
#include <vector>

#include "core/shell/reglages_config.h"

class TFichierIni;
class TgrapheVYK;
struct TinfosEchange;

// Why a file was not read.
enum class TlectureConfig {
  lue,
  absente,        // no such file
  illisible,      // the file cannot be opened or read
  pasConfiguration  // binary, or no key of a configuration at all
};

// Where a configuration named `nom` is: its extension forced to ".VY2",
// unless a file of that name with the extension in other letter cases
// exists (names are case-sensitive here: "x.vy2" is not doubled by "x.VY2").
// A new file is named with ".VY2" even when ".vy2" was typed.
std::string cheminConfig(const std::string& nom);

// The French message for a file the user chose ("" when read).
std::string messageLectureConfig(TlectureConfig r, const std::string& nom);

// Whether these bytes are a configuration that may be applied.
TlectureConfig verifieConfig(std::string_view octets);

class Tconfiguration {
 public:
  // infos: where the page constant lives, edited by the page dialog.
  Tconfiguration(TgrapheVYK& graphe, TreglagesConfig& reglages, TinfosEchange& infos);

  // The interface in use (the file's inputs are renumbered for it); the
  // set's own flag when not given.
  std::function<bool()> puxActif;
  // Serial speed index written to "COM"/"Vitesse".
  std::function<int()> indexVitesse;
  // Clears the recorded points (run after a file was read, never after one
  // was refused).
  std::function<void()> effaceAcquisition;
  // The firmware allows points before the trigger (the link's permission,
  // which the time base may not have learnt yet when a file is read at
  // start-up); the time base's own flag when not given.
  std::function<bool()> preAcqPermis;

  // What the last read changed of the file's settings, and why (French,
  // one line each), for status panel 1.
  std::vector<std::string> remarques;

  // Reads the file (extension forced to ".VY2"); false when missing or not
  // a configuration, and then nothing has changed.
  bool LitConfig(const std::string& nom) { return lit(nom) == TlectureConfig::lue; }
  TlectureConfig lit(const std::string& nom);
  // Writes the current configuration (extension forced to ".VY2", an
  // existing "name.vy2" kept); "" when written, else the French reason.
  // The previous file stays whole when writing fails.
  std::string EcritConfig(const std::string& nom);

  // The same on a document in memory.
  void litDocument(const TFichierIni& ini);
  void ecritDocument(TFichierIni& ini);
  // The bytes EcritConfig writes.
  std::string texte();

 private:
  bool pux() const;
  TgrapheVYK& g_;
  TreglagesConfig& r_;
  TinfosEchange& infos_;
};
