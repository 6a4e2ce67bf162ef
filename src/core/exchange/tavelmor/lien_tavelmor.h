#pragma once
// The conversation with the companion program Tavelmor: where its program
// is, whether it runs, starting it and waiting for it, and the one command
// that follows each transfer. How the messages travel (the session bus) is
// behind ItransportTavelmor.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What follows a transfer (the `genre` of EnvoieTavelmor).
enum TgenreEnvoi : std::uint8_t {
  geClipAdd = 0,     // "CLIP|ADD": the table on the clipboard, a new page
  geClipLoad = 1,    // "CLIP|LOAD": the table on the clipboard
  geClipPlus = 2,    // "CLIP|PLUS": rows added to the recording in progress
  geClipAddCol = 3,  // "CLIP|ADDCOL": new columns
  geFichier = 4,     // "FILE|LOAD(path)": the one-page-per-quantity file
};

// The command text of a genre (nomFichier for geFichier only); empty for
// an unknown genre.
std::string commandeTavelmor(int genre, const std::string& nomFichier);

inline constexpr const char* texteImpossibleLancer = "Impossible de lancer Tavelmor";
inline constexpr const char* texteTransfertNonExecute = "Transfert non exécuté";
inline constexpr const char* programmeTavelmor = "tavelmor";

// Where the companion program may be, in the order they are tried.
struct TsourcesTavelmor {
  // The folder setting "Tavelmor" of the section "Repertoire".
  std::string repertoireTavelmor;
  // The companion's own per-user settings: "Path" at its top, then in its
  // section "Tavelmor" (nothing when absent).
  std::function<std::optional<std::string>(const std::string& section, const std::string& cle)>
      reglageCompagnon;
  // Mount points of the user's removable media, in a stable order.
  std::vector<std::string> supportsAmovibles;
  // An executable file of that name exists.
  std::function<bool(const std::string&)> executable;
};

// The program to start: the folder setting + "tavelmor"; else the
// companion's "Path"; else a removable medium holding "Tavelmor" (the last
// one found); else "tavelmor", found on the PATH.
std::string MajTavelmor(const TsourcesTavelmor& s);

// The way to the companion program.
class ItransportTavelmor {
 public:
  virtual ~ItransportTavelmor() = default;
  // The companion is running (its name is owned on the bus).
  virtual bool enMarche() = 0;
  // Starts the program; false when it could not be started.
  virtual bool lance(const std::string& programme) = 0;
  // The program last started is still running (starting up, say).
  virtual bool lanceEnCours() = 0;
  // Waits, the window still repainting, until the companion runs or `ms`
  // have passed; true when it runs.
  virtual bool attends(int ms) = 0;
  enum class Issue { fait, refuse };
  // Sends the command without waiting for the companion to carry it out:
  // refuse when it could not be delivered or was refused at once. A refusal
  // that comes later goes to `refusTardif`; a companion that takes its time,
  // or never answers, has the command all the same.
  virtual Issue execute(const std::string& commande) = 0;
  virtual void refusTardif(std::function<void()> rappel) = 0;
};

class TlienTavelmor {
 public:
  // message: an error box with this French text.
  TlienTavelmor(ItransportTavelmor& transport, std::function<void(const std::string&)> message);
  ~TlienTavelmor();
  TlienTavelmor(const TlienTavelmor&) = delete;
  TlienTavelmor& operator=(const TlienTavelmor&) = delete;

  // The program MajTavelmor found.
  std::string cheminTavelmor = programmeTavelmor;
  void MajTavelmor(const TsourcesTavelmor& s) { cheminTavelmor = ::MajTavelmor(s); }

  // Makes sure the companion runs, then sends the command of `genre`.
  // False when it failed (the message was shown).
  bool EnvoieTavelmor(int genre, const std::string& nomFichier = "");

  // Waits after a start and before the second attempt (ms). A program that
  // still runs after the first wait is starting up: it is waited for, up to
  // the longest wait.
  int attenteLancement = 2000;
  int attenteReprise = 1000;
  int attenteLancementMaxi = 30000;

 private:
  ItransportTavelmor& transport_;
  std::function<void(const std::string&)> message_;
};
