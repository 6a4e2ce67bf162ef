// The long recording left in the interface, across runs of the program: one
// session programs it and closes, simulated hours pass with nobody on the
// port, a new session (same computer settings, same configuration folder,
// same interface) finds it and fetches it. Simulated time throughout; the
// machine's clock is a test's own, so that it can be changed between runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "acquisition/controle/banc_acquisition.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/deconnecte/deconnecte.h"
#include "core/shell/session/session.h"
#include "shell/vue_enregistree.h"
#include "sim/transport/minuterie_simulee.h"

namespace {

using namespace std::chrono_literals;

constexpr double heureMs = 3600e3;

struct Deconnecte : ::testing::Test {
  sim::HorlogeSimulee horloge;
  sim::Emulateur emulateur{[] {
    sim::ConfigEmulateur c;
    c.debitReel = true;  // the fetch takes its line time
    return c;
  }()};
  std::vector<std::string> commandes;
  std::vector<double> instants;  // of each command, simulated ms
  MagasinMemoire utilisateur;
  std::filesystem::path dossier;
  // The machine's clock: it runs with the simulated one, plus what a test
  // sets it forward or back by.
  TDateHeure origineMurale = std::chrono::sys_days{std::chrono::December / 12 / 2026} + 18h;
  std::chrono::seconds reglageHorloge{0};
  TDateHeure murale() {
    return origineMurale + reglageHorloge +
           std::chrono::duration_cast<TDateHeure::duration>(
               std::chrono::duration<double, std::milli>(horloge.maintenantMs()));
  }

  // One run of the program.
  struct Execution {
    sim::PortEmule port;
    VueEnregistree vue;
    VueAcq vueAcq;
    Tsession session;
    sim::MinuterieSimulee* minuterie = nullptr;
    explicit Execution(Deconnecte& t)
        : port{t.horloge}, vueAcq{t.horloge}, session{port, t.horloge, vue, vue} {
      port.branche(1, t.emulateur);
      TLogiqueFenetre& l = session.logique();
      l.repertoireDonnees = (t.dossier / "docs").string() + "/";
      l.repertoireConfig = (t.dossier / "config").string() + "/";
      l.cheminProgramme = (t.dossier / "bin" / "vyk2").string();
      session.echange().horlogeMurale = [&t] { return t.murale(); };
      auto m = std::make_unique<sim::MinuterieSimulee>(t.horloge);
      minuterie = m.get();
      session.attacheAcquisition(vueAcq, std::move(m));
      session.demarre(t.utilisateur, nullptr);
      session.logique().FormActivate(t.utilisateur);
    }
    TgrapheVYK& g() { return session.graphe(); }
    TcontroleAcquisition& c() { return session.controle(); }
    void ferme(Deconnecte& t) { session.logique().FormClose(t.utilisateur); }
  };

  Deconnecte() {
    dossier = std::filesystem::temp_directory_path() /
              ("vyk2-deconnecte-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dossier / "config");
    emulateur.setJournal([this](double t, const std::string& l) {
    commandes.push_back(l);
    instants.push_back(t);
  });
    // Two inputs that move: a slow sine on EAD0, a triangle on EAD1.
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0.5, 1.0 / 7200};
    emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::triangle, 2, -1, 1.0 / 1800};
  }
  ~Deconnecte() override { std::filesystem::remove_all(dossier); }

  // Simulated time passes with no program running.
  void passe(double ms) {
    const double fin = horloge.maintenantMs() + ms;
    while (horloge.maintenantMs() < fin) horloge.pompe(fin - horloge.maintenantMs());
  }
  bool jusqua(const std::function<bool()>& condition, double maxMs) {
    return commun::jusqua(horloge, condition, maxMs, 50);
  }
  int compte(const std::string& debut, std::size_t depuis = 0) const {
    return int(std::count_if(commandes.begin() + long(depuis), commandes.end(),
                             [&](const std::string& c) { return c.rfind(debut, 0) == 0; }));
  }

