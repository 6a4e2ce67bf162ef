/*
 * Computes and draws the spectrum of up to two analog inputs. TanalyseSpectre::calcule picks the
 * slots through voiesSpectre, runs the FFT on each usable input and fills a TgrapheFourier:
 * amplitudes go into each curve's vecteurAff, line frequencies into voieT.vecteurAff, and NbreAff,
 * Trace and FFTok are set. Peint then sizes each curve's maxi from its amplitudes, and Draw calls
 * calculeDisposition before any axis or line, because that sets every curve's a, b and graduation.
 * PointProche, the readouts and changeEchelleX reuse the same pixel mapping and the same per-curve
 * horizontal shift as TraceCourbes.
 */
#include "core/display/fourier/fourier.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers/nombres.h"
#include "core/display/courbes/courbe.h"
#include "core/display/dessin/cadre.h"
#include "core/display/dessin/dessin_graphe.h"

namespace {

// Below this count calcule returns with calcule false and leaves the graph as it was.
constexpr int pointsMinimum = 513;

// v - v is 0 for any finite v and NaN for NaN or an infinity, so this is a finiteness test.
bool fini(double v) { return v - v == 0; }

// Amplitude in decibels, e.g. 10 gives 20 dB; 0 gives minus infinity and a negative value NaN, so
// callers keep such values away from it.
double dB(double v) { return 20 * std::log10(v); }

// The font of the oscilloscope, at most 16 points on screen.
int tailleFonteSpectre(int H, int ppp, bool impression) {
  const int t = dessin::tailleFonte(H, ppp, impression);
  return impression ? t : std::min(t, 16);
}

}  // namespace

// vecteurAff is zeroed and sized TFft::NMax + 1, so indexing by line number stays inside it for
// any line count up to that.
TCourbeFourier::TCourbeFourier(const std::string& Anom, const std::string& Aunite) {
  nom = Anom;
  setNomUnite(Aunite);
  vecteurAff.assign(TFft::NMax + 1, 0.0);
}

// The -1 marker also covers |p| > 1e8, which keeps the int conversion in range; callers skip any
// point that returns -1.
int TCourbeFourier::XWindow(double r) const {
  if (r == valeurAbsente) return -1;
  const double p = a * r + b;
  if (!fini(p) || std::fabs(p) > 1e8) return -1;
  return int(arrondiEntier(p));
}

double TCourbeFourier::XMonde(int xi) const { return (xi - b) / a; }

void TCourbeFourier::setDelta(bool grandAxe) {
  // Keeps log10(maxi) defined: a zero, negative, NaN or infinite maxi becomes 1.
  if (!(maxi > 0) || !fini(maxi)) maxi = 1;
  if (decibel) {
    deltaAxe = 10;
    // In decibels the axis shows 10 dB steps over the 50 dB under dB(maxi), starting at a multiple
    // of 10 derived from dB(maxi) - 50.
    pointDebut = graduation::plafond((dB(maxi) - 50) / 10) * 10;
    NbreChiffre = 2;
    exposant = 1;
    return;
  }
  // graduation::pas also hands back c through its last argument; c picks the exposant, a power of
  // ten whose exponent is a multiple of 3.
  int c = 0;
  deltaAxe = graduation::pas(maxi, grandAxe, c);
  pointDebut = 0;
  exposant = graduation::puissance10(3 * graduation::tiersPlancher(c));
  NbreChiffre = std::max(int(graduation::plafond(std::log10(maxi)) - graduation::plancher(std::log10(deltaAxe))),
                         int(graduation::plafond(std::log10(maxi / exposant))));
  // However the two estimates fall, labels get 3 or 4 significant digits.
  NbreChiffre = std::clamp(NbreChiffre, 3, 4);
}

std::string TCourbeFourier::FormatAxe(double x) const { return formatGeneral(x, NbreChiffre); }

// ---------------------------------------------------------------------------

