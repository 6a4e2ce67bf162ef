#pragma once
// The channel dialog without its window: what it shows for a measured
// input, what its check boxes and lists do to the channel, and what its OK
// takes. The window copies the controls into `champs` before each call and
// shows `champs` and `disposition()` after it.
//
// The dialog edits the channel as the user goes (the range panel reads the
// channel's own calibration); a cancelled dialog gives the channel back as
// it was opened.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/channels/dialogue_voie/panneau_calibre.h"
#include "core/channels/model/enumerations.h"
#include "core/channels/model/voie.h"

inline constexpr const char* msgNombreMalEcrit = "Nombre mal \u00e9crit";
inline constexpr const char* legendeEntreeAnalogique = "Entr\u00e9e analogique";
inline constexpr const char* prefixeLegendeCapteur = "Capteur : ";
inline constexpr const char* texteActiver = "&Activer";
inline constexpr const char* texteOK = "&OK";

inline constexpr int nbreEntrees = 12;
inline constexpr int nbreCalibres = 7;
inline constexpr int maxSymbole = 8;
inline constexpr int maxUnite = 20;

// "&Entrée analogique": one line per input 0..11 of the interface in use.
std::vector<std::string> listeEntrees(bool pux, int connecteurPux);
// The ranges of a plain voltage input, "±10 V".. or, with "V>0", "0-10 V"..
std::vector<std::string> listeCalibres(bool positif);
// Full scale (V) of range i; 10 outside the list.
double pleineEchelle(int i);
// The range whose full scale is within 20 % of maxi; 0 when none is.
int indiceCalibre(double maxi);
// The symbol field takes letters, digits, # $ % ' and Backspace ('\b'),
// and nothing once it holds maxSymbole characters (but Backspace).
bool toucheSymbole(char32_t c, std::size_t longueur);
// The value shown live: the value and the unit.
std::string texteLecture(const Tvoie& v, int code, const std::string& unite);

// A linear calibration as it was before a new one.
struct TcalibrationAvant {
  bool avecCapteur = false;
  double UnVolt = 1, Offset = 0;
};
TcalibrationAvant calibrationDe(const Tvoie& v);
// After a new linear calibration the display range shows the same window of
// the input (in volts, within what the input gives) in the new quantity:
// left in the old one, the signal would be drawn off the graph.
// True when the range moved.
bool plageSuitEtalonnage(Tvoie& v, const TcalibrationAvant& avant);

// What the controls hold.
struct TchampsVoie {
  std::string nom, unite, signif, aide;
  int entree = 0;  // input number, the line of "&Entrée analogique"
  std::int32_t couleur = 0;
  Tmotif motif = mCroix;
  int moyenne = 1;
  bool avecCapteur = false;    // "Avec capteurs ou étalonnage"
  bool parExpression = false;  // "Etalonnage par expression"
  bool positif = false;        // "V>0"
  int calibre = 0;             // line of the range list
  std::string zero, pente, expression;
  std::string reference = "0";  // "Définir l'état courant comme : "
  std::string mini, maxi;
  int uniteBis = 0;  // line of UniteBisLB
};

// Which controls show, and how.
struct TdispositionVoie {
  std::string legende;  // "Entrée analogique" or "Capteur : " + meaning
  std::string ok;       // "&Activer" or "&OK"
  bool reconnu = false;
  bool panneau = false;        // the range panel with its splitters
  bool miniMaxi = false;       // the minimum and maximum fields
  bool etalonnage = false;     // the calibration group
  bool zeroPente = false;      // 0 V value, slope, "Etalonnage interactif"
  bool formule = false;        // formula field, "?", the example
  bool etatCourant = false;    // "Définir l'état courant comme : "
  bool aidePotar = false;
  bool calibre = false;        // range list and "V>0"
  bool moyenne = false;        // "Moyenne sur" .. "points"
  bool uniteBis = false;       // UniteBisLB
  bool entreeActive = true;
  bool uniteActive = true;
  bool avecCapteurVisible = true;
  bool capteursVisible = true;    // "&Capteurs"
  bool desactiverVisible = true;  // "&Désactiver"
  bool desactiverActif = true;
  bool boutonEtalonnage = false;  // "&Etalonnage"
  bool aFaire = false;            // "A faire !"
  bool troisFiches = false;       // "Les trois fiches doivent être reliées"
  bool moduleRaccord = false;     // "Si module de raccord. Re = 100 kΩ"
  int hauteur = 0;                // client height of the window
};

