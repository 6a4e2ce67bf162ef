/*
 * Keeps the sweep duration and interval of the time base consistent with the set's point count.
 * Each edit or spin button reads its text, sets one value, and calls a mode step (dureeChangee,
 * nombreChange or intervalleChange). That step recomputes the other values through ajusteBase and
 * quotients of duration by interval. It then ends in appliqueMode, which applies the mode's rules
 * and rebuilds the time column. instantane gathers launch parameters, affichage formats the
 * current values, and the key filters and lireFrequence screen what is typed.
 */
#include "core/acquisition/base_temps/balayage.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/arrondis.h"
#include "core/numbers/nombres.h"
#include "core/channels/units/unite.h"

namespace {

// Point counts handed to fixeNbreInter stay within 32 bits; the set clamps
// them further.
std::int32_t borneCompte(std::int64_t n) {
  // A negative quotient becomes 0, and anything above 2^30 becomes 2^30.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, 1 << 30));
}

// Rejects the missing marker, NaN, infinities, zero and negative durations.
bool dureeLisible(double d) { return d != valeurAbsente && std::isfinite(d) && d > 0; }

}  // namespace

TreglageBalayage::TreglageBalayage(IensembleBalayage& ensemble, TbaseDeTemps& base,
                                   const IsourceLancement& source)
    : Fensemble(ensemble), Fbase(base), Fsource(source) {}

void TreglageBalayage::ajusteBase(int genre) {
  // Runs first so that nbreVoie below counts the current inputs.
  Fensemble.verifieSynchroEtCompte();
  const TModeAcq mode = Fensemble.modeAcquisition();
  // Cardiac mode forces a 0.5 s interval and leaves the count alone.
  if (mode == AcqCardiaque) {
    Fbase.Deltat = 0.5;
    return;
  }
  if (mode != AcqTemps) return;
  const double duree = Fbase.DureeBalayage();
  // For sweeps up to one hour, dt is duration / count, capped at 3600 s and at least 10 µs per
  // input. It is then put on a 10 µs grid through quotientArrondi. Example: 1 s over 128 points
  // gives 0.0078125 s. With 4 inputs the floor is 4e-5 s.
  if (duree <= 3600) {
    double dt = duree / std::max(1, Fensemble.nbreInter());
    dt = std::min(dt, 3600.0);
    dt = std::max(dt, Fensemble.nbreVoie() * 1e-5);
    dt = static_cast<double>(balayage::quotientArrondi(dt, 1e-5)) / 1e5;
    Fbase.Deltat = dt;
    // Count changed: the count stays and the duration follows as count x interval.
    if (genre == 2) {
      Fbase.fixeDureeBalayage(Fensemble.nbreInter() * Fbase.Deltat);
      return;
    }
    // Genre 1 and other genres keep the count. Genres 0 and 4 go on to recount. Above one hour,
    // every genre recounts with Deltat unchanged.
    if (genre != 0 && genre != 4) return;
  }
  // Count := truncated duration / interval.
  Fensemble.fixeNbreInter(borneCompte(balayage::quotientTronque(duree, Fbase.Deltat)));
}

void TreglageBalayage::normaliseIntervalle() {
  const TperiodeBalayage p = periodeBalayage(Fbase.Deltat, PuxActif);
  Fbase.Deltat = p.deltat();
  // baseUs / 10 is an integer division, done before the multiplication.
  Fensemble.fixeCoeffInterp(1.0 / static_cast<double>((p.baseUs / 10) * p.multiplicateur));
  // The duration follows the normalised interval so that count x interval stays equal to it.
  Fbase.fixeDureeBalayage(Fensemble.nbreInter() * Fbase.Deltat);
}

void TreglageBalayage::appliqueMode() {
  switch (Fensemble.modeAcquisition()) {
    case AcqTemps:
      normaliseIntervalle();
      break;
    case AcqUnMega:
      // Sets the count to itself so that the set's own limits on it apply again.
      Fensemble.fixeNbreInter(Fensemble.nbreInter());
      break;
    case AcqCardiaque:
      // The interval is kept at 0.5 s or more, and the count is recounted from the duration.
      Fbase.Deltat = std::max(Fbase.Deltat, 0.5);
      Fensemble.fixeNbreInter(
          borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), Fbase.Deltat)));
      break;
    default:
      break;
  }
  // Runs in every mode, after the interval and Mini are final.
  Fbase.remplitTemps();
}

TparametresLancement TreglageBalayage::instantane() const {
  TparametresLancement l = Fsource.parametresLancement();
  // These overwrite what the source gave. nbreVoie comes from the input list, so the two always
  // agree.
  l.entrees = Fensemble.entreesActives();
  l.monocoupPermis = SynchroMonocoupPermis;
  l.pux = PuxActif;
  l.pointsAvant = Fbase.comptePreAcq();
  l.nbreInter = Fensemble.nbreInter();
  l.nbreVoie = static_cast<int>(l.entrees.size());
  l.deltat = Fbase.Deltat;
  return l;
}

