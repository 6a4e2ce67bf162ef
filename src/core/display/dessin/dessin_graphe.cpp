/*
 * Draws the acquisition set onto a canvas. Draw sets the font and pen, calculeDisposition lays out
 * the frame, the bands and each TCourbe's scale, traceAxes draws the axes and zero lines, and
 * TraceCourbes maps the abscissa once and draws each active curve before the markers follow. The
 * dessin helpers thin the samples so that each pixel column sends at most four points to the
 * canvas (first, two extremes, last), and a thin solid copy pen turns these into vertical runs.
 * Pixel -1 from TCourbe marks a point not drawn and breaks the line there. The pen state plume_ is
 * shared across methods.
 */
#include "core/display/dessin/dessin_graphe.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/display/dessin/cadre.h"
#include "core/numbers/nombres.h"

Tcouleur Lighten(Tcouleur c, int k) {
  // k is taken mod 4, negatives wrapped, to add 64 to 256 to each component, capped at 255. k = 1
  // adds 128, while k = -1 adds 256 and gives white.
  const int ajout = ((((k % 4) + 4) % 4) + 1) * 64;
  const auto plus = [ajout](int v) { return std::min(255, v + ajout); };
  return RGB(plus(rougeDe(c)), plus(vertDe(c)), plus(bleuDe(c)));
}

