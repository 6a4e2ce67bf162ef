#pragma once
// The commands other programs send to the running program (the service of
// the session bus, and files opened from the file manager): load or save a
// configuration file, take the focus. One line, command words in any case;
// anything else is ignored without a word. What a command could not do, and
// what the program said while it ran, go back to the caller: no modal box
// holds a script.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class TLogiqueFenetre;

// A command line cut into its word and its argument.
struct TcommandeServeur {
  std::string mot;       // text before the first "(" (the whole line without one)
  std::string argument;  // between the first "(" and the last ")" after it; else empty
};

// The command of `texte` when it holds exactly one line (a final line break
// ends that line); nothing otherwise.
std::optional<TcommandeServeur> analyseCommande(std::string_view texte);

// What a command did, for its caller.
struct TreponseServeur {
  enum class Issue {
    faite,          // done, or nothing to do (not a command, already loaded)
    refusee,        // not done: nothing changed
    avertissement,  // done, and the program had something to say about it
  };
  Issue issue = Issue::faite;
  std::string message;  // French, for the caller and status panel 1
};

class TServeurDDE {
 public:
  explicit TServeurDDE(TLogiqueFenetre& logique);

  // A regular file of that name exists (tests give their own).
  std::function<bool(const std::string& nom)> fichierExiste;
  // The main window takes the focus.
  std::function<void()> prendFocus;

  // Runs the command of `lignes` ("CONFIG|LOAD(path)", "FILE|SAVE(path)",
  // "FOCUS", ...); the messages it raises are kept for the answer.
  TreponseServeur ServeurDDEExecuteMacro(std::string_view lignes);
  // The command a second start of the program hands on ("FILE|LOAD(path)"
  // of a file opened from the file manager): the user asked for that file,
  // so it is read even when it is the configuration in use.
  TreponseServeur commandeSecondLancement(std::string_view lignes);

  // The configuration file "CONFIG|LOAD(argument)" reads: the argument with
  // the extension ".VY2" (as the start-up does: ".vy2" in any case is kept);
  // when that is missing, the same name with ".vy2" in another case, as a
  // file system that tells case apart may hold it. Empty when none exists.
  std::string fichierACharger(const std::string& argument) const;

 private:
  TreponseServeur lance(std::string_view lignes, bool memeFichierRelu);
  TreponseServeur execute(const TcommandeServeur& c, bool memeFichierRelu);

  TLogiqueFenetre& logique_;
};
