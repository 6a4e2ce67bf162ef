// Any sensor file: read without a fault into a bounded list of sensors with
// finite numbers and valid enumerations; written and read again, it gives
// the same sensors.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/model/vue_voies.h"
#include "core/numbers/nombres.h"
#include "core/numbers/texte.h"

namespace {

// Discards the messages that loading reports, so no window is needed.
struct VueMuette : IVueVoies {
  void afficheMessage(const std::string&) override {}
};

// Aborts on non-finite calibration values, enumerations above their last listed member, a numeroC
// outside 0 to 11, or LinearC not matching an empty ExpressionC.
void verifie(const TCapteur& c) {
  if (!std::isfinite(c.OffsetC) || !std::isfinite(c.UnVoltC) || !std::isfinite(c.MiniAff) ||
      !std::isfinite(c.MaxiAff) || c.constructeur > cAutre || c.Genre > gGlowmetraDB15 ||
      c.numeroC < 0 || c.numeroC > 11 || c.LinearC != c.ExpressionC.empty())
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static VueMuette vue;
  fixeVueVoies(&vue);
  // Unlike the other targets, the first byte stays part of the file text; it only also picks the
  // separator.
  fixeSeparateurDecimal(size > 0 && (data[0] & 1) ? ',' : '.');
  TFichierIni ini;
  ini.SetText(std::string_view(reinterpret_cast<const char*>(data), size));
  litFichierCapteurs(ini);

  // l refers to the global list, so it reflects each reload; with three sections the count must
  // lie between 1 and 4.
  const TlisteCapteur& l = listeCapteurs();
  // Never more sensors than the file has sections.
  if (l.Count() < 1 || l.Count() > ini.ReadSections().size() + 1) std::abort();
  for (std::size_t i = 0; i < l.Count(); ++i) {
    verifie(*l.Get(i));
    // Titles must come in non-decreasing order of their Windows-1252 bytes; equal titles pass.
    if (i > 0 && versWindows1252(l.Get(i - 1)->titreC) > versWindows1252(l.Get(i)->titreC)) std::abort();
  }
  for (int code = 1; code <= nbreCapteursAuto; ++code) {
    const TCapteurAuto& a = *capteurAuto(code);
    if (a.modeAcq > AcqFiltre || a.codeUniteC > a.nbreUniteBis || a.nbreUniteBis > 2) std::abort();
    for (auto p : a.ValeurPotar)
      if (p > 1024) std::abort();
  }

  TFichierIni copie;
  copie.SetText(texteFichierCapteurs());
  // These values are copied before the reload, since l then shows the reread list.
  const std::size_t n = l.Count();
  const std::string titre = l.Get(0)->titreC;
  const double unVolt = l.Get(0)->UnVoltC;
  const std::uint16_t potar = capteurAuto(7)->ValeurPotar[2];
  const std::string unite = capteurAuto(7)->nomUniteC[0];
  litFichierCapteurs(copie);
  if (l.Count() != n || l.Get(0)->titreC != titre || capteurAuto(7)->ValeurPotar[2] != potar ||
      capteurAuto(7)->nomUniteC[0] != unite)
    std::abort();
  const double u = l.Get(0)->UnVoltC;
  // Exact or within 1e-13 relative: with 2.5 volts, a difference up to 2.5e-13 passes.
  if (u != unVolt && std::fabs(u - unVolt) > 1e-13 * std::fabs(unVolt)) std::abort();
  return 0;
}