namespace dessin {

namespace {

// Values of a vector; an untouched vector reads as zeros.
const double* valeursDe(const TVecteur& v) {
  // Sized TVecteur::taille, so any index below that reads 0.
  static const std::vector<double> zeros(TVecteur::taille, 0.0);
  const double* d = v.donnees();
  return d ? d : zeros.data();
}

int clampPoints(int n) { return std::clamp(n, 0, int(maxPointsBalayage)); }

}  // namespace

// Splits the pixel pairs into pieces at every -1 in x or y. Within a piece, each run in one column
// shrinks to its first point, its extremes in the order they occurred and its last point, with
// repeats dropped. fin receives each finished piece, and tampon is reused and left empty.
void reduitPolyligne(const int* x, const int* y, std::size_t n, Tpoints& tampon,
                     const std::function<void(const Tpoints&)>& fin) {
  tampon.clear();
  const auto ajoute = [&tampon](int px, int py) {
    if (tampon.empty() || tampon.back().x != px || tampon.back().y != py)
      tampon.push_back({px, py});
  };
  std::size_t i = 0;
  while (i < n) {
    const int col = x[i];
    const int premier = y[i];
    if (col == -1 || premier == -1) {
      if (!tampon.empty()) fin(tampon);
      tampon.clear();
      ++i;
      continue;
    }
    // A run of valid points in one column.
    int bas = premier, haut = premier, dernier = premier;
    std::size_t iMin = i, iMax = i;
    std::size_t j = i + 1;
    for (; j < n && x[j] == col; ++j) {
      const int v = y[j];
      // A -1 inside the column ends the run; the next outer step then closes the piece.
      if (v == -1) break;
      iMin = v < bas ? j : iMin;
      bas = v < bas ? v : bas;
      iMax = v > haut ? j : iMax;
      haut = v > haut ? v : haut;
      dernier = v;
    }
    ajoute(col, premier);
    // The extremes keep their sample order. If the minimum came first, the line goes down then up,
    // as the signal did.
    if (iMin < iMax) {
      ajoute(col, bas);
      ajoute(col, haut);
    } else {
      ajoute(col, haut);
      ajoute(col, bas);
    }
    ajoute(col, dernier);
    i = j;
  }
  if (!tampon.empty()) fin(tampon);
  tampon.clear();
}

// Records the index where each run of equal x starts, then n as the end. x = 5, 5, 6, 6, 6, 7
// gives 0, 2, 5, 6. Runs of -1 are listed too.
void debutsDeColonnes(const int* x, std::size_t n, std::vector<std::size_t>& debuts) {
  debuts.clear();
  for (std::size_t i = 0; i < n; ++i)
    if (i == 0 || x[i] != x[i - 1]) debuts.push_back(i);
  debuts.push_back(n);
}

// Does the same reduction as reduitPolyligne, but from raw values and with the column starts
// computed once for all curves. A clean run costs only four pixel conversions, whatever its
// length.
void reduitCourbe(const int* x, const std::vector<std::size_t>& debuts, double a, double b,
                  const double* v, Tpoints& tampon,
                  const std::function<void(const Tpoints&)>& fin) {
  const auto pixel = [a, b](double w) { return echellePixel::pixelLineaire(a, b, w); };
  tampon.clear();
  const auto ajoute = [&tampon](int px, int py) {
    if (tampon.empty() || tampon.back().x != px || tampon.back().y != py)
      tampon.push_back({px, py});
  };
  for (std::size_t r = 0; r + 1 < debuts.size(); ++r) {
    std::size_t i = debuts[r];
    const std::size_t e = debuts[r + 1];
    const int col = x[i];
    // The pixels of the run's extreme values are its extreme pixels, as the
    // scale is monotonic. A NaN, an infinity or an overflowing value (an
    // extreme's pixel is then -1) or a missing value (necessarily between
    // the extremes) sends the run to the exact path.
    const echellePixel::Textremes ex = echellePixel::extremes(v + i, e - i);
    const int pBas = pixel(ex.bas);
    const int pHaut = pixel(ex.haut);
    // The range test comes first, so the linear search for the marker runs only when the marker
    // could be there.
    const bool absente = ex.bas <= valeurAbsente && valeurAbsente <= ex.haut &&
                         std::find(v + i, v + e, valeurAbsente) != v + e;
    // A -1 column (abscissa not drawn) sends every point of the run to the point-by-point path,
    // where each one breaks the piece.
    if (col == -1 || ex.nan || absente || pBas == -1 || pHaut == -1) {
      // Point by point: each point not drawn ends the piece.
      while (i < e) {
        const int y = col == -1 ? -1 : pixel(v[i]);
        if (y == -1) {
          if (!tampon.empty()) fin(tampon);
          tampon.clear();
          ++i;
          continue;
        }
        int mi = y, ma = y, dernier = y;
        std::size_t j = i + 1;
        for (; j < e; ++j) {
          const int yj = pixel(v[j]);
          if (yj == -1) break;
          mi = std::min(mi, yj);
          ma = std::max(ma, yj);
          dernier = yj;
        }
        ajoute(col, y);
        ajoute(col, mi);
        ajoute(col, ma);
        ajoute(col, dernier);
        i = j;
      }
      continue;
    }
    // Fast path: first value, both extremes and last value, in that order.
    ajoute(col, pixel(v[i]));
    ajoute(col, std::min(pBas, pHaut));
    ajoute(col, std::max(pBas, pHaut));
    ajoute(col, pixel(v[e - 1]));
  }
  if (!tampon.empty()) fin(tampon);
  tampon.clear();
}

// Turns a piece into one vertical span per column (haut the smallest y, bas the largest) plus
// segments for every other jump.
void colonnesDePolyligne(const Tpoints& piece, std::vector<Tcolonne>& colonnes,
                         Tpoints& segments) {
  colonnes.clear();
  segments.clear();
  const std::size_t n = piece.size();
  std::size_t i = 0;
  bool precedente = false;
  Tpoint dernier{};
  while (i < n) {
    const int x = piece[i].x;
    Tcolonne c{x, piece[i].y, piece[i].y};
    std::size_t j = i;
    for (; j < n && piece[j].x == x; ++j) {
      c.haut = std::min(c.haut, piece[j].y);
      c.bas = std::max(c.bas, piece[j].y);
    }
    const Tpoint premier = piece[i];
    if (precedente) {
      if (std::abs(x - dernier.x) == 1) {
        // A steep step between neighbouring columns is drawn, as the
        // raster line does it, in the left column up to the row before the
        // right end, which keeps only its own pixel.
        const bool gaucheAvant = dernier.x < x;
        Tcolonne& gauche = gaucheAvant ? colonnes.back() : c;
        const int yGauche = gaucheAvant ? dernier.y : premier.y;
        const int yDroite = gaucheAvant ? premier.y : dernier.y;
        // If the left column ends at y 10 and the right one starts at y 20, the left span reaches
        // down to at least 19.
        if (yDroite > yGauche)
          gauche.bas = std::max(gauche.bas, yDroite - 1);
        else if (yDroite < yGauche)
          gauche.haut = std::min(gauche.haut, yDroite + 1);
      } else {
        // Columns more than one apart, or a column visited again, are joined by a segment from the
        // last point to the next first point.
        segments.push_back(dernier);
        segments.push_back(premier);
      }
    }
    colonnes.push_back(c);
    dernier = piece[j - 1];
    precedente = true;
    i = j;
  }
}

std::array<double, 144> noyauSinc(int d) {
  const auto sinc = [](double t) {
    const double s = std::sin(t) / t;
    // At t = 0, sin(t)/t is NaN; the limit 1 is used instead.
    return std::isfinite(s) ? s : 1.0;
  };
  std::array<double, 144> K{};
  K[0] = 1;
  // K[0] is 1 and K at multiples of d is near zero, so an output at an original sample reproduces
  // it.
  for (int i = 1; i < 144; ++i) K[std::size_t(i)] = sinc(M_PI * i / d) * sinc(M_PI * i / (5.0 * d));
  return K;
}

int interpoleSinc(const double* x, const double* y, int n, TVecteur& xs, TVecteur& ys) {
  n = clampPoints(n);
  if (n == 0) return 0;
  std::copy_n(x, n, xs.data());
  std::copy_n(y, n, ys.data());
  // Fewer than 12 samples are copied and left uninterpolated.
  if (n < 12) return n;
  int d = 12;
  while (d * n > 2048 && d > 2) --d;
  if (d * n > 2048) return n;
  const std::array<double, 144> K = noyauSinc(d);
  double* ax = xs.data();
  double* ay = ys.data();
  const double x0 = x[0];
  // The abscissa is resampled evenly between the first and last x, whatever the original spacing.
  const double pas = (x[n - 1] - x[0]) / (double(n - 1) * d);
  const bool absente = std::any_of(y, y + n, [](double v) { return v == valeurAbsente; });
  for (int k = 0; k < d * n; ++k) {
    ax[k] = x0 + k * pas;
    // A window of 11 samples is centred near k/d and shifted back inside at the end of the data.
    int o = std::max(0, int(arrondiEntier(double(k) / d)) - 5);
    int u = o + 10;
    if (u >= n) {
      o = std::max(0, n - 11);
      u = n - 1;
    }
    double s = 0;
    bool manque = false;
    for (int v = o; v <= u; ++v) {
      const int idx = std::abs(d * v - k);
      if (idx >= 144) continue;
      if (absente && y[v] == valeurAbsente) {
        manque = true;
        break;
      }
      s += y[v] * K[std::size_t(idx)];
    }
    // A missing sample would otherwise enter the sum as 1e-26.
    ay[k] = manque ? valeurAbsente : s;
  }
  return d * n;
}

int tailleFonte(int H, int pixelsParPouce, bool impression) {
  // A non-positive resolution is treated as 96.
  if (pixelsParPouce <= 0) pixelsParPouce = 96;
  // H = 25 at 96 dpi gives 1800/96 = 18 points. H = 13 gives 9, made even to 8, which is also the
  // minimum. The maximum is 18 on screen and 24 printed.
  int t = (H * 72) / pixelsParPouce;
  t -= t % 2;
  t = std::max(t, 8);
  return std::min(t, impression ? 24 : 18);
}

}  // namespace dessin

