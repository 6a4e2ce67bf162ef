#pragma once
// What a trigger mode changes in a time sweep: how arming goes on, which
// launch lines start the sweep, when its time starts and its timeout runs,
// and what the buttons and the space bar do. One class per trigger family;
// the control picks the one of the current mode from a table.

#include <array>
#include <memory>
#include <string>

#include "core/acquisition/contexte/contexte.h"
#include "core/channels/model/enumerations.h"
#include "core/link/commandes/lancement.h"

class TgrapheVYK;

class Tdeclenchement {
 public:
  explicit Tdeclenchement(TModeSynchro mode) : mode_(mode) {}
  virtual ~Tdeclenchement() = default;
  Tdeclenchement(const Tdeclenchement&) = delete;
  Tdeclenchement& operator=(const Tdeclenchement&) = delete;

  TModeSynchro mode() const { return mode_; }

  // Arming a time sweep: the status text and the next step. False when this
  // version does not carry the trigger out.
  virtual bool arme(TcontexteAcq& c) = 0;
  // The launch lines, from the settings as they stand at the launch.
  virtual TordresLancement ordres(const TparametresLancement& p) const = 0;
  // What follows the launch lines.
  virtual void apresLancement(TcontexteAcq&) {}
  // Stops what runs while armed (the movement watch).
  virtual void arrete(TcontexteAcq&) {}
  // A tick of the watch timer (TcontroleAcquisition::TimerSurveillance).
  virtual void surveille(TcontexteAcq&) {}
  // A watch of the trigger's own runs while armed; "Stop" ends it.
  virtual bool surveillanceEnCours() const { return false; }

  // The trigger summary of the main window and what the settings of this
  // trigger take when they are applied (single shot, set-up lines): the
  // name shown and the single-shot rule of the mode, then the family's own.
  virtual void prepare(TcontexteAcq& c, TresumeDeclenchement& r);

  // The user (or software) starts each sweep: " Acquisition " and the space
  // bar start it, the live values run while armed, and a finished sweep
  // waits for the next start.
  virtual bool utilisateur() const { return false; }
  // A start from " Acquisition " is carried out by this version.
  virtual bool demarrageDisponible() const { return false; }
  // The interface found the trigger: the first values mark its instant.
  virtual bool instantAuxPremieresValeurs() const { return false; }
  // The sweep's timeout runs from the launch rather than from the trigger.
  virtual bool delaiDesLeLancement() const { return false; }
  // The time origin moves to the threshold crossing at the end of a sweep
  // even without points before the trigger.
  virtual bool origineAuSeuil() const { return false; }
  // A sweep that brings no value at all ends by the same timeout.
  virtual bool finSansValeur() const { return false; }
  // Usable on the PUX II.
  virtual bool permisSurPux() const { return true; }
  // A user stop of a first sweep of at most 10 ms lets it finish.
  virtual bool laisseFinirCourt() const { return false; }
  // A user stop with nothing shown arms again.
  virtual bool rearmeApresStop() const { return false; }
  // The "Monocoup" check box is offered (permis: the firmware allows
  // single-shot threshold triggering).
  virtual bool monocoupPropose(bool permis) const;
  // Status panel 0 while armed.
  virtual std::string texteArme(const TgrapheVYK& g) const;

 private:
  TModeSynchro mode_;
};

// prepareDeclenchement: the summary of the trigger in force, with the help
// button hidden unless the trigger shows it.
TresumeDeclenchement prepareDeclenchement(TcontexteAcq& c, Tdeclenchement& d);
// "↑" for a rising edge or slope, "↓" for a falling one.
std::string fleche(bool montant);

// One trigger object per TModeSynchro.
class TtableDeclenchements {
 public:
  TtableDeclenchements();
  ~TtableDeclenchements();
  Tdeclenchement& de(TModeSynchro mode) const;
  // Every watch that runs stops (whatever the mode in force now).
  void arreteTout(TcontexteAcq& c);
  // A tick of the watch timer for every watch that runs.
  void surveille(TcontexteAcq& c);
  // A later or a test trigger in place of the one of its mode.
  void installe(std::unique_ptr<Tdeclenchement> d);

 private:
  std::array<std::unique_ptr<Tdeclenchement>, s_sodar + 1> table_;
};
