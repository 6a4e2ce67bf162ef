#include "core/acquisition/controle/controle.h"

#include <algorithm>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/modes/dialogue_mode.h"
#include "core/acquisition/modes/mode_cardiaque.h"
#include "core/acquisition/modes/mode_point.h"
#include "core/counters/frequence/brulon.h"
#include "core/counters/frequence/frequence.h"
#include "core/counters/pivane/pivane.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/link/commandes/commandes.h"
#include "core/link/commandes/requetes.h"
#include "core/link/liaison.h"
#include "core/numbers/nombres.h"

namespace {

constexpr int premiereEntree = 6;
constexpr int derniereEntree = 10;
constexpr int essaisRecuperationMax = 3;
constexpr int periodeAttenteBrulonMs = 5000;

}  // namespace

// What the stream decoders ask of the control.
class TcontroleAcquisition::TliensFlux : public IControleFlux {
 public:
  explicit TliensFlux(TcontroleAcquisition& c) : c_(c) {}
  TetatAcq lireEtatAcq() const override { return c_.etat_.etatAcq; }
  void fixeEtatAcq(TetatAcq e) override { c_.etat_.etatAcq = e; }
  bool premiereAcquisition() const override { return c_.etat_.PremiereAcquisition; }
  double maintenant() override { return c_.horloge_.maintenantMs() / 1000.0; }
  double secondesDepuisDebutAcquisition() override { return c_.contexte().secondesDepuisDebut(); }
  void razDebutAcquisition() override { c_.etat_.DebutAcquisition = c_.horloge_.maintenantMs(); }
  void assureTimerAcquisition() override {
    if (!c_.minuterie_->active()) c_.timer(true);
  }
  void relanceTimerAcquisition(int periodeMs) override {
    c_.timer(false);
    c_.fixePeriode(periodeMs);
    c_.timer(true);
  }
  // A value the stream brings (the clap delay, the heart rate) shows at once.
  void afficheValeurVoie(int slot) override {
    if (Tvoie* v = c_.graphe_.voie(slot)) v->valeurAff = v->ValeurCourante;
    c_.vue_.afficheValeurs();
  }
  void afficheErreur(const std::string& message) override { c_.vue_.messageErreur(message); }
  void relanceBalayage() override { c_.lanceBalayage(); }
  void montreErreurBrulon(bool visible) override {
    c_.graphe_.brulon->erreurMesure = visible;
    c_.vue_.afficheValeurs();
  }
  int lireUnPointSur() const override {
    const auto* m = dynamic_cast<const TmodePoint*>(&c_.modes_.de(AcqPoint));
    return m ? std::clamp(m->reglage.unSur, 1, 5) : 1;
  }
  void enregistrePointPoincare() override {
    TcontexteAcq c = c_.contexte();
    if (auto* m = dynamic_cast<TmodePoint*>(&c_.modes_.de(AcqPoint))) m->pointSurFront(c);
  }
  void relanceOrdreR() override { c_.liaison_.ecritBrixo(c_.etat_.ordreLanceR); }
  void relanceComptageCardiaque() override {
    TcontexteAcq c = c_.contexte();
    if (TmodeCardiaque* m = c_.modes_.cardiaque()) m->demarreComptage(c);
  }

 private:
  TcontroleAcquisition& c_;
};

TcontroleAcquisition::TcontroleAcquisition(TgrapheVYK& graphe, TLiaison& liaison,
                                           IHorloge& horloge, IVueAcquisition& vue,
                                           std::unique_ptr<Iminuterie> minuterie,
                                           IsauvegardeAutomatique* sauvegarde)
    : graphe_(graphe),
      liaison_(liaison),
      horloge_(horloge),
      vue_(vue),
      minuterie_(std::move(minuterie)),
      sauvegarde_(sauvegarde),
      liens_(std::make_unique<TliensFlux>(*this)),
      flux_(graphe.cibleFlux(), *liens_) {
  liaison_.attenteResultats = [this] { return enregistrementEnCours(); };
  liaison_.pauseVidage = [this] {
    return pauseVidageMs(mode().modeVidage(), graphe_.baseDeTemps->Deltat);
  };
  liaison_.arreteTimerAcquisition = [this] { timer(false); };
  flux_.installe(
      liaison_,
      [this](std::size_t n) {
        if (n > 0) etat_.dernierOctetMs = horloge_.maintenantMs();
        recusAvant_ = graphe_.NbreCourant;
      },
      [this] {
        TcontexteAcq c = contexte();
        mode().apresReception(c, recusAvant_);
        // Bytes lost inside the PUX II's library: what follows would be
        // out of step, so the sweep ends with what came, as after a cut.
        if (flux_.receptionPuxCourte() && mode().interfaceChange(c, false))
          statut(1, texteAcq::interrompue);
      });
  liaison_.interfacePerdue = [this] { interfacePerdue(); };
  liaison_.modeDeconnecte = [this] { return etat_.modeDeconnecte; };
  boutons_.monocoup = graphe_.monocoup;
  minuterie_->fixePeriode(etat_.periodeTimer);
  minuterie_->surTic([this] { TimerTimer(); });
}