using dessin::valeursDe;

// ---------------------------------------------------------------------------

void TdessinGraphe::plume(Tcouleur c, int largeur, TstylePlume style, TmodePlume mode) {
  // plume_ mirrors the canvas pen, so later calls can read or change parts of it.
  plume_ = Tplume{c, largeur, style, mode};
  Canvas->setPlume(plume_);
}

// Keeps the colour. Printing uses a width of 3.
void TdessinGraphe::PenDefault() {
  plume_.mode = pmCopy;
  plume_.style = psSolid;
  plume_.largeur = source.impression ? 3 : 1;
  Canvas->setPlume(plume_);
}

void TdessinGraphe::SetHauteurFonte(int H) {
  Tfonte f;
  f.nom = source.nomFonte;
  f.taille = dessin::tailleFonte(H, Canvas->pixelsParPouce(), source.impression);
  f.couleur = couleurDe(source.couleurTexte);
  Canvas->setFonte(f);
  // The size of an "A" sets HautCarac and LargCarac for the layout, and Marge is half a character
  // width.
  HautCarac = Canvas->hauteurTexte("A");
  LargCarac = Canvas->largeurTexte("A");
  Marge = LargCarac / 2;
}

TCourbe* TdessinGraphe::courbe(int slot) const {
  // The TCourbe is attached again on every call, so it always refers to the slot's current
  // channel. A slot with no channel gives null.
  Tvoie* v = source.voie(slot);
  if (!v) return nullptr;
  TCourbe& c = courbes_[std::size_t(slot)];
  c.attache(*v);
  return &c;
}

std::vector<int> TdessinGraphe::slotsCourbes() const {
  std::vector<int> s;
  // Active slots from 2 up, except the abscissa; slot 1 is never drawn as a curve.
  for (int i = 2; i <= nbreSlots; ++i) {
    const Tvoie* c = source.voie(i);
    if (c && c->active && i != source.voieAbscisse) s.push_back(i);
  }
  return s;
}

void TdessinGraphe::Draw() {
  if (!Canvas) return;
  // The font comes first, since the layout depends on the character size. The layout then sets the
  // scales that the axes and curves need.
  SetHauteurFonte((LimiteFenetre.Bottom - LimiteFenetre.Top) / 30);
  PenDefault();
  const Tvoie* v1 = source.voie(1);
  plume(couleurDe(v1 ? v1->couleur : clNoir), 1);
  Canvas->setPinceau(Tpinceau{clBlanc, false});
  calculeDisposition();
  traceAxes();
  TraceCourbes();
  if (source.ListeRepere)
    for (TrepereDessin& r : *source.ListeRepere) TraceRepere(r);
  // A full redraw wipes the XOR crosshair, so it no longer counts as drawn.
  ReticuleTrace = false;
}

void TdessinGraphe::calculeDisposition() {
  const std::vector<int> courbes = slotsCourbes();
  // Every drawn curve needs a band, the ultrasound slot 12 included.
  NbreCourbe = int(courbes.size());
  const int k = source.courbesSeparees ? std::max(1, NbreCourbe) : 1;
  const TcadreTrace cadre = cadreTrace(LimiteFenetre, HautCarac, LargCarac, Marge, NbreCourbe,
                                       source.courbesSeparees, source.avecAxeVertical);
  LimiteCourbe = cadre.LimiteCourbe;
  avecAxeX = cadre.avecAxeX;
  avecAxeY = cadre.avecAxeY;
  grandAxeX = cadre.grandAxeX;
  grandAxeY = cadre.grandAxeY;

  // Every slot first spans the whole area. Separate bands then overwrite this for the drawn curves
  // only.
  for (int i = 1; i <= nbreSlots; ++i) {
    if (TCourbe* c = courbe(i)) {
      c->courbeTop = LimiteCourbe.Top;
      c->courbeBottom = LimiteCourbe.Bottom;
    }
  }
  if (source.courbesSeparees) {
    int n = 0;
    for (int s : courbes) {
      TCourbe* c = courbe(s);
      bandeCourbe(LimiteCourbe, Marge, k, n++, c->courbeTop, c->courbeBottom);
    }
  }

  // A reversed or empty range would give an infinite scale.
  const auto normalise = [](Tvoie& c) {
    if (c.Fmaxi < c.Fmini) std::swap(c.Fmini, c.Fmaxi);
    if (!(c.Fmaxi != c.Fmini) || !std::isfinite(c.Fmaxi - c.Fmini)) {
      if (!std::isfinite(c.Fmini)) c.Fmini = 0;
      c.Fmaxi = c.Fmini + 1;
    }
  };

  if (TCourbe* x = courbe(source.voieAbscisse)) {
    normalise(x->voie());
    // A width of 600 for a range of 0..10 gives a = 60 pixels per unit, with b placing Fmini on
    // the left edge.
    x->a = (LimiteCourbe.Right - LimiteCourbe.Left) / (x->voie().Fmaxi - x->voie().Fmini);
    x->b = LimiteCourbe.Left - x->voie().Fmini * x->a;
    x->setDelta(grandAxeX, x->voie().Fmini, x->voie().Fmaxi);
  }
  const int nAff = dessin::clampPoints(source.NbreAff);
  for (int s : courbes) {
    TCourbe& c = *courbe(s);
    normalise(c.voie());
    // Slots 6 to 10 always refresh their zoom range; other slots do so only with loupeAuto.
    if ((s >= 6 && s <= 10) || source.loupeAuto) c.chercheMinmax(nAff, c.miniLoupe, c.maxiLoupe);
    double mi = c.voie().Fmini, ma = c.voie().Fmaxi;
    // The zoom range is used only with more than 16 points and when it is not empty.
    if (source.loupeAuto && nAff > 16 && c.maxiLoupe > c.miniLoupe) {
      mi = c.miniLoupe;
      ma = c.maxiLoupe;
    }
    // a is negative since pixels grow downwards. A band of 100..300 for 0..10 gives a = -20 and b
    // = 300, so 10 maps to 100.
    c.a = (c.courbeTop - c.courbeBottom) / (ma - mi);
    c.b = c.courbeBottom - mi * c.a;
    // The graduation follows the channel range even when the scale is zoomed.
    c.setDelta(grandAxeY, c.voie().Fmini, c.voie().Fmaxi);
  }
}

