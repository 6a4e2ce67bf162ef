/*
 * Waits by pumping events, re-reading the clock after each early return.
 */
#include "core/base/horloge.h"

void IHorloge::attends(double ms) {
  const double fin = maintenantMs() + ms;
  for (double reste = ms; reste > 0; reste = fin - maintenantMs()) pompe(reste);
}