TcontroleAcquisition::~TcontroleAcquisition() {
  liaison_.attenteResultats = nullptr;
  liaison_.pauseVidage = nullptr;
  liaison_.arreteTimerAcquisition = nullptr;
  liaison_.interfacePerdue = nullptr;
  liaison_.modeDeconnecte = nullptr;
  liaison_.installeDispatcheurBinaire(nullptr);
  liaison_.installeDispatcheurPux(nullptr);
  minuterie_->arrete();
  minuterie_->surTic(nullptr);
}

TcontexteAcq TcontroleAcquisition::contexte() {
  return {graphe_, liaison_, horloge_, vue_, *minuterie_, flux_, etat_, boutons_, *this};
}

TmodeAcquisition& TcontroleAcquisition::mode() const { return modes_.de(graphe_.ModeAcq); }

Tdeclenchement& TcontroleAcquisition::declenchement() const {
  return declenchements_.de(graphe_.ModeSynchro);
}

const TreglageBalayage& TcontroleAcquisition::reglage() const { return graphe_.balayage(); }

void TcontroleAcquisition::fixePeriode(int ms) {
  etat_.periodeTimer = ms;
  minuterie_->fixePeriode(ms);
}

// ---------------------------------------------------------------------------
// Applying the settings

TpanneauxAcq TcontroleAcquisition::panneaux() const {
  TpanneauxAcq p;
  p.mode = graphe_.ModeAcq;
  p.abscisse = p.balayage = p.declenchement = p.progression = false;
  p.base = graphe_.balayage().affichage();
  mode().panneaux(graphe_, p);
  // The mode says where the computed channel may show; it shows when active.
  p.voieCalculeePossible = p.voieCalculee;
  p.voieCalculee = p.voieCalculee && graphe_.voieCalculee->active;
  p.brulon = graphe_.brulon->active;
  p.codeur = (p.mode == AcqClavier || p.mode == AcqPoint) && vue_.codeurPropose();
  p.monocoupVisible =
      p.declenchement && declenchement().monocoupPropose(liaison_.SynchroMonocoupPermis);
  if (p.declenchement) {
    p.declenchementResume = resume_;
    // Single shot the user cannot see is said in words.
    if (graphe_.monocoup && !p.monocoupVisible) p.declenchementResume.libelles[2] = "Monocoup";
  }
  p.deconnecte = etat_.modeDeconnecte;
  return p;
}

