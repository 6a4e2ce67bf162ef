#include "core/acquisition/enregistrement/enregistrement.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"

namespace {

constexpr int premiereEntree = 6;
constexpr int derniereEntree = 10;
constexpr int slotFrequence = 5;

std::int32_t bornePoints(std::int32_t n) {
  return std::clamp<std::int32_t>(n, 0, static_cast<std::int32_t>(tailleVecteur));
}

// Values v of an input sampled f of an interval after the first input,
// brought back to that first input's instant into sortie. Only a channel
// with a formula can hold missing values; the others take the plain loop.
void interpoleEntree(const double* v, double* sortie, std::int32_t n, double f,
                     bool avecAbsents) {
  if (n <= 0) return;
  if (n == 1) {  // a single point has no neighbour to lean on
    sortie[0] = v[0];
    return;
  }
  const double g = 1 - f;
  if (!avecAbsents) {
    sortie[0] = (1 + f) * v[0] - f * v[1];
    for (std::int32_t i = 1; i < n; ++i) sortie[i] = f * v[i - 1] + g * v[i];
    return;
  }
  auto absent = [](double a, double b) { return a == valeurAbsente || b == valeurAbsente; };
  sortie[0] = absent(v[0], v[1]) ? valeurAbsente : (1 + f) * v[0] - f * v[1];
  for (std::int32_t i = 1; i < n; ++i)
    sortie[i] = absent(v[i - 1], v[i]) ? valeurAbsente : f * v[i - 1] + g * v[i];
}

}  // namespace

// ---------------------------------------------------------------------------
// Counts

int Tenregistrement::compteEntreesActives() const {
  int n = 0;
  for (int i = premiereEntree; i <= derniereEntree; ++i) n += voieBrixo[std::size_t(i)]->active;
  return n;
}

void Tenregistrement::fixeNbreInter(std::int32_t n) {
  nbreInter_ = n;
  if (ModeAcq == AcqPivane) return;
  NbreVoie = compteEntreesActives();
  // The beats need no input: none is switched on for them.
  if (NbreVoie == 0 && ModeAcq != AcqCardiaque) {
    voieBrixo[6]->active = true;
    NbreVoie = 1;
  }
  n = std::min<std::int32_t>(n, static_cast<std::int32_t>(maxPointsBalayage) / std::max(1, NbreVoie));
  n = std::max<std::int32_t>(n, 8);
  if (ModeAcq == AcqUnMega) {
    blocMega = FreqMega * NbreVoie * 10;
    // At least one whole block: a sweep of no point would never end.
    n = std::max(n / blocMega, 1) * blocMega;
    nbreBlocMega = n / blocMega;
    nbreBlancMega = 10 * FreqMega;
  }
  nbreInter_ = n;
}

std::vector<int> Tenregistrement::entreesActives() const {
  std::vector<int> e;
  for (int i = premiereEntree; i <= derniereEntree; ++i)
    if (voieBrixo[std::size_t(i)]->active) e.push_back(voieBrixo[std::size_t(i)]->FnumBrixo);
  return e;
}

// ---------------------------------------------------------------------------
// Conversion of the received points

std::int32_t Tenregistrement::convertitEntrees() {
  const std::int32_t n = bornePoints(NbreCourant);
  if (ModeAcq == AcqUnMega) {
    const std::int32_t total = bornePoints(nbreInter_);
    voieBrixo[6]->convertitVecteur(0, std::size_t(total));
    voieBrixo[7]->convertitVecteur(0, std::size_t(total));
    double* v7 = voieBrixo[7]->vecteurAff.data();
    std::fill_n(v7, std::min(total, bornePoints(nbreBlancMega)), valeurAbsente);
  } else {
    int k = 0;
    for (int s = premiereEntree; s <= derniereEntree; ++s) {
      Tvoie* c = voieBrixo[std::size_t(s)];
      if (!c->active) continue;
      if (k == 0) {
        c->convertitVecteur(0, std::size_t(n));
      } else if (n > 0) {
        // Converted apart, then interpolated into the shown values.
        if (Fconversion.size() < std::size_t(n)) Fconversion.resize(std::size_t(n));
        const std::int16_t* codes = c->vecteurCourant.data();
        c->ValeurRealBloc(codes, Fconversion.data(), std::size_t(n));
        interpoleEntree(Fconversion.data(), c->vecteurAff.data(), n, k * CoeffInterp,
                        c->CapteurNonLin());
      }
      ++k;
    }
  }
  if (n > 0) {
    for (int s = premiereEntree; s <= derniereEntree; ++s) {
      Tvoie* c = voieBrixo[std::size_t(s)];
      if (c->active) c->valeurAff = c->ValeurReal(c->vecteurCourant[std::size_t(n - 1)]);
    }
  }
  return n;
}

