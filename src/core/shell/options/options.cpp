/*
 * Moves the options dialog's program-wide choices between the places that hold them and one
 * ToptionsProgramme. litOptions copies them from the window logic, the link and the graph.
 * appliqueOptions writes them back, keeps each number within its range, and returns whether
 * anything that shapes the acquisition changed. Both functions go through the optional-channel
 * lines with voieUtileDeLigne, so a line with no flag reads as unchecked and is skipped on
 * writing.
 */
#include "core/shell/options/options.h"

#include <algorithm>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/channels/model/vue_voies.h"
#include "core/link/liaison.h"
#include "core/shell/logique_fenetre.h"

// Index i here is the same i as in optionnelles and in voieUtileDeLigne's switch, so reordering
// these labels means reordering that switch too.
const std::array<const char*, nbreLignesOptionnelles> lignesOptionnelles = {
    "Voie calculée", "Sortie binaire", "Entrée binaire", "Fourche optique=codeur", "Sortie relais",
    "Burette",       "Sortie PWM",     "KB 71-2",        "GBF interne"};

int voieUtileDeLigne(int ligne) {
  // Each flag goes with the line that names its channel.
  switch (ligne) {
    case 0: return vCalculee;
    case 3: return vCodeur;
    case 4: return vRelais;
    case 6: return vSortiePWM;
    case 7: return vKB712;
    case 8: return vGBF;
    default: return -1;
  }
}

ToptionsProgramme litOptions(const TLogiqueFenetre& l, const TLiaison& liaison, const TgrapheVYK& g) {
  ToptionsProgramme o;
  o.repertoireConfig = l.CfgVYKPath;
  o.repertoireTavelmor = l.repertoireTavelmor;
  o.numCom = liaison.NumCom;
  o.indexVitesse = liaison.indexVitesse;
  o.ligne = g.Trace.contient(trLigne);
  o.motifs = g.Trace.contient(trPoint);
  o.palier = g.Trace.contient(trPalier);
  o.sinc = g.Trace.contient(trSinc);
  o.remanence = g.remanence;
  // Sizes stored outside 0..5 are shown at the nearest end: a dimPoint of 9 opens the dialog at 5.
  o.tailleMotifs = std::clamp(g.dimPoint, 0, 5);
  o.largeurLignes = std::clamp(g.largeurLigne, 0, 5);
  for (int i = 0; i < nbreLignesOptionnelles; ++i) {
    const int v = voieUtileDeLigne(i);
    o.optionnelles[std::size_t(i)] = v >= 0 && l.config.voieUtile(TvoieUtile(v));
  }
  o.reconnaissance = liaison.RecoPermis;
  o.chargeDerniere = l.config.SauverConfig;
  o.ordrePoint = l.config.sauveNum;
  o.connecteurPux = contexteVoies().connecteurPux;
  o.glisser = l.config.dragPermis;
  o.pulsations = l.config.NbreMoyCardiaque;
  o.emission = l.config.numEmission;
  o.emissionActive = l.config.emissionActive;
  return o;
}

bool appliqueOptions(const ToptionsProgramme& o, TLogiqueFenetre& l, TLiaison& liaison, TgrapheVYK& g) {
  bool refaire = false;
  l.CfgVYKPath = o.repertoireConfig;
  l.repertoireTavelmor = o.repertoireTavelmor;
  liaison.NumCom = std::clamp(o.numCom, 1, 50);
  const int vitesse = std::clamp(o.indexVitesse, 0, 3);
  // The comparison is made after clamping. An out-of-range index that lands on the current speed,
  // such as 7 when the speed is 3, counts as no change.
  const bool vitesseChangee = liaison.indexVitesse != vitesse;
  liaison.indexVitesse = vitesse;
  sTrace t = g.Trace;
  // The loop starts from the current Trace, so only these four styles are touched.
  for (const auto& [style, oui] : {std::pair{trLigne, o.ligne}, std::pair{trPoint, o.motifs},
                                   std::pair{trPalier, o.palier}, std::pair{trSinc, o.sinc}}) {
    if (oui) t.inclut(style);
    else t.exclut(style);
  }
  // A curve drawn neither way would not show at all.
  if (!o.ligne && !o.motifs && !o.palier && !o.sinc) t.inclut(trLigne);
  g.Trace = t;
  g.remanence = o.remanence;
  g.dimPoint = std::clamp(o.tailleMotifs, 0, 5);
  g.largeurLigne = std::clamp(o.largeurLignes, 0, 5);
  for (int i = 0; i < nbreLignesOptionnelles; ++i) {
    const int v = voieUtileDeLigne(i);
    if (v < 0) continue;
    // The comparison comes before the write: any flag that flips, either way, asks for the
    // acquisition to be set up again.
    if (l.config.voieUtile(TvoieUtile(v)) != o.optionnelles[std::size_t(i)]) refaire = true;
    l.config.fixeVoieUtile(TvoieUtile(v), o.optionnelles[std::size_t(i)]);
  }
  if (liaison.RecoPermis != o.reconnaissance) refaire = true;
  liaison.RecoPermis = o.reconnaissance;
  liaison.majReconnaissance();
  // Only a channel that exists and whose indexCapteurAuto is non-zero is reset; a null from g.voie
  // is skipped.
  if (!o.reconnaissance)
    for (int s = 6; s <= 10; ++s)
      if (Tvoie* v = g.voie(s); v && v->indexCapteurAuto != 0) {
        // A plain voltage input again, still active: the sensor's symbol,
        // unit and calibration would mislabel volts.
        rendEntreeTension(*v, s);
        v->Offset = 0;
        v->UnVolt = 1;
        v->setMinMax();
        refaire = true;
      }
  l.config.SauverConfig = o.chargeDerniere;
  l.config.sauveNum = o.ordrePoint;
  const int connecteur = std::clamp(o.connecteurPux, 0, 2);
  if (contexteVoies().connecteurPux != connecteur) refaire = true;
  contexteVoies().connecteurPux = connecteur;
  l.config.dragPermis = o.glisser;
  // A pulse count outside 20..200 goes to the nearest end, so 10 becomes 20.
  l.config.NbreMoyCardiaque = std::clamp(o.pulsations, 20, 200);
  l.config.numEmission = std::clamp(o.emission, 0, 1);
  l.config.emissionActive = o.emissionActive;
  // While the PUX II is active, a new speed is only stored: the interface is not told, and this
  // change alone does not ask for a set-up.
  if (vitesseChangee && !liaison.PuxActif) {
    // The interface is told the new speed before the computer side moves to
    // it (the result timeouts are counted at the speed chosen); without an
    // interface the detection runs first, and changes it once found.
    if (liaison.BrixoPresent) liaison.changeVitesse(vitesse);
    else liaison.detecteInterface();
    refaire = true;
  }
  return refaire;
}
