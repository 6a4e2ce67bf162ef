// The program's repeating timer on Qt's event loop.
#pragma once

#include <QTimer>

#include "core/base/minuterie.h"

class MinuterieQt : public Iminuterie {
public:
  // Default period 250 ms; the timer is never made single-shot, so it keeps ticking until arrete.
  explicit MinuterieQt(int periodeMs = 250);
  void surTic(std::function<void()> tic) override;
  // On a running timer QTimer::start stops and restarts it, so the next tick is a full period
  // away.
  void demarre() override { timer_.start(); }
  void arrete() override { timer_.stop(); }
  bool active() const override { return timer_.isActive(); }
  void fixePeriode(int ms) override { timer_.setInterval(ms); }
  int periode() const override { return timer_.interval(); }

private:
  QTimer timer_;
};