TgrapheFourier::TgrapheFourier()
    : voieT("f", "Hz"),
      voieBrixo{TCourbeFourier("V1", "V"), TCourbeFourier("V2", "V"), TCourbeFourier("V3", "V"),
                TCourbeFourier("V4", "V"), TCourbeFourier("V5", "V")} {
  // Array index i is slot 6 + i; calcule relies on this when it writes to voieBrixo[slot - 6].
  for (int i = 0; i < 5; ++i) voieBrixo[std::size_t(i)].slot = 6 + i;
}

void TgrapheFourier::plume(Tcouleur c, int largeur, TstylePlume style) {
  // The pen is kept in plume_ as well as set on the canvas, always in copy mode.
  plume_ = Tplume{c, largeur, style, pmCopy};
  Canvas->setPlume(plume_);
}

void TgrapheFourier::PenDefault() {
  // Black, 3 pixels wide when printing and 1 on screen.
  plume_ = Tplume{couleurDe(clNoir), impression ? 3 : 1, psSolid, pmCopy};
  Canvas->setPlume(plume_);
}

void TgrapheFourier::SetHauteurFonte(int H) {
  Tfonte f;
  f.nom = nomFonte;
  f.taille = tailleFonteSpectre(H, Canvas->pixelsParPouce(), impression);
  f.couleur = couleurDe(couleurTexte);
  Canvas->setFonte(f);
  // The metrics of "A" set HautCarac, LargCarac and Marge, which the layout, the ticks and the
  // arrow head all use.
  HautCarac = Canvas->hauteurTexte("A");
  LargCarac = Canvas->largeurTexte("A");
  Marge = LargCarac / 2;
}

void TgrapheFourier::Peint(bool harmoniques) {
  if (!Canvas) return;
  Canvas->remplit(LimiteFenetre, couleurFond);
  // Only harmonics mode shows the message; in line mode a box without spectrum stays blank.
  if (harmoniques && !FFTok) {
    SetHauteurFonte((LimiteFenetre.Bottom - LimiteFenetre.Top) / 30);
    Canvas->texte(LimiteFenetre.Left + LimiteFenetre.largeur() / 3,
                  LimiteFenetre.Top + LimiteFenetre.hauteur() / 2, "Période non trouvée");
    return;
  }
  if (!FFTok) return;
  const int n = std::min(NbreAff, int(voieT.vecteurAff.size()));
  for (TCourbeFourier& c : voieBrixo) {
    if (!c.active) continue;
    // Each maxi starts at a tenth of its input's range top and is raised to 1.05 times any
    // amplitude above it; since maxi only grows, it ends above every amplitude. Example: maxiVoie
    // 10, amplitudes 2 then 2.05 give 1, then 2.1, and 2.05 leaves it there.
    c.maxi = c.maxiVoie / 10;
    for (int k = 0; k < n; ++k)
      if (c.vecteurAff[std::size_t(k)] > c.maxi) c.maxi = 1.05 * c.vecteurAff[std::size_t(k)];
  }
  Draw();
}

void TgrapheFourier::Draw() {
  if (!Canvas) return;
  SetHauteurFonte((LimiteFenetre.Bottom - LimiteFenetre.Top) / 30);
  // calculeDisposition must precede the axes, which read each curve's a, b, deltaAxe and
  // pointDebut.
  PenDefault();
  calculeDisposition();
  if (avecAxeX) traceAxeX();
  if (avecAxeY) {
    if (courbesSeparees) {
      for (TCourbeFourier& c : voieBrixo)
        if (c.active) traceAxeY(c);
    } else {
      // Superposed curves share one axis, that of the active curve with the largest maxi (the
      // first on a tie); calculeDisposition has already given them all that maxi.
      TCourbeFourier* plusGrande = nullptr;
      for (TCourbeFourier& c : voieBrixo)
        if (c.active && (!plusGrande || c.maxi > plusGrande->maxi)) plusGrande = &c;
      if (plusGrande) traceAxeY(*plusGrande);
    }
  }
  // The Y axes left the pen in a curve colour.
  PenDefault();
  TraceCourbes();
}