// Heights of what the window leaves out when hidden.
inline constexpr int hauteurFenetreVoie = 490;
inline constexpr int hauteurMoyenne = 32;
inline constexpr int hauteurEtalonnage = 150;

// The interface and mode the dialog opens in.
struct TcontexteDialogueVoie {
  bool pux = false;
  int connecteurPux = 0;
  TModeAcq mode = AcqTemps;
};

// What OK decided.
struct TissueVoie {
  bool ferme = false;
  std::string message;  // why it stays open
};

class TdialogueVoie {
 public:
  TdialogueVoie();
  ~TdialogueVoie();
  TdialogueVoie(const TdialogueVoie&) = delete;
  TdialogueVoie& operator=(const TdialogueVoie&) = delete;

  // On showing: the controls from the channel.
  void ouvre(Tvoie& voie, const TcontexteDialogueVoie& contexte);
  TdispositionVoie disposition() const;
  std::vector<std::string> entrees() const { return listeEntrees(contexte_.pux, contexte_.connecteurPux); }
  std::vector<std::string> calibres() const { return listeCalibres(champs.positif); }
  // UniteBisLB: symbol and unit of each unit of the recognised sensor.
  std::vector<std::string> unitesBis() const;

  // --- what the controls do (champs holds the controls first) ---
  void basculeCapteur(bool coche);
  void basculeExpression(bool coche);
  void choisitCalibre(int i);
  void basculePositif(bool coche);
  void choisitUniteBis(int u);
  // The minimum and maximum fields; unreadable ones are ignored.
  void appliqueMiniMaxi();
  // The 0 V value and slope fields; msgNombreMalEcrit when one does not read.
  std::string appliqueZeroPente();
  // The formula field, compiled (a syntax error shows its own message).
  void appliqueExpression();
  // A splitter moved (positions in a panel of that height).
  void separateurMaxi(int position, int hauteur);
  void separateurMini(int position, int hauteur);
  // Where the splitters go for the channel's range; the range moves with
  // them when it did not fit.
  TseparateursCalibre separateurs(int hauteur);
  // The live reading while the range panel shows: a value beyond the
  // display range widens it to the value (within what the input can give),
  // so that what the sensor reads now is on the graph. True when it moved.
  bool suitLecture(double valeur);
  // "Définir l'état courant comme : " with one reading of the input.
  void definitEtatCourant(int code);
  // A calibration made elsewhere: the fields show the channel's, the
  // channel counts as modified.
  // entreeAvant: the channel's input when the calibration opened; one that
  // moved the channel to another socket (the DIN glowmetra's choice) is
  // followed by the dialog's input, or "&Activer" would put the old back.
  // plage: the calibration moved the display range too (its fields follow).
  void etalonnageFait(int entreeAvant, bool plage = false);
  // "&Capteurs" chose a sensor: the dialog shows the channel again.
  void capteurChoisi();
  // Symbol and unit typed, applied before a calibration reads the channel.
  void appliqueNomUnite();
  // Something was typed or chosen.
  void edite() { edite_ = true; }

  // "&Activer" / "&OK".
  TissueVoie valide();
  // "&Désactiver".
  void desactive();
  // Cancelled: the channel as it was opened, unless a sensor or a
  // calibration already changed it.
  void annule();

  TchampsVoie champs;
  Tvoie* voieCourante = nullptr;
  int oldNum = 0;
  bool oldActive = false;
  bool modif = false;
  // The range (and, for the sensor, unit, meaning, help) of the channel as
  // a plain voltage input and as a sensor input.
  Tvoie voieVolt;
  Tvoie voieCapteur;

 private:
  struct Tcopie;
  TCapteurAuto* capteurReconnu() const;
  bool sensorChannel() const;
  void champsDuCalibre();
  void champsMiniMaxi();
  void champsZeroPente();
  void gardeCopie();

  TcontexteDialogueVoie contexte_;
  bool edite_ = false;
  std::unique_ptr<Tcopie> copie_;
};