std::string TdessinGraphe::etiquette(const TCourbe& c, double g, double fraction) const {
  // Values tiny next to the range print as 0, which hides rounding residue. With fraction 1/100
  // and a span of 10, any |g| < 0.1 becomes 0.
  if (std::fabs(g) < std::fabs(c.voie().Fmaxi - c.voie().Fmini) * fraction) g = 0;
  if (c.axeDateTime) return formatDuree(g);
  return c.FormatAxe(g / c.exposant);
}

void TdessinGraphe::fleche(int x, int y, int dx, int dy) {
  // Two strokes back from the tip, 3 x Marge long and Marge wide.
  const int l = 3 * Marge;
  // dx or dy (±1) gives the direction the arrow points.
  if (dx != 0) {
    Canvas->ligne(x, y, x - dx * l, y - Marge);
    Canvas->ligne(x, y, x - dx * l, y + Marge);
  } else {
    Canvas->ligne(x, y, x - Marge, y - dy * l);
    Canvas->ligne(x, y, x + Marge, y - dy * l);
  }
}

void TdessinGraphe::traceAxes() {
  if (avecAxeX) traceAxeX();
  const std::vector<int> courbes = slotsCourbes();
  std::vector<bool> avecAxe(courbes.size(), false);
  // On separate bands every curve gets a left axis. When curves share one band, the first gets a
  // left axis, the second a right one, and the others only a zero line.
  if (avecAxeY) {
    if (source.courbesSeparees) {
      for (std::size_t i = 0; i < courbes.size(); ++i) {
        traceAxeVertical(*courbe(courbes[i]), false, true);
        avecAxe[i] = true;
      }
    } else {
      if (!courbes.empty()) {
        traceAxeVertical(*courbe(courbes[0]), false, false);
        avecAxe[0] = true;
      }
      if (courbes.size() > 1) {
        traceAxeVertical(*courbe(courbes[1]), true, false);
        avecAxe[1] = true;
      }
    }
  }
  // An axis already drew its curve's zero line.
  for (std::size_t i = 0; i < courbes.size(); ++i)
    if (!avecAxe[i]) traceZero(*courbe(courbes[i]));
  PenDefault();
}

void TdessinGraphe::traceZero(TCourbe& c) {
  const int y = c.XWindow(0);
  // The zero line is drawn only strictly inside the curve's band.
  if (y == -1 || y <= c.courbeTop || y >= c.courbeBottom) return;
  plume(couleurDe(c.voie().couleur), 1, psSolid);
  Canvas->ligne(LimiteCourbe.Left, y, LimiteCourbe.Right, y);
}

