/*
 * Turns the optical fork's events into positions or angles. It picks the unit from the disc, rule
 * and fall flags, and builds the commands that start and stop counting. recopieM fills vecteurAff
 * from the raw counts in vecteurCourant and sets the range Fmini..Fmaxi. The free functions then
 * trim a finished recording held in a TevenementsPivane, each trim going through retireDebut so
 * that times restart at zero on the new first event. In encoder mode, positionCodeur reads through
 * compteCodeur, so positions count from its last raz.
 */
#include "core/counters/pivane/pivane.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/nombres.h"

Tpivane::Tpivane() : TvoieNonEA("z", "m", "Fourche optique", 4) { FnumBrixo = -1; }

Tpivane::~Tpivane() = default;

// With the default 0.0018, V = 100 gives 0.18 in either mode.
double Tpivane::ValeurReal(int V) const {
  return isCodeurInc ? V * increment : V * TraitPivaneE;
}

// lit adds the signed 16-bit difference from the previous answer, so answers must be passed once
// each and in the order received. Raw 30010 right after raz gives 10 x 0.0018 = 0.018.
double Tpivane::positionCodeur(std::uint16_t brut) {
  return static_cast<double>(compteCodeur.lit(brut)) * increment;
}

std::string Tpivane::calibreVoie() const { return {}; }

void Tpivane::recopieM(std::int32_t N, const TVecteur& temps) {
  // Out-of-range N is clamped, so a negative N behaves like 0 and a large one stops at the vector
  // size.
  N = std::clamp<std::int32_t>(N, 0, static_cast<std::int32_t>(tailleVecteur));
  double* v = vecteurAff.data();
  const double s = TraitPivaneE;
  // In fall mode the counts are ignored: event i is simply i steps from the origin.
  if (Fchute) {
    // Each event is one full stripe period: two half periods.
    const double pas = Negatif ? -2 * s : 2 * s;
    for (std::int32_t i = 0; i < N; ++i) v[i] = i * pas;
    // The range reaches two steps past the last event. N = 10 and s = 0.0018 give bout = 12 x
    // 0.0036 = 0.0432, so the range is 0..0.0432, mirrored when Negatif.
    const double bout = (N + 2) * pas;
    Fmini = std::min(0.0, bout);
    Fmaxi = std::max(0.0, bout);
    return;
  }
  // With no events in oscillation mode, vecteurAff and the range keep their previous contents.
  if (N == 0) return;
  std::int32_t cmax = vecteurCourant[0];
  std::int32_t cmin = cmax;
  for (std::int32_t i = 1; i < N; ++i) {
    cmax = std::max<std::int32_t>(cmax, vecteurCourant[i]);
    cmin = std::min<std::int32_t>(cmin, vecteurCourant[i]);
  }
  // Counts are centred on the midpoint of their extremes. cmax = 7 and cmin = -2 give m = 2, so
  // positions run from -4s to 5s.
  const std::int32_t m = (cmax + cmin) / 2;  // towards zero
  double A = 0;
  for (std::int32_t i = 0; i < N; ++i) {
    // A point whose time is later than its successor's is stored as missing rather than given a
    // position; the last point is never checked.
    if (i + 1 < N && temps[i] > temps[i + 1]) {
      v[i] = valeurAbsente;
      continue;
    }
    v[i] = s * (vecteurCourant[i] - m);
    A = std::max(A, std::fabs(v[i]));
  }
  // The range is at least ±11 half periods. A = 5s gives ±11s, while A = 20s gives ±21s (5 percent
  // headroom).
  Fmaxi = A <= 10 * s ? 11 * s : 1.05 * A;
  Fmini = -Fmaxi;
}

// Entering angular mode changes only the unit. Leaving it also restores the rule's half period
// 0.0018.
void Tpivane::setModeAngulaire(bool angulaire) {
  FmodeAngulaire = angulaire;
  if (angulaire) {
    setNomUnite(FmodeRadian ? "rad" : "\u00b0");
  } else {
    setNomUnite("m");
    TraitPivaneE = 0.0018;
  }
}

// A fall counts as a rule even when FmodeAngulaire is set. An empty unit is filled in only when a
// rule is due, and a fitting unit is left untouched.
void Tpivane::accordeUnite() {
  const bool angle = nomUnite() == "\u00b0" || nomUnite() == "rad";
  if (FmodeAngulaire && !Fchute) {
    if (!angle) setNomUnite(FmodeRadian ? "rad" : "\u00b0");
  } else if (angle || nomUnite().empty()) {
    setNomUnite("m");
  }
}

void Tpivane::setModeRadian(bool radian) {
  // Outside angular mode the radian flag is left as is, so a rule never receives an angle unit.
  if (!FmodeAngulaire) return;
  FmodeRadian = radian;
  setNomUnite(radian ? "rad" : "\u00b0");
}

void Tpivane::setChute(bool chute) {
  // Entering a fall clears angular mode but keeps TraitPivaneE. Leaving it resets TraitPivaneE
  // only for a rule.
  if (chute) {
    Fchute = true;
    FmodeAngulaire = false;
    setNomUnite("m");
    return;
  }
  Fchute = false;
  if (!FmodeAngulaire) TraitPivaneE = 0.0018;
}

std::string Tpivane::codePivane() const {
  // Fall counting takes input EFi only; the other mode takes both EFi and EBi.
  if (Fchute) return "WDEF " + std::to_string(EFi);
  return "WCODINC " + std::to_string(EFi) + " " + std::to_string(EBi);
}

// The counting modes return their stop command on every call. Encoder mode returns "WPOSITION"
// once after codeCodeurInc, then an empty string, because codeurActif records whether a stop is
// due.
std::string Tpivane::stopPivane() {
  if (!isCodeurInc) return Fchute ? "WSDEF" : "WSCODINC";
  if (!codeurActif) return {};
  codeurActif = false;
  return "WPOSITION";
}