void TcontroleAcquisition::AfficheReglage() {
  TgrapheVYK& g = graphe_;
  TcontexteAcq c = contexte();
  // A dialog's "OK" ends its suspension here: everything is armed afresh.
  suspensions_ = 0;
  const bool modeRefuse = liaison_.PuxActif && !modeOffertSurPux(g.ModeAcq);
  if (modeRefuse) {
    g.ModeAcq = AcqTemps;
    g.voieAbscisse = 1;
  }
  etat_.reglageEnCours = true;
  boutons_.dureeVisible = false;
  boutons_.repereVisible = mode().repereVisible(g);
  flux_.coeffFiltreCardiaque = 1.0 / std::max(1, etat_.NbreMoyCardiaque);

  // Trigger input, channel activity, abscissa and counts of the mode.
  g.verifieVoiesActives();
  TmodeAcquisition& m = mode();
  if (!m.gardeFrequence()) g.frequence->active = false;
  // The heart rate had no unit and its own scale: the frequency meter
  // gets its hertz and range back.
  if (g.ModeAcq != AcqCardiaque && g.frequence->nomUnite().empty()) {
    g.frequence->setNomUnite("Hz");
    g.frequence->majEchelle(g.voieAbscisse == 5);
  }
  if (g.Trace.vide()) g.Trace.inclut(trPoint);
  g.Trace.exclut(trCardiaque);

  // The analog output's steps come with its ramp: no step period yet.
  fixePeriode(m.periodeTimer(g.frequence->active && g.frequence->Mini() < 10, 0));
  TreglageBalayage& r = g.balayage();
  r.PuxActif = liaison_.PuxActif;
  r.SynchroMonocoupPermis = liaison_.SynchroMonocoupPermis;
  g.baseDeTemps->PreAcqPermis = liaison_.PreAcqPermis;
  m.appliqueReglage(c);
  resume_ = {};
  if (panneaux().declenchement) {
    resume_ = prepareDeclenchement(c, declenchement());
    m.resumeDeclenchement(g, resume_);
  }
  vue_.appliquePanneaux(panneaux());
  vue_.afficheValeurs();

  if (m.monocoupObligatoire(g) && !g.monocoup) {
    vue_.messageErreur(texteAcq::monocoupObligatoire);
    g.monocoup = true;
  }
  boutons_.monocoup = g.monocoup;
  declenchements_.arreteTout(c);

  if (boutons_.razVisible) {
    ResetBtnClick(false);
  } else {
    etat_.PremiereAcquisition = true;
    arme();
  }
  // Said once armed, which clears the line.
  if (modeRefuse) statut(1, texteAcq::modeNonPux);
  etat_.reglageEnCours = false;
}

// ---------------------------------------------------------------------------
// Arming

void TcontroleAcquisition::arme() {
  TgrapheVYK& g = graphe_;
  TcontexteAcq c = contexte();
  etat_.PremierPassage = true;
  etat_.ajoutePermis = false;
  etat_.arretUtilisateur = false;
  lancementEnAttente_ = false;
  flux_.desarme();
  envoieRelais();
  if (liaison_.PuxActif && !declenchement().permisSurPux()) {
    g.ModeSynchro = S_clavier;
    vue_.messageErreur(texteAcq::bougePux);
    // The summary tells the trigger now in force.
    resume_ = prepareDeclenchement(c, declenchement());
    mode().resumeDeclenchement(g, resume_);
    vue_.appliquePanneaux(panneaux());
  }

  if (codeurEnService()) {
    // The count starts (again) from here: the encoder at rest is position 0.
    liaison_.ecritBrixo(g.pivane->codeCodeurInc());
    liaison_.ecritBrixo(commandes::WRPOSITION);
    g.pivane->compteCodeur.raz();
    g.pivane->ValeurCourante = g.pivane->valeurAff = 0;
  }
  const bool disponible = mode().arme(c);

  timer(liaison_.BrixoPresent);
  majBoutons();
  boutons_.spinDureeActif = true;
  boutons_.spinNombreActif = mode().nombreModifiable();
  montreBoutons();
  statut(1, disponible ? "" : texteAcq::nonDisponible);
  vue_.redessine();
}

// ---------------------------------------------------------------------------
// Live values

bool TcontroleAcquisition::enregistrementEnCours() const {
  return etat_.etatAcq == eaAttenteResul && mode().enregistrementEnFlux();
}

bool TcontroleAcquisition::reconnaissanceAuVol() const {
  const TgrapheVYK& g = graphe_;
  return !etat_.modeDeconnecte && !(g.frequence->active && g.frequence->FreqEA11) &&
         g.ModeAcq != AcqClavier;
}

void TcontroleAcquisition::ReconBtnClick() {
  if (etat_.modeDeconnecte) return;
  DebutLectureParametres();
  const bool change = reconnaissance_.reconnait();
  FinLectureParametres();
  if (change) AfficheReglage();
}