void TdessinGraphe::traceAxeX() {
  TCourbe* x = courbe(source.voieAbscisse);
  if (!x) return;
  const Tcouleur coul = couleurDe(x->voie().couleur);
  const int yAxe = LimiteCourbe.Bottom;
  plume(coul, 1, psDash);
  // On a linear abscissa, a dashed vertical marks x = 0 when it falls inside the frame.
  if (!x->voie().axeLog) {
    const int x0 = x->XWindow(0);
    if (x0 != -1 && x0 > LimiteCourbe.Left && x0 < LimiteCourbe.Right)
      Canvas->ligne(x0, LimiteCourbe.Top, x0, LimiteCourbe.Bottom);
  }
  plume(coul, 1);
  Canvas->ligne(LimiteFenetre.Left, yAxe, LimiteFenetre.Right - 1, yAxe);
  fleche(LimiteFenetre.Right - 1, yAxe, 1, 0);

  const auto graduation = [&](int xi, bool grille) {
    if (grille) {
      plume(coul, 1, psDot);
      Canvas->ligne(xi, LimiteCourbe.Top, xi, yAxe);
      plume(coul, 1);
    } else {
      Canvas->ligne(xi, yAxe, xi, yAxe + Marge);
    }
  };
  const int yTexte = yAxe + Marge;
  if (x->voie().axeLog) {
    // Fmini and Fmaxi are decade exponents; the scale is on log10 values.
    const int kDebut = int(std::floor(x->voie().Fmini));
    const int kFin = int(std::floor(x->voie().Fmaxi));
    const bool detail = x->voie().Fmaxi - x->voie().Fmini <= 3;
    const auto px = [&](double lg) { return int(arrondiEntier(x->a * lg + x->b)); };
    int dernierLabel = -1000000;
    // One labelled tick per decade, capped at 400 decades.
    for (int k = kDebut; k <= kFin && k - kDebut < 400; ++k) {
      const int xi = px(k);
      if (xi >= LimiteCourbe.Left && xi <= LimiteCourbe.Right) {
        graduation(xi, source.avecGrille);
        const std::string t = x->voie().formatUnite(std::pow(10.0, k));
        const int l = Canvas->largeurTexte(t);
        Canvas->texte(xi - l / 2, yTexte, t);
        dernierLabel = xi;
      }
      const int suivante = px(k + 1);
      // Minor ticks sit at log10(2..9). Over three decades or less they become full graduations,
      // labelled when they are more than four characters from the previous label, the next decade
      // and the right edge.
      for (int m = 2; m <= 9; ++m) {
        const int xm = px(k + std::log10(double(m)));
        if (xm <= LimiteCourbe.Left || xm >= LimiteCourbe.Right) continue;
        if (!detail) {
          Canvas->ligne(xm, yAxe, xm, yAxe + Marge);
          continue;
        }
        graduation(xm, source.avecGrille);
        if (xm - dernierLabel > 4 * LargCarac && suivante - xm > 4 * LargCarac &&
            LimiteCourbe.Right - xm > 4 * LargCarac) {
          const std::string t = std::to_string(m);
          Canvas->texte(xm - Canvas->largeurTexte(t) / 2, yTexte, t);
          dernierLabel = xm;
        }
      }
    }
  } else if (x->deltaAxe > 0) {
    // At most 1000 ticks, from pointDebut up to but excluding Fmaxi.
    for (int i = 0; i < 1000; ++i) {
      const double g = x->pointDebut + i * x->deltaAxe;
      if (!(g < x->voie().Fmaxi)) break;
      const int xi = x->XWindow(g);
      if (xi == -1 || xi <= LimiteCourbe.Left || xi >= LimiteCourbe.Right) continue;
      graduation(xi, source.avecGrille);
      // Ticks at the edges get no label, so the text stays inside the window.
      if (xi > LimiteCourbe.Left + Marge && xi < LimiteFenetre.Right - 2 * LargCarac) {
        const std::string t = etiquette(*x, g, 1.0 / 100);
        Canvas->texte(xi - Canvas->largeurTexte(t) / 2, yTexte, t);
      }
    }
  }
  const std::string titre = x->axeDateTime ? x->voie().nom : x->voie().NomAxe(x->exposant);
  Canvas->texte(LimiteFenetre.Left, yTexte, titre);
}

void TdessinGraphe::traceAxeVertical(TCourbe& c, bool droite, bool separees) {
  const Tcouleur coul = couleurDe(c.voie().couleur);
  const int xAxe = droite ? LimiteCourbe.Right : LimiteCourbe.Left;
  // Ticks and labels stand outside the plotting area.
  const int dehors = droite ? Marge : -Marge;
  traceZero(c);
  plume(coul, 1);
  Canvas->ligne(xAxe, c.courbeBottom, xAxe, c.courbeTop);
  fleche(xAxe, c.courbeTop, 0, -1);
  // On separate bands, labels stay one more character height clear of the band top.
  const int hautLabel = c.courbeTop + Marge + (separees ? HautCarac : 0);
  for (int i = 0; i < 1000 && c.deltaAxe > 0; ++i) {
    const double g = c.pointDebut + i * c.deltaAxe;
    if (!(g < c.voie().Fmaxi)) break;
    const int y = c.XWindow(g);
    if (y == -1 || y <= c.courbeTop || y >= c.courbeBottom) continue;
    if (source.avecGrille) {
      plume(coul, 1, psDot);
      Canvas->ligne(LimiteCourbe.Left, y, LimiteCourbe.Right, y);
      plume(coul, 1);
    } else {
      Canvas->ligne(xAxe, y, xAxe + dehors, y);
    }
    // Right-axis labels are drawn for every tick. Left labels are skipped near the band ends and
    // within Marge of the frame bottom.
    if (droite) {
      Canvas->texte(xAxe + Marge, y - HautCarac / 2, etiquette(c, g, 1.0 / 1000));
    } else if (y > hautLabel && y < c.courbeBottom - Marge &&
               std::abs(y - LimiteCourbe.Bottom) > Marge) {
      const std::string t = etiquette(c, g, 1.0 / 1000);
      Canvas->texte(xAxe - Marge - Canvas->largeurTexte(t), y - HautCarac / 2, t);
    }
  }
  const std::string titre = c.voie().NomAxe(c.exposant);
  if (droite) {
    Canvas->texte(xAxe + Marge, LimiteFenetre.Top, titre);
    return;
  }
  // Superposed curves have their band top one margin below the window top.
  Canvas->texte(std::max(LimiteFenetre.Left, xAxe - Canvas->largeurTexte(titre)),
                std::max(LimiteFenetre.Top, c.courbeTop - HautCarac), titre);
}

// ---------------------------------------------------------------------------

