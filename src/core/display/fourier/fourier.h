#pragma once
// The spectrum shown under the oscilloscope: the lines or harmonics of one
// or two analog inputs, linear or in decibels, drawn on the same canvas
// interface as the oscilloscope; the mouse readouts and the stretch of the
// frequency axis as plain geometry.

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/channels/units/unite.h"
#include "core/display/dessin/canevas.h"
#include "core/display/dessin/ttrace.h"
#include "core/fft/fft.h"



class TCourbeFourier : public Tunite {
 public:
  TCourbeFourier(const std::string& Anom, const std::string& Aunite);

  // Pixel of r (linear), -1 for the no-value marker or a non-finite pixel.
  int XWindow(double r) const;
  double XMonde(int xi) const;
  // Graduation of 0..maxi, or of the 50 dB under maxi in decibels.
  void setDelta(bool grandAxe);
  std::string FormatAxe(double x) const;

  double a = 1;
  double b = 0;
  double maxi = 10;
  Tcouleur couleur = clNoir;
  bool active = false;
  double deltaAxe = 1;
  double exposant = 1;
  double pointDebut = 0;
  int NbreChiffre = 3;
  int courbeBottom = 0;
  int courbeTop = 0;
  std::vector<double> vecteurAff;  // amplitudes; for the frequency axis, Hz
  bool decibel = false;
  // The analysed input: its slot and the top of its range, which the
  // amplitude scale starts from.
  int slot = 0;
  double maxiVoie = 10;
};

// A line under the mouse: which curve (index in voieBrixo), which line, and
// where it is drawn.
struct TraieProche {
  int courbe = 0;
  int raie = 0;
  int x = 0;
  int y = 0;
};

class TgrapheFourier {
 public:
  TgrapheFourier();

  ICanevas* Canvas = nullptr;  // not owned
  Ttrace Trace = trHisto;  // trRaie or trHisto
  int NbreCourbe = 0;
  bool avecAxeX = false;
  bool avecAxeY = false;
  bool grandAxeX = false;
  bool grandAxeY = false;
  TCourbeFourier voieT;                    // the frequency axis, Hz
  std::array<TCourbeFourier, 5> voieBrixo;  // inputs of slots 6..10
  Trect LimiteCourbe;
  Trect LimiteFenetre;
  int LargCarac = 0;
  int HautCarac = 0;
  int Marge = 0;
  int NbreAff = 0;     // lines shown
  int WidthHisto = 2;  // half-width of a harmonic bar
  int NbreInter = 0;   // lines computed (N / 2)
  bool FFTok = false;

  // Display options shared with the oscilloscope.
  bool courbesSeparees = false;
  bool echelleDecibel = false;
  bool impression = false;
  bool noirEtBlanc = false;
  std::string nomFonte = "Calibri";
  Tcouleur couleurFond = clBlanc;
  Tcouleur couleurTexte = clNoir;

  // The whole box: background, then "Période non trouvée" or the spectrum.
  void Peint(bool harmoniques);
  void Draw();
  void TraceCourbes();
  void SetHauteurFonte(int H);
  void PenDefault();

  // The strip under the frequency axis where a drag stretches it.
  bool isAxeX(int x, int y) const;
  // The frequency under xold moves to xnew; false (nothing changed) when
  // xnew would come within 16 pixels of the left edge.
  bool changeEchelleX(int xnew, int xold);
  // The drawn line nearest to (x, y) within 32 pixels (|dx| + |dy|).
  std::optional<TraieProche> PointProche(int x, int y) const;
  // The two readouts of a line: frequency, then amplitude (or decibels).
  std::string texteFrequence(const TraieProche& r) const;
  std::string texteAmplitude(const TraieProche& r) const;

  // Line count of the automatic scale; 0 without a spectrum.
  int echelleAutomatique(bool harmoniques) const;

 private:
  Tcouleur couleurDe(Tcouleur c) const { return noirEtBlanc ? clNoir : c; }
  void plume(Tcouleur c, int largeur, TstylePlume style = psSolid);
  void calculeDisposition();
  void traceAxeX();
  void traceAxeY(TCourbeFourier& c);
  int yRaie(const TCourbeFourier& c, int k, int base) const;
  int baseDe(const TCourbeFourier& c) const;
  int decalage() const;
  Tplume plume_;
};

// The `combien` highest peaks (lines above both neighbours) among the
// first n lines of c, highest first.
std::vector<int> raiesDominantes(const TCourbeFourier& c, int n, int combien);

// Bounds of the line counts typed or stepped in "Options FFT".
inline constexpr int nbreFreqMin = 32, nbreFreqMax = 1024;
inline constexpr int nbreHarmoniqueMin = 8, nbreHarmoniqueMax = 128;
int borneNbreRaies(int n, bool harmoniques);
// The spin buttons: × 1.41 up, ÷ 1.41 down, rounded, within the bounds.
int pasNbreRaies(int n, bool monte, bool harmoniques);

// An analog input offered to the spectrum.
struct TentreeSpectre {
  int slot = 6;
  bool active = false;
  std::string nom;
  std::string unite;
  Tcouleur couleur = clNoir;
  double etendue = 0;  // swing of the values shown
  double Fmaxi = 10;
  const double* valeurs = nullptr;
};

struct TreglagesSpectre {
  int NbreFreqAff = 1024;
  int NbreHarmoniqueAff = 64;
  bool modeHarmoniques = false;
};

// What one repaint's computation gave.
struct TresultatSpectre {
  bool calcule = false;  // false: fewer than 513 points, the last spectrum stays
  bool FFTok = false;
  int periode = 0;  // in samples, harmonics mode; 0 when not found
};

// The slots analysed: the widest swing among active inputs (slot 6 when all
// are flat or none is active), then the second widest if there is one.
std::vector<int> voiesSpectre(const std::vector<TentreeSpectre>& entrees);

class TanalyseSpectre {
 public:
  // From nbreAff points shown of interval deltaT: the curves of `graphe`.
  // `affinePeriode`(slot, P) refines a period found (may be empty).
  TresultatSpectre calcule(const std::vector<TentreeSpectre>& entrees, int nbreAff, double deltaT,
                           const TreglagesSpectre& reglages, TgrapheFourier& graphe,
                           const std::function<int(int, int)>& affinePeriode = {});

 private:
  TFft fft_;
  std::vector<double> amplitudes_;
};
