// A repeating timer: the program's runs on its event loop, the tests' in
// simulated time. Whoever owns one is the only one to start and stop it.
#pragma once

#include <functional>

class Iminuterie {
public:
  virtual ~Iminuterie() = default;

  // What each tick runs; set once by the owner.
  virtual void surTic(std::function<void()> tic) = 0;
  // Starting a running timer leaves it running (the program's starts its
  // period afresh, the simulated one keeps its phase).
  virtual void demarre() = 0;
  virtual void arrete() = 0;
  virtual bool active() const = 0;
  virtual void fixePeriode(int ms) = 0;
  virtual int periode() const = 0;
};
