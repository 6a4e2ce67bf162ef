#include "core/acquisition/modes/mode_filtre.h"

#include "core/acquisition/ensemble/ensemble.h"
#include "core/link/liaison.h"

TmodeFiltre::TmodeFiltre()
    : TmodePoint(AcqFiltre, {TactionTick::filtre, TactionTick::filtre, TactionTick::filtre,
                             TactionTick::filtre}) {}

void TmodeFiltre::appliqueReglage(TcontexteAcq& c) {
  c.graphe.Trace = sTrace{trPoint};
  TmodePoint::appliqueReglage(c);
}

void TmodeFiltre::panneaux(const TgrapheVYK&, TpanneauxAcq& p) const {
  p.pointParPoint = true;
  p.frequence = true;
}

ModeVidage TmodeFiltre::modeVidage() const { return ModeVidage::autre; }
