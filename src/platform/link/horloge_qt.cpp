#include "platform/link/horloge_qt.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <thread>

HorlogeQt::HorlogeQt() { chrono_.start(); }

double HorlogeQt::maintenantMs() { return double(chrono_.nsecsElapsed()) / 1e6; }

void HorlogeQt::pompe(double ms) {
  if (!(ms > 0)) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return;
  }
  // A character on the line lasts about a millisecond: a timer would round
  // such waits up to whole milliseconds and double a transfer's time. They
  // are slept exactly, after the pending events (the window waits 3 ms at
  // most).
  if (ms < 3) {
    const double fin = maintenantMs() + ms;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double reste = fin - maintenantMs();
    if (reste > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(reste));
    return;
  }
  // The timer guarantees that the wait for events ends by the deadline.
  QTimer reveil;
  reveil.setSingleShot(true);
  reveil.setTimerType(Qt::PreciseTimer);
  reveil.start(int(std::ceil(std::min(ms, 1e6))));
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}
