/*
 * Builds one mode object for each acquisition mode and hands back the one asked for, with a
 * do-nothing mode standing in for any value past the table. The constructor files each object
 * through installe, at the index its own mode() reports, so the order of the calls does not
 * matter. de then reads that array, and cardiaque picks the cardiac slot out with a runtime cast.
 * The time and 1 MHz modes are given the same trigger table.
 */
#include "core/acquisition/modes/table_modes.h"

#include "core/acquisition/modes/mode_cardiaque.h"
#include "core/acquisition/modes/mode_clavier.h"
#include "core/acquisition/modes/mode_filtre.h"
#include "core/acquisition/modes/mode_pivane.h"
#include "core/acquisition/modes/mode_point.h"
#include "core/acquisition/modes/mode_sortie_ana.h"
#include "core/acquisition/modes/mode_temps.h"
#include "core/acquisition/modes/mode_un_mega.h"

namespace {

// A stored mode out of range: nothing is recorded and the ticks do nothing.
class TmodeInconnu : public TmodeAcquisition {
 public:
  // It reports AcqTemps, but it lives only in inconnu_ and is never installed, so it never takes
  // the time mode's slot.
  TmodeInconnu()
      : TmodeAcquisition(AcqTemps, {TactionTick::rien, TactionTick::rien, TactionTick::rien,
                                    TactionTick::rien}) {}
  void panneaux(const TgrapheVYK&, TpanneauxAcq&) const override {}
  bool arme(TcontexteAcq&) override { return false; }
  void enregistre(TcontexteAcq& c) override { c.nonDisponible(); }
  bool boutons(TcontexteAcq&, TboutonsAcq&) override { return true; }
  Tespace espace(const TgrapheVYK&) const override { return Tespace::passe; }
};

}  // namespace

TtableModes::TtableModes(const TtableDeclenchements& declenchements)
    : inconnu_(std::make_unique<TmodeInconnu>()) {
  installe(std::make_unique<TmodeClavier>());
  installe(std::make_unique<TmodeTemps>(declenchements));
  installe(std::make_unique<TmodePoint>());
  installe(std::make_unique<TmodePivane>());
  installe(std::make_unique<TmodeSortieAna>());
  installe(std::make_unique<TmodeUnMega>(declenchements));
  installe(std::make_unique<TmodeCardiaque>());
  installe(std::make_unique<TmodeFiltre>());
}

TtableModes::~TtableModes() = default;

TmodeAcquisition& TtableModes::de(TModeAcq mode) const {
  // The array holds AcqFiltre + 1 slots, so a mode equal to that count or above gets the unknown
  // mode.
  return mode < table_.size() ? *table_[mode] : *inconnu_;
}

void TtableModes::installe(std::unique_ptr<TmodeAcquisition> m) {
  // The mode reported must lie below the table size. Installing a second object for the same mode
  // replaces the first, which the overwritten unique_ptr destroys.
  const TModeAcq mode = m->mode();
  table_[mode] = std::move(m);
}

TmodeCardiaque* TtableModes::cardiaque() const {
  // Null when the slot is empty or holds an object of another type, such as a test mode installed
  // in its place.
  return dynamic_cast<TmodeCardiaque*>(table_[AcqCardiaque].get());
}