void TdessinGraphe::TraceCourbes() {
  if (!Canvas) return;
  PenDefault();
  const int n = dessin::clampPoints(source.NbreAff);
  // The abscissa pixels and their column starts are computed once and shared by the line of every
  // curve. The threshold is drawn even when there are no points.
  if (const TCourbe* x = courbe(source.voieAbscisse); n > 0 && x) {
    xAbscisse_.resize(std::size_t(n));
    x->XWindowBloc(valeursDe(x->voie().vecteurAff), xAbscisse_.data(), std::size_t(n));
    dessin::debutsDeColonnes(xAbscisse_.data(), std::size_t(n), debutsAbscisse_);
    for (int s : slotsCourbes()) traceCourbe(s);
  }
  traceSeuil();
}

// Maps its own abscissa for vectors other than vecteurAff, such as old pages and the sinc vectors.
void TdessinGraphe::tracePolyligne(const TCourbe& abscisse, const double* x, const TCourbe& c,
                                   const double* y, int n) {
  n = dessin::clampPoints(n);
  xs_.resize(std::size_t(n));
  abscisse.XWindowBloc(x, xs_.data(), std::size_t(n));
  dessin::debutsDeColonnes(xs_.data(), std::size_t(n), debuts_);
  tracePolyligne(xs_.data(), debuts_, c, y, n);
}

void TdessinGraphe::tracePolyligne(const int* xpix, const std::vector<std::size_t>& debuts,
                                   const TCourbe& c, const double* y, int n) {
  n = dessin::clampPoints(n);
  // A thin solid pen in copy mode paints each column as one run.
  const bool parColonnes = plume_.largeur <= 1 && plume_.style == psSolid && plume_.mode == pmCopy;
  const auto trace = [this, parColonnes](const dessin::Tpoints& p) {
    if (parColonnes) {
      dessin::colonnesDePolyligne(p, colonnes_, segments_);
      Canvas->colonnes(colonnes_.data(), colonnes_.size());
      for (std::size_t k = 0; k + 1 < segments_.size(); k += 2)
        Canvas->ligne(segments_[k].x, segments_[k].y, segments_[k + 1].x, segments_[k + 1].y);
    } else if (p.size() == 1) {
      Canvas->ligne(p[0].x, p[0].y, p[0].x, p[0].y);
    } else {
      Canvas->polyligne(p.data(), p.size());
    }
  };
  // The fast reduction applies a and b directly, which holds only on a linear y axis; a log axis
  // goes through XWindowBloc.
  if (parColonnes && !c.voie().axeLog) {
    dessin::reduitCourbe(xpix, debuts, c.a, c.b, y, tampon_, trace);
  } else {
    ys_.resize(std::size_t(n));
    c.XWindowBloc(y, ys_.data(), std::size_t(n));
    dessin::reduitPolyligne(xpix, ys_.data(), std::size_t(n), tampon_, trace);
  }
}

void TdessinGraphe::traceCourbe(int slot) {
  TCourbe& c = *courbe(slot);
  const TCourbe& x = *courbe(source.voieAbscisse);
  const int n = dessin::clampPoints(source.NbreAff);
  const sTrace& tr = source.Trace;
  const bool pointParPoint =
      (source.ModeAcq == AcqClavier || source.ModeAcq == AcqPoint) && n < 32;

  if (source.remanence && source.ModeAcq == AcqTemps) {
    // Old pages are drawn from 1 to nbre, each with a colour and style from g wrapped mod 15. With
    // premierePage 2 and p = 3, g = 14, so the colour gets 192 lighter and the style index is 3.
    const int nbre = std::clamp(source.nbrePages, 0, nbrePagesMax - 1);
    for (int p = 1; p <= nbre; ++p) {
      int g = source.premierePage - p;
      if (g < 0) g += 15;
      plume(couleurDe(Lighten(c.voie().couleur, g)), std::max(1, source.largeurLigne),
            TstylePlume(std::clamp(g / 4, 0, 3)));
      const std::size_t ip = std::size_t(p);
      tracePolyligne(x, valeursDe(x.voie().oldVecteur[ip]), c, valeursDe(c.voie().oldVecteur[ip]),
                     source.oldNbre[ip]);
    }
  }

  const Tcouleur coul = couleurDe(c.voie().couleur);
  plume(coul, source.largeurLigne);
  const double* vx = valeursDe(x.voie().vecteurAff);
  const double* vy = valeursDe(c.voie().vecteurAff);
  if (tr.contient(trLigne)) {
    // When points are drawn too, the line is lightened one step and the markers keep the full
    // colour.
    if (tr.contient(trPoint)) plume(couleurDe(Lighten(c.voie().couleur, 1)), source.largeurLigne);
    tracePolyligne(xAbscisse_.data(), debutsAbscisse_, c, vy, n);
    plume(coul, source.largeurLigne);
  }
  if (tr.contient(trPoint)) {
    const bool plein = c.voie().Motif == mCerclePlein || c.voie().Motif == mCarrePlein;
    Canvas->setPinceau(Tpinceau{coul, plein});
    // With fewer than 32 points in keyboard or point mode, markers use a pen at least 3 wide.
    if (pointParPoint && plume_.largeur < 3) plume(coul, 3);
    for (int i = 0; i < n; ++i) {
      const int xi = x.XWindow(vx[i]);
      const int yi = c.XWindow(vy[i]);
      if (xi != -1 && yi != -1) TraceMotif(xi, yi, c.voie().Motif);
    }
    Canvas->setPinceau(Tpinceau{clBlanc, false});
    plume(coul, source.largeurLigne);
  }
  if (tr.contient(trSpiro)) traceSpiro(c);
  // Sinc interpolation is drawn only when every point is displayed.
  if (tr.contient(trSinc) && n == source.NbreInter) {
    const Tcouleur cs = tr.contient(trPoint) && tr.contient(trLigne) ? Lighten(c.voie().couleur, 2)
                                                                      : Lighten(c.voie().couleur, 1);
    traceSinc(c, couleurDe(cs));
    plume(coul, source.largeurLigne);
  }
  if (tr.contient(trPalier)) tracePaliers(c);
  if (tr.contient(trCardiaque) && slot == 5) traceCardiaque();
  PenDefault();
}

