/*
 * Reads single values from the interface and sends wave tables over a TLiaison. Each reader sends
 * one request with the number of reply bytes and a wait in ticks, then takes the reply from the
 * link's ValeurMot or one of its typed getters. resultatFiltre turns a filter reply into input and
 * output codes, a frequency and a phase.
 */
#include "core/link/commandes/requetes.h"

#include <string>

#include "core/numbers/nombres.h"

namespace commandes {

pseudoWord lisReconnaissance(TLiaison& liaison) {
  // The recognition reply has a different length and wait on the PUX II than on the other
  // interface.
  if (liaison.PuxActif)
    liaison.requete(WRECO, octetsRecoPux, ticksRecoPux);
  else
    liaison.requete(WRECO, 6, ticksReco);
  return liaison.ValeurMot;
}

std::int16_t lisEntreeRapide(TLiaison& liaison, int entree) {
  // The fast scan is a one-byte request built by octetScrutation; its two-byte reply is read as a
  // signed value.
  liaison.requete(std::string(1, char(octetScrutation(entree))), 2, ticksScrutation);
  return liaison.ValeurMot.entier();
}

pseudoWord lisFiltre(TLiaison& liaison) {
  liaison.requete(std::string(1, char(octetFiltre)), octetsFiltre, ticksFiltre);
  return liaison.ValeurMot;
}

TresultatFiltre resultatFiltre(const pseudoWord& reponse, double deltatFiltreUs) {
  TresultatFiltre r;
  r.codeEntree = std::int16_t(reponse.Entre());
  r.codeSortie = std::int16_t(reponse.Sortie());
  const std::uint16_t periode = reponse.Freq();
  // A zero period or a non-positive time step would divide by zero below, so both mark the result
  // invalid and leave frequency and phase absent.
  r.valide = periode != 0 && deltatFiltreUs > 0;
  if (!r.valide) {
    r.frequence = valeurAbsente;
    r.phase = valeurAbsente;
    return r;
  }
  // The period counts filter steps. For example, a period of 100 with 10 µs steps is 1 ms, which
  // gives 1000 Hz.
  r.frequence = 1.0 / (periode * deltatFiltreUs * 1e-6);
  // A phase of 65535 means no phase. Otherwise it is a share of the period: 25 out of 100 gives 90
  // degrees.
  r.phase = reponse.phase() == 65535 ? valeurAbsente : reponse.phase() * 360.0 / periode;
  return r;
}

std::int16_t lisEA(TLiaison& liaison, int entree) { return liaison.getInt(WEA(entree)); }

std::uint16_t lisPosition(TLiaison& liaison) { return liaison.getWord(WLPOSITION); }

std::uint8_t lisBit(TLiaison& liaison, int entreeBinaire) {
  return liaison.getByte(WEBIT(entreeBinaire));
}

std::uint32_t lisPeriode(TLiaison& liaison, int front) { return liaison.getLongWord(WPER(front)); }

std::uint32_t lisPeriodeAuto(TLiaison& liaison, int seuil) {
  return liaison.getLongWord(WAUTO(seuil));
}

std::uint32_t lisPeriodeAutoPux(TLiaison& liaison, int entree, int seuil) {
  return liaison.getLongWord(WAUTOpux(entree, seuil));
}

void envoieTable(TLiaison& liaison, const TableOnde& table) {
  liaison.ecritBrixo(table.ligne);
  // The raw bytes follow the line only when the table has any.
  if (!table.octets.empty()) liaison.ecritOctets(table.octets.data(), table.octets.size());
}

}  // namespace commandes