void TgrapheFourier::calculeDisposition() {
  NbreCourbe = 0;
  for (const TCourbeFourier& c : voieBrixo) NbreCourbe += c.active;
  // k is the number of bands, at least 1 so the division stays defined with no active curve.
  const int k = courbesSeparees ? std::max(1, NbreCourbe) : 1;
  // The spectrum always shows its vertical axis where it fits.
  const TcadreTrace cadre =
      cadreTrace(LimiteFenetre, HautCarac, LargCarac, Marge, NbreCourbe, courbesSeparees, true);
  LimiteCourbe = cadre.LimiteCourbe;
  avecAxeX = cadre.avecAxeX;
  avecAxeY = cadre.avecAxeY;
  grandAxeX = cadre.grandAxeX;
  grandAxeY = cadre.grandAxeY;

  if (!(voieT.maxi > 0) || !fini(voieT.maxi)) voieT.maxi = 1;
  // a is pixels per Hz, so maxi lands on the right edge. Example: 600 pixels for 1000 Hz gives
  // 0.6, and 250 Hz falls 150 pixels right of Left.
  voieT.a = (LimiteCourbe.Right - LimiteCourbe.Left) / voieT.maxi;
  voieT.b = LimiteCourbe.Left;
  voieT.setDelta(grandAxeX);

  // Superposed, the curves are read on one axis, the largest one's: they
  // are all drawn to its scale, or a bar would stand for another amplitude
  // than the one the axis gives it.
  if (!courbesSeparees) {
    double commun = 0;
    for (const TCourbeFourier& c : voieBrixo)
      if (c.active && fini(c.maxi) && c.maxi > commun) commun = c.maxi;
    if (commun > 0)
      for (TCourbeFourier& c : voieBrixo)
        if (c.active) c.maxi = commun;
  }
  int n = 0;
  for (TCourbeFourier& c : voieBrixo) {
    // Inactive curves also get the whole frame, so their bounds are never stale.
    c.courbeTop = LimiteCourbe.Top;
    c.courbeBottom = LimiteCourbe.Bottom;
    if (!c.active) continue;
    // n counts only active curves, so the bands follow each other with no gap.
    if (courbesSeparees) bandeCourbe(LimiteCourbe, Marge, k, n++, c.courbeTop, c.courbeBottom);
    c.decibel = echelleDecibel;
    if (!(c.maxi > 0) || !fini(c.maxi)) c.maxi = 1;
    if (c.decibel) {
      // a is negative, because pixel rows grow downward. Example: band 100..300 and maxi 10 give a
      // = -4 and b = 180, so 20 dB maps to row 100 and -30 dB to row 300.
      c.a = (c.courbeTop - c.courbeBottom) / 50.0;
      c.b = c.courbeBottom - (dB(c.maxi) - 50) * c.a;
    } else {
      // In linear scale 0 sits on the band's bottom and maxi on its top.
      c.a = (c.courbeTop - c.courbeBottom) / c.maxi;
      c.b = c.courbeBottom;
    }
    c.setDelta(grandAxeY);
  }
}