void TdessinGraphe::traceSpiro(TCourbe& c) {
  const TCourbe* temps = courbe(1);
  const TCourbe& x = *courbe(source.voieAbscisse);
  const int n = dessin::clampPoints(source.NbreAff);
  if (!temps || n < 1) return;
  const double* t = valeursDe(temps->voie().vecteurAff);
  const double* v = valeursDe(c.voie().vecteurAff);
  const double T = t[n - 1] - t[0];
  if (!(T > 0) || !std::isfinite(T)) return;
  // DeltaSpiro is kept between T/64 and T/4, otherwise reset to T/8. For T = 8 s, a value of 0.05
  // is below 0.125, so it becomes 1.
  if (T / 64 > DeltaSpiro || DeltaSpiro > T / 4) DeltaSpiro = T / 8;
  const int y0 = c.XWindow(0);
  const long nbre = long(std::floor(T / DeltaSpiro));
  int i = 0;
  // nbre + 1 windows, the last clipped at the final time. Each draws a bar from zero to the mean
  // of its non-missing samples; a window with none gives 0.
  for (long j = 0; j <= nbre; ++j) {
    const double debut = t[0] + double(j) * DeltaSpiro;
    const double fin = std::min(debut + DeltaSpiro, t[n - 1]);
    double somme = 0;
    int compte = 0;
    while (i < n && t[i] < fin) {
      if (v[i] != valeurAbsente) {
        somme += v[i];
        ++compte;
      }
      ++i;
    }
    const double moyenne = compte > 0 ? somme / compte : somme;
    const int x1 = x.XWindow(debut);
    const int x2 = x.XWindow(fin);
    const int y = c.XWindow(moyenne);
    if (x1 == -1 || x2 == -1 || y == -1 || y0 == -1) continue;
    Canvas->rectangle(Trect{std::min(x1, x2), std::min(y, y0), std::max(x1, x2) + 1,
                            std::max(y, y0) + 1});
  }
}

void TdessinGraphe::traceSinc(TCourbe& c, Tcouleur couleur) {
  TCourbe& x = *courbe(source.voieAbscisse);
  const int n = dessin::clampPoints(source.NbreAff);
  // Overwrites the vecteurSinc of both channels, then draws that interpolated curve.
  const int m = dessin::interpoleSinc(valeursDe(x.voie().vecteurAff), valeursDe(c.voie().vecteurAff), n,
                                      x.voie().vecteurSinc, c.voie().vecteurSinc);
  plume(couleur, source.largeurLigne);
  tracePolyligne(x, valeursDe(x.voie().vecteurSinc), c, valeursDe(c.voie().vecteurSinc), m);
}

void TdessinGraphe::tracePaliers(const TCourbe& c) {
  const TCourbe& x = *courbe(source.voieAbscisse);
  const int n = dessin::clampPoints(source.NbreAff);
  const double* vx = valeursDe(x.voie().vecteurAff);
  const double* vy = valeursDe(c.voie().vecteurAff);
  // Each value is drawn as a horizontal step up to the next abscissa; the risers are not drawn.
  for (int i = 0; i + 1 < n; ++i) {
    const int x1 = x.XWindow(vx[i]);
    const int y = c.XWindow(vy[i]);
    const int x2 = x.XWindow(vx[i + 1]);
    if (x1 != -1 && y != -1 && x2 != -1) Canvas->ligne(x1, y, x2, y);
  }
}

void TdessinGraphe::traceCardiaque() {
  const TCourbe* f = courbe(5);
  const TCourbe* x = courbe(source.voieAbscisse);
  if (!f || !x || !source.vecteurTemps) return;
  const int n = dessin::clampPoints(source.NbreAff);
  const double* t = valeursDe(*source.vecteurTemps);
  const int y1 = f->XWindow(0);
  // The red marks span from 0 to two thirds of slot 5's Fmaxi, one at each time of vecteurTemps on
  // the abscissa scale.
  const int y2 = f->XWindow(f->voie().Fmaxi * 2 / 3);
  if (y1 == -1 || y2 == -1) return;
  plume(couleurDe(clRouge), 1);
  for (int i = 0; i < n; ++i) {
    const int xi = x->XWindow(t[i]);
    if (xi != -1) Canvas->ligne(xi, y1, xi, y2);
  }
}

void TdessinGraphe::traceSeuil() {
  // Drawn only with threshold synchro in the AcqTemps or AcqUnMega modes.
  if (!source.synchroSeuil || (source.ModeAcq != AcqTemps && source.ModeAcq != AcqUnMega)) return;
  const TCourbe* s = courbe(source.voieSynchro);
  if (!s) return;
  const int y = s->XWindow(source.seuilSynchroReal);
  if (y == -1) return;
  const Tcouleur coul = couleurDe(s->voie().couleur);
  plume(coul, 1, psDashDot);
  // The line starts 16 pixels left of the frame to leave room for the up (rising) or down arrow.
  Canvas->ligne(LimiteCourbe.Left - 16, y, LimiteCourbe.Right, y);
  Tfonte f;
  f.nom = source.nomFonte;
  f.taille = dessin::tailleFonte((LimiteFenetre.Bottom - LimiteFenetre.Top) / 30,
                                 Canvas->pixelsParPouce(), source.impression);
  f.couleur = coul;
  Canvas->setFonte(f);
  Canvas->texte(LimiteCourbe.Left - 16, y - 8, source.montant ? "\u2191" : "\u2193");
  // The font is set back to the text colour after the arrow.
  f.couleur = couleurDe(source.couleurTexte);
  Canvas->setFonte(f);
  PenDefault();
}