  // A first run: 6 h, 2160 points (10 s apart) of the two inputs, left to
  // the interface from the menu; the program closes.
  void laisseSixHeures() {
    Execution e(*this);
    ASSERT_TRUE(e.session.liaison().BrixoPresent);
    e.g().balayage().appliqueConfiguration(6 * 3600, 2160);
    e.c().AfficheReglage();
    ASSERT_DOUBLE_EQ(e.g().baseDeTemps->Deltat, 10);
    ASSERT_TRUE(e.session.deconnecte().disponible());
    e.vueAcq.reponse = true;
    commandes.clear();
    instants.clear();
    ASSERT_TRUE(e.session.entreModeDeconnecte());
    EXPECT_EQ(e.vueAcq.questions, std::vector<std::string>{texteAcq::questionDeconnecte});
    debutMural = e.session.deconnecte().debut();
    e.ferme(*this);
    // Programmed and launched not streamed, then neither stopped nor reset.
    const auto wpe = std::find(commandes.begin(), commandes.end(), "WPE 2 2160 1000 10000 10 11");
    ASSERT_NE(wpe, commandes.end());
    ASSERT_NE(wpe + 1, commandes.end());
    EXPECT_EQ(*(wpe + 1), "WGO");
    EXPECT_EQ(compte("WPE", std::size_t(wpe - commandes.begin()) + 1), 0);
    EXPECT_EQ(compte("WRESET"), 0);
    EXPECT_EQ(emulateur.etat().indexVitesse, 0);  // where the next start looks
    EXPECT_EQ(utilisateur.valeurs["Deconnecte/Actif"], "1");
    EXPECT_EQ(utilisateur.valeurs.count("Deconnecte/Actif"), 1u);
    debutEnregistrement = emulateur.etat().enregistrement->tDeclenchement;
  }
  double debutEnregistrement = 0;  // the interface's clock
  TDateHeure debutMural{};         // the machine's, when it was left

  // What the interface stored for point k of input j, in volts as the
  // program converts it.
  double stocke(int entree, long k) const {
    const sim::Balayage& b = *emulateur.etat().enregistrement;
    const int j = entree == 10 ? 0 : 1;
    return double(emulateur.codeEntree(std::size_t(entree), b.instant(k, j)));
  }
};

TEST_F(Deconnecte, SixHeuresPlusTardLes2160PointsArriventTelsQueStockes) {
  laisseSixHeures();
  passe(6 * heureMs + 60e3);
  const std::size_t avant = commandes.size();
  Execution e(*this);
  // Found without a reset; the fetch is asked at once, "Stop" shown.
  EXPECT_EQ(compte("WRESET", avant), 0);
  EXPECT_EQ(compte("WRESUL 0 4320", avant), 1);
  EXPECT_EQ(compte("WPE", avant), 0);
  EXPECT_EQ(compte("WGO", avant), 0);
  EXPECT_TRUE(e.vueAcq.boutons.stopVisible);
  EXPECT_TRUE(e.vueAcq.panneaux.deconnecte);
  ASSERT_TRUE(jusqua([&] { return e.c().etat().etatAcq != eaAttenteResul; }, 60e3));
  ASSERT_TRUE(jusqua([&] { return !e.c().etat().modeDeconnecte; }, 1e3));
  // The fetch takes little more than its bytes' line time at the speed in
  // use: the end is seen at the next tick of the timer.
  const auto wresul = std::find(commandes.begin() + long(avant), commandes.end(), "WRESUL 0 4320");
  const double duree = horloge.maintenantMs() - instants[std::size_t(wresul - commandes.begin())];
  const double ligne = 8640 * emulateur.dureeOctetMs();
  std::printf("recuperation: %.0f ms pour %.0f ms de ligne (%.3f)\n", duree, ligne, duree / ligne);
  EXPECT_LE(duree, 1.2 * ligne);

  TgrapheVYK& g = e.g();
  ASSERT_EQ(g.NbreAff, 2160);
  EXPECT_FALSE(e.c().etat().balayageIncomplet);
  EXPECT_FALSE(e.c().etat().valeursDecalees);
  const TVecteur& t = g.baseDeTemps->vecteurAff;
  for (long k = 0; k < 2160; ++k) {
    ASSERT_EQ(double(g.voie(6)->vecteurCourant[std::size_t(k)]), stocke(10, k)) << k;
    ASSERT_EQ(double(g.voie(7)->vecteurCourant[std::size_t(k)]), stocke(11, k)) << k;
    ASSERT_DOUBLE_EQ(t[std::size_t(k)], 10.0 * double(k)) << k;
  }
  // The recording is dated from its real start (the file keeps seconds),
  // and the mode is over: the bar goes, the next close resets the
  // interface as usual.
  EXPECT_LT(std::chrono::abs(e.session.echange().dateDe(e.c().etat().DebutAcquisition) - debutMural), 1s);
  EXPECT_FALSE(e.vueAcq.panneaux.deconnecte);
  e.ferme(*this);
  EXPECT_EQ(utilisateur.valeurs["Deconnecte/Actif"], "0");
  EXPECT_EQ(compte("WRESET", avant), 1);
}