void TgrapheFourier::traceAxeX() {
  const int yAxe = LimiteCourbe.Bottom;
  plume(couleurDe(clNoir), 1);
  // The axis spans the whole window, with an arrow head 3 Marge long and Marge high at the right.
  Canvas->ligne(LimiteFenetre.Left, yAxe, LimiteFenetre.Right - 1, yAxe);
  const int l = 3 * Marge;
  Canvas->ligne(LimiteFenetre.Right - 1, yAxe, LimiteFenetre.Right - 1 - l, yAxe - Marge);
  Canvas->ligne(LimiteFenetre.Right - 1, yAxe, LimiteFenetre.Right - 1 - l, yAxe + Marge);
  const int yTexte = yAxe + Marge;
  // At most 1000 ticks, none with a step that is not positive; ticks on or beyond the curve's
  // edges are skipped.
  for (int i = 0; i < 1000 && voieT.deltaAxe > 0; ++i) {
    const double g = voieT.pointDebut + i * voieT.deltaAxe;
    if (!(g < voieT.maxi)) break;
    const int xi = voieT.XWindow(g);
    if (xi == -1 || xi <= LimiteCourbe.Left || xi >= LimiteCourbe.Right) continue;
    Canvas->ligne(xi, yAxe, xi, yAxe + Marge);
    // No label within two character widths of the window's right edge; labels are in units of
    // exposant.
    if (xi < LimiteFenetre.Right - 2 * LargCarac) {
      const std::string t = voieT.FormatAxe(g / voieT.exposant);
      Canvas->texte(xi - Canvas->largeurTexte(t) / 2, yTexte, t);
    }
  }
  Canvas->texte(LimiteFenetre.Left, yTexte, voieT.NomAxe(voieT.exposant));
}

void TgrapheFourier::traceAxeY(TCourbeFourier& c) {
  const int xAxe = LimiteCourbe.Left;
  plume(couleurDe(c.couleur), 1);
  Canvas->ligne(xAxe, c.courbeBottom, xAxe, c.courbeTop);
  // The top of the axis in its own units: decibels or amplitude.
  const double haut = c.decibel ? dB(c.maxi) : c.maxi;
  for (int i = 0; i < 1000 && c.deltaAxe > 0; ++i) {
    const double g = c.pointDebut + i * c.deltaAxe;
    if (!(g < haut)) break;
    // In decibels ticks are mapped by a*g + b directly, without XWindow's no-value checks.
    const int y = c.decibel ? int(arrondiEntier(c.a * g + c.b)) : c.XWindow(g);
    if (y == -1 || y < c.courbeTop || y > c.courbeBottom) continue;
    Canvas->ligne(xAxe, y, xAxe - Marge, y);
    std::string t;
    if (c.decibel)
      t = std::to_string(arrondiEntier(g));
    else
      t = c.FormatAxe(std::fabs(g) < c.maxi / 1000 ? 0.0 : g / c.exposant);
    Canvas->texte(xAxe - Marge - Canvas->largeurTexte(t), y - HautCarac / 2, t);
  }
  // The exponent given to NomAff is log10(exposant), e.g. 3 for 1000.
  const std::string titre =
      c.decibel ? c.nom + " (dB)" : c.NomAff(int(arrondiEntier(std::log10(c.exposant))));
  // The title sits one text height above the band, but never above the window's top.
  Canvas->texte(LimiteFenetre.Left, std::max(LimiteFenetre.Top, c.courbeTop - HautCarac), titre);
}

int TgrapheFourier::baseDe(const TCourbeFourier& c) const {
  // The row of zero amplitude; in decibels everything at or under the axis bottom rests on the
  // band's bottom.
  return c.decibel ? c.courbeBottom : c.XWindow(0);
}

int TgrapheFourier::yRaie(const TCourbeFourier& c, int k, int base) const {
  const double v = c.vecteurAff[std::size_t(k)];
  if (!fini(v)) return -1;
  if (!c.decibel) return c.XWindow(v);
  // 20·log10(0.003) is about -50.5 dB, just under the 50 dB the band shows, so such lines sit on
  // the baseline; this also keeps 0 away from dB.
  if (v <= 0.003 * c.maxi) return base;
  return c.XWindow(dB(v));
}

// Successive active curves are shifted right by this step, so their lines at the same frequency
// stand side by side.
int TgrapheFourier::decalage() const {
  if (NbreAff <= 0) return 0;
  if (Trace == trHisto) return WidthHisto / 2;
  // Example: Right 900 and 100 lines give 900 / 300 + 1 = 4 pixels.
  return LimiteCourbe.Right / (3 * NbreAff) + 1;
}

