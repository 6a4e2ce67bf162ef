// Protocol emulator of the VYK II interface firmware, in simulated time.
// Qt-free; the pty layer (sim/pty) and in-process transports drive it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sim/emulator/signal.h"

namespace sim {

// Faults a test can switch on at any time.
struct Pannes {
  bool silencieux = false;  // commands are taken and logged, nothing is answered
  int retardMs = 0;         // every answer leaves this much later
  bool charabia = false;    // every answer is replaced by noise of the same length
};

class Emulateur;

struct ConfigEmulateur {
  std::string version = "BRIXO VYK2 V1.29";  // "WVERSION" answers this, then CR
  char rapportRom = '0';                     // digit sent after a HEX file
  std::optional<std::string> reponseDebug = std::string("0,0");  // "WDEBUG"; nullopt: no answer
  // Model the line: each byte sent takes 10 bit times at the current speed
  // (off: an answer leaves all at once).
  bool debitReel = false;
  std::uint32_t graine = 12345;  // noise of the "charabia" fault
  // The sibling PUX II: its threshold commands name the trigger input and
  // take a 12-bit level, its base period stops at 13 ms, and "WRECO"
  // answers for its four DB15 connectors (inputs 8..11).
  bool pux = false;
  // The interface has its own supply: a pulled cable cuts the line only, and
  // plugging it back finds the interface as it was (recording, speed).
  bool alimentationPropre = false;
  // Published on a pty: simulated milliseconds per real one while no
  // client has the port (a long recording left in the interface passes in
  // seconds; a client's dialogue keeps the real pace).
  double echelleTemps = 1.0;
  // Signal models and query answers set up before anything is served.
  std::function<void(Emulateur&)> prepare{};
};

// An analog input, indexed by the interface's input number (0..9 = EA0..EA9,
// 10 = EAD0, 11 = EAD1): a fixed converter code, or a signal model when one
// is set.
struct EntreeAnalogique {
  std::int16_t code = 0;
  std::optional<ModeleSignal> signal{};
  std::int16_t codeA(double tMs) const { return signal ? codeDeVolts(signal->volts(tMs)) : code; }
};
inline constexpr int nombreEntrees = 12;
// Edge (TTL) inputs EF0..EF2: high at or above this level.
inline constexpr int nombreEntreesFront = 3;
inline constexpr double niveauTTL = 1.4;
// Successive inputs of one sampling instant are converted this far apart.
inline constexpr double ecartEntreesMs = 0.01;
// Origin of the encoder position ("WRPOSITION").
inline constexpr std::uint16_t origineCodeur = 30000;

// What "WPE" programmed.
struct Programmation {
  int nbreEntrees = 0;           // 1..5
  long pointsApres = 0;          // points after the trigger
  long periodeUs = 0;            // base x multiplier
  std::vector<int> entrees;      // input numbers, in slot order
};

// A sweep triggered at instant tDeclenchement: point k (0 .. pre + after - 1)
// of the j-th programmed input is taken at
// tDeclenchement + (k - pre) x period + j x ecartEntreesMs.
struct Balayage {
  Programmation prog;
  long pre = 0;
  double tDeclenchement = 0;
  double periodeMs() const { return static_cast<double>(prog.periodeUs) / 1000.0; }
  long points() const { return pre + prog.pointsApres; }
  double instant(long point, int entree) const {
    return tDeclenchement + static_cast<double>(point - pre) * periodeMs() + entree * ecartEntreesMs;
  }
};

struct SortiePWM {
  bool active = false;
  int sortie = 0;
  long duty = 0;
  long periode = 0;
  long horloge = 0;
};

struct Synthese {
  bool active = false;
  int sortie = 0;
  long periode = 0;     // µs per table sample
  double debutMs = 0;   // when "WSYNTH" started it
};

// "WGENEACQUI": pulses between the output's static level and `niveau`,
// counted in units from the launch at t0: pulse k is high on
// [t0 + (debut + k x distance) u, t0 + (debut + k x distance + largeur) u).
struct Stimulation {
  bool active = false;
  int sortie = 0;
  int niveau = 255;
  long nombre = 0, largeur = 0, distance = 0, debut = 0;
  double uniteMs = 0.512;
  double t0 = 0;
  bool haut(double tMs) const;
};

// A step of one analog input, `apresMs` after the input is first polled by
// its single-byte command (the movement trigger's watch).
struct Mouvement {
  int entree = -1;  // none
  double apresMs = 0;
  double volts = 0;
  std::optional<double> debut{};  // instant of the first poll
  bool vu = false;                // a poll has answered the moved level
};

// What the interface has seen and in which state it is, for the command
// table and for tests.
// An optical fork in front of a striped rule that falls, or of a striped
// disc on a pendulum; it produces the edges the interface time-stamps.
struct ModeleFourche {
  enum class Genre { aucun, chute, pendule } genre = Genre::aucun;
  double demiPeriode = 0.0018;  // rule: metres; disc: degrees per count
  // Fall: released this long after "WCIRESUL", the first edge this far below.
  double delaiLacherS = 0.2;
  double g = 9.81;
  double longueurRegle = 0.3;
  // Pendulum: swing amplitude (degrees), period, damping time constant.
  double amplitude = 20;
  double periode = 1.5;
  double amortissement = 6;
  // A bounce: the first edge doubled 50 us later.
  bool rebond = false;
};

// An incremental encoder turned by `pas` counts (negative: the other way),
// evenly over `dureeS` seconds, starting `apresS` seconds after its count
// is first started ("WPOSITION ef eb").
struct ModeleCodeur {
  long pas = 0;
  double dureeS = 1;
  double apresS = 0;
  std::optional<double> debutMs{};  // instant of the first start
  long tourneAuRaz = 0;             // counts turned at the last "WRPOSITION"
  // Counts turned by tMs.
  long tourne(double tMs) const;
};

// A heart on the edge input of a chest belt: each rate (per minute) for its
// seconds, the last one going on, from the first start of the beat counting
// ("WDEF f" then "WCIRESUL"). The counter of that first start begins at
// `premierTick` (to bring its wrap near), later starts at 0.
struct ModeleCoeur {
  std::vector<std::pair<double, double>> rythmes;  // {per minute, seconds}
  std::uint32_t premierTick = 0;
  std::optional<double> debutMs{};
  long demarrages = 0;
  bool present() const { return !rythmes.empty(); }
};
// The ultrasound module's two microphones: the clap reaches the second
// `retardMs` after the first (0: too weak for the second to hear it). Each
// "WSON" hears its clap `apresS` seconds later and answers the delay then,
// in 0.5 us steps. Without a delay there is no module: no answer.
struct ModeleMicros {
  std::optional<double> retardMs{};
  double apresS = 1;
  long mesures = 0;  // "WSON" received
  bool present() const { return retardMs.has_value(); }
};

// The beats' instants in seconds from the first start, up to dureeMaxS.
std::vector<double> battementsCoeur(const ModeleCoeur& m, double dureeMaxS);

// The fork's edges within dureeMaxS of "WCIRESUL": their instants and the
// count of half periods at each (up or down for the pendulum).
struct EvenementFourche {
  double t;
  int position;
};
// The voltage across the 1 kΩ resistor of a diode loop under v volts.
double tensionResistanceDiode(double v);

std::vector<EvenementFourche> evenementsFourche(const ModeleFourche& m, double dureeMaxS);

struct EtatInterface {
  std::string version;
  int indexVitesse = 0;       // last "WBAUDS n" (0..3); 0 after reset and power-up
  bool binaire = false;       // "WBIN" received since the last reset
  int nombreResets = 0;       // "WRESET" count
  int misesAJour = 0;         // HEX files received to their end
  std::size_t octetsHex = 0;  // size of the last HEX file, line ends included
  std::size_t octetsHexRecus = 0;  // bytes of the HEX file received so far (live)
  bool hexValide = false;     // last HEX file: every record well formed with a good checksum
  std::vector<std::uint8_t> table;  // last "WTELE" table
  std::vector<std::string> inconnues;  // the last 256 command lines no row of the table knows
  std::size_t nombreInconnues = 0;     // all of them
  std::array<EntreeAnalogique, nombreEntrees> entrees{};

