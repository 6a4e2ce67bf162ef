#pragma once
// The "Balayage" settings of the main window without their widgets: the
// interval normalisation, the snapshot the sweep's lines are built from at
// launch, the texts the edits show, and what each edit and spin button does.

#include <cstdint>
#include <functional>
#include <string>

#include "core/acquisition/base_temps/affichage_base.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/link/commandes/lancement.h"


// Trigger and stimulation settings read when a sweep is launched
// (implemented by the acquisition set).
class IsourceLancement {
 public:
  virtual ~IsourceLancement() = default;
  // Everything but the firmware permission, the pre-trigger count and the
  // sweep size, which the sweep settings add.
  virtual TparametresLancement parametresLancement() const = 0;
};

class TreglageBalayage {
 public:
  TreglageBalayage(IensembleBalayage& ensemble, TbaseDeTemps& base,
                   const IsourceLancement& source);

  // Interface in use and firmware permission (Part of the link state).
  bool PuxActif = false;
  bool SynchroMonocoupPermis = false;

  // genre 0: configuration loaded, 1: interval changed, 2: point count
  // changed, 4: channel settings changed.
  void ajusteBase(int genre);
  // The interval becomes one the interface produces (its period
  // arguments), the input interpolation follows it, and duration := points
  // x interval.
  void normaliseIntervalle();
  // Applies the mode's rules and rebuilds the time column.
  void appliqueMode();
  // What the lines of a sweep are built from, read when it is launched.
  TparametresLancement instantane() const;

  // --- edits and spin buttons; false when the text cannot be read (the
  // edit then shows the current value again) ---
  bool editeDuree(const std::string& texte, bool groupeCardiaque = false);
  void spinDuree(bool haut);
  bool editeNombre(const std::string& texte);
  void spinNombre(bool haut);
  bool editePeriode(const std::string& texte);
  bool editeFrequence(const std::string& texte);
  // "T échant." up / "F échant." down (longer interval) when allonge.
  void spinPeriode(bool allonge);

  // Values of a loaded configuration ("Balayage"/"Durée" and "Nombre"):
  // duration, then count, then the interval they give, normalised.
  void appliqueConfiguration(double duree, std::int32_t nombre);

  // --- mode steps ---
  void dureeChangee();
  void nombreChange();
  void intervalleChange();

  // The texts of the current values (formatting only).
  TaffichageBase affichage() const;

 private:
  IensembleBalayage& Fensemble;
  TbaseDeTemps& Fbase;
  const IsourceLancement& Fsource;
};

// Key filters of the edits: the character to keep (',' and '.' become the
// user's decimal separator, Enter and Backspace pass), or 0 to discard it.
char32_t filtreToucheDuree(char32_t c, bool editPeriode);
char32_t filtreToucheFrequence(char32_t c);
char32_t filtreToucheNombre(char32_t c);

// A frequency as typed in "F échant." ("2k", "500 Hz"); valeurAbsente when
// unreadable.
double lireFrequence(const std::string& texte);