void TgrapheFourier::TraceCourbes() {
  if (!Canvas || NbreAff < 2) return;
  const int n = std::min(NbreAff, int(voieT.vecteurAff.size()));
  // Bar half-width is a third of the pixels per line, from 2 to 5. Example: Right 600 and 64 lines
  // give 3.
  WidthHisto = std::clamp(LimiteFenetre.Right / (3 * NbreAff), 2, 5);
  const int pas = decalage();
  int d = 0;
  for (const TCourbeFourier& c : voieBrixo) {
    if (!c.active) continue;
    const Tcouleur coul = couleurDe(c.couleur);
    const int base = baseDe(c);
    if (Trace == trHisto) {
      plume(coul, WidthHisto);
      Canvas->setPinceau(Tpinceau{coul, true});
    } else {
      plume(coul, 1);
    }
    for (int k = 0; k < n; ++k) {
      const int xf = voieT.XWindow(voieT.vecteurAff[std::size_t(k)]);
      const int y = yRaie(c, k, base);
      // A y below the base is a negative linear amplitude and is not drawn.
      if (xf == -1 || y == -1 || y > base) continue;
      // d grows by pas for each active curve, matching the shift PointProche uses.
      const int x = xf + d;
      if (Trace == trHisto)
        Canvas->remplit(Trect{x - WidthHisto, y, x + WidthHisto, base}, coul);
      else
        Canvas->ligne(x, base, x, y);
    }
    d += pas;
  }
  PenDefault();
}

bool TgrapheFourier::isAxeX(int x, int y) const {
  // A strip one text height under the axis, stopping 8 character widths short of the curve's right
  // edge.
  return LimiteCourbe.Bottom < y && y < LimiteCourbe.Bottom + HautCarac && LimiteCourbe.Left < x &&
         x < LimiteCourbe.Right - 8 * LargCarac;
}

bool TgrapheFourier::changeEchelleX(int xnew, int xold) {
  const int L = LimiteCourbe.Left;
  if (xnew - L < 16 || xold - L <= 0) return false;
  // The scale grows by (xnew - L) / (xold - L), so the frequency under xold moves to xnew.
  // Example: L 50, xold 350, xnew 200 halve a and double maxi.
  voieT.a = double(xnew - L) * voieT.a / double(xold - L);
  voieT.maxi = (LimiteCourbe.Right - L) / voieT.a;
  const double f1 = voieT.vecteurAff[1];
  // vecteurAff[1] is the line spacing, so this is the number of lines that fit, at most NbreInter.
  if (f1 > 0) NbreAff = int(std::min<std::int64_t>(arrondiEntier(voieT.maxi / f1), NbreInter));
  return true;
}

std::optional<TraieProche> TgrapheFourier::PointProche(int x, int y) const {
  if (!FFTok || NbreAff < 2) return std::nullopt;
  const int n = std::min(NbreAff, int(voieT.vecteurAff.size()));
  const int pas = decalage();
  std::optional<TraieProche> meilleur;
  // With <= a later line at the same distance wins.
  int distance = 32;
  int d = 0;
  for (int i = 0; i < int(voieBrixo.size()); ++i) {
    const TCourbeFourier& c = voieBrixo[std::size_t(i)];
    if (!c.active) continue;
    const int base = baseDe(c);
    for (int k = 0; k < n; ++k) {
      const int xf = voieT.XWindow(voieT.vecteurAff[std::size_t(k)]);
      const int yk = yRaie(c, k, base);
      if (xf == -1 || yk == -1) continue;
      // The x includes the same per-curve shift d as the drawing, so the hit test matches what is
      // seen.
      const int e = std::abs(xf + d - x) + std::abs(yk - y);
      if (e <= distance) {
        distance = e;
        meilleur = TraieProche{i, k, xf + d, yk};
      }
    }
    d += pas;
  }
  return meilleur;
}

std::string TgrapheFourier::texteFrequence(const TraieProche& r) const {
  return voieT.formatUnite(voieT.vecteurAff[std::size_t(r.raie)]);
}

