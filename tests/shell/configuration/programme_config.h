/*
 * Builds a program state for configuration tests: ProgrammeConfig owns a graph, its settings and
 * exchange info, and a Tconfiguration bound to them whose callbacks read the struct's own pux and
 * vitesse and count clears. remplitNonDefaut then gives non-default values to the settings, the
 * graph, its analogue and PWM outputs, frequency counter, keyboard entry, pivane, five sensor
 * channels and the computed channel, for a chosen mode and trigger. It ends by bounding the
 * trigger settings and applying the pre-acquisition and sweep. litOctets, ecritOctets and
 * differences let a test compare written files byte for byte and print the lines that differ.
 */
#pragma once
// A program state as the configuration files see it: the acquisition set,
// the settings beside it, and a reader/writer bound to them; and a state
// with a value other than the read default in every key.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/clavier/entree_clavier.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/vue_voies.h"
#include "core/fichiers/date_heure.h"
#include "core/counters/frequence/frequence.h"
#include "core/counters/pivane/pivane.h"
#include "core/exchange/infos_echange.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/outputs/pwm/sortie_pwm.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "core/shell/configuration/configuration.h"

struct ProgrammeConfig {
  // The callbacks capture this, so a ProgrammeConfig must stay at one address after construction;
  // a copy would keep callbacks that still read and count on the original.
  explicit ProgrammeConfig(bool puxActif = false) : pux(puxActif) {
    conf.puxActif = [this] { return pux; };
    conf.indexVitesse = [this] { return vitesse; };
    conf.effaceAcquisition = [this] { ++effacements; };
    // What the link grants an interface with recent firmware.
    g.baseDeTemps->PreAcqPermis = true;
    g.balayage().SynchroMonocoupPermis = true;
    // contexteVoies() lies outside the struct, so its PuxActif holds whatever the ProgrammeConfig
    // built last set.
    contexteVoies().PuxActif = pux;
  }
  bool pux;
  int vitesse = 1;
  int effacements = 0;
  TgrapheVYK g;
  TreglagesConfig r;
  TinfosEchange infos;
  // Declared last so that g, r and infos already exist when conf is built over them.
  Tconfiguration conf{g, r, infos};
};

inline TDateHeure dateFixe() {
  TDateHeure t{};
  // On a text that fails to parse, t stays zero-filled.
  essaieTexteVersDateHeure("14/03/2025 10:20:30", t);
  return t;
}

