// Sweeps of the simulated interface: triggers found in the signal models,
// values streamed as their sampling instants pass.
#include <algorithm>
#include <cmath>

#include "sim/emulator/emulateur.h"

namespace sim {

namespace {

// Returned by a trigger search that found nothing; lance and lanceMega test it with isfinite.
constexpr double infini = std::numeric_limits<double>::infinity();
// Edges are looked for this finely, and no further than this many steps.
constexpr double pasFrontMs = 0.01;
// At 0.01 ms per step, an edge search covers at most 10 s ahead.
constexpr long pasMaxRecherche = 1000000;
// Threshold searches also stop after 60 s, whatever their step.
constexpr double horizonRechercheMs = 60000.0;

}  // namespace

// Time is counted in units from t0, shifted by debut. Pulse k starts every distance units and
// stays high for largeur units. Example: unit 0.5 ms, debut 2, distance 4, largeur 1: at t0+3 ms,
// u = 4, k = 1, offset 0, so high; at t0+3.6 ms, u = 5.2, offset 1.2, so low.
bool Stimulation::haut(double tMs) const {
  if (!active || uniteMs <= 0 || distance <= 0 || tMs < t0) return false;
  const double u = (tMs - t0) / uniteMs - static_cast<double>(debut);
  if (u < 0) return false;
  const auto k = static_cast<long>(std::floor(u / static_cast<double>(distance)));
  return k < nombre && u - static_cast<double>(k * distance) < static_cast<double>(largeur);
}

// A silicon diode in series with 1 kΩ under v volts: the resistor's voltage
// (the current in mA). Shockley's law solved by bisection.
double tensionResistanceDiode(double v) {
  constexpr double is = 1e-12, nvt = 0.05, r = 1000;
  if (v <= 0) return 0;
  double bas = 0, haut = v;
  // vr is the resistor voltage. If the diode current at the remaining voltage needs more than vr
  // across 1 kΩ, vr moves up. Sixty halvings shrink the interval far below any 16-bit code step.
  for (int k = 0; k < 60; ++k) {
    const double vr = (bas + haut) / 2;
    const double courant = is * (std::exp((v - vr) / nvt) - 1);
    if (vr < r * courant) bas = vr;
    else haut = vr;
  }
  return (bas + haut) / 2;
}

// Layers apply in order. The input's own model comes first. A looped-back output replaces it,
// through the diode if flagged. The movement offset is added once its delay has passed. An
// oximeter returns its temperature when its output is at 255. The DB15 conditioner applies offset
// and gain last.
std::int16_t Emulateur::codeEntree(std::size_t i, double tMs) const {
  if (i >= etat_.entrees.size()) return 0;
  std::int16_t c = etat_.entrees[i].codeA(tMs);
  if (const auto& b = etat_.bouclages[i]) {
    const double v = voltsSortie(*b, tMs);
    c = codeDeVolts(etat_.diodes[i] ? tensionResistanceDiode(v) : v);
  }
  const Mouvement& m = etat_.mouvement;
  if (m.entree == static_cast<int>(i) && m.debut && tMs >= *m.debut + m.apresMs)
    c = codeDeVolts(voltsDeCode(c) + m.volts);
  if (i >= 10 && etat_.oxymetres[i - 10].presente && etat_.sortiesAnalogiques[i - 10] == 255)
    return codeDeVolts(etat_.oxymetres[i - 10].voltsTemperature);
  if (i >= 10 && etat_.conditionneurDB15[i - 10] && etat_.capteursDB15[i - 10] != 0) {
    const char prise = static_cast<char>('0' + (i - 10));
    const auto it = etat_.potars.find(prise);
    // A zero potentiometer setting counts as unset and falls back to the neutral 512. Offset 768
    // adds (768-512)·4/1024 = 1 V, and gain 1024 doubles the voltage.
    const int offset = it != etat_.potars.end() && it->second[2] ? it->second[2] : 512;
    const int gain = it != etat_.potars.end() && it->second[3] ? it->second[3] : 512;
    c = codeDeVolts((voltsDeCode(c) + (offset - 512) * 4.0 / 1024.0) * gain / 512.0);
  }
  return c;
}

double Emulateur::voltsSortie(int sortie, double tMs) const {
  const int o = std::clamp(sortie, 0, 1);
  const Stimulation& s = etat_.stimulation;
  int code = s.sortie == o && s.haut(tMs) ? s.niveau
                                           : etat_.sortiesAnalogiques[static_cast<std::size_t>(o)];
  // A playing table drives its output, one sample every `periode` µs.
  const Synthese& g = etat_.synthese;
  if (g.active && g.sortie == o && g.periode > 0 && !etat_.table.empty() && tMs >= g.debutMs) {
    // Elapsed µs divided by the period gives the sample index, which wraps so the table repeats.
    const auto k = static_cast<std::size_t>((tMs - g.debutMs) * 1000.0 / g.periode);
    code = etat_.table[k % etat_.table.size()];
  }
  // Codes 0..255 span 0..5 V; output 1 is made bipolar, so 0 gives -5 V and 255 gives +5 V.
  const double v = code * 5.0 / 255.0;
  return o == 1 ? 2 * v - 5 : v;
}

void Emulateur::sondageEntree(std::size_t i) {
  Mouvement& m = etat_.mouvement;
  if (m.entree != static_cast<int>(i)) return;
  // The first poll of the moving input starts its clock; the log line is written only once, when
  // the delay has passed.
  if (!m.debut) m.debut = maintenant_;
  if (!m.vu && maintenant_ >= *m.debut + m.apresMs) {
    m.vu = true;
    journaliser("mouvement " + std::to_string(i));
  }
}

double Emulateur::chercheDeclenchement(const Lancement& l, double periodeMs, double tMs) const {
  switch (l.genre) {
    case Declenchement::immediat:
      return tMs;
    case Declenchement::front: {
      const int f = std::clamp(l.front, 0, nombreEntreesFront - 1);
      const ModeleSignal& m = etat_.entreesFront[static_cast<std::size_t>(f)];
      const bool montant = etat_.frontMontant[static_cast<std::size_t>(f)];
      bool avant = m.volts(tMs) >= niveauTTL;
      for (long k = 1; k <= pasMaxRecherche; ++k) {
        const double t = tMs + static_cast<double>(k) * pasFrontMs;
        const bool haut = m.volts(t) >= niveauTTL;
        // Only a level change in the configured direction triggers; a change the other way just
        // updates the previous level.
        if (haut != avant && haut == montant) return t;
        avant = haut;
      }
      return infini;
    }
    case Declenchement::seuil: {
      const double s = config_.pux ? voltsSeuilPux(l.seuil) : voltsSeuil(l.seuil);
      const auto entree = static_cast<std::size_t>(std::clamp(l.entreeSeuil, 0, nombreEntrees - 1));
      const double pas = std::max(periodeMs, pasFrontMs);
      // The step is at least 0.01 ms, and the count is capped: a 1 ms sample period gives 60000
      // steps.
      const long n = std::min(pasMaxRecherche, static_cast<long>(horizonRechercheMs / pas));
      auto volts = [&](long k) { return voltsDeCode(codeEntree(entree, tMs + static_cast<double>(k) * pas)); };
      auto passe = [&](double v) { return l.montant ? v >= s : v <= s; };
      const auto maintien = static_cast<long>(std::ceil(maintienLentMs / pas));
      // A repetitive trigger spends its first qualifying crossing on a test; the second one starts
      // the sweep.
      bool testFait = l.type != TypeSeuil::repetitif;
      double avant = volts(0);
      for (long k = 1; k <= n; ++k) {
        const double v = volts(k);
        const bool croise = !passe(avant) && passe(v);
        avant = v;
        if (!croise) continue;
        if (!testFait) {
          testFait = true;  // this crossing is spent on the test
          continue;
        }
        if (l.type == TypeSeuil::lent) {
          long j = 1;
          while (j <= maintien && k + j <= n && passe(volts(k + j))) ++j;
          if (j <= maintien) continue;  // noise: it fell back at once
        }
        return tMs + static_cast<double>(k) * pas;
      }
      return infini;
    }
  }
  return infini;
}

void Emulateur::lance(const Lancement& l) {
  arreteBalayage();
  // Without a WPE programming nothing starts, and the previous sweep has already been stopped.
  if (!etat_.programmation) return;
  Balayage b;
  b.prog = *etat_.programmation;
  b.pre = std::clamp(l.pre, 0L, 65535L);
  b.tDeclenchement = chercheDeclenchement(l, b.periodeMs(), maintenant_);
  if (!std::isfinite(b.tDeclenchement)) {
    etat_.enAttenteDeclenchement = true;
    return;
  }
  etat_.dernierBalayage = b;
  if (!l.flux) {
    etat_.enregistrement = b;
    // A recording runs with no end until arreteBalayage stamps the stop time.
    etat_.finEnregistrement = infini;
    resultatsAuFil_ = l.resultatsAuFil;
    return;
  }
  etat_.balayageEnCours = b;
  const long n = static_cast<long>(b.prog.entrees.size());
  const long e = l.entete ? 1 : 0;
  Flux f;
  // A header of 0 means no echo was heard, so only the header is sent.
  f.total = e + (l.entete && *l.entete == 0 ? 0 : b.points() * n);
  f.valeur = [this, b, n, e, l](long i) {
    if (i < e) return *l.entete;
    i -= e;
    // Values run point by point, each point holding all inputs: with n = 2, i = 5 is point 2,
    // input index 1.
    const long point = i / n;
    const int j = static_cast<int>(i % n);
    const auto entree = static_cast<std::size_t>(b.prog.entrees[static_cast<std::size_t>(j)]);
    return codeEntree(entree, b.instant(point, j));
  };
  // Points kept before the trigger leave as soon as it is seen; a header
  // value leaves at the trigger too.
  f.instant = [b, n, e](long i) {
    if (i < e) return b.tDeclenchement;
    i -= e;
    const long point = i / n;
    const int j = static_cast<int>(i % n);
    // Pre-trigger points already exist when the trigger is seen, so they leave at the trigger
    // time.
    return point < b.pre ? b.tDeclenchement : b.instant(point, j);
  };
  f.fin = [this] {
    etat_.balayageEnCours.reset();
    ++etat_.balayagesEmis;
  };
  flux_ = std::move(f);
}

void Emulateur::lanceMega(int seuil, bool montant, int nEntrees, int nbBlocs, int freqMega) {
  arreteBalayage();
  const long V = std::clamp(nEntrees, 1, 2);
  const long F = std::clamp(freqMega, 1, 2);
  // L is the block length in samples: F = 2, V = 2 gives 40. The total is capped at 60000, and
  // each sample lasts 1/F µs.
  const long L = F * V * 10;
  const long B = std::max(nbBlocs, 1);
  const long points = std::min(B * L, 60000L);
  const double periodeMs = 0.001 / static_cast<double>(F);
  Lancement l;
  l.genre = Declenchement::seuil;
  l.seuil = seuil;
  l.montant = montant;
  const double t0 = chercheDeclenchement(l, periodeMs, maintenant_);
  if (!std::isfinite(t0)) {
    etat_.enAttenteDeclenchement = true;
    return;
  }
  Balayage b;
  b.prog.nbreEntrees = static_cast<int>(V);
  b.prog.pointsApres = points;
  b.prog.entrees = V == 2 ? std::vector<int>{11, 10} : std::vector<int>{11};
  b.tDeclenchement = t0;
  etat_.balayageEnCours = b;
  etat_.dernierBalayage = b;
  Flux f;
  f.total = points * V;
  // Blocks interleaved: the first value of every block (of both inputs),
  // then the second, ...; the second input runs 10 x F samples ahead.
  f.valeur = [this, t0, periodeMs, V, F, L, B](long n) {
    // Example with V = 2, B = 3, L = 10, F = 1: n = 7 gives j = 1, r = 1, d = 1; n is odd, so it
    // reads input 10 at sample (1+10) % 60000 = 11.
    const long j = n / (B * V);
    const long r = n % (B * V);
    long d = j + (r / V) * L;
    std::size_t entree = 11;
    if (V == 2 && n % 2 == 1) {
      d = (d + 10 * F) % 60000;
      entree = 10;
    }
    return codeEntree(entree, t0 + static_cast<double>(d) * periodeMs);
  };
  const double finMs = t0 + static_cast<double>(points) * periodeMs;
  // Every value is timed at the end of the capture, so nothing is sent before the whole sweep has
  // elapsed.
  f.instant = [finMs](long) { return finMs; };
  f.fin = [this] {
    etat_.balayageEnCours.reset();
    ++etat_.balayagesEmis;
  };
  flux_ = std::move(f);
}

void Emulateur::arreteBalayage() {
  flux_.reset();
  etat_.balayageEnCours.reset();
  etat_.enAttenteDeclenchement = false;
  // Only an open-ended recording gets its stop time; an already stamped end is kept.
  if (etat_.enregistrement && !std::isfinite(etat_.finEnregistrement)) etat_.finEnregistrement = maintenant_;
}

void Emulateur::envoieEnregistrement(long n) {
  flux_.reset();
  etat_.balayageEnCours.reset();
  if (!etat_.enregistrement || n <= 0) return;
  const Balayage b = *etat_.enregistrement;
  const long nE = static_cast<long>(b.prog.entrees.size());
  if (nE == 0) return;
  // Only what was recorded by now (or by the stop) exists; a recording that
  // streams as it is taken sends the rest as it comes.
  const bool auFil = resultatsAuFil_ && !std::isfinite(etat_.finEnregistrement);
  const double limite = auFil ? infini : std::min(maintenant_, etat_.finEnregistrement);
  long points = 0;
  if (auFil) {
    points = b.points();
  } else if (limite >= b.tDeclenchement) {
    // Example: trigger at 10 ms, 2 ms period, limit 15 ms gives floor(2.5)+1 = 3 points. The last
    // point is dropped if its last input falls after the limit.
    points = static_cast<long>(std::floor((limite - b.tDeclenchement) / b.periodeMs())) + 1;
    if (b.instant(points - 1, static_cast<int>(nE) - 1) > limite) --points;
  }
  points = std::clamp(points, 0L, b.points());
  Flux f;
  // Never more than the n values requested, nor more than were recorded.
  f.total = std::min(n, points * nE);
  f.valeur = [this, b, nE](long i) {
    const auto entree = static_cast<std::size_t>(b.prog.entrees[static_cast<std::size_t>(i % nE)]);
    return codeEntree(entree, b.instant(i / nE, static_cast<int>(i % nE)));
  };
  const double t = maintenant_;
  f.instant = [t, b, nE, auFil](long i) {
    // While streaming, each value waits until its own instant; otherwise all are due now.
    return auFil ? std::max(t, b.instant(i / nE, static_cast<int>(i % nE))) : t;
  };
  f.fin = [] {};
  if (f.total > 0) flux_ = std::move(f);
}

void Emulateur::genere(double tMs, std::size_t max) {
  if (!flux_ || !branche_) return;
  const double d = config_.debitReel ? dureeOctetMs() : 0.0;
  // Values are sent while their instant has come and fewer than max+2 bytes are queued. Each byte
  // is spaced d after the previous one and never before the last queued byte.
  while (flux_ && flux_->suivant < flux_->total && sortie_.size() < max + 2) {
    const double t = flux_->instant(flux_->suivant);
    if (t > tMs) break;
    // A silent interface still runs its sweep; nothing reaches the line.
    if (!pannes_.silencieux) {
      double depart = t;
      if (!sortie_.empty()) depart = std::max(depart, sortie_.back().first);
      if (flux_->octets) {
        double k = 0;
        for (const char c : flux_->octets(flux_->suivant))
          sortie_.emplace_back(depart + ++k * d, static_cast<std::uint8_t>(c));
      } else {
        // Each value goes out low byte first: -2 becomes 0xFFFE, sent as FE then FF.
        const auto u = static_cast<std::uint16_t>(flux_->valeur(flux_->suivant));
        sortie_.emplace_back(depart + d, static_cast<std::uint8_t>(u & 0xFF));
        sortie_.emplace_back(depart + 2 * d, static_cast<std::uint8_t>(u >> 8));
      }
    }
    if (++flux_->suivant >= flux_->total) {
      // The callback is moved out first, because resetting the flux destroys it; it runs after the
      // reset, so it finds no flux in progress.
      auto fin = std::move(flux_->fin);
      flux_.reset();
      if (fin) fin();
    }
  }
}

}  // namespace sim