  // --- models of the measurement queries ---
  std::array<ModeleSignal, nombreEntreesFront> entreesFront{};  // EF0..EF2
  std::array<bool, nombreEntreesFront> frontMontant{true, true, true};  // "WCONFEF"
  std::array<std::uint8_t, 2> capteursDB15{};  // "WRECO": sensor codes on inputs 10, 11
  std::array<std::uint8_t, 4> capteursDB15Pux{};  // PUX II: codes on inputs 8..11
  // PUX II generator G0: the last block its library was handed, and whether
  // it plays.
  struct GenerateurG0 {
    bool actif = false;
    int nombre = 0, horloge = 0, reload = 0;
    std::vector<std::int32_t> echantillons;
    long lancements = 0;
  } generateurG0;
  // The sensor on input 10 / 11 conditions its signal through its
  // potentiometers: offset (2) adds (p - 512) x 4/1024 V, gain (3) then
  // multiplies by p / 512; 512 (and a potentiometer never set) leaves the
  // signal as it is.
  std::array<bool, 2> conditionneurDB15{};
  // A dissolved-oxygen probe on input 10 / 11: its output SA0 / SA1 at 255
  // ("WDAC c 255") switches it to temperature, which it then reads in
  // place of the input's signal; otherwise it reads the input's signal as
  // its concentration.
  struct SondeOxygene {
    bool presente = false;
    double voltsTemperature = 2.8444;  // 20 °C
  };
  std::array<SondeOxygene, 2> oxymetres{};
  std::array<std::uint8_t, 8> entreesBinaires{};  // "WEBIT b"
  std::uint16_t positionCodeur = origineCodeur;    // "WLPOSITION" at rest
  ModeleCodeur codeur;
  // "WPER i" answers this many 1.25e-7 s ticks when set, else the period of
  // EF i's model (0 when it is not periodic).
  std::array<std::optional<std::uint32_t>, nombreEntreesFront> periodesFront{};
  // "WAUTO s" answers this many 0.5 us ticks when set, else the period of
  // input 11's model.
  std::optional<std::uint32_t> periodeAuto;

