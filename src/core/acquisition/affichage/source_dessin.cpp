/*
 * Copies into a drawing source what the drawing reads of the acquisition set: each slot's channel,
 * the counts, the modes, the trigger, the page state, pointers to the time vector and the marker
 * list, and the display options through the base-class part.
 */
#include "core/acquisition/affichage/source_dessin.h"

#include "core/acquisition/ensemble/ensemble.h"

TsourceDessin sourceDessin(TgrapheVYK& g) {
  TsourceDessin d;
  for (int s = slotPremier; s <= slotDernier; ++s) d.voieBrixo[std::size_t(s)] = g.voie(s);
  d.voieAbscisse = g.voieAbscisse;
  d.NbreAff = g.NbreAff;
  d.NbreInter = g.nbreInter();
  d.Trace = g.Trace;
  d.ModeAcq = g.ModeAcq;
  d.loupeAuto = g.loupeAuto;
  d.synchroSeuil = g.ModeSynchro == S_seuil;
  // Only threshold triggering reads the threshold level and asks the set for its trigger input.
  // Otherwise the stored trigger input is copied, and seuilSynchroReal is not filled here.
  if (d.synchroSeuil) {
    d.seuilSynchroReal = g.seuilSynchroReal();
    d.voieSynchro = g.lireVoieSynchro();
  } else {
    d.voieSynchro = g.FvoieSynchro;
  }
  d.montant = g.montant;
  d.nbrePages = g.nbrePages;
  d.premierePage = g.premierePage;
  d.oldNbre = g.oldNbre;
  // These are pointers into g, so the source is valid only while g lives.
  d.vecteurTemps = &g.vecteurTemps;
  d.ListeRepere = &g.ListeRepere;
  static_cast<ToptionsAffichage&>(d) = g;
  return d;
}
