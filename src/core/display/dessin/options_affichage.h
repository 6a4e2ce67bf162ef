#pragma once
// The display options of the oscilloscope: set on the acquisition set by the
// mode dialog and the configuration file, read by the drawing.

struct ToptionsAffichage {
  bool avecGrille = false;
  bool courbesSeparees = false;
  bool avecAxeVertical = true;
  bool remanence = false;
  int dimPoint = 2;
  int largeurLigne = 1;
  bool noirEtBlanc = false;
  bool impression = false;
};
