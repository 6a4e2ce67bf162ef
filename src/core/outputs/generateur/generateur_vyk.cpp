/*
 * Computes the 256-code VYK table from the chosen waveform or from a formula of the sample index,
 * and builds the command sequence that replaces what the interface plays. Setters clamp their
 * value and raise FmodifSignal, which miseAJour clears once the table is queued, so the 256 bytes
 * travel only after a change. The period in microseconds is the only frequency state: frequence
 * derives from it, typed values are converted to it and the arrows scale it.
 */
#include "core/outputs/generateur/generateur_vyk.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include "core/link/liaison.h"
#include "core/numbers/nombres.h"

using namespace commandes;

// The default formula is compiled up front, so the arbitrary shape can be sampled before any
// fixeExpression.
TgenerateurVYK::TgenerateurVYK() { Fparser.SetExpression(Fexpression); }

int TgenerateurVYK::echantillon(int a) {
  const int A = Famplitude;
  // Duty as a sample index, 50 % giving 128; kept within 2..254, so the triangle's divisions by d
  // and by 256 - d never see zero.
  const int d = std::clamp(Fduty * 256 / 100, 2, 254);
  std::int64_t v = 0;
  switch (Fforme) {
    case TformeGBF::sinus:
      v = arrondiEntier(std::sin(2 * std::numbers::pi * a / 256) * A);
      break;
    case TformeGBF::carre:
      v = a > d ? -A : A;
      break;
    case TformeGBF::triangle:
      // The triangle rises from -A at 0 to +A at d, then falls back toward -A. With A 100 and d
      // 128, a 64 gives 64 * 200 / 128 - 100 = 0.
      v = a > d ? A - arrondiEntier(double(a - d) * A * 2 / (256 - d))
                : arrondiEntier(double(a) * A * 2 / d) - A;
      break;
    case TformeGBF::continu:
      v = 0;
      break;
    case TformeGBF::arbitraire: {
      Fparser.I() = a;
      double volts = Fparser.Value();
      // A sample the formula cannot give (ln(0)) is played at 0 V rather
      // than at whatever NaN would clamp to.
      if (!(volts == volts)) volts = 0;
      // SA1 maps -5..+5 V onto 0..255 and SA0 maps 0..5 V; with the default "i*5/255" on SA0,
      // sample 255 gives 5 V and code 255. Unlike the other shapes, no offset is added.
      const double c = Fsortie == 1 ? (volts + 5) * 255 / 10 : volts * 255 / 5;
      // The ±1e9 limit keeps huge values in range for the rounding.
      return int(std::clamp<std::int64_t>(arrondiEntier(std::clamp(c, -1e9, 1e9)), 0, 255));
    }
  }
  // With offset 127 and amplitude 100, the codes run from 27 to 227.
  return int(std::clamp<std::int64_t>(v + Foffset, 0, 255));
}

std::array<std::uint8_t, TgenerateurVYK::taille> TgenerateurVYK::table() {
  std::array<std::uint8_t, taille> t{};
  for (int a = 0; a < taille; ++a) t[std::size_t(a)] = std::uint8_t(echantillon(a));
  return t;
}

std::string TgenerateurVYK::commandeArret() { return WSYNTH_ARRET; }

std::vector<TableOnde> TgenerateurVYK::miseAJour() {
  // The running table is always stopped first.
  std::vector<TableOnde> m{{commandeArret(), {}}};
  const char sortie = char('0' + Fsortie);
  if (Fforme == TformeGBF::continu) {
    m.push_back({WDAC(sortie, Foffset), {}});
    // A constant level sends no table, so FmodifSignal is left as it is.
    return m;
  }
  if (FmodifSignal) {
    const auto t = table();
    const std::vector<int> codes(t.begin(), t.end());
    m.push_back(WTELE(codes));
    FmodifSignal = false;
  }
  m.push_back({WSYNTH(sortie, Fperiode), {}});
  return m;
}

void envoieMiseAJour(TLiaison& liaison, const std::vector<TableOnde>& envois) {
  for (const TableOnde& e : envois) {
    liaison.ecritBrixo(e.ligne);
    if (!e.octets.empty()) {
      liaison.ecritOctets(e.octets.data(), e.octets.size());
      // The buffer is flushed after the raw bytes, so the table has left before the next line is
      // written.
      liaison.videOutBuffer();
    }
  }
}

// For example, a period of 1000 µs gives 1 / 0.256 s = 3.90625 Hz.
double TgenerateurVYK::frequence() const { return 1.0 / (256.0 * Fperiode * 1e-6); }

std::string TgenerateurVYK::fixeFrequence(const std::string& texte) {
  double f = valeurAbsente;
  try {
    f = evalueNombre(texte);
  } catch (const EGetFloatError& e) {
    return e.what();
  }
  if (f == valeurAbsente || !(f > 0) || !std::isfinite(f)) return msgErreurNombre;
  // 10^6 / 256 is exact in binary, so exact decimal frequencies truncate
  // to the exact period.
  const std::int64_t p = quotientTronque(1e6 / 256, f);
  Fperiode = int(std::clamp<std::int64_t>(p, periodeMini, periodeMaxi));
  return {};
}

void TgenerateurVYK::frequencePlus() {
  // For example, 1000 µs becomes 950 (up) or 1050 (down); at 20 µs the step of 1 is clamped away.
  Fperiode = std::clamp(Fperiode - Fperiode / 20, periodeMini, periodeMaxi);
}

void TgenerateurVYK::frequenceMoins() {
  Fperiode = std::clamp(Fperiode + Fperiode / 20, periodeMini, periodeMaxi);
}

double TgenerateurVYK::offsetVolts() const {
  // On SA1 code 127 is 0 V and code 0 is about -4.98 V; on SA0 code 127 is about 2.49 V.
  return Fsortie == 1 ? (Foffset * 10.0 - 1270) / 255 : Foffset * 5.0 / 255;
}

double TgenerateurVYK::amplitudeVolts() const {
  return Fsortie == 1 ? Famplitude * 10.0 / 255 : Famplitude * 5.0 / 255;
}

bool TgenerateurVYK::fixeExpression(const std::string& texte, std::string& message) {
  const std::string avant = Fexpression;
  message = remplaceExpression(Fparser, texte, Fexpression);
  // The table is marked for sending only when the stored text actually differs.
  if (Fexpression != avant) FmodifSignal = true;
  return message.empty();
}

void TgenerateurVYK::fixeForme(TformeGBF f) {
  Fforme = f;
  FmodifSignal = true;
}
void TgenerateurVYK::fixeOffset(int o) {
  Foffset = std::clamp(o, 0, 255);
  FmodifSignal = true;
}
void TgenerateurVYK::fixeAmplitude(int a) {
  Famplitude = std::clamp(a, 0, 127);
  FmodifSignal = true;
}
void TgenerateurVYK::fixeDuty(int d) {
  Fduty = std::clamp(d, 1, 99);
  FmodifSignal = true;
}
void TgenerateurVYK::fixeSortie(int n) {
  Fsortie = n == 1 ? 1 : 0;
  FmodifSignal = true;
}
