#pragma once
// The long recording left in the interface: the program programs and
// launches it, closes, and on its next start fetches what the interface
// stored meanwhile ("WRESUL"), dated from the real start. This class enters
// and leaves the mode; the control's time mode does the fetching.
//
// The start is kept twice: as a date (the configuration file carries it to
// the next start) and on the control's monotonic clock (the fetch, the
// elapsed time). The date is read once per run and only the monotonic
// clock counts after that, so a change of the machine's clock never moves
// the fetched points in time: point k is at k x the sampling interval from
// the start, whatever the clock says when they arrive.

#include <functional>

#include "core/numbers/nombres.h"

class TcontroleAcquisition;
class TgrapheVYK;

class TenregistrementDeconnecte {
 public:
  using HorlogeMurale = std::function<TDateHeure()>;
  TenregistrementDeconnecte(TcontroleAcquisition& controle, HorlogeMurale murale);

  // Whether the settings allow it (the menu item is shown): a time sweep,
  // started on the button, without pre-trigger points, longer than ten
  // minutes or with samples more than 15 s apart.
  static bool disponible(const TgrapheVYK& g);
  bool disponible() const;
  bool actif() const;

  // "Mode déconnecté": asks, and on "Yes" leaves the recording to the
  // interface. True when the program must now close (the window closes
  // through its usual path, which then neither stops nor resets the
  // interface). "No" leaves everything as it was, a running sweep included.
  bool depuisMenu();
  // Window closing, before the interface is let go: a long sweep is offered
  // the mode; a mode whose settings no longer allow it is left.
  void aLaFermeture();
  // "Arrêt de l'enregistrement longue durée en cours", and the end of a
  // whole fetch: the mode is left, the settings applied again.
  void arrete();

  // Start-up: the mode as the computer's settings say (before the
  // detection, which then keeps the interface's memory), then the start as
  // the configuration says, once it is read.
  void reprend(bool actif);
  void debutLu(TDateHeure debut);
  // The start's date, for the configuration.
  TDateHeure debut() const { return debutMural_; }

 private:
  void demarre();

  TcontroleAcquisition& c_;
  HorlogeMurale murale_;
  TDateHeure debutMural_{};
};
