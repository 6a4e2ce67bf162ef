/*
 * Builds the program's domain objects around one link and one acquisition set, wires them together
 * through callbacks, and runs start-up and configuration loading. The link talks to the window
 * through a wrapper, so the end of detection first brings the channels to the detected model and
 * then tells the window logic. The acquisition control and the disconnected recording exist only
 * between attacheAcquisition and detacheAcquisition, and the logic's callbacks into them are set
 * and cleared along with them. Either order of demarre and attacheAcquisition hands the registry's
 * disconnected flag to the recording.
 */
#include "core/outputs/relais/relais.h"
#include "core/shell/session/session.h"

#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/model/vue_voies.h"
#include "core/fichiers/fichier_ini.h"
#include "core/base/messages_appelant.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/channels/model/voie.h"

// The window's view of the link, but for the detection's end, which the
// session answers itself: the start-up configuration, or the acquisition's
// resumption.
class Tsession::TvueLiaisonSession : public IVueLiaison {
 public:
  TvueLiaisonSession(IVueLiaison& vue, Tsession& session) : vue_(vue), session_(session) {}
  void afficheStatut(int p, const std::string& t) override { vue_.afficheStatut(p, t); }
  void afficheBrixoAbsent(bool v) override { vue_.afficheBrixoAbsent(v); }
  void curseurSablier(bool a) override { vue_.curseurSablier(a); }
  void messageErreur(const std::string& t) override { vue_.messageErreur(t); }
  bool questionOuiNon(const std::string& t) override { return vue_.questionOuiNon(t); }
  void rappelMiseAJourRom(const std::string& t, std::function<void(ReponseRappel)> r) override {
    vue_.rappelMiseAJourRom(t, std::move(r));
  }
  void commandesSansInterface() override { vue_.commandesSansInterface(); }
  void boutonReconVisible(bool v) override { vue_.boutonReconVisible(v); }
  // The channels and the trigger threshold are set for the detected model before the window logic
  // hears that the interface is installed.
  void chargeConfigurationEnAttente() override {
    session_.suitModeleInterface();
    session_.logique_.interfaceInstallee();
  }
  void ouvreMiseAJourRom() override { vue_.ouvreMiseAJourRom(); }
  void progressionMiseAJourRom(int v) override { vue_.progressionMiseAJourRom(v); }
  void messageMiseAJourRom(const std::string& a, const std::string& b) override {
    vue_.messageMiseAJourRom(a, b);
  }
  bool arretMiseAJourDemande() override { return vue_.arretMiseAJourDemande(); }
  void fermeMiseAJourRom() override { vue_.fermeMiseAJourRom(); }

 private:
  IVueLiaison& vue_;
  Tsession& session_;
};

// Members are built in their declaration order in the header, which puts each one after the
// objects it is given: the wrapped view before the link, the link before the logic, the
// acquisition set before the exchange and the configuration.
Tsession::Tsession(IPortSerie& port, IHorloge& horloge, IVueLiaison& vueLiaison,
                   IVueFenetre& vueFenetre)
    : horloge_(horloge),
      vueFenetre_(vueFenetre),
      vueLiaison_(std::make_unique<TvueLiaisonSession>(vueLiaison, *this)),
      liaison_(port, horloge, *vueLiaison_),
      logique_(vueFenetre, liaison_),
      echange_(graphe_, horloge),
      configuration_(graphe_, logique_.config, echange_.infos) {
  liaison_.fichierCapteursAJour = [] { return fichierDecritCapteursAuto(); };
  // The configuration reads these link values through lambdas, so it gets the values current at
  // each call.
  configuration_.puxActif = [this] { return liaison_.PuxActif; };
  configuration_.indexVitesse = [this] { return liaison_.indexVitesse; };
  configuration_.preAcqPermis = [this] { return liaison_.PreAcqPermis; };
  // Erasing goes through the control while one is attached, and straight to the acquisition set
  // otherwise.
  configuration_.effaceAcquisition = [this] {
    if (controle_) controle_->effaceAcquisition();
    else graphe_.effaceAcquisition();
  };
  logique_.LitConfig = [this](const std::string& nom) { return litConfig(nom); };
  logique_.EcritConfig = [this](const std::string& nom) { return configuration_.EcritConfig(nom); };
  // What the computer's settings hold that lives in the acquisition set.
  logique_.completeReglages = [this](ReglagesRegistre& r) {
    r.analLog = graphe_.courbesSeparees;
    r.loupe = graphe_.loupeAuto;
    r.remanence = graphe_.remanence;
    r.connectiquePux = contexteVoies().connecteurPux;
    // While no recording is attached, r.deconnecteActif keeps whatever value it already held.
    if (deconnecte_) r.deconnecteActif = deconnecte_->actif();
  };
}