void TcontroleAcquisition::mesureCourante() {
  TgrapheVYK& g = graphe_;
  timer(false);
  // Recognition switched off leaves the connectors' last state behind: the
  // inputs are then read like any other.
  const bool auVol = reconnaissanceAuVol() && liaison_.avecReconnaissance;
  if (auVol && reconnaissance_.reconnait()) {
    AfficheReglage();
    return;
  }
  litFrequence();
  if (codeurEnService()) {
    Tpivane& p = *g.pivane;
    const std::uint16_t brut = commandes::lisPosition(liaison_);
    // Without an answer the count is unknown: missing, never a jump.
    if (liaison_.reponseSure()) p.ValeurCourante = p.positionCodeur(brut);
    else p.ValeurCourante = valeurAbsente;
  }
  if (!enregistrementEnCours()) {
    for (int s = premiereEntree; s <= derniereEntree; ++s) {
      Tvoie* v = g.voie(s);
      if (!v || !v->active) continue;
      // Its value came with the recognition query.
      if (auVol && !g.frequence->active && reconnaissance_.capteurPresent(v->FnumBrixo)) continue;
      const std::int16_t code = liaison_.getInt(commandes::WEA(v->FnumBrixo));
      // A late or missing answer may be another input's: shown as missing.
      if (liaison_.reponseSure()) v->nouvelleLecture(code);
      else v->lectureManquee();
      // The query let the window run: a recording may have started.
      if (enregistrementEnCours()) break;
    }
  }
  if (g.voieCalculee->active) g.voieCalculee->ValeurCourante = g.voieCalculee->CalcValeur();
  if (!enregistrementEnCours()) {
    for (int s = slotPremier; s <= slotDernier; ++s)
      if (Tvoie* v = g.voie(s)) v->valeurAff = v->ValeurCourante;
    vue_.afficheValeurs();
  }
  litBrulon();
  if (!enregistrementEnCours()) timer(true);
}

// The ultrasound module answers once the clap has reached both microphones:
// the echo comes as a stream item (its decoder restarts the timer), and
// the next poll waits for it up to the module's five seconds.
void TcontroleAcquisition::litBrulon() {
  Tbrulon& b = *graphe_.brulon;
  b.erreurMesure = false;
  if (!b.active || enregistrementEnCours() || !liaison_.BrixoPresent) return;
  const std::string ordre = b.CommandeDirecte(graphe_.ModeAcq);
  if (ordre.empty()) return;
  flux_.indexOctet = 0;
  flux_.etatAvail = eaBrulon;
  liaison_.ecritBrixo(ordre);
  fixePeriode(periodeAttenteBrulonMs);
}

bool TcontroleAcquisition::codeurEnService() const {
  const TgrapheVYK& g = graphe_;
  return (g.ModeAcq == AcqClavier || g.ModeAcq == AcqPoint) && g.pivane->isCodeurInc &&
         g.pivane->active && vue_.codeurPropose();
}

// The frequency meter's count: no signal or no answer shows the box's error
// button and keeps the previous value.
void TcontroleAcquisition::litFrequence() {
  Tfrequence& f = *graphe_.frequence;
  if (!f.active) {
    f.erreurMesure = false;
    return;
  }
  const std::uint32_t n = liaison_.getLongWord(f.Commande(liaison_.PuxActif));
  f.erreurMesure = !f.litCompte(n, liaison_.reponseSure(), liaison_.dtPivane);
}

// ---------------------------------------------------------------------------
// Launching a sweep

void TcontroleAcquisition::lanceBalayage() {
  TgrapheVYK& g = graphe_;
  if (!liaison_.BrixoPresent) {
    // No sweep without an interface: it stays armed until one is found.
    etat_.etatAcq = eaAttenteSynchro;
    return;
  }
  etat_.etatAcq = eaAttenteResul;
  flux_.desarme();
  timer(false);
  etat_.balayageIncomplet = false;
  etat_.valeursDecalees = false;
  etat_.fluxInterrompu = false;
  flux_.indexOctet = 0;
  if (g.remanence) g.SauvePage();
  g.NbreCourant = 0;
  vue_.progression(0, g.nbreInter());
  lancementEnAttente_ = true;
  poursuitLancement();
}