std::string Tpivane::codeCodeurInc() {
  // Arms the single encoder stop that stopPivane will send.
  codeurActif = true;
  return "WPOSITION " + std::to_string(EFi) + " " + std::to_string(EBi);
}

// ---------------------------------------------------------------------------

void retireDebut(TevenementsPivane& e, std::int32_t k) {
  // Event k becomes time 0. Times 0.1, 0.3, 0.6 with k = 1 become 0, 0.3 and NbreCourant drops to
  // 2. NbreInter drops by the same k and can reach zero or below; the cleaners lift it back to 1.
  if (k <= 0) return;
  k = std::min(k, e.NbreCourant);
  const std::int32_t reste = e.NbreCourant - k;
  const double origine = e.temps[k];
  for (std::int32_t i = 0; i < reste; ++i) {
    e.temps[i] = e.temps[i + k] - origine;
    e.comptes[i] = e.comptes[i + k];
    e.valeurs[i] = e.valeurs[i + k];
  }
  e.NbreCourant -= k;
  e.NbreInter -= k;
}

void nettoieChute(TevenementsPivane& e, bool lineaire) {
  // Fewer than three events leave one event only.
  if (e.NbreCourant < 3) {
    e.NbreCourant = 1;
    e.NbreInter = 1;
    return;
  }
  const double* t = e.temps;
  if (lineaire) {
    // In linear mode the last event is dropped before the other checks.
    --e.NbreCourant;
    --e.NbreInter;
  }
  // Still accelerating through the first stripe: its time says nothing.
  if (lineaire && e.NbreCourant >= 3 && t[2] - t[1] < t[1] - t[0]) retireDebut(e, 1);
  // Leading gaps of 0.1 ms or less are dropped. Gaps of 0.00005, 0.00008 and 0.01 give k = 2, so
  // the old third event becomes the first, at time 0.
  std::int32_t k = 0;
  while (k + 1 < e.NbreCourant && e.temps[k + 1] - e.temps[k] <= 1e-4) ++k;
  retireDebut(e, k);
  if (e.NbreInter <= 0) e.NbreInter = 1;
}

void setOrigine(TevenementsPivane& e, bool montant) {
  const double* v = e.valeurs;
  const std::int32_t N = e.NbreCourant;
  for (std::int32_t i = 1; i <= N / 3 && i < N; ++i) {
    const bool croise = v[i - 1] * v[i] <= 0;
    const bool sens = montant ? v[i - 1] < v[i] : v[i - 1] > v[i];
    if (!croise || !sens) continue;
    retireDebut(e, v[i - 1] == 0 ? i - 1 : i);
    return;
  }
}

bool nettoieOscillation(TevenementsPivane& e, bool lineaire, bool synchro, bool montant) {
  const std::int32_t n = e.NbreInter;
  const std::int16_t* c = e.comptes;
  bool sensUnique = false;
  // With more than 16 intervals, the count steps over i = 2..n-2 are tallied. With n = 30 there
  // are 27 steps, and the motion is one-way if either direction has fewer than 10.
  if (n > 16) {
    std::int32_t descend = 0, monte = 0;
    for (std::int32_t i = 2; i <= n - 2; ++i) {
      if (c[i - 1] >= c[i]) ++descend;
      else ++monte;
    }
    sensUnique = descend < n / 3 || monte < n / 3;
  }
  if (sensUnique && lineaire) {
    // One-way linear motion loses its last six events.
    e.NbreCourant -= 6;
    e.NbreInter -= 6;
    std::int32_t i = 0;
    while (i < e.NbreCourant && e.comptes[i] == 0) ++i;
    if (i > 1) retireDebut(e, i - 1);
    const std::int32_t m = e.NbreCourant;
    if (m >= 2) {
      // A trailing plateau is measured from the value before the last. With m = 10 and
      // comptes[5..9] all equal, b stops at 4 and 6 events are removed. A plateau of two or fewer
      // stays.
      const std::int16_t v = e.comptes[m - 2];
      std::int32_t b = m - 1;
      while (b > 0 && e.comptes[b] == v) --b;
      if (m - b > 2) {
        e.NbreCourant -= m - b;
        e.NbreInter -= m - b;
      }
    }
    e.NbreCourant = std::max(e.NbreCourant, 0);
    if (e.NbreInter < 1) e.NbreInter = 1;
    return false;
  }
  // Otherwise only synchro changes the recording, through setOrigine, and only that path returns
  // true.
  if (!synchro) return false;
  setOrigine(e, montant);
  return true;
}

bool petiteOscillation(const double* temps, const std::int16_t* comptes, std::int32_t N,
                       double duree, std::int32_t oscilMin) {
  if (N <= 0) return false;
  const double b = temps[N - 1];
  // Returns false until the last time passes 3 x duree; a NaN time also fails this test.
  if (!(b > 3 * duree)) return false;
  std::int32_t haut = -64, bas = 64;
  // The window is scanned back from the last event. With duree = 2, last time 7 and counts between
  // 10 and 14 in 5..7 s, the swing is 4, and 4 < 8 gives true.
  for (std::int32_t i = N - 1; i >= 0 && temps[i] >= b - duree; --i) {
    haut = std::max<std::int32_t>(haut, comptes[i]);
    bas = std::min<std::int32_t>(bas, comptes[i]);
  }
  return oscilMin > haut - bas;
}

std::string texteArretPivane(int n) {
  // Both endings, an "s" or a space, give texts of the same length for a given n.
  return "Arr\u00eat dans " + std::to_string(n) + " seconde" + (n >= 2 ? "s" : " ");
}
