/*
 * Associates .vy2 files with the program on a freedesktop desktop. paquetMime and entreeBureau
 * build the two file texts. associationInstallee looks for a system data folder whose package and
 * entry already start this program. enregistreAssociation writes into the user's folder only when
 * there is none, and runs each database tool only for a file that actually changed.
 * ecritSiDifferent leaves a file alone when its content already matches, so repeated starts
 * rewrite nothing.
 */
#include "platform/association/association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace association {

namespace {

// A desktop entry's Exec argument: quoted, with its reserved characters
// escaped (the desktop entry rules), "%" doubled.
QString argumentExec(const QString& chemin) {
  // A double quote, a backquote, $ and a backslash get a backslash, and % is doubled. Every
  // backslash is then doubled again. For example, /a$b becomes /a\$b and is written "/a\\$b".
  QString r;
  for (const QChar c : chemin) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') r += '\\';
    if (c == '%') r += '%';
    r += c;
  }
  // The entry's own escapes: a backslash is written twice.
  return "\"" + QString(r).replace("\\", "\\\\") + "\"";
}

// A matching file returns true and leaves change untouched; a file that cannot be read is
// rewritten. QSaveFile replaces the old file only when the commit succeeds, and change is set only
// after that.
bool ecritSiDifferent(const QString& chemin, const QByteArray& contenu, bool& change) {
  QFile actuel(chemin);
  if (actuel.open(QIODevice::ReadOnly) && actuel.readAll() == contenu) return true;
  actuel.close();
  if (!QDir().mkpath(QFileInfo(chemin).absolutePath())) return false;
  QSaveFile f(chemin);
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(contenu);
  if (!f.commit()) return false;
  change = true;
  return true;
}

// Does nothing when the tool is not on the PATH. Its output is discarded, it is killed after 10 s,
// and its result is not checked.
void outil(const QString& nom, const QStringList& args) {
  const QString programme = QStandardPaths::findExecutable(nom);
  if (programme.isEmpty()) return;
  QProcess p;
  p.setStandardOutputFile(QProcess::nullDevice());
  p.setStandardErrorFile(QProcess::nullDevice());
  p.start(programme, args);
  if (!p.waitForFinished(10000)) p.kill();
}

// The program an entry's Exec line starts: its first word, unquoted,
// looked up on the PATH when it is a bare name.
QString programmeEntree(const QString& fichier) {
  QFile f(fichier);
  if (!f.open(QIODevice::ReadOnly)) return {};
  bool section = false;
  while (!f.atEnd()) {
    const QString ligne = QString::fromUtf8(f.readLine()).trimmed();
    // Only lines under [Desktop Entry] count; any later section header turns the search off. The
    // first Exec= line decides.
    if (ligne.startsWith('[')) section = ligne == "[Desktop Entry]";
    if (!section || !ligne.startsWith("Exec=")) continue;
    QString mot = ligne.mid(5).section(' ', 0, 0);
    // Because entreeBureau always quotes the path, an entry it wrote never matches here.
    if (mot.startsWith('"')) return {};  // only a plain name or path is taken
    return mot.contains('/') ? mot : QStandardPaths::findExecutable(mot);
  }
  return {};
}

}  // namespace

bool associationInstallee(const std::string& cheminProgramme) {
  // Canonical paths are compared, so links and relative forms of the same file match. A file that
  // does not exist gives false.
  const QString programme = QFileInfo(QString::fromStdString(cheminProgramme)).canonicalFilePath();
  if (programme.isEmpty()) return false;
  QString dossiers = qEnvironmentVariable("XDG_DATA_DIRS");
  if (dossiers.isEmpty()) dossiers = "/usr/local/share:/usr/share";
  for (const QString& d : dossiers.split(':', Qt::SkipEmptyParts)) {
    // Skips relative folders and folders without the MIME package.
    if (!QDir::isAbsolutePath(d) || !QFileInfo(d + "/mime/packages/vyk2.xml").isFile()) continue;
    const QString lance = programmeEntree(d + "/applications/vyk2.desktop");
    if (!lance.isEmpty() && QFileInfo(lance).canonicalFilePath() == programme) return true;
  }
  return false;
}

std::string paquetMime() {
  return std::string(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
             "  <mime-type type=\"") +
         typeMime + "\">\n    <comment>" + commentaire +
         "</comment>\n"
         "    <glob pattern=\"*.vy2\"/>\n"
         "    <glob pattern=\"*.VY2\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

std::string entreeBureau(const std::string& cheminProgramme) {
  const QString exec = argumentExec(QString::fromStdString(cheminProgramme));
  // %f lets the desktop pass the one file being opened.
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=VYK2\n"
         "Comment=Acquisition par Brixo VYK II pour Tavelmor\n"
         "Exec=" + exec.toStdString() + " %f\n"
         "Terminal=false\n"
         "Categories=Education;Physics;\n"
         "MimeType=" + std::string(typeMime) + ";\n";
}

bool enregistreAssociation(const std::string& cheminProgramme, std::string donnees) {
  QString d = QString::fromStdString(donnees);
  // With no folder given, the user's generic data location is used.
  if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (d.isEmpty()) return false;
  // A line break in the path would end the entry's line: no entry then.
  for (const char c : cheminProgramme)
    if (static_cast<unsigned char>(c) < 32) return false;
  // An association that already starts this program is reported as held, and nothing is written.
  if (associationInstallee(cheminProgramme)) return true;
  bool mimeChange = false, bureauChange = false;
  // Both files are written even when the first one fails. The result is true only when both
  // succeed.
  const bool mime = ecritSiDifferent(d + "/mime/packages/vyk2.xml",
                                     QByteArray::fromStdString(paquetMime()), mimeChange);
  const bool bureau = ecritSiDifferent(d + "/applications/vyk2.desktop",
                                       QByteArray::fromStdString(entreeBureau(cheminProgramme)),
                                       bureauChange);
  // Each database is refreshed only for a file that actually changed.
  if (mimeChange) outil("update-mime-database", {d + "/mime"});
  if (bureauChange) outil("update-desktop-database", {d + "/applications"});
  return mime && bureau;
}

}  // namespace association
