// The optical fork of the simulated interface: a striped rule falling
// under gravity or a striped disc on a damped pendulum, and the stream of
// time-stamped edges the interface sends for them.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "sim/emulator/emulateur.h"

namespace sim {

namespace {

// At 8,000,000 ticks a second, the 32-bit count wraps after about 536.9 s.
constexpr double tickFourche = 1.25e-7;  // the event counter's period

// Writes four bytes, least significant first, so 0x01020304 becomes 04 03 02 01.
std::string octets32(std::uint32_t n) {
  std::string s;
  for (int i = 0; i < 4; ++i) s += static_cast<char>((n >> (8 * i)) & 0xFF);
  return s;
}

}  // namespace

// Counts the steps done at tMs, spread evenly over dureeS seconds that start apresS seconds after
// debutMs. With apresS 1, dureeS 2 and pas 100, a tMs 2000 ms after debutMs gives x 0.5 and a
// result of 50.
long ModeleCodeur::tourne(double tMs) const {
  if (!debutMs || pas == 0) return 0;
  const double x = (tMs - *debutMs - apresS * 1000) / (dureeS * 1000);
  if (x <= 0) return 0;
  if (x >= 1) return pas;
  return static_cast<long>(std::floor(x * static_cast<double>(pas)));
}

// Each gap is 60 over the rate of the segment the previous beat reached, and the last rate runs on
// past its segment. With {(60, 2), (120, 1)} the beats fall at 1, 2, 2.5, 3 and 3.5 s. A rate that
// is not positive, NaN included, ends the list.
std::vector<double> battementsCoeur(const ModeleCoeur& m, double dureeMaxS) {
  std::vector<double> b;
  if (!m.present()) return b;
  std::size_t i = 0;
  double finTroncon = m.rythmes[0].second;
  for (double t = 0; b.size() < 200000;) {
    while (i + 1 < m.rythmes.size() && t >= finTroncon) finTroncon += m.rythmes[++i].second;
    const double parMinute = m.rythmes[i].first;
    if (!(parMinute > 0)) break;
    t += 60 / parMinute;
    if (t > dureeMaxS) break;
    b.push_back(t);
  }
  return b;
}

std::vector<EvenementFourche> evenementsFourche(const ModeleFourche& m, double dureeMaxS) {
  std::vector<EvenementFourche> e;
  if (m.genre == ModeleFourche::Genre::chute) {
    // Each event is one stripe period (two half periods) further down.
    const double pas = 2 * m.demiPeriode;
    const double premier = pas / 2;
    // With demiPeriode 0.005 m the edges sit at 0.005, 0.015 and 0.025 m. Under g = 9.81, the
    // first comes sqrt(0.01/9.81) ≈ 0.032 s after delaiLacherS.
    for (int k = 0; premier + k * pas <= m.longueurRegle && e.size() < 60000; ++k) {
      const double z = premier + k * pas;
      const double t = m.delaiLacherS + std::sqrt(2 * z / m.g);
      if (t > dureeMaxS) break;
      e.push_back({t, k});
      if (k == 0 && m.rebond) e.push_back({t + 50e-6, k});
    }
    return e;
  }
  if (m.genre != ModeleFourche::Genre::pendule) return e;
  // The disc's angle; a count per half period crossed, up or down.
  const auto angle = [&](double t) {
    return m.amplitude * std::exp(-t / m.amortissement) * std::sin(2 * std::numbers::pi * t / m.periode);
  };
  const double dt = 20e-6;
  int position = 0;
  for (double t = dt; t <= dureeMaxS && e.size() < 60000; t += dt) {
    // The angle is sampled every 20 us. A jump of several counts between samples gives one event
    // per count, all at the same t, so going from 0 to 2.4 half periods yields positions 1 and 2.
    const int p = static_cast<int>(std::floor(angle(t) / m.demiPeriode + 0.5));
    while (p != position) {
      position += p > position ? 1 : -1;
      e.push_back({t, position});
    }
  }
  return e;
}

// With no events, flux_ keeps its former value. Each event sends its 32-bit tick count from the
// emulator's origin, wrapped like the counter. For the pendulum it also sends a 16-bit position
// offset by origineCodeur, low byte first.
void Emulateur::lanceFourche() {
  const double debutMs = maintenant_;
  const bool chute = etat_.fourcheChute;
  auto evenements = std::make_shared<std::vector<EvenementFourche>>(
      evenementsFourche(etat_.fourche, 120));
  if (evenements->empty()) return;
  Flux f;
  f.total = static_cast<long>(evenements->size());
  f.instant = [evenements, debutMs](long n) { return debutMs + (*evenements)[std::size_t(n)].t * 1000; };
  f.valeur = [](long) { return std::int16_t(0); };
  const double origineTicks = debutMs / 1000 / tickFourche;
  f.octets = [evenements, chute, origineTicks](long n) {
    const EvenementFourche& ev = (*evenements)[std::size_t(n)];
    const auto ticks = static_cast<std::uint32_t>(std::fmod(origineTicks + ev.t / tickFourche, 4294967296.0));
    std::string s = octets32(ticks);
    if (!chute) {
      const auto p = static_cast<std::uint16_t>(origineCodeur + ev.position);
      s += static_cast<char>(p & 0xFF);
      s += static_cast<char>(p >> 8);
    }
    return s;
  };
  flux_ = std::move(f);
}

// debutMs is set only at the first launch, so a relaunch keeps the same rhythm: beats run from
// that origin to two hours past now, and only those after now are kept. Ticks count from now,
// starting at premierTick the first time and at 0 afterwards.
void Emulateur::lanceCoeur() {
  ModeleCoeur& m = etat_.coeur;
  if (!m.debutMs) m.debutMs = maintenant_;
  const double debutMs = *m.debutMs;
  const double depuisS = (maintenant_ - debutMs) / 1000;
  const double origineTicks = m.demarrages++ == 0 ? m.premierTick : 0;
  auto battements = std::make_shared<std::vector<double>>();
  for (double t : battementsCoeur(m, depuisS + 7200))
    if (t > depuisS) battements->push_back(t);
  if (battements->empty()) return;
  Flux f;
  f.total = static_cast<long>(battements->size());
  f.instant = [battements, debutMs](long n) { return debutMs + (*battements)[std::size_t(n)] * 1000; };
  f.valeur = [](long) { return std::int16_t(0); };
  f.octets = [battements, depuisS, origineTicks](long n) {
    const double ticks = origineTicks + ((*battements)[std::size_t(n)] - depuisS) / tickFourche;
    return octets32(static_cast<std::uint32_t>(std::fmod(ticks, 4294967296.0)));
  };
  flux_ = std::move(f);
}

void Emulateur::lanceSon() {
  ModeleMicros& m = etat_.micros;
  ++m.mesures;
  if (!m.present()) return;
  // The count of 0.5 us steps, as wide as the module's 16 bits allow.
  const double pas = std::round(*m.retardMs * 2000);
  const auto delai = static_cast<std::uint16_t>(std::clamp(pas, 0.0, 65535.0));
  const double instant = maintenant_ + (m.apresS * 1000 + *m.retardMs);
  Flux f;
  f.total = 1;
  f.instant = [instant](long) { return instant; };
  f.valeur = [delai](long) { return static_cast<std::int16_t>(delai); };
  flux_ = std::move(f);
}

}  // namespace sim