// The launch goes on once the mode is ready for it (the previous 1 MHz
// stream over); until then each tick comes back here. A stop meanwhile
// leaves the state elsewhere and nothing to go on with.
void TcontroleAcquisition::poursuitLancement() {
  TgrapheVYK& g = graphe_;
  TcontexteAcq c = contexte();
  if (!enregistrementEnCours()) {
    lancementEnAttente_ = false;
    return;
  }
  if (!mode().pretALancer(c)) {
    timer(true);
    return;
  }
  lancementEnAttente_ = false;
  g.ListeRepere.clear();
  liaison_.arreteEtVide();
  // The drain let the window run: a stop or a setting may have come in.
  if (!enregistrementEnCours()) return;

  mode().lance(c);

  if (!etat_.modeDeconnecte) etat_.DebutAcquisition = horloge_.maintenantMs();
  const double ligne = double(g.nbreInter()) * g.NbreVoie * dureeTransmissionValeur(liaison_.indexVitesse);
  const double duree = g.baseDeTemps->DureeBalayage();
  if (etat_.recuperation) {
    // Timed from the fetch: what the interface has still to record, then
    // the line (a recording started hours ago would time out at once).
    const double reste = (etat_.DebutAcquisition - horloge_.maintenantMs()) / 1000.0 + duree;
    etat_.dureeResulMax = ligne + std::clamp(reste, 0.0, duree) + 2;
  } else {
    etat_.dureeResulMax = ligne + duree + 2;
  }
  etat_.synchroDetecte = false;
  statut(0, texteAcq::attenteValeurs);
  boutons_.acquisitionVisible = false;
  boutons_.acquisitionActif = false;
  boutons_.stopVisible = true;
  montreBoutons();
  timer(true);
  statut(1, "");
}

// ---------------------------------------------------------------------------
// Timer

void TcontroleAcquisition::TimerTimer() {
  if (!minuterie_->active() || !liaison_.BrixoPresent) return;
  if (lancementEnAttente_) {
    poursuitLancement();
    return;
  }
  TcontexteAcq c = contexte();
  mode().tick(c, etat_.etatAcq);
}

// ---------------------------------------------------------------------------
// End of a sweep

void TcontroleAcquisition::finBalayage() {
  TgrapheVYK& g = graphe_;
  TcontexteAcq c = contexte();
  timer(false);
  etat_.etatAcq = eaTerminee;
  boutons_.dureeVisible = false;
  boutons_.repereActif = false;
  // A stream that held more bytes than its points, or that stopped inside a
  // value once all but its last point had come, lost or gained a byte: the
  // values after it are shifted, and nothing can tell where.
  const std::int32_t N = g.nbreInter();
  etat_.valeursDecalees = flux_.octetsApresFin() > 0 || (g.NbreCourant >= N - 1 && flux_.fluxEntame());
  if (etat_.fluxInterrompu && !etat_.modeDeconnecte) {
    // The interface may still be streaming it: stopped, and what it still
    // sends is thrown away (the stream is disarmed). Not a recording left
    // in the interface: "WPE" would end it there.
    liaison_.ecritBrixo("WPE");
  }
  mode().convertitFin(c);
  etat_.balayageIncomplet = g.NbreAff < N;
  vue_.progression(g.NbreAff, N);
  statut(0, texteAcq::finBalayage(g.NbreAff, N, etat_.valeursDecalees));
  vue_.redessine();
  if (g.NbreAff > 0) {
    for (int s = premiereEntree; s <= slotDernier; ++s) {
      Tvoie* v = g.voie(s);
      if (v && v->active) v->valeurAff = v->vecteurAff[std::size_t(g.NbreAff - 1)];
    }
    vue_.afficheValeurs();
  }
  if (etat_.fluxInterrompu) {
    // A broken stream is not followed by another sweep on its own: the
    // short one stays on screen, as after "Stop".
    g.monocoup = true;
    boutons_.monocoup = true;
  } else if (g.NbreAff == N && emission_.disponible()) {
    // The computed waveform of this sweep, before the next one streams
    // (a table sent over a running stream would be lost in it).
    lanceEmissionSA();
  }
  if (declenchement().utilisateur()) {
    etat_.etatAcq = eaAttenteSynchro;
  } else if (!g.monocoup) {
    etat_.PremiereAcquisition = false;
    lanceBalayage();
  }
  majBoutons();
  if (etat_.recuperation) finRecuperation();
}

