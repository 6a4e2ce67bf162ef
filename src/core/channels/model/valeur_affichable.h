#pragma once
// A value of an analog input as it is shown.

class Tvoie;

// 0 when it lies within half a code's worth of zero (what a calibration's
// arithmetic leaves where the input reads zero of its quantity), else the
// value unchanged.
double valeurAffichable(const Tvoie& v, double x);
