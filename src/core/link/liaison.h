// The serial link to the VYK II: port choice, detection and identification,
// send and query primitives, speed change, reset and firmware push. Every wait
// goes through IHorloge so that the window keeps running.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/link/flux/cible_flux.h"
#include "core/link/pseudo_word.h"
#include "core/link/port_serie.h"
#include "core/link/vue_liaison.h"
#include "core/base/horloge.h"

class IGenerateurPux;

// Seam of the PUX II driver (reached through its maker library, not the port).
// Without the library TLiaison::pilotePux stays null and puxDllChargee false.
class IPilotePux {
public:
  virtual ~IPilotePux() = default;
  virtual bool ouvre() = 0;
  virtual std::string version() = 0;
  virtual void ferme() = 0;
  virtual void ecrit(const std::string& ordre) = 0;
  // Sends ordre and fills the first n bytes of dest within ticks of 55 ms.
  virtual void requete(const std::string& ordre, int ticks, int n, pseudoWord& dest) = 0;
  virtual void videSortie() = 0;
  // The reception of a recording of nbreOctets bytes, 2 x nbreVoies a point.
  virtual void lanceReception(int /*nbreOctets*/, int /*nbreVoies*/) {}
  // Ends it; arret: also stop the interface's stream ("WPE").
  virtual void arreteReception(bool /*arret*/) {}
  // The device went away or the library stopped answering.
  virtual bool perdue() const { return false; }
  // Where the stream decoders take the received bytes.
  virtual ISourcePux* source() { return nullptr; }
  // After ouvre() failed because another program holds the PUX II: the
  // French sentence saying so; empty otherwise.
  virtual std::string occupation() const { return {}; }
  // Its generator G0.
  virtual IGenerateurPux* generateur() { return nullptr; }
};

// Feature permissions derived from the firmware version.
struct PermissionsVersion {
  bool SynchroMonocoupPermis = false;
  bool PreAcqPermis = false;
  bool avecReconnaissance = false;  // before the sensor-file check
  bool base32Permis = false;
  bool rappelRom = false;           // the ROM-update reminder is due
};
PermissionsVersion permissionsVYK2(int numeroVersion, bool recoPermis, bool testRom);
PermissionsVersion permissionsPUX2(int numeroVersion, bool testRom);

// Version × 100 from a version reply: the four characters after the first "V"
// that does not begin the product word ("VYK2"); 0 when unreadable.
int numeroVersionDe(const std::string& reponse);

// Version of a firmware file "codevyk2.hex" (e.g. 129), 0 when the file is
// missing or holds no version record.
int versionFichierRom(const std::string& cheminHex);

// Speed table.
int baudVitesse(int index);              // 9600, 19200, 38400, 57600
double dureeTransmissionValeur(int index);  // seconds per 16-bit value

// Drain pause (ms) for the current acquisition mode.
enum class ModeVidage { temps, rapide /* AcqPoint, AcqUnMega */, autre };
double pauseVidageMs(ModeVidage mode, double deltatSecondes);

inline constexpr double dureeTickMs = 55;
inline constexpr const char* nomFichierRom = "codevyk2.hex";

class TLiaison {
public:
  TLiaison(IPortSerie& port, IHorloge& horloge, IVueLiaison& vue);
  ~TLiaison();
  TLiaison(const TLiaison&) = delete;
  TLiaison& operator=(const TLiaison&) = delete;

  // --- link fields (persisted ones are read and written by the shell) ---
  bool BrixoPresent = false;
  bool PuxActif = false;
  int NumCom = 1;
  int indexVitesse = 1;  // 0..3
  std::string chaineLue;
  bool FinDeChaine = false;
  std::string VersionBrixo;
  int NumeroVersion = 0;
  pseudoWord ValeurMot;
  int indexOctet = 0;
  bool TestROM = true;
  std::uint16_t CompteurROM = 0;
  std::uint16_t CompteurAuto = 0;
  bool RecoPermis = true;
  bool avecReconnaissance = false;
  bool SynchroMonocoupPermis = false;
  bool PreAcqPermis = false;
  bool base32Permis = false;
  double dtPivane = 1.25e-7;

  // --- what other subsystems plug in ---
  bool puxDllChargee = false;
  IPilotePux* pilotePux = nullptr;
  // Folder of the program, where "codevyk2.hex" is looked for.
  std::string dossierProgramme;
  // etatAcq = eaAttenteResul (a sweep is being received).
  std::function<bool()> attenteResultats;
  // Drain pause for the current mode and Deltat (default 50 ms).
  std::function<double()> pauseVidage;
  // Stops the acquisition timer (reset).
  std::function<void()> arreteTimerAcquisition;
  // The interface went away while in use (before the window is told).
  std::function<void()> interfacePerdue;
  // Disconnected recording mode: no "WRESET" after detection.
  std::function<bool()> modeDeconnecte;
  // The DB15 sensor file is up to date (default: yes).
  std::function<bool()> fichierCapteursAJour;

