/*
 * Gathers where the companion program may be: a reader for its per-user ini settings, the folders
 * mounted under the user's media roots, and a test for an executable file. The reader opens the
 * file again on each call, so later changes to it are seen.
 */
#include "platform/bus/sources_tavelmor.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

namespace {

QString nomUtilisateur() {
  // Takes the account name of the real user id, or $USER when the account database has no entry.
  if (const passwd* p = ::getpwuid(::getuid())) return QString::fromLocal8Bit(p->pw_name);
  return qEnvironmentVariable("USER");
}

}  // namespace

TsourcesTavelmor sourcesTavelmor(const std::string& repertoireTavelmor) {
  TsourcesTavelmor s;
  s.repertoireTavelmor = repertoireTavelmor;
  const QString ini = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                      "/Tavelmor/tavelmor.ini";
  s.reglageCompagnon = [ini](const std::string& section, const std::string& cle)
      -> std::optional<std::string> {
    // When the file is missing there is no value.
    if (!QFileInfo::exists(ini)) return std::nullopt;
    QSettings r(ini, QSettings::IniFormat);
    // An empty section means a key at the top of the file; otherwise QSettings' "section/key" form
    // is used.
    const QString k = section.empty() ? QString::fromStdString(cle)
                                      : QString::fromStdString(section + "/" + cle);
    const QVariant v = r.value(k);
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
  };
  const QString utilisateur = nomUtilisateur();
  // Each root's folders are listed in name order; a root that does not exist adds nothing.
  for (const QString& racine : {QString("/media/") + utilisateur, QString("/run/media/") + utilisateur}) {
    const QDir d(racine);
    for (const QString& m : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
      s.supportsAmovibles.push_back(d.filePath(m).toStdString());
  }
  s.executable = [](const std::string& p) {
    const QFileInfo f(QString::fromStdString(p));
    return f.isFile() && f.isExecutable();
  };
  return s;
}
