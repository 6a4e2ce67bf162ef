// Any file offered as a configuration: checked, and when accepted applied
// to a fresh program state without a fault, into values within their
// ranges; written and read again, it writes the same bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/vue_voies.h"
#include "core/fichiers/fichier_ini.h"
#include "core/numbers/nombres.h"
#include "core/exchange/infos_echange.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "core/shell/configuration/configuration.h"

namespace {

struct VueMuette : IVueVoies {
  void afficheMessage(const std::string&) override {}
};

void verifie(bool condition) {
  if (!condition) std::abort();
}

// A state read from `ini` on the interface `pux`, and the bytes it writes.
std::string litPuisEcrit(const TFichierIni& ini, bool pux, TgrapheVYK& g) {
  TreglagesConfig r;
  TinfosEchange infos;
  Tconfiguration conf(g, r, infos);
  conf.puxActif = [pux] { return pux; };
  g.baseDeTemps->PreAcqPermis = true;
  conf.litDocument(ini);
  return conf.texte();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static VueMuette vue;
  fixeVueVoies(&vue);
  if (size == 0) return 0;
  fixeSeparateurDecimal((data[0] & 2) ? ',' : '.');
  const bool pux = (data[0] & 1) != 0;
  contexteVoies() = TcontexteVoies{};
  const std::string_view octets(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (verifieConfig(octets) != TlectureConfig::lue) return 0;
  TFichierIni ini;
  ini.SetText(octets);

  TgrapheVYK g;
  const std::string premier = litPuisEcrit(ini, pux, g);
  verifie(g.nbreInter() >= 1 && g.nbreInter() <= 60000);
  verifie(std::isfinite(g.baseDeTemps->DureeBalayage()) && g.baseDeTemps->DureeBalayage() > 0);
  verifie(std::isfinite(g.baseDeTemps->Deltat) && g.baseDeTemps->Deltat > 0);
  verifie(g.ModeAcq <= AcqFiltre && g.ModeSynchro <= s_sodar);
  verifie(g.FrontSynchro >= '0' && g.FrontSynchro <= '2');
  verifie(g.voieAbscisse >= 1 && g.voieAbscisse <= 12);
  for (int s = 6; s <= 10; ++s) {
    const Tvoie& v = *g.voie(s);
    verifie(std::isfinite(v.Fmini) && std::isfinite(v.Fmaxi) && v.Motif < nbreMotifs);
  }
  for (auto n : g.sortieAnalogique->DebutSortie) verifie(n >= 0 && n <= 255);
  verifie(g.sortieAnalogique->NbreRampes >= 1 && g.sortieAnalogique->NbreRampes <= 6);

  // What this program writes, it reads back to the same state.
  TFichierIni relu;
  relu.SetText(premier);
  TgrapheVYK h;
  verifie(litPuisEcrit(relu, pux, h) == premier);
  return 0;
}
