#pragma once
// Messages raised while a command from another program runs (the session
// bus, a file opened from the file manager, the command line) go back to
// whoever gave the command and to status panel 1, never into a modal box
// that would hold the caller and the program until someone clicks.
#include <string>
#include <vector>

class TmessagesAppelant {
 public:
  // Collects from now on; an enclosing collector collects again once this
  // one ends.
  TmessagesAppelant();
  ~TmessagesAppelant();
  TmessagesAppelant(const TmessagesAppelant&) = delete;
  TmessagesAppelant& operator=(const TmessagesAppelant&) = delete;

  const std::vector<std::string>& messages() const { return messages_; }
  // The messages on one line, " ; " between them.
  std::string texte() const;
  void ajoute(const std::string& message);

  // The collector in force, or none.
  static TmessagesAppelant* enCours();

 private:
  TmessagesAppelant* precedent_;
  std::vector<std::string> messages_;
};

// Gives the message to the collector in force; false when there is none
// (the message is then the caller's to show).
bool messagePourAppelant(const std::string& message);