  // Binary stream dispatcher: receives the bytes that arrive outside a query
  // and outside detection. Until one is installed they are consumed unread.
  using Dispatcheur = std::function<void(const std::uint8_t* octets, std::size_t n)>;
  void installeDispatcheurBinaire(Dispatcheur d);
  // The same for the PUX II: its driver's message says how many bytes its
  // reception holds; the handler takes them from the driver.
  using DispatcheurPux = std::function<void(int nombre)>;
  void installeDispatcheurPux(DispatcheurPux d) { dispatcheurPux_ = std::move(d); }
  // The PUX II driver's message (on the window's thread): nombre bytes
  // arrived, or, below 0, the driver saw the device go.
  void messagePux(int nombre);
  // The PUX II driver found the device gone or its library hung.
  void pertePux();
  // Start (bytes of the recording, inputs) and end of the PUX II reception;
  // nothing on the VYK II.
  void lanceReceptionPux(int nbreOctets, int nbreVoies);
  void arreteReceptionPux(bool arret);

  // --- primitives ---
  void ecritBrixo(const std::string& ordre);
  // Raw bytes (single-byte commands, "WTELE" tables), no carriage return.
  void ecritOctets(const std::uint8_t* octets, std::size_t n);
  std::uint8_t getByte(const std::string& ordre);
  std::uint16_t getWord(const std::string& ordre);
  std::int16_t getInt(const std::string& ordre);
  std::uint32_t getLongWord(const std::string& ordre);
  // The general query: n bytes (1..12) into ValeurMot within ticks of 55 ms.
  // The interface answers in order and has no way to say which command an
  // answer belongs to, so an answer that comes after its budget is still
  // owed: it is taken off the line (and thrown away) before anything else is
  // asked or a stream is started, so that it is never read as the next
  // answer or as the first values of a sweep. While one is owed, a query waits
  // for it at most its own budget, then gives up without sending; an answer
  // owed for 2 s is taken as never coming.
  void requete(const std::string& ordre, int n, int ticks);
  // True when the last query's answer came whole within its budget, with no
  // earlier answer still owed: the value then surely answers that command.
  // False after a timeout, an interrupted wait, or without an interface: the
  // bytes in ValeurMot (zeros where missing) are then no measurement.
  bool reponseSure() const { return reponseSure_; }
  void videOutBuffer();
  void arreteEtVide();

  // --- fast polling outside queries (the movement trigger's watch) ---
  // Takes the port's bytes from the stream handler, empties the input and
  // sends one single-byte command; its answer is read with litSondage.
  void sonde(std::uint8_t octet);
  // Up to max bytes of the answer received so far.
  std::size_t litSondage(std::uint8_t* dest, std::size_t max);
  // Gives the port back to the stream handler; octetsDus: bytes of the last
  // answer still to come, taken off the line when they arrive.
  void finSondage(int octetsDus);

  // --- detection ---
  bool portExiste(int n);
  // finDeLigne: a lone CR first (the interface may hold part of a line).
  bool testePort(int n, bool finDeLigne = false);
  bool detecteInterface();
  void TriggerAvailAsc(const std::uint8_t* octets, std::size_t n);

  void changeVitesse(int index);
  // The user's choice of recognition (RecoPermis) applied at once:
  // recognition runs when the firmware has it, the user allows it and the
  // sensor file was found up to date at the detection.
  void majReconnaissance();
  void razBrixo();              // menu "RàZ Brixo VYK2"
  // Firmware push of dossierProgramme/codevyk2.hex, character by character,
  // each one out of the port before the next. Commands and queries that the
  // window makes meanwhile are dropped: they would land inside the file.
  void miseAJourRom();
  void arretInterface();        // window closing: "WRESET", 500 ms, BrixoPresent := false

  // Which handler receives the bytes now (for tests and for the stream decoders).
  enum class Recepteur { aucun, ligneAscii, binaire };
  Recepteur recepteur() const { return recepteur_; }

private:
  void recoitDonnees();
  void ecritLigne(const std::string& ligne);  // text and CR, no questions asked
  void perte();
  bool essaiePux();
  bool installeVYK2(int numero);
  void installePUX2();
  void rappelRom(int seuil, const std::string& produit);
  void verifieFichierCapteurs();
  void verifieFichierRom();
  void finDetection(bool trouve, int dernierEssai);
  bool attenteAcquisition() const;
  bool attendSortieVide(double maxMs);
  bool attendOctetParti();
  // Late answers: see requete().
  std::size_t paieDettes(std::size_t n);
  void oublieDettesExpirees();
  bool attendDettes(double maxMs, bool interrompreSiAcquisition);

  IPortSerie& port_;
  IHorloge& horloge_;
  IVueLiaison& vue_;
  Recepteur recepteur_ = Recepteur::aucun;
  Dispatcheur dispatcheur_;
  DispatcheurPux dispatcheurPux_;
  bool detectionEnCours_ = false;
  // Ports of the detection in progress that another program held.
  std::map<int, std::string> occupations_;
  std::string occupationPux_;  // the PUX II is held by another program
  int versionFichier_ = 0;
  bool reponseSure_ = false;
  // A firmware file is on its way: nothing else may be written meanwhile.
  bool transfertRom_ = false;
  bool fichierCapteursAJour_ = true;  // as the last detection found it
  int octetsDus_ = 0;         // bytes the interface still owes to queries
  double dernierDuMs_ = 0;    // when the last of those queries was sent
};
