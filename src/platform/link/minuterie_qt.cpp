/*
 * A QTimer with at most one tick handler: surTic drops every earlier timeout connection before
 * connecting the new one.
 */
#include "platform/link/minuterie_qt.h"

MinuterieQt::MinuterieQt(int periodeMs) {
  timer_.setObjectName("Timer");
  timer_.setInterval(periodeMs);
}

void MinuterieQt::surTic(std::function<void()> tic) {
  QObject::disconnect(&timer_, &QTimer::timeout, nullptr, nullptr);
  if (tic) QObject::connect(&timer_, &QTimer::timeout, std::move(tic));
}
