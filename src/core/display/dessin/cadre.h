#pragma once
// The plot frame shared by the oscilloscope and the spectrum: which axes fit
// in the window, the area left to the curves, and each curve's band.

#include "core/display/dessin/canevas.h"

struct TcadreTrace {
  Trect LimiteCourbe;
  bool avecAxeX = false;
  bool avecAxeY = false;
  bool grandAxeX = false;
  bool grandAxeY = false;
};

// Frame of nbreCourbes curves in `fenetre` for characters of hautCarac x
// largCarac pixels: one band each when separees, else one shared band. The
// vertical axis needs room and, on a shared band, axeVertical; with more
// than one curve a second axis takes the right side.
TcadreTrace cadreTrace(const Trect& fenetre, int hautCarac, int largCarac, int marge,
                       int nbreCourbes, bool separees, bool axeVertical);

// Top and bottom of band n (from 0) of k separate bands in limiteCourbe.
void bandeCourbe(const Trect& limiteCourbe, int marge, int k, int n, int& top, int& bottom);
