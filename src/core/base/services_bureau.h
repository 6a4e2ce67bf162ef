#pragma once
// The desktop's services that the core reaches without a window: the error
// box and the special folders. The windowing layer installs its own; the
// default writes messages to stderr and knows no folder.

#include <string>

// Shell special-folder identifiers.
inline constexpr int dossierDocuments = 5;
inline constexpr int dossierDonneesAppli = 26;

class TServicesBureau {
 public:
  virtual ~TServicesBureau() = default;
  // Modal error box (error icon, one OK button), normal arrow cursor meanwhile.
  virtual void afficheErreur(const std::string& message) = 0;
  // Path of a special folder, empty when unknown.
  virtual std::string dossierSpecial(int identifiant) = 0;
};

// nullptr restores the default (message to stderr, no special folders).
void fixeServicesBureau(TServicesBureau* services);
TServicesBureau& servicesBureau();

// The desktop's error box, or the caller's list while a command from
// another program runs (messages_appelant.h).
void afficheErreur(const std::string& message);
// While one lives, an error box offers a help button at this help context
// (the message's own page); 0 when none does.
class TaideMessage {
 public:
  explicit TaideMessage(int contexte);
  ~TaideMessage();
  TaideMessage(const TaideMessage&) = delete;
  TaideMessage& operator=(const TaideMessage&) = delete;

 private:
  int avant_;
};
int contexteAideMessage();
// The folder with a final '/'; empty when the lookup fails.
std::string dossierSpecial(int identifiant);
