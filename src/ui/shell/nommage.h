#pragma once
// A control known by one name to tests (its object name) and to screen
// readers (its accessible name), with what it does as its description (the
// name itself when none is given).

#include <QString>

template <class W>
W* nommeControle(W* w, const QString& nom, const QString& description = {}) {
  w->setObjectName(nom);
  w->setAccessibleName(nom);
  w->setAccessibleDescription(description.isEmpty() ? nom : description);
  return w;
}