// ---------------------------------------------------------------------------
// Pages, sorting, period

void Tenregistrement::gardePage(indiceVoie voieAbscisse) {
  if (NbreAff <= 0 || NbreAff != nbreInter_) return;
  premierePage = premierePage + 1 > nbrePagesMax - 1 ? 1 : premierePage + 1;
  const std::size_t n = std::size_t(bornePoints(NbreAff));
  for (int s = slotPremier; s <= slotDernier; ++s) {
    Tvoie* c = voieBrixo[std::size_t(s)];
    TVecteur& page = c->oldVecteur[std::size_t(premierePage)];
    // Only what the faded drawing can show is kept: the time and the
    // channels shown; the others give their page memory back.
    const double* source = c->vecteurAff.donnees();
    if (!source || !(c->active || s == slotPremier || s == voieAbscisse)) {
      page.libere();
      continue;
    }
    std::copy_n(source, n, page.data());
  }
  oldNbre[std::size_t(premierePage)] = NbreAff;
  nbrePages = std::min(nbrePages + 1, nbrePagesMax - 1);
}

void Tenregistrement::effaceAcquisition() {
  NbreAff = 0;
  premierePage = 0;
  nbrePages = 0;
  oldNbre.fill(0);
  // Forgotten pages give their memory back.
  for (Tvoie* c : voieBrixo)
    if (c)
      for (TVecteur& p : c->oldVecteur) p.libere();
}

void Tenregistrement::tri() {
  const Tvoie* frequence = voie(slotFrequence);
  if (ModeAcq == AcqTemps || !frequence || !frequence->active) return;
  const std::int32_t n = bornePoints(NbreAff);
  if (n < 2) return;
  const double* f = frequence->vecteurAff.donnees();
  if (!f) return;
  std::vector<std::int32_t> ordre(static_cast<std::size_t>(n));
  std::iota(ordre.begin(), ordre.end(), 0);
  // NaN after every number keeps the ordering strict.
  auto cle = [f](std::int32_t i) { return std::isnan(f[i]) ? HUGE_VAL : f[i]; };
  std::stable_sort(ordre.begin(), ordre.end(),
                   [&](std::int32_t a, std::int32_t b) { return cle(a) < cle(b); });
  std::vector<double> tampon(static_cast<std::size_t>(n));
  for (int s = slotPremier; s <= slotDernier; ++s) {
    double* v = voieBrixo[std::size_t(s)]->vecteurAff.data();
    if (!voieBrixo[std::size_t(s)]->vecteurAff.alloue()) continue;
    for (std::int32_t i = 0; i < n; ++i) tampon[std::size_t(i)] = v[ordre[std::size_t(i)]];
    std::copy(tampon.begin(), tampon.end(), v);
  }
}

void Tenregistrement::SetIndexPeriode(indiceVoie s, std::int32_t& index) const {
  const Tvoie* c = voie(s);
  if (!c || NbreAff <= 0) return;
  const std::int32_t k = index;
  const std::int32_t debut = std::max(0, k - k / 20);
  const std::int32_t fin =
      std::min({k + k / 20, NbreAff - 1, static_cast<std::int32_t>(tailleVecteur) - 1});
  const TVecteur& v = c->vecteurAff;
  double borne = c->Fmaxi / 10;
  for (std::int32_t i = debut; i <= fin; ++i) {
    const double d = std::fabs(v[std::size_t(i)] - v[0]);
    // Among equally close points (the flat top of a square wave) the one
    // nearest the period searched: the first of them would cut the period
    // short by up to a twentieth.
    const bool plusPres = std::abs(i - k) < std::abs(index - k);
    if (d < borne || (d == borne && index != k && plusPres)) {
      index = i;
      borne = d;
    }
  }
}