void TdessinGraphe::TraceMotif(int xi, int yi, Tmotif motif) {
  const int d = source.dimPoint;
  switch (motif) {
    case mCroix:
      Canvas->ligne(xi - d, yi, xi + d, yi);
      Canvas->ligne(xi, yi - d, xi, yi + d);
      break;
    case mCroixDiag:
      Canvas->ligne(xi - d, yi - d, xi + d, yi + d);
      Canvas->ligne(xi - d, yi + d, xi + d, yi - d);
      break;
    case mCarre:
    case mCarrePlein:
      Canvas->rectangle(Trect{xi - d, yi - d, xi + d, yi + d});
      break;
    case mLosange: {
      const Tpoint p[5] = {{xi - d, yi}, {xi, yi - d}, {xi + d, yi}, {xi, yi + d}, {xi - d, yi}};
      Canvas->polyligne(p, 5);
      break;
    }
    case mCercle:
    case mCerclePlein:
      Canvas->ellipse(Trect{xi - d, yi - d, xi + d + 1, yi + d + 1});
      break;
    default:
      break;
  }
}

void TdessinGraphe::TraceUnPoint(int slot) {
  const TCourbe* c = courbe(slot);
  const TCourbe* x = courbe(source.voieAbscisse);
  if (!Canvas || !c || !x) return;
  // Draws the single latest point, valeurAff, on both scales.
  const int xi = x->XWindow(x->voie().valeurAff);
  const int yi = c->XWindow(c->voie().valeurAff);
  if (xi == -1 || yi == -1) return;
  const bool epais = (source.ModeAcq == AcqClavier || source.ModeAcq == AcqPoint) &&
                     source.NbreAff < 32;
  plume(couleurDe(c->voie().couleur), epais ? 3 : std::max(1, source.largeurLigne));
  const bool plein = c->voie().Motif == mCerclePlein || c->voie().Motif == mCarrePlein;
  Canvas->setPinceau(Tpinceau{couleurDe(c->voie().couleur), plein});
  TraceMotif(xi, yi, c->voie().Motif);
  Canvas->setPinceau(Tpinceau{clBlanc, false});
  PenDefault();
}

void TdessinGraphe::TraceReticule(int slot) {
  const TCourbe* c = courbe(slot);
  const TCourbe* x = courbe(source.voieAbscisse);
  if (!Canvas || !c || !x) return;
  const int xi = x->XWindow(x->voie().valeurAff);
  const int yi = c->XWindow(c->voie().valeurAff);
  if (xi == -1 || yi == -1) return;
  // Only the colour changes; the width and XOR mode stay as set by basculeReticule.
  plume_.couleur = couleurDe(c->voie().couleur);
  Canvas->setPlume(plume_);
  Canvas->ligne(xi - 10, yi, xi + 10, yi);
  Canvas->ligne(xi, yi - 10, xi, yi + 10);
}

void TdessinGraphe::basculeReticule(const std::function<void()>& avantTrace) {
  if (!Canvas) return;
  // With pmNotXor, a second pass erases the first, so each call toggles the crosshair. avantTrace
  // runs only before drawing, not before erasing.
  if (!ReticuleTrace && avantTrace) avantTrace();
  plume(plume_.couleur, 3, psSolid, pmNotXor);
  for (int s : slotsCourbes()) TraceReticule(s);
  ReticuleTrace = !ReticuleTrace;
  PenDefault();
}

void TdessinGraphe::rafraichitValeursReticule() {
  // Slots 1 to 5 are set to their Fmini.
  for (int s = 1; s <= 5; ++s)
    if (Tvoie* c = source.voie(s)) c->valeurAff = c->Fmini;
  for (int s = 6; s <= 10; ++s) {
    if (Tvoie* c = source.voie(s)) {
      const double v = c->ValeurCourante;
      // A value strictly inside the range is kept; otherwise the middle is used. A range of 0..10
      // with ValeurCourante 12 gives 5.
      c->valeurAff = v != valeurAbsente && v > c->Fmini && v < c->Fmaxi ? v
                                                                       : (c->Fmini + c->Fmaxi) / 2;
    }
  }
}

void TdessinGraphe::TraceRepere(TrepereDessin& r) {
  const TCourbe* t = courbe(1);
  if (!Canvas || !t) return;
  const int x = t->XWindow(r.Valeur);
  if (x == -1) return;
  plume(couleurDe(clBleu), 1, psDash);
  Canvas->ligne(x, LimiteCourbe.Top, x, LimiteCourbe.Bottom);
  PenDefault();
  const int l = Canvas->largeurTexte(r.texte);
  // The label box is stored in r: centred on the line, a quarter of the way down the frame, and at
  // least 80 pixels wide.
  r.boiteGauche = x - l / 2;
  r.boiteHaut = (3 * LimiteCourbe.Top + LimiteCourbe.Bottom) / 4;
  r.boiteLargeur = l < 80 ? 80 : l;
}
