/*
 * Turns the last drawing's layout and the channel panel's state into plain geometry, with no state
 * of its own. pointProche, lignesDeclenchement and the cursor tests read the drawn curves' pixel
 * mappings (XWindow, XMonde), where -1 means off the axis. The window calls lignesDeclenchement
 * once per layout and passes its result to curseurAuClic or survol. The layout functions return
 * one box per listed channel from the window size and the active flags.
 */
#include "core/display/interaction/interaction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/numbers/nombres.h"

TpointProche pointProche(const TdessinGraphe& d, int x, int y) {
  TpointProche p;
  // Clicks within 4 pixels above the horizontal axis, or below it, find no point.
  if (y > d.LimiteCourbe.Bottom - 4) return p;
  const TsourceDessin& s = d.source;
  const TCourbe* abscisse = d.courbe(s.voieAbscisse);
  if (!abscisse) return p;
  const double* xs = abscisse->voie().vecteurAff.donnees();
  struct Entree {
    int slot;
    const TCourbe* c;
    const double* v;
  };
  std::vector<Entree> entrees;
  for (int slot = 6; slot <= 10; ++slot) {
    const TCourbe* c = d.courbe(slot);
    const double* v = c ? c->voie().vecteurAff.donnees() : nullptr;
    // Inputs without display data are left out, so the inner loop can index v without a check.
    if (c && c->voie().active && v) entrees.push_back({slot, c, v});
  }
  if (!xs || entrees.empty()) return p;
  const int n = std::clamp(s.NbreAff, 0, int(maxPointsBalayage));
  // Starting at 32 keeps only points closer than 32 pixels; strict comparisons keep the earlier
  // index and the lower slot on ties.
  int meilleur = 32;
  for (int i = 0; i < n; ++i) {
    const int xi = abscisse->XWindow(xs[i]);
    if (xi == -1) continue;
    const int dx = std::abs(xi - x);
    // No ordinate can bring a point this far across closer.
    if (dx >= meilleur) continue;
    for (const Entree& e : entrees) {
      const int yi = e.c->XWindow(e.v[i]);
      if (yi == -1) continue;
      const int dist = dx + std::abs(yi - y);
      if (dist < meilleur) {
        meilleur = dist;
        p = TpointProche{i, e.slot, xi, yi};
      }
    }
  }
  return p;
}

TlignesDeclenchement lignesDeclenchement(const TdessinGraphe& d, bool modeDeplacable,
                                         bool preAcqPermise, bool preAcqFixee) {
  TlignesDeclenchement l;
  const TsourceDessin& s = d.source;
  l.deplacables = modeDeplacable;
  l.seuil = s.synchroSeuil;
  l.preAcq = preAcqPermise && preAcqFixee;
  // xZero stays -1 when there is no abscissa curve; pres treats -1 as never near.
  if (const TCourbe* a = d.courbe(s.voieAbscisse)) l.xZero = a->XWindow(0);
  if (l.seuil)
    if (const TCourbe* c = d.courbe(s.voieSynchro)) l.ySeuil = c->XWindow(s.seuilSynchroReal);
  return l;
}

namespace {

// b is -1 when the line is off screen, so a missing line never matches.
bool pres(int a, int b) { return b != -1 && std::abs(a - b) <= 4; }

}  // namespace

Tcurseur curseurAuClic(const TlignesDeclenchement& l, int x, int y) {
  if (!l.deplacables) return curNone;
  if (l.seuil && pres(y, l.ySeuil)) return curSynchro;
  // A click near the zero line starts a pre-trigger drag whatever preAcq says, while survol shows
  // that cursor only when preAcq is set.
  if (pres(x, l.xZero)) return curPreAcq;
  return curNone;
}

Tcurseur survol(const TlignesDeclenchement& l, int x, int y) {
  if (l.seuil && pres(y, l.ySeuil)) return curSynchro;
  if (l.preAcq && pres(x, l.xZero)) return curPreAcq;
  return curNone;
}

int pourcentPreAcq(const TdessinGraphe& d, int x) {
  const TsourceDessin& s = d.source;
  const TCourbe* a = d.courbe(s.voieAbscisse);
  const Tvoie* t = s.voie(1);
  if (!a || !t || !(t->Fmaxi != t->Fmini)) return 0;
  // The abscissa value at x is placed within slot 1's range; for example Fmini 0, Fmaxi 20 and a
  // value of 5 give 25.
  const double v = (a->XMonde(x) - t->Fmini) / (t->Fmaxi - t->Fmini) * 100;
  if (!std::isfinite(v)) return 0;
  // Clamping before rounding keeps a far-off pixel within int range.
  return int(arrondiEntier(std::clamp(v, -1e6, 1e6)));
}

double seuilAuPixel(const TdessinGraphe& d, int y) {
  const TCourbe* c = d.courbe(d.source.voieSynchro);
  // Without a trigger curve the level is 0.
  return c ? c->XMonde(y) : 0;
}

// ---------------------------------------------------------------------------

