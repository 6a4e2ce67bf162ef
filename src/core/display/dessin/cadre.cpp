/*
 * Works out which axes fit in the window, how much room the curves keep and each separate curve's
 * band, all in pixels from the character size.
 */
#include "core/display/dessin/cadre.h"

#include <algorithm>

TcadreTrace cadreTrace(const Trect& fenetre, int hautCarac, int largCarac, int marge,
                       int nbreCourbes, bool separees, bool axeVertical) {
  const int W = fenetre.Right - fenetre.Left;
  const int H = fenetre.Bottom - fenetre.Top;
  const int k = separees ? std::max(1, nbreCourbes) : 1;
  TcadreTrace c;
  // The vertical axis needs a fifth of the height above 1.25 character heights per band. H = 400,
  // hautCarac = 16 and k = 2 give 80 > 40.
  c.avecAxeY = H / 5 > (hautCarac * 5 * k) / 4 && (separees || axeVertical);
  c.avecAxeX = W > 20 * largCarac;
  c.grandAxeY = H / 5 > (hautCarac * 10 * k) / 4;
  c.grandAxeX = W > 40 * largCarac;
  c.LimiteCourbe = fenetre;
  c.LimiteCourbe.Left += marge;
  c.LimiteCourbe.Top += marge;
  c.LimiteCourbe.Bottom -= marge;
  if (c.avecAxeY) {
    c.LimiteCourbe.Left += 4 * largCarac;
    if (nbreCourbes > 1) c.LimiteCourbe.Right -= 4 * largCarac;
  }
  if (c.avecAxeX) c.LimiteCourbe.Bottom -= hautCarac;
  return c;
}

void bandeCourbe(const Trect& limiteCourbe, int marge, int k, int n, int& top, int& bottom) {
  // Each band is the k-th share less one margin. Band n starts after n bands and n + 1 margins.
  const int h = (limiteCourbe.Bottom - limiteCourbe.Top) / k - marge;
  top = limiteCourbe.Top + n * h + (n + 1) * marge;
  bottom = top + h;
}