// The menu item: a time sweep started on the button, without pre-trigger
// points, longer than ten minutes or sampled more than 15 s apart.
TEST(DisponibiliteDeconnecte, SelonModeDeclenchementDureeEtIntervalle) {
  struct Cas {
    const char* nom;
    TModeAcq mode;
    TModeSynchro synchro;
    double duree;
    std::int32_t points;
    std::int32_t preAcq100;
    bool disponible;
  };
  const Cas cas[] = {
      {"300 s, 10 s d'intervalle", AcqTemps, S_clavier, 300, 30, 0, false},
      {"300 s, 20 s d'intervalle", AcqTemps, S_clavier, 300, 15, 0, true},
      {"900 s, 1 s d'intervalle", AcqTemps, S_clavier, 900, 900, 0, true},
      {"600 s tout juste", AcqTemps, S_clavier, 600, 600, 0, false},
      {"sur front", AcqTemps, S_front, 900, 900, 0, false},
      {"sur front avec pré-déclenchement", AcqTemps, S_front, 900, 900, 10, false},
      {"point par point", AcqPoint, S_clavier, 900, 900, 0, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TgrapheVYK g;
    g.ModeAcq = c.mode;
    g.ModeSynchro = c.synchro;
    g.balayage().appliqueConfiguration(c.duree, c.points);
    g.baseDeTemps->PreAcqPermis = true;
    g.baseDeTemps->fixePreAcq100(c.preAcq100);
    EXPECT_EQ(TenregistrementDeconnecte::disponible(g), c.disponible);
  }
}

// Closing with a sweep of more than ten minutes offers the mode. "No": the
// interface is reset as usual and "Actif" written false. "Yes": the sweep is
// left to the interface, which the next start finds and fetches.
TEST_F(Deconnecte, ALaFermetureUnLongBalayageEstPropose) {
  {
    Execution e(*this);
    e.g().balayage().appliqueConfiguration(900, 90);
    e.c().AfficheReglage();
    e.vueAcq.reponse = false;
    commandes.clear();
    instants.clear();
    e.ferme(*this);
    EXPECT_EQ(e.vueAcq.questions, std::vector<std::string>{texteAcq::questionDeconnecte});
    EXPECT_EQ(utilisateur.valeurs["Deconnecte/Actif"], "0");
    EXPECT_EQ(compte("WRESET"), 1);
    EXPECT_EQ(compte("WGO"), 0);
  }
  {
    // Not asked for a short sweep, even one the menu offers.
    Execution e(*this);
    e.g().balayage().appliqueConfiguration(300, 15);
    e.c().AfficheReglage();
    e.vueAcq.reponse = true;
    e.ferme(*this);
    EXPECT_TRUE(e.vueAcq.questions.empty());
    EXPECT_EQ(utilisateur.valeurs["Deconnecte/Actif"], "0");
  }
  {
    Execution e(*this);
    e.g().balayage().appliqueConfiguration(900, 90);
    e.c().AfficheReglage();
    e.vueAcq.reponse = true;
    commandes.clear();
    instants.clear();
    e.ferme(*this);
    EXPECT_EQ(e.vueAcq.questions.size(), 1u);
    EXPECT_EQ(utilisateur.valeurs["Deconnecte/Actif"], "1");
    EXPECT_EQ(compte("WPE 2 90 1000 10000 10 11"), 1);
    EXPECT_EQ(compte("WGO"), 1);
    EXPECT_EQ(compte("WRESET"), 0);
    EXPECT_EQ(e.session.logique().config.SauverConfig, true);
  }
  passe(1000e3);
  const std::size_t avant = commandes.size();
  Execution e(*this);
  EXPECT_EQ(compte("WRESET", avant), 0);
  EXPECT_EQ(compte("WRESUL 0 180", avant), 1);
  ASSERT_TRUE(jusqua([&] { return !e.c().etat().modeDeconnecte; }, 60e3));
  EXPECT_EQ(e.g().NbreAff, 90);
  EXPECT_EQ(e.g().nbreInter(), 90);
}

// "No" to the menu's question changes nothing: no command, the mode off,
// the acquisition as it was, a sweep being received included.
TEST_F(Deconnecte, RefuserLaQuestionNeChangeRien) {
  Execution e(*this);
  e.g().balayage().appliqueConfiguration(900, 9000);
  e.c().AfficheReglage();
  e.vueAcq.reponse = false;
  ASSERT_EQ(e.c().etat().etatAcq, eaAttenteSynchro);
  commandes.clear();
    instants.clear();
  EXPECT_FALSE(e.session.entreModeDeconnecte());
  EXPECT_EQ(e.vueAcq.questions.size(), 1u);
  EXPECT_EQ(compte("WPE"), 0);
  EXPECT_EQ(compte("WGO"), 0);
  EXPECT_FALSE(e.c().etat().modeDeconnecte);
  EXPECT_EQ(e.c().etat().etatAcq, eaAttenteSynchro);
  EXPECT_TRUE(e.minuterie->active());

  // Now while a sweep streams: it goes on, not a value lost.
  ASSERT_TRUE(e.c().toucheEspace());
  ASSERT_TRUE(jusqua([&] { return e.g().NbreCourant >= 20; }, 60e3));
  commandes.clear();
    instants.clear();
  EXPECT_FALSE(e.session.entreModeDeconnecte());
  EXPECT_EQ(compte("WPE"), 0);
  EXPECT_EQ(e.c().etat().etatAcq, eaAttenteResul);
  const std::int32_t recus = e.g().NbreCourant;
  ASSERT_TRUE(jusqua([&] { return e.g().NbreCourant >= recus + 20; }, 60e3));
  EXPECT_FALSE(e.c().etat().fluxInterrompu);
  e.ferme(*this);
  EXPECT_EQ(utilisateur.valeurs["Deconnecte/Actif"], "0");
}

// A fetch that does not bring every byte is not taken: a lost byte or value
// would move every later value onto the next input. The interface
// keeps the recording, the fetch is asked again, and the values shown are
// those stored, each on its own input.
TEST_F(Deconnecte, UnOctetPerduFaitRedemanderLaRecuperation) {
  struct Cas {
    const char* nom;
    int octetsPerdus;
  };
  for (const Cas& cas : {Cas{"un octet perdu", 1}, Cas{"une valeur perdue", 2}, Cas{"un point perdu", 4}}) {
    SCOPED_TRACE(cas.nom);
    commandes.clear();
    instants.clear();
    laisseSixHeures();
    passe(6 * heureMs + 60e3);
    // The fault comes a second into the first fetch.
    bool fait = false;
    double quand = -1;
    horloge.pendantPompe = [&] {
      if (fait || compte("WRESUL") == 0) return;
      const double t = horloge.maintenantMs();
      if (quand < 0) quand = t + 1000;
      if (t < quand) return;
      fait = true;
      emulateur.coupeLigne(t, cas.octetsPerdus * emulateur.dureeOctetMs());
    };
    const std::size_t avant = commandes.size();
    Execution e(*this);
    ASSERT_TRUE(jusqua([&] { return !e.c().etat().modeDeconnecte; }, 120e3));
    horloge.pendantPompe = nullptr;
    EXPECT_TRUE(fait);
    EXPECT_EQ(compte("WRESUL 0 4320", avant), 2);
    TgrapheVYK& g = e.g();
    ASSERT_EQ(g.NbreAff, 2160);
    EXPECT_FALSE(e.c().etat().valeursDecalees);
    for (long k = 0; k < 2160; ++k) {
      ASSERT_EQ(double(g.voie(6)->vecteurCourant[std::size_t(k)]), stocke(10, k)) << k;
      ASSERT_EQ(double(g.voie(7)->vecteurCourant[std::size_t(k)]), stocke(11, k)) << k;
    }
    e.ferme(*this);
  }
}

// The cable pulled in the middle of the fetch: what came is said, the mode
// stays (the bar, the registry), nothing reset; found again, the fetch is
// asked again and brings the whole recording.
TEST_F(Deconnecte, DebrancheEnPleineRecuperationPuisRebranche) {
  laisseSixHeures();
  passe(6 * heureMs + 60e3);
  const std::size_t avant = commandes.size();
  Execution e(*this);
  ASSERT_TRUE(jusqua([&] { return e.g().NbreCourant >= 500; }, 60e3));
  // The interface has its own supply: the cable alone goes.
  emulateur.config().alimentationPropre = true;
  emulateur.debrancher();
  e.port.retire(1);
  ASSERT_TRUE(jusqua([&] { return e.c().etat().etatAcq != eaAttenteResul; }, 60e3));
  EXPECT_TRUE(e.c().etat().modeDeconnecte);
  EXPECT_TRUE(e.vueAcq.panneaux.deconnecte);
  EXPECT_NE(e.vueAcq.statut[0].find(texteAcq::recuperationIncomplete), std::string::npos) << e.vueAcq.statut[0];
  EXPECT_LT(e.g().NbreAff, 2160);

  emulateur.rebrancher();
  e.port.branche(1, emulateur);
  e.session.liaison().detecteInterface();
  ASSERT_TRUE(jusqua([&] { return !e.c().etat().modeDeconnecte; }, 60e3))
      << [&] { std::string t; for (std::size_t i = avant; i < commandes.size(); ++i) t += commandes[i] + " | "; return t; }()
      << e.c().etat().etatAcq << " " << e.vueAcq.statut[0];
  EXPECT_EQ(compte("WRESET", avant), 0);
  EXPECT_EQ(compte("WRESUL 0 4320", avant), 2);
  ASSERT_EQ(e.g().NbreAff, 2160);
  for (long k = 0; k < 2160; ++k)
    ASSERT_EQ(double(e.g().voie(7)->vecteurCourant[std::size_t(k)]), stocke(11, k)) << k;
}

// The machine's clock set forward or back while the interface records: the
// points keep their times (10 s apart from the start) and the start its
// date; the fetch is not cut short by a wait that seems over.
TEST_F(Deconnecte, UnChangementDeLHorlogeNeDecalePasLesTemps) {
  for (const auto reglage : {2h, -2h}) {
    SCOPED_TRACE(reglage.count());
    reglageHorloge = 0s;
    commandes.clear();
    instants.clear();
    laisseSixHeures();
    reglageHorloge = reglage;
    passe(6 * heureMs + 60e3);
    Execution e(*this);
    ASSERT_TRUE(jusqua([&] { return !e.c().etat().modeDeconnecte; }, 60e3));
    TgrapheVYK& g = e.g();
    ASSERT_EQ(g.NbreAff, 2160);
    EXPECT_FALSE(e.c().etat().balayageIncomplet);
    for (long k = 0; k < 2160; ++k)
      ASSERT_DOUBLE_EQ(g.baseDeTemps->vecteurAff[std::size_t(k)], 10.0 * double(k)) << k;
    EXPECT_LT(std::chrono::abs(e.session.echange().dateDe(e.c().etat().DebutAcquisition) - debutMural), 1s);
    e.ferme(*this);
  }
}

}  // namespace
