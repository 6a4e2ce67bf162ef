#pragma once
// What an acquisition mode does at each step of the state machine: when the
// settings are applied, when it is armed, at each timer tick, on
// " Acquisition ", "Stop", "RàZ", "Défaire" and the space bar, and which
// buttons and panels it shows. One class per TModeAcq; the control picks
// the one of the current mode from a table (TtableModes).

#include <array>
#include <cstdint>
#include <string>

#include "core/acquisition/contexte/contexte.h"

class TgrapheVYK;
enum class ModeVidage;

// What the space bar does while " Acquisition " shows.
enum class Tespace { lance, avale, passe };

// Columns: eaAttenteSynchro, eaAttenteResul, eaMajResul, eaTerminee.
using TligneTimer = std::array<TactionTick, 4>;

class TmodeAcquisition {
 public:
  TmodeAcquisition(TModeAcq mode, const TligneTimer& ligne) : mode_(mode), ligne_(ligne) {}
  virtual ~TmodeAcquisition() = default;
  TmodeAcquisition(const TmodeAcquisition&) = delete;
  TmodeAcquisition& operator=(const TmodeAcquisition&) = delete;

  TModeAcq mode() const { return mode_; }

  // --- applying the settings ---
  // Timer period in ms; frequenceLente: the frequency channel is active with
  // a scale minimum below 10 Hz; periodeSortieAna: the analog output's step
  // period (0 when it has none).
  virtual int periodeTimer(bool frequenceLente, int periodeSortieAna) const;
  // The frequency channel may stay active.
  virtual bool gardeFrequence() const { return false; }
  // The mode's own rules on the sweep settings and the drawing styles.
  virtual void appliqueReglage(TcontexteAcq& c);
  // Panels and groups of the mode (the control fills what all share).
  virtual void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const = 0;
  // What the mode says in the trigger summary in place of the trigger.
  virtual void resumeDeclenchement(TgrapheVYK&, TresumeDeclenchement&) const {}
  // A sweep this long cannot be repeated ("Monocoup obligatoire").
  virtual bool monocoupObligatoire(const TgrapheVYK&) const { return false; }
  // "Repère" offered.
  virtual bool repereVisible(const TgrapheVYK&) const { return false; }
  // The point-count spin may be used.
  virtual bool nombreModifiable() const { return false; }
  // A typed duration leaves the point count alone.
  virtual bool dureeSeule() const { return false; }
  // The recording's values come as a stream (false: the mode asks for them
  // itself, step by step).
  virtual bool enregistrementEnFlux() const { return true; }
  // How long the link pauses when it drains the stream of this mode.
  virtual ModeVidage modeVidage() const;

  // --- the state machine ---
  // Status text and next step of arming; false when this version does not
  // carry the mode out.
  virtual bool arme(TcontexteAcq& c) = 0;
  // What one tick does in state e, and doing it.
  TactionTick actionTick(TetatAcq e) const { return e < ligne_.size() ? ligne_[e] : TactionTick::rien; }
  void tick(TcontexteAcq& c, TetatAcq e);
  // " Acquisition ".
  virtual void enregistre(TcontexteAcq& c) = 0;
  // The launch of a sweep: once the mode is ready for it (false: ask again
  // at the next tick), the lines that start it.
  virtual bool pretALancer(TcontexteAcq&) { return true; }
  virtual void lance(TcontexteAcq&) {}
  // End of a sweep: the received points converted, the time origin placed.
  virtual void convertitFin(TcontexteAcq&) {}
  // "Stop": true when the mode has handled it alone.
  virtual bool stop(TcontexteAcq&, bool) { return false; }
  // A user stop that leaves the running sweep to finish.
  virtual bool laisseFinir(TcontexteAcq&) const { return false; }
  // After a stop the mode did not handle alone.
  virtual void apresStop(TcontexteAcq&, bool) {}
  // What a suspension stops of a running recording.
  virtual void suspend(TcontexteAcq&) {}
  // Button visibility; false when the mode armed again instead.
  virtual bool boutons(TcontexteAcq& c, TboutonsAcq& b) = 0;
  virtual Tespace espace(const TgrapheVYK&) const { return Tespace::lance; }
  // "RàZ" asks before clearing.
  virtual bool confirmeRaz() const { return true; }
  virtual void apresDefaire(TcontexteAcq&) {}
  // A window message the mode posted to itself.
  virtual void message(TcontexteAcq&, int) {}
  // Values just came from the stream (NbreCourant was `avant` before them).
  virtual void apresReception(TcontexteAcq&, std::int32_t /*avant*/) {}
  // The interface went away (presente false): a recording under way ends
  // now, as no tick runs until it is found again; true when one was cut.
  // Found again (true): what the mode keeps on the interface is set again.
  virtual bool interfaceChange(TcontexteAcq&, bool /*presente*/) { return false; }

 protected:
  // A tick action of the mode's own.
  virtual void action(TcontexteAcq&, TactionTick) {}

 private:
  TModeAcq mode_;
  TligneTimer ligne_;
};