// A fetch of the recording left in the interface is taken only whole: every
// value of every point, the stream neither cut nor a byte short or over
// (a lost byte or value would move every later value to the next input).
// Anything less keeps the mode, so the interface keeps the recording: it is
// fetched again at once, twice at most, then whenever the acquisition is
// armed again (the interface found again, a dialog closed, the next start).
void TcontroleAcquisition::finRecuperation() {
  TgrapheVYK& g = graphe_;
  etat_.recuperation = false;
  const std::int32_t N = g.nbreInter();
  if (g.NbreAff == N && !etat_.valeursDecalees && !etat_.fluxInterrompu) {
    etat_.essaisRecuperation = 0;
    etat_.modeDeconnecte = false;
    AfficheReglage();
    statut(0, texteAcq::terminee);
    return;
  }
  if (liaison_.BrixoPresent && ++etat_.essaisRecuperation < essaisRecuperationMax) {
    lanceBalayage();
    return;
  }
  etat_.essaisRecuperation = 0;
  statut(0, texteAcq::finBalayage(g.NbreAff, N, etat_.valeursDecalees) + " ; " +
                texteAcq::recuperationIncomplete);
}

// ---------------------------------------------------------------------------
// Buttons

bool TcontroleAcquisition::lanceEmissionSA() {
  if (enregistrementEnCours() || !liaison_.BrixoPresent) return false;
  const bool timerActif = minuterie_->active();
  timer(false);
  const TboutonsAcq avant = boutons_;
  boutons_.spinDureeActif = false;
  boutons_.spinNombreActif = false;
  boutons_.acquisitionActif = false;
  montreBoutons();
  flux_.desarme();
  const bool envoye = emission_.envoieApresBalayage();
  boutons_.spinDureeActif = avant.spinDureeActif;
  boutons_.spinNombreActif = avant.spinNombreActif;
  boutons_.acquisitionActif = avant.acquisitionActif;
  montreBoutons();
  timer(timerActif);
  return envoye;
}

void TcontroleAcquisition::majBoutons() {
  TcontexteAcq c = contexte();
  // A table the settings no longer let play is stopped.
  if (emission_.joue() && !emission_.disponible()) emission_.arrete();
  TboutonsAcq& b = boutons_;
  const bool points = graphe_.NbreAff > 0;
  b.stopVisible = false;
  b.razVisible = points;
  b.acquisitionVisible = true;
  b.acquisitionIndice = texteAcq::indiceEnregistrePoint;
  b.defaireVisible = false;
  if (!mode().boutons(c, b)) return;  // armed again instead
  b.tavelmorActif = points;
  b.copiesActives = points;
  b.panneauModeActif = !etat_.modeDeconnecte;
  b.acquisitionActif = b.acquisitionVisible;
  montreBoutons();
}

bool TcontroleAcquisition::sauvegardeAutomatique() {
  if (!sauvegarde_) return true;
  std::string erreur;
  if (sauvegarde_->sauvegardeAutomatique(etat_.DebutAcquisition, erreur)) return true;
  // The backups stop here: a long recording must not lose them unnoticed.
  statut(1, std::string(texteAcq::sauvegardeArretee) + (erreur.empty() ? "" : " : " + erreur));
  return false;
}

void TcontroleAcquisition::effaceAcquisition() {
  graphe_.effaceAcquisition();
  etat_.balayageIncomplet = false;
  etat_.valeursDecalees = false;
  boutons_.tavelmorActif = false;
  boutons_.copiesActives = false;
  etat_.PremiereAcquisition = true;
  montreBoutons();
}

void TcontroleAcquisition::EnregistreBtnClick() {
  // Without an interface " Acquisition " is greyed: only the detection
  // ("Vérifier puis cliquer ici") can bring one back.
  if (etat_.modeDeconnecte || !liaison_.BrixoPresent) return;
  TcontexteAcq c = contexte();
  mode().enregistre(c);
}

void TcontroleAcquisition::messageFenetre(int message) {
  TcontexteAcq c = contexte();
  mode().message(c, message);
}

