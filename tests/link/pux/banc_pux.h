// The PUX II as the program drives it: the simulated library loaded by the
// real loader, the real driver, link and acquisition control, on a
// real-time loop that stands for the window's thread (the driver's
// messages are queued to it). The library's own state is reached through
// its test hooks.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../../acquisition/controle/banc_acquisition.h"
#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/contexte/textes_acquisition.h"
#include "sim/transport/boucle_reelle.h"
#include "core/link/pux/pilote_pux.h"
#include "platform/pux/bibliotheque_pux.h"
#include "platform/pux/exclusivite_pux.h"
#include "sim/pux/pux_simulee.h"

// The hooks of the simulated library, bound in the copy the loader loaded.
struct CrochetsPux {
  void* h = dlopen(PUX_SIMULEE, RTLD_NOW | RTLD_LOCAL);
  ~CrochetsPux() {
    if (h) dlclose(h);
  }
  template <class F>
  F lie(const char* nom) {
    return reinterpret_cast<F>(dlsym(h, nom));
  }
  template <class F>
  void avecEmulateur(F f) {
    lie<SimPuxAvecEmulateur>("simpux_avecEmulateur")(
        [](sim::Emulateur& e, void* c) { (*static_cast<F*>(c))(e); }, &f);
  }
  void branche(bool b) { lie<SimPuxBranche>("simpux_branche")(b ? 1 : 0); }
  void bloque(const char* point) { lie<SimPuxBloque>("simpux_bloque")(point); }
  void lectureCourte() { lie<SimPuxLectureCourte>("simpux_lectureCourte")(); }
  void peripheriques(int m) { lie<SimPuxPeripheriques>("simpux_peripheriques")(m); }
};

// A private run-time folder for each test program, so that the locks of
// tests running side by side never meet.
inline std::string dossierExecutionPrive() {
  static const std::string d = [] {
    std::string modele = (std::filesystem::temp_directory_path() / "vyk2-pux-XXXXXX").string();
    const char* r = mkdtemp(modele.data());
    setenv("XDG_RUNTIME_DIR", r, 1);
    return std::string(r);
  }();
  return d;
}

struct PiloteCharge {
  ChargementPux chargement;
  std::unique_ptr<TbibliothequePux> bibliotheque;
  TexclusivitePux exclusivite{dossierExecutionPrive() + "/vyk2"};
  std::unique_ptr<TPUX2> pilote;

  // poste: what the driver's message does on the window's thread.
  PiloteCharge(sim::BoucleReelle& boucle, std::function<void(int)> poste) {
    bibliotheque = TbibliothequePux::charge(PUX_SIMULEE, chargement);
    if (!bibliotheque) return;
    pilote = std::make_unique<TPUX2>(
        bibliotheque->points(), bibliotheque->versionFichier(), boucle,
        [&boucle, poste](int n) { boucle.poste([poste, n] { poste(n); }); });
    pilote->prendExclusivite = [this] { return exclusivite.prend(); };
    pilote->rendExclusivite = [this] { exclusivite.rend(); };
  }
  ~PiloteCharge() {
    // A library that hung stays loaded: a thread is still inside it.
    if (pilote && pilote->bloquee()) bibliotheque->retiens();
    pilote.reset();
  }
};

// The link and the acquisition on the PUX II (no serial port answers).
struct BancPux {
  CrochetsPux crochets;
  sim::BoucleReelle boucle;
  sim::HorlogeSimulee horlogePort;  // the serial port's, unused: no port exists
  sim::PortEmule port{horlogePort};
  sim::VueLiaisonMuette vueLiaison;
  TLiaison liaison{port, boucle, vueLiaison};
  PiloteCharge charge{boucle, [this](int n) { liaison.messagePux(n); }};
  TgrapheVYK graphe;
  VueAcq vue{boucle};
  sim::MinuterieReelle* minuterie = nullptr;
  std::unique_ptr<TcontroleAcquisition> controle;
  bool perdue = false;

  BancPux() {
    crochets.branche(true);
    crochets.peripheriques(1);
    crochets.bloque(nullptr);
    if (!charge.pilote) return;
    liaison.puxDllChargee = true;
    liaison.pilotePux = charge.pilote.get();
    charge.pilote->surPerte = [this] { liaison.pertePux(); };
    auto m = std::make_unique<sim::MinuterieReelle>(boucle);
    minuterie = m.get();
    controle = std::make_unique<TcontroleAcquisition>(graphe, liaison, boucle, vue, std::move(m));
    liaison.interfacePerdue = [this, c = controle.get()] {
      perdue = true;
      c->interfacePerdue();
    };
  }
  ~BancPux() {
    controle.reset();
    if (charge.pilote) charge.pilote->ferme();
  }
  TPUX2& pilote() { return *charge.pilote; }
  // Detection, then the channels as the configuration sets them for the PUX II.
  bool detecte() {
    if (!liaison.detecteInterface()) return false;
    graphe.PuxActif = liaison.PuxActif;
    graphe.balayage().PuxActif = liaison.PuxActif;
    return true;
  }
  bool termine() {
    return std::find(vue.statuts0.begin(), vue.statuts0.end(),
                     std::string(texteAcq::terminee)) != vue.statuts0.end();
  }
};
