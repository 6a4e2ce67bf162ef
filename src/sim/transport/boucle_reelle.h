// A real-time event loop for tests and benchmarks that run code with threads
// of its own (the PUX II driver's reception): the clock is the wall clock,
// pompe() sleeps until something is posted or a timer is due, and calls
// posted from other threads run on the pumping thread, as queued calls run
// on a window's.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <set>

#include "core/base/horloge.h"
#include "core/base/minuterie.h"

namespace sim {

class BoucleReelle;

class MinuterieReelle : public Iminuterie {
public:
  explicit MinuterieReelle(BoucleReelle& boucle, int periodeMs = 250);
  ~MinuterieReelle() override;
  void surTic(std::function<void()> tic) override { tic_ = std::move(tic); }
  void demarre() override;
  void arrete() override { active_ = false; }
  bool active() const override { return active_; }
  void fixePeriode(int ms) override { periode_ = std::max(ms, 1); }
  int periode() const override { return periode_; }
  int tics() const { return tics_; }

private:
  friend class BoucleReelle;
  BoucleReelle& boucle_;
  int periode_;
  bool active_ = false;
  double prochain_ = 0;
  int tics_ = 0;
  std::function<void()> tic_;
};

class BoucleReelle : public IHorloge {
public:
  double maintenantMs() override {
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }

  // Thread-safe: f runs on the thread that pumps.
  void poste(std::function<void()> f) {
    {
      std::lock_guard<std::mutex> l(m_);
      postes_.push_back(std::move(f));
    }
    cv_.notify_all();
  }

  void pompe(double ms) override {
    const double fin = maintenantMs() + std::max(ms, 0.0);
    double echeance = fin;
    for (MinuterieReelle* t : minuteries_)
      if (t->active_) echeance = std::min(echeance, t->prochain_);
    {
      std::unique_lock<std::mutex> l(m_);
      const double attente = std::max(0.0, echeance - maintenantMs());
      cv_.wait_for(l, std::chrono::microseconds(std::int64_t(attente * 1000)),
                   [this] { return !postes_.empty(); });
    }
    for (;;) {
      std::function<void()> f;
      {
        std::lock_guard<std::mutex> l(m_);
        if (postes_.empty()) break;
        f = std::move(postes_.front());
        postes_.pop_front();
      }
      f();
    }
    const double t = maintenantMs();
    for (MinuterieReelle* m : std::set<MinuterieReelle*>(minuteries_)) {
      if (!minuteries_.count(m) || !m->active_ || m->prochain_ > t) continue;
      m->prochain_ = t + m->periode_;
      ++m->tics_;
      if (m->tic_) m->tic_();
    }
  }

  // Pumps until the condition holds; false after maxMs.
  bool jusqua(const std::function<bool()>& condition, double maxMs = 10000) {
    const double fin = maintenantMs() + maxMs;
    while (!condition()) {
      const double reste = fin - maintenantMs();
      if (reste <= 0) return false;
      pompe(std::min(20.0, reste));
    }
    return true;
  }

private:
  friend class MinuterieReelle;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> postes_;
  std::set<MinuterieReelle*> minuteries_;
};

inline MinuterieReelle::MinuterieReelle(BoucleReelle& boucle, int periodeMs)
    : boucle_(boucle), periode_(periodeMs) {
  boucle_.minuteries_.insert(this);
}
inline MinuterieReelle::~MinuterieReelle() { boucle_.minuteries_.erase(this); }
inline void MinuterieReelle::demarre() {
  if (active_) return;
  active_ = true;
  prochain_ = boucle_.maintenantMs() + periode_;
}

}  // namespace sim
