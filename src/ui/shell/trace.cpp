#include "ui/shell/trace.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

// Started when the program is loaded, so times count from its start.
struct Debut {
  Debut() { chrono.start(); }
  QElapsedTimer chrono;
};
Debut debut;

}  // namespace

void traceProgramme(const QString& ligne) {
  static const QString fichier = qEnvironmentVariable("VYK2_TRACE");
  if (fichier.isEmpty()) return;
  QFile f(fichier);
  if (f.open(QIODevice::Append | QIODevice::Text))
    f.write((QString::number(debut.chrono.elapsed()) + '\t' + ligne + '\n').toUtf8());
}