// Clears the logic's callbacks, which capture the control, before the control is destroyed.
Tsession::~Tsession() { detacheAcquisition(); }

// The other model was found than the channels were set for: their inputs
// are renumbered (EAD0 and EAD1 are 10 and 11 on the VYK II, 8 and 9 on the
// PUX II) and the threshold keeps its voltage on the new converter scale, as
// when a file made for the other model is read.
void Tsession::suitModeleInterface() {
  const bool pux = liaison_.PuxActif;
  // A second call for the same model does nothing, so the channels are never renumbered twice.
  if (graphe_.PuxActif == pux) return;
  for (int s = bornesSynchro::premiereEntree; s <= bornesSynchro::derniereEntree; ++s)
    if (Tvoie* v = graphe_.voie(s)) v->FnumBrixo = traduitNumeroBrixo(v->FnumBrixo, pux);
  const std::int32_t s = graphe_.seuilSynchro;
  // Example: going to the PUX II, a threshold of 200 becomes (200 - 128) * 16 + 2048 = 3200, and
  // going back gives (3200 - 2048) / 16 + 128 = 200; integer division truncates toward zero, so
  // 2000 becomes 125. The bounds of the new model then clamp the result.
  graphe_.seuilSynchro = bornesSynchro::seuil(pux).borne(pux ? (s - 128) * 16 + 2048 : (s - 2048) / 16 + 128);
  // All three copies of the model flag change together, so the set, the sweep and the channels
  // always agree.
  graphe_.PuxActif = pux;
  graphe_.balayage().PuxActif = pux;
  contexteVoies().PuxActif = pux;
}

void Tsession::litCapteurs(const std::vector<std::string>& fichiers) {
  litFichierCapteurs(TFichierIni(fichierCapteursALire(fichiers)));
}

void Tsession::demarre(const IMagasinReglages& utilisateur, const IMagasinReglages* machine) {
  echange_.infos.repertoireDonnees = logique_.repertoireDonnees;
  echange_.infos.cheminProgramme = logique_.cheminProgramme;
  logique_.FormCreate(utilisateur, machine);
  // This is the registry that FormCreate has just filled.
  const ReglagesRegistre& r = logique_.registre;
  // Before the detection, which then leaves the interface's memory alone.
  if (deconnecte_) deconnecte_->reprend(r.deconnecteActif);
  // The registry's display and connector values are copied into the acquisition set here;
  // completeReglages copies them back when the settings are written.
  graphe_.courbesSeparees = r.analLog;
  graphe_.loupeAuto = r.loupe;
  graphe_.remanence = r.remanence;
  contexteVoies().connecteurPux = r.connectiquePux;
}

std::string Tsession::litConfig(const std::string& nom) {
  const TlectureConfig r = configuration_.lit(nom);
  // The cardiac average is applied whatever the result of the read, but the recording's start is
  // taken only when the file was actually read.
  if (controle_) controle_->fixeMoyenneCardiaque(logique_.config.NbreMoyCardiaque);
  if (deconnecte_ && r == TlectureConfig::lue) deconnecte_->debutLu(logique_.config.DebutAcquisition);
  // Start-up and outside commands collect what is said, and show it once
  // the settings are applied.
  for (const std::string& m : configuration_.remarques)
    if (!messagePourAppelant(m)) vueFenetre_.afficheStatut(1, m);
  // Each remark that messagePourAppelant does not take goes to status panel 1.
  return messageLectureConfig(r, nom);
}

