// Any channel section of a configuration file: loaded without a fault into
// values a dialog could have set, converting codes to finite values or the
// missing-value marker; stored and loaded again, it gives the same channel.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/channels/model/voie.h"
#include "core/fichiers/fichier_ini.h"
#include "core/numbers/nombres.h"

namespace {

struct VueMuette : IVueVoies {
  void afficheMessage(const std::string&) override {}
};

// Numbers are written with 15 significant digits, as the file format has it.
bool memes(double a, double b) {
  return a == b || (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) <= 1e-13 * std::fabs(a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static VueMuette vue;
  fixeVueVoies(&vue);
  if (size == 0) return 0;
  fixeSeparateurDecimal('.');
  contexteVoies() = TcontexteVoies{};
  contexteVoies().PuxActif = (data[0] & 1) != 0;
  TFichierIni ini;
  ini.SetText(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  Tvoie v(6);
  v.load("V1", ini);
  if (v.NbreMoyenne < 1 || v.NbreMoyenne > maxMoyenne) std::abort();
  for (int code : {-32768, -1, 0, 1, 12345, 32767}) {
    const double x = v.ValeurReal(code);
    if (x != valeurAbsente && std::isnan(x)) std::abort();
  }

  // A configuration file written now says which interface it was made for.
  TFichierIni copie;
  copie.WriteBool("Generation", "PUX2", contexteVoies().PuxActif);
  v.store("V1", copie);
  Tvoie w(6);
  w.load("V1", copie);
  // A channel of a recognised sensor is not kept active: recognition sets
  // it up again.
  const bool actif = v.active && v.indexCapteurAuto <= 0;
  if (w.nom != v.nom || w.nomUnite() != v.nomUnite() || w.signif != v.signif || w.active != actif ||
      w.FnumBrixo != v.FnumBrixo || w.NbreMoyenne != v.NbreMoyenne || w.Motif != v.Motif ||
      w.couleur != v.couleur || w.AvecCapteur != v.AvecCapteur || !memes(w.Offset, v.Offset) ||
      !memes(w.UnVolt, v.UnVolt))
    std::abort();
  return 0;
}