std::string TgrapheFourier::texteAmplitude(const TraieProche& r) const {
  const TCourbeFourier& c = voieBrixo[std::size_t(r.courbe)];
  const double v = c.vecteurAff[std::size_t(r.raie)];
  // Decibels are given with 2 decimals.
  if (c.decibel) return " " + c.nom + " " + formatFixe(dB(v), 2) + " dB ";
  return c.NomValeurUnite(v);
}

int TgrapheFourier::echelleAutomatique(bool harmoniques) const {
  if (!FFTok) return 0;
  const int n = std::min(NbreAff, int(voieT.vecteurAff.size()));
  int j = 0;
  for (const TCourbeFourier& c : voieBrixo) {
    if (!c.active) continue;
    // For each active curve the highest line above a hundredth of its range top; j ends as the
    // index of the last active curve that has such a line.
    for (int k = n - 1; k >= 0; --k)
      if (c.vecteurAff[std::size_t(k)] > c.maxiVoie / 100) {
        j = k;
        break;
      }
  }
  int p = 1;
  while (p < j) p *= 2;
  p = harmoniques ? std::min(p, 128) : std::max(p, 128);
  return std::min(p, NbreAff);
}

std::vector<int> raiesDominantes(const TCourbeFourier& c, int n, int combien) {
  const auto& a = c.vecteurAff;
  n = std::min(n, int(a.size()));
  std::vector<int> pics;
  // A peak is strictly above its left neighbour and at least its right one, so a flat top counts
  // once at its left end; the first and last lines are never peaks.
  for (int i = 1; i + 1 < n; ++i)
    if (a[std::size_t(i)] > a[std::size_t(i - 1)] && a[std::size_t(i)] >= a[std::size_t(i + 1)])
      pics.push_back(i);
  const auto plusHaut = [&](int i, int j) { return a[std::size_t(i)] > a[std::size_t(j)]; };
  // A negative combien gives no peak; fewer peaks than asked returns them all.
  const std::size_t k = std::min(pics.size(), std::size_t(std::max(combien, 0)));
  std::partial_sort(pics.begin(), pics.begin() + std::ptrdiff_t(k), pics.end(), plusHaut);
  pics.resize(k);
  return pics;
}

int borneNbreRaies(int n, bool harmoniques) {
  return harmoniques ? std::clamp(n, nbreHarmoniqueMin, nbreHarmoniqueMax)
                     : std::clamp(n, nbreFreqMin, nbreFreqMax);
}

int pasNbreRaies(int n, bool monte, bool harmoniques) {
  // Example: 64 goes up to 90, then 127, so two steps almost double it; down, 64 gives 45.
  const double v = monte ? n * 1.41 : n / 1.41;
  return borneNbreRaies(int(arrondiEntier(v)), harmoniques);
}

// ---------------------------------------------------------------------------

std::vector<int> voiesSpectre(const std::vector<TentreeSpectre>& entrees) {
  int premiere = -1, seconde = -1;
  for (int i = 0; i < int(entrees.size()); ++i) {
    const TentreeSpectre& e = entrees[std::size_t(i)];
    if (!e.active || !(e.etendue > 0)) continue;
    // One pass keeps the two widest swings; with strict > an earlier input keeps its place on a
    // tie.
    if (premiere < 0 || e.etendue > entrees[std::size_t(premiere)].etendue) {
      seconde = premiere;
      premiere = i;
    } else if (seconde < 0 || e.etendue > entrees[std::size_t(seconde)].etendue) {
      seconde = i;
    }
  }
  if (premiere < 0) return {6};
  std::vector<int> slots{entrees[std::size_t(premiere)].slot};
  if (seconde >= 0) slots.push_back(entrees[std::size_t(seconde)].slot);
  return slots;
}

