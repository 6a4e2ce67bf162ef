// Helpers of the tests that run the real programs.
#pragma once

#include <QDeadlineTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QThread>
#include <functional>

// The lines of a text file (a VYK2_TRACE file), empty ones left out.
inline QStringList lignes(const QString& fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

// Polls until `condition` holds or the time is up.
inline bool attends(const std::function<bool()>& condition, int ms = 20000) {
  const QDeadlineTimer fin(ms);
  while (!condition()) {
    if (fin.hasExpired()) return false;
    QThread::msleep(10);
  }
  return true;
}
