// Any content of the settings store (the user's key and the machine's):
// read into values within their ranges, the window placement brought onto a
// screen, and what is written back is read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/fichiers/fichier_ini.h"
#include "core/shell/placement.h"
#include "core/shell/reglages.h"

namespace {

class Magasin : public IMagasinReglages {
public:
  std::optional<std::string> litValeur(std::string_view s, std::string_view c) const override {
    const auto it = valeurs.find(std::string(s) + "/" + std::string(c));
    if (it == valeurs.end()) return std::nullopt;
    return it->second;
  }
  void ecritValeur(std::string_view s, std::string_view c, std::string_view v) override {
    valeurs[std::string(s) + "/" + std::string(c)] = std::string(v);
  }
  void enregistre() override {}
  std::map<std::string, std::string> valeurs;
};

// The store as a settings file holds it: sections and keys.
Magasin depuis(std::string_view texte) {
  TFichierIni ini;
  ini.SetText(texte);
  Magasin m;
  for (const std::string& s : ini.ReadSections())
    for (const std::string& c : ini.ReadSection(s)) m.ecritValeur(s, c, ini.ReadString(s, c, ""));
  return m;
}

bool memes(const ReglagesRegistre& a, const ReglagesRegistre& b) {
  return a.NumCom == b.NumCom && a.indexVitesse == b.indexVitesse && a.TestROM == b.TestROM &&
         a.CompteurROM == b.CompteurROM && a.RecoPermis == b.RecoPermis && a.CfgVYKPath == b.CfgVYKPath &&
         a.repertoireTavelmor == b.repertoireTavelmor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  // The user's key, then (after a form feed) the machine's.
  const auto coupure = texte.find('\f');
  const Magasin utilisateur = depuis(texte.substr(0, coupure));
  std::optional<Magasin> machine;
  if (coupure != std::string_view::npos) machine = depuis(texte.substr(coupure + 1));

  const ReglagesRegistre r =
      litReglagesRegistre(utilisateur, machine ? &*machine : nullptr, "/home/eleve/Documents/Tavelmor/");
  if (r.indexVitesse < 0 || r.indexVitesse > 3 || r.CompteurROM > 65535 || r.CompteurAuto > 65535) std::abort();

  Magasin ecrit;
  ecritReglagesRegistre(ecrit, r);
  const ReglagesRegistre relu = litReglagesRegistre(ecrit, nullptr, "/home/eleve/Documents/Tavelmor/");
  if (!memes(r, relu)) std::abort();

  const PlacementFenetre p = litPlacement(utilisateur, {0, 829, 1072, 100, 200});
  if (p.etat < 0 || p.etat > 2) std::abort();
  const RectangleEcran ecran{-1280, 0, 1280, 1024};
  const PlacementFenetre v = placementVisible(p, {{0, 0, 1920, 1040}, ecran});
  const bool surPrincipal = v.gauche >= 0 && v.haut >= 0 && v.gauche + v.largeur <= 1920 && v.haut + v.hauteur <= 1040;
  const bool surGauche = v.gauche >= -1280 && v.haut >= 0 && v.gauche + v.largeur <= 0 && v.haut + v.hauteur <= 1024;
  if (!surPrincipal && !surGauche) std::abort();
  Magasin place;
  ecritPlacement(place, v);
  if (!(litPlacement(place, {}) == v)) std::abort();
  return 0;
}
