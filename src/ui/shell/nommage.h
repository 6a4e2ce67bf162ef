#pragma once
// A control known by one name to tests (its object name) and to screen
// readers (its accessible name), with what it does as its description (the
// name itself when none is given).

#include <QLineEdit>
#include <QString>

template <class W>
W* nommeControle(W* w, const QString& nom, const QString& description = {}) {
  w->setObjectName(nom);
  w->setAccessibleName(nom);
  w->setAccessibleDescription(description.isEmpty() ? nom : description);
  return w;
}

// A named text field; longueur > 0 caps what may be typed.
inline QLineEdit* champNomme(QWidget* parent, const QString& nom, const QString& description,
                             int longueur = 0) {
  auto* e = nommeControle(new QLineEdit(parent), nom, description);
  if (longueur > 0) e->setMaxLength(longueur);
  return e;
}
