#pragma once
// The range panel of the channel dialog: a bar spanning the values the
// input can give, with a splitter for the display maximum (its top zone)
// and one for the display minimum (its bottom zone). Positions are pixels
// from the top of the panel.

struct TseparateursCalibre {
  int haut = 0;  // bottom edge of the upper zone: the maximum's splitter
  int bas = 0;   // top edge of the lower zone: the minimum's splitter
  double maxi = 0;
  double mini = 0;
  bool deplaces = false;  // the range had to move to fit the panel
};

inline constexpr int ecartMiniDeplacement = 8;
inline constexpr int ecartMiniPlacement = 10;
inline constexpr int pasClicZone = 16;

double maxiDuSeparateur(double calibreMini, double calibreMaxi, int position, int hauteur);
double miniDuSeparateur(double calibreMini, double calibreMaxi, int position, int hauteur);

// Where the splitters go for a range: at least ecartMiniPlacement apart
// (spread about their midpoint, inside the panel) and within it; when they
// had to move, maxi and mini are read back from where they are.
TseparateursCalibre placeSeparateurs(double calibreMini, double calibreMaxi, double mini, double maxi,
                                     int hauteur);

// A splitter may be dragged to these positions only with a calibrated input
// and while ecartMiniDeplacement pixels remain between them.
bool deplacementPermis(bool avecCapteur, int haut, int bas);
