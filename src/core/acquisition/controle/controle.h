#pragma once
// The acquisition state machine of the main window: applying the settings,
// arming, live values, launching and following a sweep, ending it, the
// buttons, the space bar and the suspension around settings dialogs. What
// differs by acquisition mode and by trigger lives in the mode and trigger
// objects of its tables; the control runs the states and lends them its
// context. It talks to the window through IVueAcquisition, to the
// interface through TLiaison, waits through IHorloge, ticks through its own
// acquisition timer (no one else starts or stops it) and hands the result
// stream to the decoders (TfluxResultats).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/acquisition/contexte/contexte.h"
#include "core/acquisition/contexte/sauvegarde_automatique.h"
#include "core/acquisition/declenchement/declenchement.h"
#include "core/acquisition/modes/table_modes.h"
#include "core/acquisition/reconnaissance/reconnaissance.h"
#include "core/base/horloge.h"
#include "core/base/minuterie.h"
#include "core/link/flux/flux.h"
#include "core/acquisition/emission/emission_sa.h"

class TgrapheVYK;
class TLiaison;
class TreglageBalayage;
class TenregistrementDeconnecte;
struct BancAcquisition;

class TcontroleAcquisition : private IetapesAcquisition {
 public:
  // minuterie: the acquisition timer, the control's own from now on;
  // sauvegarde: where long recordings are backed up (none: no backup).
  TcontroleAcquisition(TgrapheVYK& graphe, TLiaison& liaison, IHorloge& horloge,
                       IVueAcquisition& vue, std::unique_ptr<Iminuterie> minuterie,
                       IsauvegardeAutomatique* sauvegarde = nullptr);
  ~TcontroleAcquisition() override;
  TcontroleAcquisition(const TcontroleAcquisition&) = delete;
  TcontroleAcquisition& operator=(const TcontroleAcquisition&) = delete;

  // --- operations of the main window ---
  void AfficheReglage();
  void arme() override;
  void effaceAcquisition();
  // Suspension around a dialog: nested ones count, the outermost resumes.
  void DebutLectureParametres();
  void FinLectureParametres();
  // Only the timer held (a dialog that changes no setting): whether it ran,
  // to be handed back to reprendTimer.
  bool retientTimer();
  void reprendTimer(bool actif);

  // --- handlers ---
  void TimerTimer();
  // "Recon.": one recognition pass with the settings suspended around it.
  void ReconBtnClick();
  void EnregistreBtnClick();
  // utilisateur: a click (or the space bar) rather than the program itself.
  void StopBtnClick(bool utilisateur = true);
  void ResetBtnClick(bool utilisateur = true);
  void UndoBtnClick();
  void MonocoupCBClick(bool coche);
  // A first transfer of the recording in progress was made: later ones add
  // the rows recorded since (cleared when the recording is armed again).
  void permetAjout(bool permis) { etat_.ajoutePermis = permis; }
  // A tick of the watch timer of a software trigger.
  void TimerSurveillance();
  // The space bar; true when it was used (no control gets it then).
  bool toucheEspace();
  void messageFenetre(int message);
  // Window closing: a running sweep is stopped before the reset, unless the
  // recording is left to the interface.
  void arreteAcquisitionEnCours();
  // The interface was found again after it went away: a recording it cut
  // ends with the points received, and the buttons it greyed come back.
  void interfaceRetrouvee();
  // The interface went away (adapter pulled out): a recording under way
  // ends with the points received.
  void interfacePerdue();

  // --- "Balayage" edits: texts as typed; false when unreadable (the edit
  // then shows the current value again) ---
  bool editeDuree(const std::string& texte);
  bool editeNombre(const std::string& texte);
  bool editePeriode(const std::string& texte);
  bool editeFrequence(const std::string& texte);
  void spinDuree(bool haut);
  void spinNombre(bool haut);
  void spinPeriode(bool allonge);

  // --- what the window reads ---
  const TetatAcquisition& etat() const { return etat_; }
  TetatAvail etatAvail() const { return flux_.etatAvail; }
  const TreglageBalayage& reglage() const;
  int periodeTimer() const { return etat_.periodeTimer; }
  const Iminuterie& minuterie() const { return *minuterie_; }
  void fixeMoyenneCardiaque(int n) { etat_.NbreMoyCardiaque = n; }
  // The mode and trigger objects (later modes and tests install theirs).
  TtableModes& modes() { return modes_; }
  TtableDeclenchements& declenchements() { return declenchements_; }
  // The DB15 recognition (the window gives it its messages and dialogs).
  Treconnaissance& reconnaissance() { return reconnaissance_; }
  // The computed waveform of the analog output, sent at the end of each
  // complete sweep while its panel can play it.
  TemissionSA& emission() { return emission_; }
  // "Validation": the table of the sweep shown sent now, the acquisition
  // held meanwhile (timer stopped, spins disabled); while a sweep streams
  // it waits for that sweep's end. False when nothing was sent now.
  bool lanceEmissionSA();
  // Lines that set the interface's relays to the window's state, sent at
  // each arming and once when the interface is found again (the session
  // plugs it in).
  std::function<std::vector<std::string>()> etatRelais;

 private:
  friend struct BancAcquisition;  // the test bench sets the clock fields
  friend class TenregistrementDeconnecte;  // enters and leaves that mode
  class TliensFlux;

  // --- IetapesAcquisition ---
  void mesureCourante() override;
  void litFrequence();
  void litBrulon();
  // The encoder's position is read as slot 4 in this mode.
  bool codeurEnService() const;
  void lanceBalayage() override;
  void finBalayage() override;
  void finRecuperation();
  void majBoutons() override;
  bool sauvegardeAutomatique() override;

  void envoieRelais();
  TcontexteAcq contexte();
  TmodeAcquisition& mode() const;
  Tdeclenchement& declenchement() const;
  void poursuitLancement();
  void suspend();
  void fixePeriode(int ms);
  void montreBoutons() { vue_.appliqueBoutons(boutons_); }
  void statut(int panneau, const std::string& t) { vue_.afficheStatut(panneau, t); }
  void timer(bool actif) { actif ? minuterie_->demarre() : minuterie_->arrete(); }
  void apresEdition(bool lu);
  // A recording whose values come as a stream: queries then stand aside.
  bool enregistrementEnCours() const;
  // The live poll asks for the DB15 sensors (and takes their values).
  bool reconnaissanceAuVol() const;
  TpanneauxAcq panneaux() const;

  TgrapheVYK& graphe_;
  TLiaison& liaison_;
  IHorloge& horloge_;
  IVueAcquisition& vue_;
  std::unique_ptr<Iminuterie> minuterie_;
  IsauvegardeAutomatique* sauvegarde_;
  TetatAcquisition etat_;
  TboutonsAcq boutons_;
  std::unique_ptr<TliensFlux> liens_;
  TfluxResultats flux_;
  TtableDeclenchements declenchements_;
  TtableModes modes_{declenchements_};
  Treconnaissance reconnaissance_{graphe_, liaison_};
  TemissionSA emission_{graphe_, liaison_, horloge_};
  int suspensions_ = 0;
  // Points received before the delivery being decoded.
  std::int32_t recusAvant_ = 0;
  // A launch waits for its mode to be ready; each tick tries again.
  bool lancementEnAttente_ = false;
  // The interface went away while recording: said again once it is back.
  bool coupeeParPerte_ = false;
  // The trigger summary made when the settings were last applied.
  TresumeDeclenchement resume_;
};
