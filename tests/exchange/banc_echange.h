// An acquisition set filled by hand, a real scratch folder, and what the
// exports read besides the set.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/base/horloge.h"
#include "core/fichiers/date_heure.h"
#include "core/exchange/infos_echange.h"

namespace banc {

namespace fs = std::filesystem;

inline std::string lit(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

inline std::vector<std::string> lignes(const std::string& texte, const std::string& fin) {
  std::vector<std::string> r;
  std::size_t d = 0;
  for (std::size_t p; (p = texte.find(fin, d)) != std::string::npos; d = p + fin.size())
    r.push_back(texte.substr(d, p - d));
  if (d < texte.size()) r.push_back(texte.substr(d));
  return r;
}

// The program's clock, standing still (the exports only date with it).
struct HorlogeArretee : IHorloge {
  double maintenantMs() override { return 0; }
  void pompe(double) override {}
};

struct Echange : ::testing::Test {
  Echange() {
    char modele[] = "/tmp/vyk2-echange-XXXXXX";
    if (::mkdtemp(modele)) dossier = modele;
    infos.repertoireDonnees = dossier + "/";
    infos.cheminProgramme = "/usr/bin/vyk2";
    infos.commentaire = "Essai";
    for (int s = 1; s <= 12; ++s) g->voie(s)->active = false;
    g->ModeAcq = AcqTemps;
    g->baseDeTemps->FDureeBalayage = 1;
  }
  ~Echange() override {
    std::error_code e;
    fs::remove_all(dossier, e);
  }
  // Slot s active with these texts and values; the set shows values.size() points.
  Tvoie& voie(int s, const std::string& nom, const std::string& unite, const std::string& signif,
              const std::vector<double>& valeurs) {
    Tvoie& v = *g->voie(s);
    v.active = true;
    v.nom = nom;
    v.setNomUnite(unite);
    v.signif = signif;
    for (std::size_t k = 0; k < valeurs.size(); ++k) v.vecteurAff[k] = valeurs[k];
    g->NbreAff = std::int32_t(valeurs.size());
    return v;
  }
  // Slot 1 as the time: k * pas seconds.
  void temps(int n, double pas) {
    std::vector<double> t;
    for (int k = 0; k < n; ++k) t.push_back(k * pas);
    voie(1, "t", "s", "Temps", t);
  }
  std::vector<std::string> fichiers() const {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier)) n.push_back(e.path().filename());
    std::sort(n.begin(), n.end());
    return n;
  }

  std::string dossier;
  std::unique_ptr<TgrapheVYK> g = std::make_unique<TgrapheVYK>();
  TinfosEchange infos;
  TconstantePage page;
};

}  // namespace banc
