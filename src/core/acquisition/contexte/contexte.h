#pragma once
// What the acquisition control lends its modes and triggers while they act:
// the recording's state, the acquisition set, the link, the clock, the
// window, the stream decoders, and the control's shared steps.

#include <string>

#include "core/acquisition/contexte/etat_acquisition.h"
#include "core/acquisition/contexte/vue_acquisition.h"

class TgrapheVYK;
class TLiaison;
class IHorloge;
class Iminuterie;
class TfluxResultats;

// The steps of the state machine that a mode may run.
class IetapesAcquisition {
 public:
  virtual ~IetapesAcquisition() = default;
  virtual void arme() = 0;
  virtual void mesureCourante() = 0;
  virtual void lanceBalayage() = 0;
  virtual void finBalayage() = 0;
  virtual void majBoutons() = 0;
  // Writes the automatic backup of the running recording; false when
  // writing failed (the user is told).
  virtual bool sauvegardeAutomatique() = 0;
};

struct TcontexteAcq {
  TgrapheVYK& graphe;
  TLiaison& liaison;
  IHorloge& horloge;
  IVueAcquisition& vue;
  Iminuterie& minuterie;  // the acquisition timer
  TfluxResultats& flux;
  TetatAcquisition& etat;
  TboutonsAcq& boutons;
  IetapesAcquisition& etapes;

  void statut(int panneau, const std::string& texte) { vue.afficheStatut(panneau, texte); }
  void timer(bool actif);
  void montreBoutons() { vue.appliqueBoutons(boutons); }
  void fixePeriode(int ms);
  double maintenantMs();
  double secondesDepuisDebut();
  // Status panel 1 says the work asked for is not carried out by this version.
  void nonDisponible();
};