std::vector<TboiteVoie> dispositionNormale(const std::vector<TvoiePanneau>& voies, int hauteurFenetre) {
  // The unit v is 13 above 600 pixels, 9 up to 480 and 11 between; at 11 an active box is 44 high,
  // with value font 13 and value top 16.
  const int v = hauteurFenetre > 600 ? 13 : hauteurFenetre <= 480 ? 9 : 11;
  std::vector<TboiteVoie> b;
  for (const TvoiePanneau& p : voies) {
    TboiteVoie t;
    t.slot = p.slot;
    t.active = p.active;
    if (p.active) {
      t.hauteur = 4 * v;
      t.fonte = v;
      t.fonteValeur = v + 2;
      t.hautValeur = 3 * v / 2;
    } else {
      t.hauteur = 2 * v;
      t.fonte = v - 2;
      t.grise = true;
    }
    b.push_back(t);
  }
  return b;
}

std::vector<TboiteVoie> dispositionVoltmetre(const std::vector<TvoiePanneau>& voies, int largeur,
                                             int hauteur, int& activee) {
  activee = 0;
  // Works on a copy, so activating slot 6 never changes the caller's list.
  std::vector<TvoiePanneau> v = voies;
  int n = 0;
  for (const TvoiePanneau& p : v) n += p.active;
  if (n == 0) {
    for (TvoiePanneau& p : v)
      if (p.slot == 6) {
        p.active = true;
        activee = 6;
        n = 1;
      }
  }
  // max keeps the division safe when no slot 6 is listed and nothing is active.
  int h = hauteur / std::max(n, 1);
  for (const TvoiePanneau& p : v) {
    if (!p.active) continue;
    const int c = p.titre.empty() ? 12 : int(p.titre.size());
    // Long captions shrink the box: width 400 and 10-character titles cap h at 3 * min(80, 100) =
    // 240, which gives f = 32, V = 80 and a box 134 high.
    h = std::min(h, 3 * std::max(std::min(2 * largeur / c, largeur / 4), 13));
  }
  // Below 105 pixels of height f is 14, which is then drawn as a 10-point caption.
  const int f = h / 15 < 7 ? 14 : 2 * (h / 15);
  int V = std::min(largeur / 5, h - 3 * f);
  // V is made even and never below 14.
  V -= V % 2;
  V = std::max(V, 14);
  std::vector<TboiteVoie> b;
  for (const TvoiePanneau& p : v) {
    TboiteVoie t;
    t.slot = p.slot;
    t.active = p.active;
    if (p.active) {
      t.hauteur = (V + f) * 6 / 5;
      t.fonte = f;
      t.fontePixels = f != 14;  // 10 points for the smallest titles
      if (f == 14) t.fonte = 10;
      t.fonteValeur = V;
      t.valeurPixels = true;
      t.hautValeur = f;
      t.nomSurBouton = true;
    } else {
      t.hauteur = 28;
      t.fonte = 8;
      t.fontePixels = false;
      t.grise = true;
    }
    b.push_back(t);
  }
  return b;
}

std::vector<TboiteVoie> dispositionVoltmetreFourche(const std::vector<TvoiePanneau>& voies,
                                                    int largeur) {
  // At width 256 V is 60 and the fork box 96 high; both formulas give 12 at width 128.
  const int V = largeur >= 128 ? (3 * largeur) / 8 - 36 : 12;
  std::vector<TboiteVoie> b;
  for (const TvoiePanneau& p : voies) {
    TboiteVoie t;
    t.slot = p.slot;
    t.active = p.active;
    if (p.slot == 4) {
      t.hauteur = V + 36;
      t.fonte = 12;
      t.fontePixels = true;
      t.fonteValeur = V;
      t.valeurPixels = true;
      t.hautValeur = 12;
    } else if (p.slot >= 5 && p.slot <= 10) {
      t.hauteur = 28;
      t.fonte = 8;
      t.grise = true;
    } else {
      // Slots other than 4..10 get no box in this layout.
      continue;
    }
    b.push_back(t);
  }
  return b;
}

Trect pageImprimee(const Trect& clip, bool paysage) {
  Trect r = clip;
  const int largeur = clip.Right - clip.Left;
  // The side margin is 1/30 of the width in landscape and 1/21 in portrait, and the top margin is
  // half of it.
  const int m = paysage ? largeur / 30 : largeur / 21;
  const int h = m / 2;
  r.Left += m;
  r.Right -= m;
  if (paysage) {
    r.Top += h;
    r.Bottom -= m;
  } else {
    const int H = r.Bottom - r.Top;
    r.Top += h;
    // The portrait area is 43% of the clip's height, measured from the new top.
    r.Bottom = r.Top + int(arrondiEntier(H * 0.43));
  }
  return r;
}

double instantRepere(const TsourceDessin& s) {
  const Tvoie* t = s.voie(1);
  if (!t) return 0;
  // Reads slot 1's time at index NbreAff, clamped to the vector's last index; no slot 1 gives 0.
  const int i = std::clamp(s.NbreAff, 0, int(tailleVecteur) - 1);
  return t->vecteurAff[std::size_t(i)];
}
