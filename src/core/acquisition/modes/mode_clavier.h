#pragma once
// One point per key entry: the live values run all the time and the typed
// value is recorded with them. The window's grid shows the points and hands
// each validated row to the mode (saisit, then " Acquisition "); without a
// grid the mode says it is not available.

#include <functional>
#include <memory>

#include "core/acquisition/modes/mode_acquisition.h"
#include "core/acquisition/saisie/saisie_clavier.h"

class TmodeClavier : public TmodeAcquisition {
 public:
  TmodeClavier();
  ~TmodeClavier() override;
  int periodeTimer(bool frequenceLente, int) const override { return frequenceLente ? 1000 : 250; }
  bool gardeFrequence() const override { return true; }
  void panneaux(const TgrapheVYK& g, TpanneauxAcq& p) const override;
  bool arme(TcontexteAcq& c) override;
  // Validates the row handed by saisit and records its point.
  void enregistre(TcontexteAcq& c) override;
  bool boutons(TcontexteAcq& c, TboutonsAcq& b) override;
  Tespace espace(const TgrapheVYK&) const override { return Tespace::passe; }
  void apresDefaire(TcontexteAcq&) override;

  // The window's grid: shown again with its edit row open whenever the
  // points change (none: the mode is not available).
  std::function<void()> grilleChange;
  // The text validated in a row (1-based), recorded at the next " Acquisition ".
  void saisit(std::int32_t ligne, const std::string& texte) {
    ligne_ = ligne;
    texte_ = texte;
  }
  // The grid's rules, once armed.
  TsaisieClavier* saisie() const { return saisie_.get(); }

 private:
  std::unique_ptr<TsaisieClavier> saisie_;
  std::int32_t ligne_ = 0;
  std::string texte_;
};
