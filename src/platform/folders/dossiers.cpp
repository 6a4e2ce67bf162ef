/*
 * Finds the program's folders on a freedesktop desktop: documents through xdg-user-dir, per-user
 * settings through XDG_CONFIG_HOME, machine settings through the first absolute XDG_CONFIG_DIRS
 * entry, and the data folder as the first candidate holding a marker file. Trailing slashes are
 * removed, so appending "/VYK2/…" gives single slashes.
 */
#include "platform/folders/dossiers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace {

QString sansBarreFinale(QString d) {
  while (d.size() > 1 && d.endsWith('/')) d.chop(1);
  return d;
}

}  // namespace

std::string cheminDocuments() {
  const QString maison = sansBarreFinale(QDir::homePath());
  const QString programme = QStandardPaths::findExecutable("xdg-user-dir");
  if (!programme.isEmpty()) {
    QProcess p;
    p.start(programme, {"DOCUMENTS"});
    if (p.waitForFinished(3000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) {
      const QString d = sansBarreFinale(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed());
      // An answer that is empty, relative or equal to the home folder is refused, and ~/Documents
      // is used instead.
      if (!d.isEmpty() && QDir::isAbsolutePath(d) && d != maison) return d.toStdString();
    }
  }
  return (maison + "/Documents").toStdString();
}

std::string cheminDonneesApplication() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored, as XDG requires.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return sansBarreFinale(xdg).toStdString();
  return (sansBarreFinale(QDir::homePath()) + "/.config").toStdString();
}

std::string dossierTavelmor(const std::string& base) {
  const QString d = sansBarreFinale(QString::fromStdString(base)) + "/Tavelmor";
  // Created on every call; a failure to create it is not reported. The result always ends with a
  // slash.
  QDir().mkpath(d);
  return d.toStdString() + "/";
}

std::string dossierDonneesProgramme(const std::string& cheminProgramme, const std::string& temoin) {
  QStringList candidats;
  const QString env = qEnvironmentVariable("VYK2_DATA_DIR");
  if (!env.isEmpty()) candidats << env;
  const QString programme = QFileInfo(QString::fromStdString(cheminProgramme)).absolutePath();
  // The candidates are tried in order: VYK2_DATA_DIR, share/vyk2 beside the program's folder, the
  // installed path, then the source path when defined.
  candidats << programme + "/../share/vyk2" << QStringLiteral(VYK2_DONNEES_INSTALLEES);
#ifdef VYK2_DONNEES_SOURCE
  candidats << QStringLiteral(VYK2_DONNEES_SOURCE);
#endif
  for (const QString& c : candidats) {
    const QString d = QDir::cleanPath(c);
    if (QFileInfo(d + "/" + QString::fromStdString(temoin)).isFile()) return d.toStdString();
  }
  // No candidate holds the marker file.
  return {};
}

bool programmeInstalle(const std::string& cheminProgramme) {
  const QString programme = QFileInfo(QString::fromStdString(cheminProgramme)).absolutePath();
  // Counts as installed only when share/vyk2 exists beside the program's folder.
  return QFileInfo(programme + "/../share/vyk2").isDir();
}

std::string fichierCapteursUtilisateur() { return cheminDonneesApplication() + "/VYK2/vyk2.CPT"; }

namespace {

QString dossierConfigMachine() {
  // Relative entries are invalid by the XDG rules and skipped.
  for (const QString& d : qEnvironmentVariable("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts))
    if (QDir::isAbsolutePath(d)) return sansBarreFinale(d);
  return "/etc/xdg";
}

}  // namespace

std::string fichierCapteursMachine() { return (dossierConfigMachine() + "/VYK2/vyk2.CPT").toStdString(); }

std::string fichierConfigMachine() { return (dossierConfigMachine() + "/VYK2/vyk2.VY2").toStdString(); }