void TcontroleAcquisition::StopBtnClick(bool utilisateur) {
  TgrapheVYK& g = graphe_;
  TcontexteAcq c = contexte();
  if (mode().stop(c, utilisateur)) return;
  if (utilisateur) {
    g.monocoup = true;
    boutons_.monocoup = true;
  }
  declenchements_.arreteTout(c);
  if (utilisateur && !mode().laisseFinir(c)) {
    suspend();
    etat_.etatAcq = eaTerminee;
    // A wait stopped by the user stays stopped until asked again.
    etat_.arretUtilisateur = true;
    majBoutons();
  }
  boutons_.razVisible = g.NbreAff > 0;
  boutons_.spinDureeActif = true;
  boutons_.spinNombreActif = mode().nombreModifiable();
  montreBoutons();
  mode().apresStop(c, utilisateur);
}

void TcontroleAcquisition::ResetBtnClick(bool utilisateur) {
  if (utilisateur && mode().confirmeRaz() && !vue_.questionOuiNon(texteAcq::suppression)) return;
  if (utilisateur) effaceAcquisition();
  vue_.redessine();
  if (boutons_.monocoup && !graphe_.monocoup) boutons_.monocoup = false;
  arme();
}

void TcontroleAcquisition::UndoBtnClick() {
  TgrapheVYK& g = graphe_;
  if (g.NbreAff <= 0) return;
  --g.NbreAff;
  vue_.redessine();
  majBoutons();
  TcontexteAcq c = contexte();
  mode().apresDefaire(c);
}

void TcontroleAcquisition::MonocoupCBClick(bool coche) {
  if (etat_.reglageEnCours) return;
  TgrapheVYK& g = graphe_;
  if (!coche && mode().monocoupObligatoire(g)) {
    // A long sweep cannot be repeated; the check box goes back on.
    vue_.messageErreur(texteAcq::monocoupObligatoire);
    g.monocoup = true;
    boutons_.monocoup = true;
    montreBoutons();
    return;
  }
  g.monocoup = coche;
  boutons_.monocoup = coche;
  if (!coche) {
    etat_.PremiereAcquisition = true;
    arme();
  } else {
    montreBoutons();
  }
}

void TcontroleAcquisition::TimerSurveillance() {
  TcontexteAcq c = contexte();
  declenchements_.surveille(c);
}

bool TcontroleAcquisition::toucheEspace() {
  // The acquisition key does nothing without an interface, and the window
  // keeps it (the panel's buttons are not pressed by it either).
  if (!liaison_.BrixoPresent) return true;
  if (boutons_.acquisitionVisible) {
    if (etat_.arretUtilisateur) {
      EnregistreBtnClick();
      return true;
    }
    switch (mode().espace(graphe_)) {
      case Tespace::lance:
        EnregistreBtnClick();
        return true;
      case Tespace::avale:
        return true;
      case Tespace::passe:
        return false;
    }
    return false;
  }
  if (boutons_.razVisible) {
    ResetBtnClick(true);
    return true;
  }
  if (boutons_.stopVisible) {
    StopBtnClick(true);
    return true;
  }
  return false;
}

void TcontroleAcquisition::arreteAcquisitionEnCours() {
  if (enregistrementEnCours() && !etat_.modeDeconnecte) suspend();
  // The beat counting runs between recordings too: the interface is told
  // to stop it before the program goes.
  if (etat_.CardiaqueEnCours) {
    liaison_.ecritBrixo(commandes::WSDEF);
    etat_.CardiaqueEnCours = false;
  }
  timer(false);
}

void TcontroleAcquisition::interfacePerdue() {
  TcontexteAcq c = contexte();
  lancementEnAttente_ = false;
  timer(false);
  declenchements_.arreteTout(c);
  // A recording under way ends now with what came, as no tick runs until
  // the interface is found again.
  if (mode().interfaceChange(c, false)) {
    coupeeParPerte_ = true;
    statut(1, texteAcq::interrompue);
  }
}

void TcontroleAcquisition::envoieRelais() {
  if (etatRelais && liaison_.BrixoPresent)
    for (const std::string& l : etatRelais()) liaison_.ecritBrixo(l);
}

