// The firmware's commands: one row per keyword. New commands are new rows.
#include <charconv>
#include <cmath>
#include <string>

#include "sim/emulator/emulateur.h"

namespace sim {

namespace {

// Decimal argument i, or -1 when missing or not a plain number.
long argument(const LigneCommande& l, std::size_t i) {
  if (i >= l.arguments.size()) return -1;
  const std::string& a = l.arguments[i];
  long v = -1;
  const auto [fin, erreur] = std::from_chars(a.data(), a.data() + a.size(), v);
  if (erreur != std::errc() || fin != a.data() + a.size() || v < 0) return -1;
  return v;
}

std::string mot16(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  return {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
}

void wversion(Emulateur& e, const LigneCommande&) { e.repondre(e.etat().version + "\r"); }

void wreset(Emulateur& e, const LigneCommande&) {
  ++e.etat().nombreResets;
  e.reinitialiser();
}

void wbin(Emulateur& e, const LigneCommande&) { e.etat().binaire = true; }

void wbauds(Emulateur& e, const LigneCommande& l) {
  const long i = argument(l, 0);
  if (i >= 0 && i <= 3) e.etat().indexVitesse = static_cast<int>(i);
}

void wrom(Emulateur& e, const LigneCommande&) { e.attendreHex(); }

void wdebug(Emulateur& e, const LigneCommande&) {
  if (e.config().reponseDebug) e.repondre(*e.config().reponseDebug + "\r");
}

void werr(Emulateur&, const LigneCommande&) {}

void wtele(Emulateur& e, const LigneCommande& l) {
  const long n = argument(l, 0);
  if (n > 0 && n <= 65535) e.attendreBloc(static_cast<std::size_t>(n));
}

std::string mot32(std::uint32_t v) {
  std::string r;
  for (int i = 0; i < 4; ++i) r += static_cast<char>((v >> (8 * i)) & 0xFF);
  return r;
}

// Code of input i now.
std::int16_t codeEntree(const Emulateur& e, std::size_t i) { return e.codeEntree(i, e.instant()); }

// Single-character argument i, or '\0'.
char caractere(const LigneCommande& l, std::size_t i) {
  return i < l.arguments.size() && l.arguments[i].size() == 1 ? l.arguments[i][0] : '\0';
}

// Period count of a model in ticks of the given length (0 without a period).
std::uint32_t ticksPeriode(const ModeleSignal& m, double tickSecondes) {
  if (!m.periodique()) return 0;
  const double n = std::nearbyint(1.0 / (m.frequence * tickSecondes));
  return n >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(n);
}

void wea(Emulateur& e, const LigneCommande& l) {
  const long i = argument(l, 0);
  const std::int16_t code = (i >= 0 && i < nombreEntrees) ? codeEntree(e, static_cast<std::size_t>(i)) : 0;
  e.repondre(mot16(code));
}

void wreco(Emulateur& e, const LigneCommande&) {
  std::string r;
  if (e.config().pux) {
    for (std::uint8_t c : e.etat().capteursDB15Pux) r += static_cast<char>(c);
    for (std::size_t i = 8; i < 12; ++i) r += mot16(codeEntree(e, i));
    e.repondre(r);
    return;
  }
  r += static_cast<char>(e.etat().capteursDB15[0]);
  r += static_cast<char>(e.etat().capteursDB15[1]);
  r += mot16(codeEntree(e, 10));
  r += mot16(codeEntree(e, 11));
  e.repondre(r);
}

void wper(Emulateur& e, const LigneCommande& l) {
  const long i = argument(l, 0);
  if (i < 0 || i >= nombreEntreesFront) return;  // "WPER 4" stops
  const auto k = static_cast<std::size_t>(i);
  const auto& fixe = e.etat().periodesFront[k];
  // The PUX II counts at 5 MHz, the VYK II at 8 MHz.
  const double tick = e.config().pux ? 2e-7 : 1.25e-7;
  e.repondre(mot32(fixe ? *fixe : ticksPeriode(e.etat().entreesFront[k], tick)));
}

void wauto(Emulateur& e, const LigneCommande& l) {
  const long s = argument(l, 0);
  if (s <= 0) return;  // "WAUTO 0" stops
  const auto& fixe = e.etat().periodeAuto;
  const auto& m = e.etat().entrees[11].signal;
  e.repondre(mot32(fixe ? *fixe : (m ? ticksPeriode(*m, 5e-7) : 0)));
}

// The position counts on 16 bits: a long turn wraps it.
void wlposition(Emulateur& e, const LigneCommande&) {
  const auto& c = e.etat().codeur;
  const long p = e.etat().positionCodeur + c.tourne(e.instant()) - c.tourneAuRaz;
  e.repondre(mot16(static_cast<std::int16_t>(static_cast<std::uint16_t>(p & 0xFFFF))));
}
void wrposition(Emulateur& e, const LigneCommande&) {
  e.etat().positionCodeur = origineCodeur;
  e.etat().codeur.tourneAuRaz = e.etat().codeur.tourne(e.instant());
}
void wposition(Emulateur& e, const LigneCommande& l) {
  auto& c = e.etat().codeur;
  if (!l.arguments.empty() && !c.debutMs) c.debutMs = e.instant();
}

void webit(Emulateur& e, const LigneCommande& l) {
  const long b = argument(l, 0);
  e.repondre(std::string(1, static_cast<char>(b >= 0 && b < 8 ? e.etat().entreesBinaires[static_cast<std::size_t>(b)] : 0)));
}

void wdac(Emulateur& e, const LigneCommande& l) {
  const long o = argument(l, 0);
  const long v = argument(l, 1);
  if (o < 0 || o > 1 || v < 0 || v > 255) return;
  e.etat().sortiesAnalogiques[static_cast<std::size_t>(o)] = static_cast<int>(v);
}

void wsbit(Emulateur& e, const LigneCommande& l) {
  const long b = argument(l, 0);
  if (b >= 0 && b < 8) e.etat().sortiesBinaires = static_cast<std::uint8_t>(e.etat().sortiesBinaires | (1u << b));
}

void wrbit(Emulateur& e, const LigneCommande& l) {
  const long b = argument(l, 0);
  if (b >= 0 && b < 8) e.etat().sortiesBinaires = static_cast<std::uint8_t>(e.etat().sortiesBinaires & ~(1u << b));
}

void wpwm(Emulateur& e, const LigneCommande& l) {
  SortiePWM& p = e.etat().pwm;
  if (l.arguments.size() >= 4) {
    const long o = argument(l, 0), d = argument(l, 1), per = argument(l, 2), h = argument(l, 3);
    if (o < 0 || d < 0 || per < 0 || h < 0) return;
    p = {true, static_cast<int>(o), d, per, h};
    return;
  }
  p.active = false;
  if (argument(l, 0) >= 0) p.sortie = static_cast<int>(argument(l, 0));
}

void wsynth(Emulateur& e, const LigneCommande& l) {
  Synthese& s = e.etat().synthese;
  const long o = argument(l, 0);
  if (l.arguments.size() >= 2 && (o == 0 || o == 1) && argument(l, 1) >= 0) {
    s = {true, static_cast<int>(o), argument(l, 1), e.instant()};
  } else if (o == 2) {
    s.active = false;
  }
}

void wepotar(Emulateur& e, const LigneCommande& l) {
  const char c = caractere(l, 0);
  const long k = argument(l, 1);
  const long v = argument(l, 2);
  if (c == '\0' || k < 0 || k > 4 || v < 0 || v > 1023) return;
  e.etat().potars[c][static_cast<std::size_t>(k)] = static_cast<int>(v);
}

void wmpotar(Emulateur& e, const LigneCommande& l) {
  const char c = caractere(l, 0);
  const long k = argument(l, 1);
  if (c == '\0' || k < 0 || k > 4) return;
  e.etat().potarsMemorises[c][static_cast<std::size_t>(k)] = e.etat().potars[c][static_cast<std::size_t>(k)];
}

void wrpotar(Emulateur& e, const LigneCommande& l) {
  const char c = caractere(l, 0);
  if (c != '\0') ++e.etat().rappelsPotars[c];
}

// The fork: "WDEF f" (fall), "WCODINC f b" (both directions), then
// "WCIRESUL" starts the events, "WSDEF"/"WSCODINC" stop them.
void wdef(Emulateur& e, const LigneCommande&) { e.etat().fourcheChute = true; }
void wcodinc(Emulateur& e, const LigneCommande&) { e.etat().fourcheChute = false; }
void wciresul(Emulateur& e, const LigneCommande&) {
  if (e.etat().fourcheChute && e.etat().coeur.present()) e.lanceCoeur();
  else e.lanceFourche();
}
void wsdef(Emulateur& e, const LigneCommande&) { e.arreteBalayage(); }

void wconfef(Emulateur& e, const LigneCommande& l) {
  const long f = argument(l, 0);
  const char d = caractere(l, 1);
  if (f >= 0 && f < nombreEntreesFront && (d == 'M' || d == 'D')) {
    e.etat().frontMontant[static_cast<std::size_t>(f)] = d == 'M';
  }
}

// "WPE n p b c inputs...", or "WPE" alone to stop.
// A line the interface cannot follow leaves it unprogrammed.
void wpe(Emulateur& e, const LigneCommande& l) {
  e.arreteBalayage();
  e.etat().stimulation.active = false;
  if (l.arguments.empty()) return;
  e.etat().programmation.reset();
  const long n = argument(l, 0), p = argument(l, 1), b = argument(l, 2), c = argument(l, 3);
  if (n < 1 || n > 5 || p < 1 || p > 65535 || b < 10 || b % 10 != 0 || b > e.baseMaxUs() ||
      c < 1 || c > 65535 ||
      l.arguments.size() != static_cast<std::size_t>(4 + n)) {
    return;
  }
  Programmation prog;
  prog.nbreEntrees = static_cast<int>(n);
  prog.pointsApres = p;
  prog.periodeUs = b * c;
  for (long i = 0; i < n; ++i) {
    const long entree = argument(l, static_cast<std::size_t>(4 + i));
    if (entree < 0 || entree >= nombreEntrees) return;
    prog.entrees.push_back(static_cast<int>(entree));
  }
  e.etat().programmation = prog;
}

void lanceImmediat(Emulateur& e, bool flux) {
  Emulateur::Lancement l;
  l.flux = flux;
  e.lance(l);
}

void lanceFront(Emulateur& e, const LigneCommande& l, std::size_t i, long pre, bool flux) {
  const long f = argument(l, i);
  if (f < 0 || f >= nombreEntreesFront || pre < 0) return;
  Emulateur::Lancement x;
  x.genre = Emulateur::Declenchement::front;
  x.front = static_cast<int>(f);
  x.pre = pre;
  x.flux = flux;
  e.lance(x);
}

// PUX II: the trigger input, then a 12-bit level and the direction; no type.
void lanceSeuilPux(Emulateur& e, const LigneCommande& l, std::size_t i, long pre, bool flux) {
  const long t = argument(l, i), s = argument(l, i + 1);
  const char d = caractere(l, i + 2);
  if (t < 0 || t >= nombreEntrees || s < 0 || s > 4095 || (d != 'M' && d != 'D') || pre < 0 ||
      l.arguments.size() != i + 3)
    return;
  Emulateur::Lancement x;
  x.genre = Emulateur::Declenchement::seuil;
  x.entreeSeuil = static_cast<int>(t);
  x.seuil = static_cast<int>(s);
  x.montant = d == 'M';
  x.pre = pre;
  x.flux = flux;
  e.lance(x);
}

void lanceSeuil(Emulateur& e, const LigneCommande& l, std::size_t i, long pre, bool flux) {
  if (e.config().pux) {
    lanceSeuilPux(e, l, i, pre, flux);
    return;
  }
  const long s = argument(l, i);
  const char d = caractere(l, i + 1);
  if (s < 0 || s > 255 || (d != 'M' && d != 'D') || pre < 0) return;
  // The signal type digit, when the firmware takes one; without it the
  // first crossing starts the sweep.
  const long type = argument(l, i + 2);
  if (l.arguments.size() > i + 2 && (type < 0 || type > 2)) return;
  Emulateur::Lancement x;
  x.genre = Emulateur::Declenchement::seuil;
  x.seuil = static_cast<int>(s);
  x.montant = d == 'M';
  if (type >= 0) x.type = static_cast<Emulateur::TypeSeuil>(type);
  x.pre = pre;
  x.flux = flux;
  e.lance(x);
}

void wgor(Emulateur& e, const LigneCommande&) { lanceImmediat(e, true); }
void wgo(Emulateur& e, const LigneCommande&) { lanceImmediat(e, false); }
void wgofr(Emulateur& e, const LigneCommande& l) { lanceFront(e, l, 0, 0, true); }
void wgof(Emulateur& e, const LigneCommande& l) { lanceFront(e, l, 0, 0, false); }
void wfpreac(Emulateur& e, const LigneCommande& l) { lanceFront(e, l, 1, argument(l, 0), true); }
void wgoar(Emulateur& e, const LigneCommande& l) { lanceSeuil(e, l, 0, 0, true); }
void wgoa(Emulateur& e, const LigneCommande& l) { lanceSeuil(e, l, 0, 0, false); }
void wapreac(Emulateur& e, const LigneCommande& l) { lanceSeuil(e, l, 1, argument(l, 0), true); }

// "WGENEACQUI o v np lp dp tp [1]": the programmed sweep is recorded at once
// while the output gives its pulses; "WRESUL" then sends it as it is taken.
void wgeneacqui(Emulateur& e, const LigneCommande& l) {
  const char o = caractere(l, 0);
  const long v = argument(l, 1), np = argument(l, 2), lp = argument(l, 3), dp = argument(l, 4),
             tp = argument(l, 5);
  const long base = argument(l, 6);
  if ((o != '0' && o != '1') || v < 0 || v > 255 || np < 1 || lp < 1 || dp < 1 || tp < 0 ||
      (l.arguments.size() > 6 && base != 1))
    return;
  Emulateur::Lancement x;
  x.flux = false;
  x.resultatsAuFil = true;
  e.lance(x);
  Stimulation& s = e.etat().stimulation;
  s = {true, o - '0', static_cast<int>(v), np, lp, dp, tp, base == 1 ? 0.032 : 0.512, e.instant()};
}

// "WBRULON ef sb": the sweep starts on the clap; its first value is the
// delay of the echo, 0 when none was heard (and then no sweep follows).
void wbrulon(Emulateur& e, const LigneCommande& l) {
  if (argument(l, 0) < 0 || argument(l, 1) < 0) return;
  auto& d = e.etat().delaisClap;
  const auto k = static_cast<std::size_t>(e.etat().claps++);
  Emulateur::Lancement x;
  x.entete = static_cast<std::int16_t>(d.empty() ? 0 : d[std::min(k, d.size() - 1)]);
  e.lance(x);
}

// "WSON ef sb": one echo delay measured between the two microphones.
void wson(Emulateur& e, const LigneCommande& l) {
  if (argument(l, 0) < 0 || argument(l, 1) < 0) return;
  e.lanceSon();
}

// "WSODAR": a 1 ms burst, then the sweep of the receivers.
void wsodar(Emulateur& e, const LigneCommande&) {
  ++e.etat().salvesSodar;
  lanceImmediat(e, true);
}

void wmega(Emulateur& e, const LigneCommande& l) {
  const long s = argument(l, 0);
  const char d = caractere(l, 1);
  const long n = argument(l, 2), nb = argument(l, 3), f = argument(l, 4);
  if (s < 0 || s > 255 || (d != 'M' && d != 'D') || (n != 1 && n != 2) || nb < 1 || (f != 0 && f != 1)) return;
  e.lanceMega(static_cast<int>(s), d == 'M', static_cast<int>(n), static_cast<int>(nb), static_cast<int>(f + 1));
}

void wresul(Emulateur& e, const LigneCommande& l) {
  const long n = argument(l, 1);
  if (argument(l, 0) != 0 || n < 1) return;
  e.envoieEnregistrement(n);
}

// 64 + input number: fast poll of one input, two bytes.
void lectureRapide(Emulateur& e, std::uint8_t o) {
  e.sondageEntree(static_cast<std::size_t>(o - 64));
  e.repondre(mot16(codeEntree(e, static_cast<std::size_t>(o - 64))));
}

// 213: filter result. The filter sweep ("WPE 2 30000 d 1 e s") measures
// the period of its entry input and the lag of its exit input behind it, in
// counts of d µs; without that sweep, or signals it can time, no phase and
// no period.
void resultatFiltre(Emulateur& e, std::uint8_t) {
  const auto& p = e.etat().programmation;
  const bool filtre = p && p->nbreEntrees == 2 && p->pointsApres == 30000 && p->periodeUs > 0 &&
                      p->entrees.size() == 2;
  const int entree = filtre ? p->entrees[0] : 10;
  const int sortie = filtre ? p->entrees[1] : 11;
  std::string r;
  r += mot16(codeEntree(e, static_cast<std::size_t>(entree)));
  r += mot16(codeEntree(e, static_cast<std::size_t>(sortie)));
  std::uint16_t phase = 0xFFFF, periode = 0;
  if (filtre && entree >= 0 && entree < nombreEntrees && sortie >= 0 && sortie < nombreEntrees) {
    const auto& a = e.etat().entrees[static_cast<std::size_t>(entree)].signal;
    const auto& b = e.etat().entrees[static_cast<std::size_t>(sortie)].signal;
    const double comptes = a ? 1e6 / (a->frequence * double(p->periodeUs)) : 0;
    if (a && a->periodique() && comptes >= 1 && comptes < 65535) {
      periode = static_cast<std::uint16_t>(std::lround(comptes));
      if (b && b->periodique() && b->frequence == a->frequence) {
        const double retard = std::fmod(std::fmod(b->retard - a->retard, 360.0) + 360.0, 360.0);
        phase = static_cast<std::uint16_t>(std::lround(retard / 360.0 * periode)) % periode;
      }
    }
  }
  r += mot16(static_cast<std::int16_t>(phase));
  r += mot16(static_cast<std::int16_t>(periode));
  r += std::string(2, '\0');
  e.repondre(r);
}

std::vector<DescriptionOctet> faitTableOctets() {
  std::vector<DescriptionOctet> t;
  for (int i = 0; i < nombreEntrees; ++i) t.push_back({static_cast<std::uint8_t>(64 + i), lectureRapide});
  t.push_back({213, resultatFiltre});
  return t;
}

}  // namespace

// Both tables are never destroyed: a library thread that a test left hung
// in the simulated PUX II may still serve a command while the program exits.
const std::vector<DescriptionCommande>& Emulateur::tableCommandes() {
  static const auto* table = new std::vector<DescriptionCommande>{
      {"WVERSION", wversion}, {"WRESET", wreset}, {"WBIN", wbin},   {"WBAUDS", wbauds},
      {"WROM", wrom},         {"WDEBUG", wdebug}, {"WERR", werr},   {"WTELE", wtele},
      {"WEA", wea},           {"WRECO", wreco},   {"WPER", wper},     {"WAUTO", wauto},
      {"WLPOSITION", wlposition}, {"WRPOSITION", wrposition}, {"WPOSITION", wposition},
      {"WEBIT", webit},       {"WDAC", wdac},     {"WSBIT", wsbit},   {"WRBIT", wrbit},
      {"WPWM", wpwm},         {"WSYNTH", wsynth}, {"WEPOTAR", wepotar}, {"WMPOTAR", wmpotar},
      {"WRPOTAR", wrpotar},   {"WCONFEF", wconfef}, {"WPE", wpe},     {"WGOR", wgor},
      {"WGO", wgo},           {"WGOFR", wgofr},   {"WGOF", wgof},     {"WFPREAC", wfpreac},
      {"WGOAR", wgoar},       {"WGOA", wgoa},     {"WAPREAC", wapreac}, {"WMEGA", wmega},
      {"WRESUL", wresul},     {"WGENEACQUI", wgeneacqui}, {"WBRULON", wbrulon},
      {"WSON", wson},
      {"WSODAR", wsodar},     {"WDEF", wdef},     {"WCODINC", wcodinc}, {"WCIRESUL", wciresul},
      {"WSDEF", wsdef},       {"WSCODINC", wsdef},
  };
  return *table;
}

const std::vector<DescriptionOctet>& Emulateur::tableOctets() {
  static const auto* table = new std::vector<DescriptionOctet>(faitTableOctets());
  return *table;
}

}  // namespace sim