TaffichageBase TreglageBalayage::affichage() const {
  TaffichageBase a;
  if (Fensemble.modeAcquisition() == AcqUnMega) {
    const int f = Fensemble.freqMega();
    // A frequency of 2 shows 0.5 µs. Any other value shows 1 µs, while the MHz text shows the
    // value itself.
    a.periode = std::string(f == 2 ? "0.5" : "1") + " \u00b5s";
    a.frequence = std::to_string(f) + " MHz";
  } else {
    a.periode = formatDuree(Fbase.Deltat);
    // Left empty when Deltat is not positive, so 1/Deltat is never formatted.
    a.frequence = Fbase.Deltat > 0 ? Tunite("Hz").formatUnite(1 / Fbase.Deltat) : std::string();
  }
  a.nombre = std::to_string(Fensemble.nbreInter());
  a.duree = formatDuree(Fbase.DureeBalayage());
  a.maxProgression = Fensemble.nbreInter();
  a.repereVisible = Fbase.DureeBalayage() > 10;
  return a;
}

void TreglageBalayage::appliqueConfiguration(double duree, std::int32_t nombre) {
  // The count the interval allows is taken again until it stays: a file
  // written with it then reads as the same sweep (9.2 s of 256 points gave
  // 255, which read again gave 254).
  for (int essai = 0; essai < 8; ++essai) {
    Fbase.fixeDureeBalayage(duree);
    Fensemble.fixeNbreInter(nombre);
    // In 1 MHz mode the interval comes from the frequency, not from the duration.
    if (Fensemble.modeAcquisition() == AcqUnMega)
      Fbase.Deltat = 1e-6 / std::max(1, Fensemble.freqMega());
    else
      Fbase.Deltat = Fbase.DureeBalayage() / std::max(1, Fensemble.nbreInter());
    // Genre 0 recounts from duration / the rounded interval, which may change the count. The loop
    // stops when the count holds, or after 8 tries.
    ajusteBase(0);
    if (Fensemble.nbreInter() == nombre) break;
    nombre = Fensemble.nbreInter();
  }
}

// --- mode steps -------------------------------------------------------------

void TreglageBalayage::dureeChangee() {
  switch (Fensemble.modeAcquisition()) {
    case AcqTemps:
      ajusteBase(0);
      // ajusteBase(0) has rounded the interval. The count is then taken again with rounding, and
      // the interval is set so that count x interval equals the duration exactly, before
      // appliqueMode normalises it.
      Fensemble.fixeNbreInter(
          borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), Fbase.Deltat)));
      Fbase.Deltat = Fbase.DureeBalayage() / std::max(1, Fensemble.nbreInter());
      break;
    case AcqUnMega: {
      const int f = std::max(1, Fensemble.freqMega());
      // The bounds are those of limitesDuree for this mode: 50 µs up to arrondi125(0.06 / f).
      Fbase.fixeDureeBalayage(
          std::clamp(Fbase.DureeBalayage(), 5e-5, arrondi125(0.06 / f)));
      Fbase.Deltat = 1e-6 / f;
      Fensemble.fixeNbreInter(
          borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), Fbase.Deltat)));
      break;
    }
    case AcqCardiaque:
      // A cardiac sweep lasts at least 15 s.
      if (Fbase.DureeBalayage() < 15) Fbase.fixeDureeBalayage(15);
      break;
    default:
      break;
  }
  appliqueMode();
}

void TreglageBalayage::nombreChange() {
  const TModeAcq mode = Fensemble.modeAcquisition();
  if (mode == AcqTemps || mode == AcqCardiaque) {
    // In time mode, ajusteBase(2) puts this interval on the grid and sets duration := count x
    // interval. In cardiac mode it resets the interval to 0.5 s, and appliqueMode then recounts
    // from the duration.
    Fbase.Deltat = Fbase.DureeBalayage() / std::max(1, Fensemble.nbreInter());
    ajusteBase(2);
  } else if (mode == AcqUnMega) {
    // Duration := count x 1 µs / frequency. Example: 1000 points at 2 MHz gives 0.5 ms.
    Fbase.fixeDureeBalayage(Fensemble.nbreInter() * 1e-6 / std::max(1, Fensemble.freqMega()));
  }
  appliqueMode();
}

void TreglageBalayage::intervalleChange() {
  if (Fensemble.modeAcquisition() != AcqTemps) return;
  auto recompte = [&] {
    Fensemble.fixeNbreInter(
        borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), Fbase.Deltat)));
  };
  // The count comes from the new interval, then ajusteBase(1) puts the interval on the 10 µs grid
  // and applies the per-input floor. A second count uses the adjusted interval, and the interval
  // is then set back to duration / count.
  recompte();
  ajusteBase(1);
  recompte();
  Fbase.Deltat = Fbase.DureeBalayage() / std::max(1, Fensemble.nbreInter());
  appliqueMode();
}

// --- edits and spin buttons ---------------------------------------------------

bool TreglageBalayage::editeDuree(const std::string& texte, bool groupeCardiaque) {
  const double d = lireDuree(texte);
  if (!dureeLisible(d)) return false;
  Fbase.fixeDureeBalayage(d);
  // The cardiac group skips this recount.
  if (!groupeCardiaque)
    Fensemble.fixeNbreInter(
        borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), Fbase.Deltat)));
  dureeChangee();
  return true;
}