void TcontroleAcquisition::interfaceRetrouvee() {
  const TetatAcq e = etat_.etatAcq;
  // Arming sends the relays; the other branches must too, once.
  if (e == eaAttenteResul || e == eaMajResul || e == eaTerminee) envoieRelais();
  if (e == eaAttenteResul || e == eaMajResul) {
    // Cut when the interface went away without it being seen: what arrived
    // is the recording (the interface, reset by the detection, streams no
    // more of it), ended as any sweep ends.
    flux_.desarme();
    lancementEnAttente_ = false;
    TcontexteAcq c = contexte();
    mode().interfaceChange(c, false);
    coupeeParPerte_ = true;
  } else if (e == eaTerminee) {
    majBoutons();
  } else {
    arme();
  }
  TcontexteAcq c = contexte();
  mode().interfaceChange(c, true);
  if (coupeeParPerte_) statut(1, texteAcq::interrompue);
  coupeeParPerte_ = false;
}

// ---------------------------------------------------------------------------
// Suspending and resuming

void TcontroleAcquisition::suspend() {
  TcontexteAcq c = contexte();
  etat_.sauveTimer = minuterie_->active();
  timer(false);
  // Settings being changed: a playing table would no longer match them.
  emission_.arrete();
  boutons_.spinDureeActif = false;
  boutons_.spinNombreActif = false;
  flux_.desarme();
  lancementEnAttente_ = false;
  declenchements_.arreteTout(c);
  mode().suspend(c);
  montreBoutons();
}

void TcontroleAcquisition::DebutLectureParametres() {
  if (suspensions_++ == 0) suspend();
}

bool TcontroleAcquisition::retientTimer() {
  const bool actif = minuterie_->active();
  timer(false);
  return actif;
}

void TcontroleAcquisition::reprendTimer(bool actif) {
  if (actif) timer(true);
}

void TcontroleAcquisition::FinLectureParametres() {
  if (suspensions_ == 0 || --suspensions_ > 0) return;
  timer(etat_.sauveTimer);
  boutons_.spinDureeActif = true;
  boutons_.spinNombreActif = true;
  boutons_.repereVisible = mode().repereVisible(graphe_);
  montreBoutons();
  vue_.redessine();
  // A finished sweep on screen (single shot, "RàZ" shown) stays: arming
  // again would start the next sweep over it (a hardware trigger launches
  // at once), and a dialog that changed nothing, or was cancelled, must
  // not cost the recording. "RàZ" or the space bar starts the next one.
  if (boutons_.razVisible) majBoutons();
  else arme();
}

// ---------------------------------------------------------------------------
// "Balayage" edits

void TcontroleAcquisition::apresEdition(bool lu) {
  TgrapheVYK& g = graphe_;
  if (lu && mode().monocoupObligatoire(g) && !g.monocoup) {
    vue_.messageErreur(texteAcq::monocoupObligatoire);
    g.monocoup = true;
    boutons_.monocoup = true;
  }
  boutons_.repereVisible = mode().repereVisible(g);
  etat_.PremiereAcquisition = true;
  vue_.appliquePanneaux(panneaux());
  FinLectureParametres();
}

bool TcontroleAcquisition::editeDuree(const std::string& texte) {
  DebutLectureParametres();
  const bool lu = graphe_.balayage().editeDuree(texte, mode().dureeSeule());
  apresEdition(lu);
  return lu;
}

bool TcontroleAcquisition::editeNombre(const std::string& texte) {
  DebutLectureParametres();
  const bool lu = graphe_.balayage().editeNombre(texte);
  apresEdition(lu);
  return lu;
}

bool TcontroleAcquisition::editePeriode(const std::string& texte) {
  DebutLectureParametres();
  const bool lu = graphe_.balayage().editePeriode(texte);
  apresEdition(lu);
  return lu;
}

bool TcontroleAcquisition::editeFrequence(const std::string& texte) {
  DebutLectureParametres();
  const bool lu = graphe_.balayage().editeFrequence(texte);
  apresEdition(lu);
  return lu;
}

void TcontroleAcquisition::spinDuree(bool haut) {
  DebutLectureParametres();
  graphe_.balayage().spinDuree(haut);
  apresEdition(true);
}

void TcontroleAcquisition::spinNombre(bool haut) {
  DebutLectureParametres();
  graphe_.balayage().spinNombre(haut);
  apresEdition(true);
}

void TcontroleAcquisition::spinPeriode(bool allonge) {
  DebutLectureParametres();
  graphe_.balayage().spinPeriode(allonge);
  apresEdition(true);
}