  Mouvement mouvement;
  ModeleFourche fourche;
  ModeleCoeur coeur;
  bool fourcheChute = true;  // last "WDEF" (true) or "WCODINC" (false)
  // "WBRULON": the clap delay of each launch in 0.5 us steps (the last one
  // repeats); 0: no clap was heard, no sweep follows.
  std::vector<std::uint16_t> delaisClap{2000};
  long claps = 0;         // "WBRULON" launches
  ModeleMicros micros;    // "WSON"
  long salvesSodar = 0;   // "WSODAR" bursts

  // --- outputs ---
  std::array<int, 2> sortiesAnalogiques{};  // "WDAC" SA0, SA1
  Stimulation stimulation;
  // Analog input n wired to analog output bouclages[n] (SA0 or SA1); with
  // diodes[n], through a diode and a 1 kΩ resistor whose voltage it reads.
  std::array<std::optional<int>, nombreEntrees> bouclages{};
  std::array<bool, nombreEntrees> diodes{};
  std::uint8_t sortiesBinaires = 0;         // "WSBIT"/"WRBIT" bit b
  SortiePWM pwm;
  Synthese synthese;
  // "WEPOTAR c k v": position of potentiometer k of the sensor on socket c;
  // "WMPOTAR c k" stores it; "WRPOTAR c" counts.
  std::map<char, std::array<int, 5>> potars;
  std::map<char, std::array<int, 5>> potarsMemorises;
  std::map<char, int> rappelsPotars;