// Values other than the read defaults everywhere, for a mode and a trigger.
inline void remplitNonDefaut(ProgrammeConfig& p, TModeAcq mode, TModeSynchro synchro) {
  TgrapheVYK& g = p.g;
  TreglagesConfig& r = p.r;
  p.vitesse = 3;
  p.infos.nomConstante = "masse";
  p.infos.uniteConstante = "kg";
  r.titreProtocole = "Chute libre";
  r.commProtocole = "Lâcher la bille sans vitesse initiale";
  r.NbreMoyCardiaque = 12;
  r.SauverConfig = true;
  // 0b101101 is 45: voie bits 0, 2, 3 and 5 set.
  r.voiesUtiles = 0b101101;
  r.dragPermis = false;
  r.relais1 = false;
  r.relais0 = false;
  r.sauveNum = false;
  r.pointAuto = false;
  r.pointPoincare = true;
  r.unSurN = 3;
  r.pourCentAuto = 7;
  r.numEmission = 1;
  r.emissionActive = true;
  r.DeltatTop = 5;
  r.TopPermis = true;
  r.DebutAcquisition = dateFixe();

  g.ModeAcq = mode;
  g.ModeSynchro = synchro;
  g.FreqMega = mode == AcqUnMega ? 2 : 1;
  g.voieAbscisse = 7;
  g.Trace = sTrace{trPoint};
  g.loupeAuto = true;
  g.avecGrille = false;
  g.courbesSeparees = true;
  g.avecAxeVertical = false;
  g.dimPoint = 4;
  g.largeurLigne = 3;
  g.remanence = true;
  g.deltaBouge = 40;
  g.montant = false;
  g.monocoup = false;
  // The threshold depends on the interface, so one helper fills a state for either the PUX link or
  // the VYK II.
  g.seuilSynchro = p.pux ? 3000 : 200;
  g.modeSeuilSynchroVYK2 = 2;
  g.FrontSynchro = '2';
  g.deltatFiltre = 50;
  g.voieFiltreEntree = 9;
  g.voieFiltreSortie = 10;
  g.voieFiltrePhase = 6;

  TsortieAnalogique& sa = *g.sortieAnalogique;
  sa.nom = "Us";
  sa.Fmini = -2;
  sa.Fmaxi = 4;
  sa.DebutSortie = {10, 20, 30, 40, 50, 60};
  sa.FinSortie = {200, 210, 220, 230, 240, 250};
  sa.NbreRampes = 3;
  sa.SAi = '1';
  sa.DeltatSA = 250;
  sa.nbrePulse = 4;
  sa.largeurPulse = 3;
  sa.distancePulse = 12;
  sa.debutPulse = 5;
  sa.expressionFiltre = "V1/V0";

  TsortiePWM& pwm = *g.sortiePWM;
  pwm.Ffrequence = 2000;
  pwm.Fduty100 = 25;
  pwm.PWMi = '1';
  pwm.couleur = 0x123456;

  Tfrequence& f = *g.frequence;
  f.seuil = p.pux ? 1000 : 100;
  f.axeLog = true;
  f.miniF = 10;
  f.maxiF = 5000;
  f.FreqEA11 = false;
  f.numVoie = 2;
  f.active = true;

  Tvoie& k = *g.entreeClavier;
  k.nom = "m";
  k.setNomUnite("g");
  k.signif = "Masse ajoutée";
  k.Fmini = 0;
  k.Fmaxi = 200;
  k.active = true;
  k.Motif = mCarre;

  Tpivane& pv = *g.pivane;
  pv.active = true;
  pv.FmodeAngulaire = true;
  pv.FmodeRadian = true;
  pv.PasEntier = true;
  pv.ArretAuto = true;
  pv.isCodeurInc = true;
  pv.Fchute = true;
  pv.Negatif = false;
  pv.Montant = true;
  pv.Synchro = true;
  pv.increment = 0.005;
  pv.TraitPivaneE = 0.002;
  pv.OscilMin = 12;
  pv.DureeOscillation = 3.5;
  pv.EFi = 1;
  pv.EBi = 3;

  // Channel numbers also depend on the interface: the first input is numbered 8 with PUX and 10
  // without.
  const int e10 = p.pux ? 8 : 10;
  struct E { int numero; bool active; const char* nom; const char* unite; };
  const E entrees[5] = {{e10, true, "\u03b8", "\u00b0C"}, {p.pux ? 3 : 7, true, "U", "V"},
                        {2, true, "I", "mA"}, {p.pux ? 9 : 11, false, "B", "T"},
                        {6, false, "p", "hPa"}};
  for (int i = 0; i < 5; ++i) {
    // Fills voieBrixo slots 6 to 10 from the table, slot 6 + i taking row i.
    Tvoie& v = *g.voieBrixo[std::size_t(6 + i)];
    v.FnumBrixo = entrees[i].numero;
    v.active = entrees[i].active;
    v.nom = entrees[i].nom;
    v.setNomUnite(entrees[i].unite);
    v.signif = "Grandeur " + std::to_string(i);
    // Bounds and colour shift with i, e.g. i = 2 gives -3.5 to 4.25 and colour 0x00FF02, so any
    // two channels read back in swapped places would differ.
    v.Fmini = -1.5 - i;
    v.Fmaxi = 2.25 + i;
    v.NbreMoyenne = 4;
    v.couleur = 0x00FF00 + i;
    v.Motif = mCercle;
  }
  // A linear sensor, and a formula sensor (each remembered whole).
  Tvoie& lin = *g.voieBrixo[6];
  lin.AvecCapteur = true;
  lin.AvecPotar = true;
  lin.Offset = 0.5;
  lin.UnVolt = 2;
  Tvoie& formule = *g.voieBrixo[7];
  formule.AvecCapteur = true;
  formule.setExpression("V*2+1");

  TvoieCalculee& c = *g.voieCalculee;
  c.nom = "P";
  c.setNomUnite("W");
  c.signif = "Puissance";
  c.active = true;
  c.setExpression("U*I");
  c.Fmini = 0;
  c.Fmaxi = 10;
  c.couleur = 0x0000FF;
  c.Motif = mLosange;

  // Runs after every field is set, so the bounds apply to the trigger values chosen above; the
  // sweep duration is 0.002 in AcqUnMega mode and 0.2 otherwise.
  borneReglagesSynchro(g, p.pux);
  g.baseDeTemps->fixePreAcq100(20);
  g.balayage().appliqueConfiguration(mode == AcqUnMega ? 0.002 : 0.2, 500);
}

inline std::string litOctets(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  // A missing or unreadable file gives an empty string, since the stream iterator then equals the
  // end at once.
  return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void ecritOctets(const std::string& chemin, const std::string& octets) {
  // Opening without append truncates, so the file ends up holding exactly the given bytes.
  std::ofstream f(chemin, std::ios::binary);
  f << octets;
}

// The lines of two texts that differ, for a readable failure.
inline std::string differences(const std::string& a, const std::string& b) {
  std::istringstream la(a), lb(b);
  std::string x, y, r;
  while (true) {
    // Both texts are read on every pass, with no short-circuit, so the two stay line for line in
    // step; a text that has ended counts as differing from one that has not.
    const bool fa = !std::getline(la, x), fb = !std::getline(lb, y);
    if (fa && fb) break;
    if (x != y || fa != fb) r += "- " + x + "\n+ " + y + "\n";
    // A side that has run out is cleared, so later passes show it as an empty line.
    if (fa) x.clear();
    if (fb) y.clear();
  }
  return r;
}
