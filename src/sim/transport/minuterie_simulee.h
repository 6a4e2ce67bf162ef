// A repeating timer in simulated time: a source of the simulated clock, so
// ticks come exactly when a running timer would give them.
#pragma once

#include "core/base/minuterie.h"
#include "sim/transport/horloge_simulee.h"

namespace sim {

class MinuterieSimulee : public Iminuterie {
public:
  explicit MinuterieSimulee(HorlogeSimulee& horloge, int periodeMs = 250);
  ~MinuterieSimulee() override;
  MinuterieSimulee(const MinuterieSimulee&) = delete;
  MinuterieSimulee& operator=(const MinuterieSimulee&) = delete;

  void surTic(std::function<void()> tic) override { tic_ = std::move(tic); }
  void demarre() override;
  void arrete() override { active_ = false; }
  bool active() const override { return active_; }
  void fixePeriode(int ms) override;
  int periode() const override { return periode_; }

  // Ticks delivered so far.
  int tics() const { return tics_; }

private:
  HorlogeSimulee& horloge_;
  int source_ = 0;
  int periode_;
  bool active_ = false;
  double prochain_ = 0;
  int tics_ = 0;
  std::function<void()> tic_;
};

}  // namespace sim