  // --- sweeps ---
  std::optional<Programmation> programmation;
  bool enAttenteDeclenchement = false;  // armed, trigger not yet seen
  std::optional<Balayage> balayageEnCours;  // streamed sweep
  std::optional<Balayage> dernierBalayage;  // the last one triggered, streamed or not
  std::optional<Balayage> enregistrement;   // non-streamed (disconnected) sweep
  double finEnregistrement = std::numeric_limits<double>::infinity();
  long balayagesEmis = 0;                   // streamed sweeps sent to their end
};

class Emulateur;

// One command line as received: "WBAUDS 1" gives motCle "WBAUDS", arguments {"1"}.
struct LigneCommande {
  std::string texte;
  std::string motCle;
  std::vector<std::string> arguments;
};

// A row of the command table (commandes.cpp); later work adds rows.
struct DescriptionCommande {
  const char* motCle;
  void (*action)(Emulateur&, const LigneCommande&);
};
// A row of the single-byte command table (bytes sent alone, without CR, at
// the start of a line).
struct DescriptionOctet {
  std::uint8_t octet;
  void (*action)(Emulateur&, std::uint8_t);
};

class Emulateur {
public:
  using Journal = std::function<void(double tMs, const std::string& ligne)>;

  explicit Emulateur(ConfigEmulateur config = {});
  ~Emulateur();
  Emulateur(const Emulateur&) = delete;
  Emulateur& operator=(const Emulateur&) = delete;

  // Bytes written by the computer at time tMs (ms, any monotonic origin).
  void recoit(const std::uint8_t* data, std::size_t n, double tMs);
  // Copies into buf at most max of the bytes the interface has sent by time tMs.
  std::size_t emet(std::uint8_t* buf, std::size_t max, double tMs);
  // Time of the next pending byte (or of the next internal deadline), +inf if none.
  double prochaineEmission() const;

  Pannes& pannes() { return pannes_; }
  ConfigEmulateur& config() { return config_; }
  const ConfigEmulateur& config() const { return config_; }
  const EtatInterface& etat() const { return etat_; }
  EtatInterface& etat() { return etat_; }

  // Every command line received; a raw block as one line with its byte count
  // ("HEX 40000 octets", "TELE 256 octets").
  void setJournal(Journal journal);

  // Power cut (cable pulled): pending input and output are lost, nothing is
  // heard until rebrancher(), which powers up afresh (speed 0, text mode),
  // unless the interface has its own supply: then only the line came back.
  void debrancher();
  void rebrancher();
  bool branche() const { return branche_; }

  // Line faults while the interface keeps running (each logged):
  // the line cut both ways from tMs for dureeMs (what is sent meanwhile is
  // lost, a sweep goes on);
  void coupeLigne(double tMs, double dureeMs);
  // the interface stops sending (commands still taken), or speaks again;
  void silence(double tMs, bool muet);
  // one stray byte on the line at tMs, amid whatever is being sent.
  void injecteOctet(double tMs, std::uint8_t octet);

  // --- services for the command table ---
  void repondre(const std::string& octets);  // queue an answer after the current command
  void attendreBloc(std::size_t n);         // the next n bytes are a raw block ("WTELE")
  void attendreHex();                       // an Intel-HEX file follows ("WROM")
  void journaliser(const std::string& ligne);
  void reinitialiser();                     // state of a freshly reset interface
  double instant() const { return maintenant_; }
  double dureeOctetMs() const;  // line time of one byte at the current speed

