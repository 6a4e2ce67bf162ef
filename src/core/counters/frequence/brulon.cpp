/*
 * Gives the ultrasound channel its name and calibre and its command for each acquisition mode;
 * CommandeDirecte reuses Commande, except in the two time modes.
 */
#include "core/counters/frequence/brulon.h"

#include "core/link/commandes/commandes.h"

Tbrulon::Tbrulon() : TvoieNonEA("dt", "s", "D\u00e9marrage sur CLAP", 12) {
  // The module's analog input is the channel's input.
  FnumBrixo = EAi;
  Fmini = 0;
  Fmaxi = 0.1;
  setMinMax();
}

Tbrulon::~Tbrulon() = default;

std::string Tbrulon::GetNomVoieBrixo() const { return "Brulon"; }

std::string Tbrulon::calibreVoie() const { return " s"; }

std::string Tbrulon::Commande(TModeAcq mode) const {
  switch (mode) {
    case AcqTemps:
    case AcqUnMega:
      return commandes::WBRULON(EFi, SBi, true);
    case AcqClavier:
    case AcqPoint:
    case AcqSortieAna:
      return commandes::WBRULON(EFi, SBi, false);
    default:
      return {};
  }
}

std::string Tbrulon::CommandeDirecte(TModeAcq mode) const {
  // Since these two modes return empty, only the form built with false can come out here.
  if (mode == AcqTemps || mode == AcqUnMega) return {};
  return Commande(mode);
}
