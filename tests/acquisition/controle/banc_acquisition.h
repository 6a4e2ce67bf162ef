// Test bench of the acquisition control: the state machine on the real link
// and acquisition set, the simulated interface in simulated time, and a
// window that records what it is told. The control's acquisition timer is a
// source of the simulated clock, so ticks come exactly as a running timer
// gives them.
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "commun/attente.h"
#include "core/acquisition/controle/controle.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"
#include "core/link/vue_liaison.h"
#include "sim/emulator/emulateur.h"
#include "sim/transport/horloge_simulee.h"
#include "sim/transport/minuterie_simulee.h"
#include "sim/transport/port_emule.h"
#include "sim/transport/vue_liaison_muette.h"

struct VueAcq : IVueAcquisition {
  explicit VueAcq(IHorloge& h) : horloge(h) {}
  IHorloge& horloge;
  std::string statut[2];
  std::vector<std::string> statuts0;
  TboutonsAcq boutons;
  TpanneauxAcq panneaux;
  // The watch timer of a software trigger (0: stopped).
  int periodeSurveillance = 0;
  double prochaineSurveillance = std::numeric_limits<double>::infinity();
  int valeurProgression = -1, maxProgression = -1;
  std::string duree;
  int redessins = 0, traces = 0, valeurs = 0;
  std::vector<std::string> erreurs, questions;
  bool reponse = false;
  std::vector<int> messages;
  // The fork's stop window: shown, and each countdown text.
  bool arretPivaneVisible = false;
  std::vector<std::string> comptesArretPivane;
  void fenetreArretPivane(bool visible, const std::string& texte) override {
    arretPivaneVisible = visible;
    if (visible && !texte.empty() && (comptesArretPivane.empty() || comptesArretPivane.back() != texte))
      comptesArretPivane.push_back(texte);
  }

  void afficheStatut(int p, const std::string& t) override {
    statut[p] = t;
    if (p == 0) statuts0.push_back(t);
  }
  void appliqueBoutons(const TboutonsAcq& b) override { boutons = b; }
  void appliquePanneaux(const TpanneauxAcq& p) override { panneaux = p; }
  void minuterieSurveillance(int ms) override {
    periodeSurveillance = ms;
    prochaineSurveillance =
        ms > 0 ? horloge.maintenantMs() + ms : std::numeric_limits<double>::infinity();
  }
  void progression(int v, int m) override {
    valeurProgression = v;
    maxProgression = m;
  }
  void dureeEcoulee(const std::string& t) override { duree = t; }
  void redessine() override { ++redessins; }
  void traceNouveauxPoints() override { ++traces; }
  void afficheValeurs() override { ++valeurs; }
  void messageErreur(const std::string& t) override { erreurs.push_back(t); }
  bool questionOuiNon(const std::string& t) override {
    questions.push_back(t);
    return reponse;
  }
  void posteMessage(int m) override { messages.push_back(m); }
  // The options offer the incremental encoder.
  bool codeur = false;
  bool codeurPropose() const override { return codeur; }
};

struct BancAcquisition {
  sim::HorlogeSimulee horloge;
  sim::PortEmule port{horloge};
  sim::VueLiaisonMuette vueLiaison;
  TLiaison liaison{port, horloge, vueLiaison};
  sim::Emulateur emulateur;
  std::vector<std::string> commandes;
  TgrapheVYK graphe;
  VueAcq vue{horloge};
  std::unique_ptr<TcontroleAcquisition> controle;
  // The control's timer (it owns it).
  sim::MinuterieSimulee* minuterie = nullptr;
  int ticksSurveillance = 0;

  // branchee: the simulated interface is on COM1 (otherwise none is found).
  explicit BancAcquisition(sim::ConfigEmulateur config = {}, bool branchee = true)
      : emulateur(std::move(config)) {
    emulateur.setJournal([this](double, const std::string& l) { commandes.push_back(l); });
    if (branchee) port.branche(1, emulateur);
    liaison.indexVitesse = 1;
    liaison.detecteInterface();
    liaison.ecritBrixo("WBIN");
    controle = std::make_unique<TcontroleAcquisition>(graphe, liaison, horloge, vue, minuterieNeuve());
    horloge.ajouteSource({[this] { return vue.prochaineSurveillance; },
                          [this](double t) {
                            if (vue.periodeSurveillance <= 0 || t < vue.prochaineSurveillance)
                              return;
                            vue.prochaineSurveillance = t + vue.periodeSurveillance;
                            ++ticksSurveillance;
                            controle->TimerSurveillance();
                          }});
    commandes.clear();
  }

  // A new simulated timer, to hand to a control.
  std::unique_ptr<Iminuterie> minuterieNeuve() {
    auto m = std::make_unique<sim::MinuterieSimulee>(horloge);
    minuterie = m.get();
    return m;
  }
  bool timerActif() const { return minuterie->active(); }
  int ticks() const { return minuterie->tics(); }

  double maintenant() { return horloge.maintenantMs(); }
  // Runs simulated time until the condition holds; false after maxMs.
  bool jusqua(const std::function<bool()>& condition, double maxMs = 60000) {
    return commun::jusqua(horloge, condition, maxMs, 5);
  }
  int compte(const std::string& ligne) const {
    int n = 0;
    for (const auto& c : commandes) n += c == ligne;
    return n;
  }
  int commencePar(const std::string& debut) const {
    int n = 0;
    for (const auto& c : commandes) n += c.rfind(debut, 0) == 0;
    return n;
  }
  long indexDe(const std::string& ligne, long depuis = 0) const {
    for (long i = depuis; i < long(commandes.size()); ++i)
      if (commandes[std::size_t(i)] == ligne) return i;
    return -1;
  }
  TetatAcq etat() const { return controle->etat().etatAcq; }
  // The control's fields, for tests that place its clock marks.
  TetatAcquisition& etatControle() { return controle->etat_; }
  TfluxResultats& flux() { return controle->flux_; }
};
