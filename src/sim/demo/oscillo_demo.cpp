/*
 * Builds the drawing provider for a demonstration mode. The option words choose the source. With
 * "synthetique", one synthetic graph is built up front and every call draws from it. Otherwise the
 * window's own provider is wrapped. Either way, each drawn source then gets its grid,
 * separate-curve and point-style flags from the same words.
 */
#include "sim/demo/oscillo_demo.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/acquisition/ensemble/ensemble.h"

namespace sim {

namespace {

// Each flag is set only from the presence of its word, so a word absent from the string turns that
// display option off.
void appliqueOptions(const std::string& options, TsourceDessin& s) {
  s.avecGrille = options.find("grille") != std::string::npos;
  s.courbesSeparees = options.find("separees") != std::string::npos;
  if (options.find("points") != std::string::npos) s.Trace = sTrace{trLigne, trPoint};
}

std::shared_ptr<TgrapheVYK> grapheDemo() {
  auto g = std::make_shared<TgrapheVYK>();
  const int n = 1000;
  g->fixeNbreInter(n);
  Tvoie* t = g->voie(1);
  Tvoie* sinus = g->voie(6);
  Tvoie* carre = g->voie(7);
  sinus->active = true;
  carre->active = true;
  g->verifieVoiesActives();
  const double duree = 0.02;
  t->Fmini = 0;
  t->Fmaxi = duree;
  sinus->Fmini = carre->Fmini = -10;
  sinus->Fmaxi = carre->Fmaxi = 10;
  for (int i = 0; i < n; ++i) {
    const double ti = duree * i / n;
    t->vecteurAff[std::size_t(i)] = ti;
    // At 150 Hz over the 20 ms sweep, the sine makes three full periods of amplitude 5.
    sinus->vecteurAff[std::size_t(i)] = 5 * std::sin(2 * M_PI * 150 * ti);
    // 100 periods per second gives a 10 ms square: at ti = 0.004 the fractional part is 0.4,
    // giving 3; at ti = 0.007 it is 0.7, giving -3.
    carre->vecteurAff[std::size_t(i)] = std::fmod(ti * 100, 1.0) < 0.5 ? 3 : -3;
  }
  g->NbreAff = n;
  g->NbreCourant = n;
  return g;
}

}  // namespace

std::string optionsDemoOscillo() {
  const char* d = std::getenv("VYK2_DEMO_OSCILLO");
  return d ? std::string(d) : std::string();
}

TfournisseurDessin fournisseurDemo(const std::string& options, TfournisseurDessin fenetre) {
  if (options.find("synthetique") != std::string::npos) {
    // The graph is built once, when the lambda is made, and is shared by every later call.
    return [options, g = grapheDemo()] {
      TsourceDessin s = sourceDessin(*g);
      appliqueOptions(options, s);
      return s;
    };
  }
  return [options, fenetre = std::move(fenetre)] {
    // Without a window provider, an empty source still gets the option flags.
    TsourceDessin s = fenetre ? fenetre() : TsourceDessin{};
    appliqueOptions(options, s);
    return s;
  };
}

}  // namespace sim