TresultatSpectre TanalyseSpectre::calcule(const std::vector<TentreeSpectre>& entrees, int nbreAff,
                                          double deltaT, const TreglagesSpectre& reglages,
                                          TgrapheFourier& g,
                                          const std::function<int(int, int)>& affinePeriode) {
  TresultatSpectre r;
  if (nbreAff < pointsMinimum) return r;
  r.calcule = true;
  // From here every early return leaves the graph blank, unlike the short-input return above.
  for (TCourbeFourier& c : g.voieBrixo) c.active = false;
  g.FFTok = false;
  // The analysis never reads more than TFft::NMax points.
  const int n = std::min(nbreAff, TFft::NMax);
  // An input holding missing or non-finite values has no spectrum to show.
  const auto utilisable = [&](const TentreeSpectre& e) {
    if (!e.valeurs) return false;
    for (int i = 0; i < n; ++i)
      if (e.valeurs[i] == valeurAbsente || !fini(e.valeurs[i])) return false;
    return true;
  };
  std::vector<const TentreeSpectre*> choisies;
  // The order of voiesSpectre is kept, so the widest input comes first; every input of a chosen
  // slot that has only finite values is taken.
  for (const int s : voiesSpectre(entrees))
    for (const TentreeSpectre& e : entrees)
      if (e.slot == s && utilisable(e)) choisies.push_back(&e);
  if (choisies.empty() || !(deltaT > 0) || !fini(deltaT)) return r;

  const auto analyse = [&](const TentreeSpectre& e, int points, bool harmoniques) {
    const int N = fft_.spectreFFT(points, e.valeurs, harmoniques, amplitudes_);
    TCourbeFourier& c = g.voieBrixo[std::size_t(e.slot - 6)];
    for (const double v : amplitudes_)
      if (!fini(v)) return N;  // not drawn
    std::copy(amplitudes_.begin(), amplitudes_.end(), c.vecteurAff.begin());
    c.active = true;
    c.nom = e.nom;
    c.setNomUnite(e.unite);
    c.couleur = e.couleur;
    c.maxiVoie = e.Fmaxi;
    return N;
  };

  int N = 0;
  double f0 = 0;
  if (!reglages.modeHarmoniques) {
    for (const TentreeSpectre* e : choisies) N = analyse(*e, n, false);
    // f0 is the line spacing. Example: deltaT 1 ms and N 1024 give about 0.98 Hz; N comes from the
    // last input analysed.
    f0 = 1 / (deltaT * N);
    g.Trace = trRaie;
    g.NbreAff = std::min(N / 2, reglages.NbreFreqAff);
  } else {
    // The period is sought on the widest input only, then optionally refined by the caller.
    int P = fft_.chercherPeriode(n, choisies.front()->valeurs);
    if (P > 0 && affinePeriode) P = affinePeriode(choisies.front()->slot, P);
    // No period, or one needing more points than shown: the result keeps periode 0 and FFTok
    // false.
    if (P <= 0 || P + 1 > nbreAff) return r;
    r.periode = P;
    for (const TentreeSpectre* e : choisies) N = analyse(*e, P + 1, true);
    // The analysis covers P + 1 points, but f0 is 1/(deltaT·P), the fundamental. Example: P 200 at
    // 0.5 ms gives 10 Hz.
    f0 = 1 / (deltaT * P);
    g.Trace = trHisto;
    g.NbreAff = std::min(N / 2, reglages.NbreHarmoniqueAff);
  }
  bool uneCourbe = false;
  for (const TCourbeFourier& c : g.voieBrixo) uneCourbe |= c.active;
  if (!uneCourbe || !fini(f0)) return r;
  g.NbreInter = N / 2;
  // Line k lies at k·f0, for the N/2 + 1 lines from 0.
  for (int k = 0; k <= N / 2; ++k) g.voieT.vecteurAff[std::size_t(k)] = k * f0;
  // The axis ends exactly at the last line shown.
  g.voieT.maxi = g.NbreAff * f0;
  g.FFTok = r.FFTok = true;
  return r;
}