void Tsession::attacheAcquisition(IVueAcquisition& vue, std::unique_ptr<Iminuterie> minuterie) {
  // Attaching again first drops the previous control, its recording and the logic's callbacks into
  // them.
  detacheAcquisition();
  controle_ = std::make_unique<TcontroleAcquisition>(graphe_, liaison_, horloge_, vue,
                                                     std::move(minuterie), &echange_);
  controle_->fixeMoyenneCardiaque(logique_.config.NbreMoyCardiaque);
  deconnecte_ = std::make_unique<TenregistrementDeconnecte>(
      *controle_, [this] { return echange_.horlogeMurale(); });
  // The registry is read only at FormCreate, so this is the same flag that demarre would have
  // passed.
  deconnecte_->reprend(logique_.registre.deconnecteActif);
  // This runs only after both the control and the recording exist, because the callbacks refer to
  // them.
  relieLogique();
}

// The settings and the start go with the recording to the next start: the
// personal configuration is the start-up one from now on.
void Tsession::gardeDeconnecte() {
  // Dereferences deconnecte_, so it is reached only where a recording exists: after
  // entreModeDeconnecte's check, or through proposeModeDeconnecte, which is set only while
  // attached.
  if (!deconnecte_->actif()) return;
  logique_.config.DebutAcquisition = deconnecte_->debut();
  logique_.config.derniereSauvegarde = deconnecte_->debut();
  logique_.config.SauverConfig = true;
}

bool Tsession::entreModeDeconnecte() {
  if (!deconnecte_) return false;
  const bool ferme = deconnecte_->depuisMenu();
  if (ferme) gardeDeconnecte();
  return ferme;
}

void Tsession::relieLogique() {
  TLogiqueFenetre& l = logique_;
  TcontroleAcquisition& c = *controle_;
  // The lambdas hold references to the control and to the logic, so they stay valid only while
  // controle_ lives; detacheAcquisition clears them before it resets the control.
  l.AfficheReglage = [&c] { c.AfficheReglage(); };
  l.interfaceRetrouvee = [&c] { c.interfaceRetrouvee(); };
  l.toucheAcquisition = [&c] { return c.toucheEspace(); };
  l.arreteAcquisitionEnCours = [&c] { c.arreteAcquisitionEnCours(); };
  l.debutLecture = [&c] { c.DebutLectureParametres(); };
  l.finLecture = [&c] { c.FinLectureParametres(); };
  l.arreteTimerAcquisition = [&c] { c.retientTimer(); };
  // The relay state is computed from the configuration at each call, so a newly loaded
  // configuration takes effect at once.
  c.etatRelais = [&l] { return relais::etat(l.config.voieUtile(vRelais), l.config.relais1, l.config.relais0); };
  l.proposeModeDeconnecte = [this] {
    deconnecte_->aLaFermeture();
    gardeDeconnecte();
  };
}

void Tsession::detacheAcquisition() {
  if (!controle_) return;
  TLogiqueFenetre& l = logique_;
  l.AfficheReglage = nullptr;
  l.interfaceRetrouvee = nullptr;
  l.toucheAcquisition = nullptr;
  l.arreteAcquisitionEnCours = nullptr;
  l.debutLecture = nullptr;
  l.finLecture = nullptr;
  l.arreteTimerAcquisition = nullptr;
  l.proposeModeDeconnecte = nullptr;
  // The recording is destroyed before the control because it holds a reference to the control.
  deconnecte_.reset();
  controle_.reset();
}

Tsession::Touverture Tsession::ouvreConfiguration(
    const std::function<std::string()>& choisit,
    const std::function<void(const Touverture&)>& refus) {
  Touverture o;
  // Requires an attached control, since it is dereferenced without a check.
  TcontroleAcquisition& c = *controle_;
  c.DebutLectureParametres();
  o.nom = choisit();
  // When the choice is cancelled, lecture stays absente and the activity simply resumes.
  if (o.nom.empty()) {
    c.FinLectureParametres();
    return o;
  }
  o.lecture = configuration_.lit(o.nom);
  c.fixeMoyenneCardiaque(logique_.config.NbreMoyCardiaque);
  // A refused file reaches refus while the acquisition is still suspended, and the acquisition
  // resumes only afterwards.
  if (o.lecture != TlectureConfig::lue) {
    // Refused: nothing changed, the recording stays; the activity resumes.
    if (refus) refus(o);
    c.FinLectureParametres();
    return o;
  }
  // On success the remarks go back to the caller instead of to the status panel, and
  // AfficheReglage is called rather than FinLectureParametres.
  o.remarques = configuration_.remarques;
  c.AfficheReglage();
  return o;
}