  // --- sweeps (balayage.cpp) ---
  enum class Declenchement { immediat, front, seuil };
  // Threshold signal types: "répétitif" tests on a first crossing and
  // triggers on the next; "rapide" takes the first; "lent" takes the first
  // that stays past the threshold for maintienLentMs (noise is ignored).
  enum class TypeSeuil { repetitif = 0, rapide = 1, lent = 2 };
  static constexpr double maintienLentMs = 0.5;
  struct Lancement {
    Declenchement genre = Declenchement::immediat;
    int front = 0;          // EF0..EF2 (edge)
    int seuil = 128;        // threshold code on entreeSeuil (8-bit; 12-bit on the PUX II)
    int entreeSeuil = 11;
    bool montant = true;    // threshold direction
    TypeSeuil type = TypeSeuil::rapide;
    long pre = 0;           // points kept before the trigger
    bool flux = true;       // streamed; false: recorded for "WRESUL"
    // Recorded values leave as they are taken once "WRESUL" asks for them
    // (the stimulation sweep) rather than only those already taken.
    bool resultatsAuFil = false;
    // A value sent before the sweep's (the clap delay).
    std::optional<std::int16_t> entete{};
  };
  // Starts the programmed sweep ("WPE ...") on its trigger; without a
  // programming nothing happens.
  void lance(const Lancement& l);
  // 1 MHz mode on the threshold of input 11: inputs 11 (and 10 when
  // nEntrees is 2), nbBlocs blocks, sample period 1 us / freqMega.
  void lanceMega(int seuil, bool montant, int nEntrees, int nbBlocs, int freqMega);
  // "WPE" alone: the running sweep and its stream stop.
  void arreteBalayage();
  // "WCIRESUL" after "WDEF"/"WCODINC": the fork's events stream until
  // "WSDEF"/"WSCODINC".
  void lanceFourche();
  // "WCIRESUL" after "WDEF" with a heart: its beats stream until "WSDEF".
  void lanceCoeur();
  // "WSON ef sb" with the microphones: the echo delay, once heard.
  void lanceSon();
  // "WRESUL 0 N": the first N recorded values, at once.
  void envoieEnregistrement(long n);
  // Instant of the trigger of a launch made at tMs (the first sample instant
  // at which the condition holds), +inf when none within the search horizon.
  double chercheDeclenchement(const Lancement& l, double periodeMs, double tMs) const;
  // Volts of the 8-bit threshold code of input 11.
  static double voltsSeuil(int seuil) { return (seuil - 128) * 20.0 / 256.0; }
  static double voltsSeuilPux(int seuil) { return (seuil - 2048) * 20.0 / 4096.0; }
  // Longest base period the firmware takes in "WPE", in microseconds.
  long baseMaxUs() const { return config_.pux ? 13000 : 32000; }

  // Converter code of analog input i at tMs: its model, the output it is
  // wired to, and a movement.
  std::int16_t codeEntree(std::size_t i, double tMs) const;
  // Volts of analog output 0 (SA0, 0..5 V) or 1 (SA1, -5..5 V) at tMs.
  double voltsSortie(int sortie, double tMs) const;
  // The single-byte poll of input i was received now (movement model).
  void sondageEntree(std::size_t i);

  static const std::vector<DescriptionCommande>& tableCommandes();
  static const std::vector<DescriptionOctet>& tableOctets();

private:
  struct RecepteurHex;
  void octet(std::uint8_t c);
  void finLigne();
  void finBloc();
  void finHex();
  void echeances(double tMs);
  // Values produced lazily as time passes: value n leaves at instant(n).
  struct Flux {
    long total = 0;
    long suivant = 0;
    std::function<std::int16_t(long)> valeur;
    // Items of more than one value (the fork's events): their bytes.
    std::function<std::string(long)> octets;
    std::function<double(long)> instant;
    std::function<void()> fin;
  };
  void genere(double tMs, std::size_t max);
  std::optional<Flux> flux_;
  bool resultatsAuFil_ = false;  // the recording in the interface streams as it is taken

  ConfigEmulateur config_;
  Pannes pannes_;
  EtatInterface etat_;
  Journal journal_;
  bool branche_ = true;
  double maintenant_ = 0;
  std::string ligne_;
  bool ligneTropLongue_ = false;
  enum class Mode { lignes, bloc, hex } mode_ = Mode::lignes;
  std::size_t blocAttendu_ = 0;
  std::vector<std::uint8_t> bloc_;
  std::unique_ptr<RecepteurHex> hex_;
  std::deque<std::pair<double, std::uint8_t>> sortie_;
  std::uint32_t alea_;
  double coupureDebut_ = 0, coupureFin_ = 0;  // line cut over [debut, fin)
  bool coupe(double tMs) const { return tMs >= coupureDebut_ && tMs < coupureFin_; }
};

}  // namespace sim