void TreglageBalayage::spinDuree(bool haut) {
  const double d = Fbase.DureeBalayage();
  // Each step multiplies or divides by 2.15 and lets arrondi125 pick the displayed value.
  Fbase.fixeDureeBalayage(arrondi125(haut ? d * 2.15 : d / 2.15));
  Fensemble.fixeNbreInter(
      borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), Fbase.Deltat)));
  dureeChangee();
}

bool TreglageBalayage::editeNombre(const std::string& texte) {
  std::int32_t n;
  std::string t = texte;
  enleveBlancs(t);
  // An unreadable text changes nothing. Blanks are removed first, so "1 000" reads as 1000.
  if (!essaieTexteVersEntier(t, n)) return false;
  Fensemble.fixeNbreInter(n);
  nombreChange();
  return true;
}

void TreglageBalayage::spinNombre(bool haut) {
  const std::int32_t n = Fensemble.nbreInter();
  // Doubling is capped at 2^30. Halving is integer division, so 1 becomes 0 before the set applies
  // its limits.
  Fensemble.fixeNbreInter(haut ? borneCompte(std::int64_t(n) * 2) : n / 2);
  nombreChange();
}

bool TreglageBalayage::editePeriode(const std::string& texte) {
  const double d = lireDuree(texte);
  if (!dureeLisible(d)) return false;
  Fbase.Deltat = d;
  intervalleChange();
  return true;
}

bool TreglageBalayage::editeFrequence(const std::string& texte) {
  const double f = lireFrequence(texte);
  // Also rejects frequencies so small that their period would overflow.
  if (f == valeurAbsente || !(f > 0) || !std::isfinite(1 / f)) return false;
  Fbase.Deltat = 1 / f;
  intervalleChange();
  return true;
}

void TreglageBalayage::spinPeriode(bool allonge) {
  const TModeAcq mode = Fensemble.modeAcquisition();
  if (mode == AcqTemps) {
    const double dt = arrondi125(allonge ? Fbase.Deltat * 2.15 : Fbase.Deltat / 2.15);
    // A step that arrondi125 rounds to zero or below keeps the old interval.
    if (dt > 0) Fbase.Deltat = dt;
    intervalleChange();
    return;
  }
  if (mode != AcqUnMega) return;
  const int f = Fensemble.freqMega();
  // Only two steps exist: shorter goes from 1 to 2 MHz, longer goes from 2 to 1 MHz. Any other
  // press returns without change.
  if (!allonge && f == 1) {
    Fensemble.fixeFreqMega(2);
    Fbase.Deltat = 5e-7;
    Fensemble.fixeNbreInter(
        borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), 5e-7)));
  } else if (allonge && f == 2) {
    Fensemble.fixeFreqMega(1);
    Fbase.Deltat = 1e-6;
    Fensemble.fixeNbreInter(
        borneCompte(balayage::quotientArrondi(Fbase.DureeBalayage(), 1e-6)));
  } else {
    return;
  }
  // The duration follows the rounded count before it is shown.
  Fbase.fixeDureeBalayage(Fensemble.nbreInter() * Fbase.Deltat);
  appliqueMode();
}

// --- key filters ----------------------------------------------------------------

namespace {

bool commune(char32_t c) { return (c >= U'0' && c <= U'9') || c == 8 || c == 13; }

}  // namespace

char32_t filtreToucheDuree(char32_t c, bool editPeriode) {
  // Whichever of ',' or '.' is typed becomes the user's separator.
  if (c == U',' || c == U'.') return static_cast<char32_t>(separateurDecimal());
  if (commune(c)) return c;
  // Unit letters are accepted. Sign and exponent characters are kept only in the period edit.
  switch (c) {
    case U'i':
    case U'm':
    case U'n':
    case U's':
    case U'\u00b5':
      return c;
    case U'+':
    case U'-':
    case U'E':
      return editPeriode ? c : 0;
    default:
      return 0;
  }
}

char32_t filtreToucheFrequence(char32_t c) {
  if (c == U',' || c == U'.') return static_cast<char32_t>(separateurDecimal());
  if (commune(c)) return c;
  switch (c) {
    case U'+':
    case U'-':
    case U'E':
    case U'H':
    case U'k':
    case U'z':
      return c;
    default:
      return 0;
  }
}

char32_t filtreToucheNombre(char32_t c) { return commune(c) ? c : 0; }

// A 'k' anywhere sets the factor to 1000 and is dropped, as is each "Hz" pair. Examples: "2k"
// gives 2 x 1000 = 2000, and "500 Hz" leaves "500 ", which becomes 500 once the blanks are
// removed.
double lireFrequence(const std::string& texte) {
  std::string t;
  double facteur = 1;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c == 'k') {
      facteur = 1000;
    } else if (c == 'H' && i + 1 < texte.size() && texte[i + 1] == 'z') {
      ++i;
    } else {
      t += c;
    }
  }
  enleveBlancs(t);
  const double v = lireNombre(t);
  if (v == valeurAbsente) return valeurAbsente;
  return v * facteur;
}
