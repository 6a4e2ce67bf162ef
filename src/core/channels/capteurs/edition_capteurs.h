#pragma once
// What the sensor-file dialogs show and what their OK takes, as texts, so
// the rules (order of taking, which reading stops the rest, which keeps the
// old value) hold without a window.

#include <array>
#include <string>

#include "core/channels/model/capteur.h"

// A sensor of the user's list as its dialog shows it.
struct TtextesCapteur {
  std::string signif, titre, aide, nom, unite;
  bool potar = false, ampli = false;
  std::string zero, pente;  // value at 0 V, change per volt
  int entree = 0;           // "EA par défaut": EA0..EA9, EAD0, EAD1
  bool parExpression = false;
  std::string expression;
  std::string mini, maxi;
};

TtextesCapteur textesCapteur(const TCapteur& c);
// Takes the texts in the dialog's order. An unreadable value at 0 V or
// slope stops there with the number reader's message (returned; the fields
// after it are not taken); an unreadable minimum or maximum keeps the old
// value. Empty when everything was taken.
std::string appliqueTextes(TCapteur& c, const TtextesCapteur& t);

// "Δ" symbol "/" "Δ" "V (" unit "/V)".
std::string libellePente(const std::string& nom, const std::string& unite);
// "Affichage de " unit ")".
std::string legendeAffichage(const std::string& unite);

// A line of "Capteurs automatiques": the code on 3 characters, " : " and
// the title of unit 0.
std::string ligneCapteurAuto(const TCapteurAuto& c);

// One unit of a recognised sensor as its page shows it.
struct TtextesUniteAuto {
  std::string nom, unite, signif, titre, zero, pente, mini, maxi;
  bool lineaire = true;  // unit 1 only: else the formula
  std::string expression;
};
struct TtextesPotar {
  bool actif = false;
  std::string aide, valeur;
  int reglage = 0;  // 0..1024
};
struct TtextesCapteurAuto {
  std::array<TtextesPotar, nbrePotars> potars;
  bool potarFige = false;
  std::array<TtextesUniteAuto, 2> unites;  // units 0 and 1
  bool synchro = false;
  int modeAcq = AcqTemps;  // "Clavier" .. "Spectre", by ordinal
};

TtextesCapteurAuto textesCapteurAuto(const TCapteurAuto& c);
// Numbers that cannot be read are stored missing (valeurAbsente).
void appliqueTextes(TCapteurAuto& c, const TtextesCapteurAuto& t);
