// The lines of a text file a program under test writes: the trace of vyk2
// (VYK2_TRACE, each line "<ms since start>\t<text>": the time is left off
// so that tests compare texts) or the journal of vyk2-sim.
#pragma once

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace commun {

inline QStringList lignes(const QString& fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  static const QRegularExpression temps("^\\d+\\t");
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts).replaceInStrings(temps, "");
}

}  // namespace commun
