/*
 * Keeps one INI file per TRegistre through a QSettings object and addresses each value as
 * "section/key", read back as a string. A key that was never set gives no value. Writes stay in
 * the QSettings object until enregistre creates the file's folder and syncs. The static helpers
 * choose the user's or the machine's file from the XDG variables. ecritCleMachine rebuilds the
 * machine's file from a source file by clearing it, then copying through ecritReglagesMachine.
 */
#include "platform/settings/registre.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace {

// The explicit length means the view need not end with a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QString dossierConfigUtilisateur() {
  const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME counts as unset, so it falls back to the home folder's .config.
  if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg)) return xdg;
  return QDir::homePath() + "/.config";
}

QString dossierConfigMachine() {
  // Relative entries are invalid by the XDG rules and skipped.
  const QStringList dossiers = qEnvironmentVariable("XDG_CONFIG_DIRS").split(':', Qt::SkipEmptyParts);
  // The first absolute entry wins: "etc:/opt/xdg:/etc/xdg" gives /opt/xdg.
  for (const QString& d : dossiers)
    if (QDir::isAbsolutePath(d)) return d;
  return "/etc/xdg";
}

QString cheminCle(const QString& dossier) { return dossier + "/VYK2/vyk2.ini"; }

}  // namespace

TRegistre::TRegistre(const std::string& fichier)
    : fichier_(fichier), settings_(std::make_unique<QSettings>(q(fichier), QSettings::IniFormat)) {}

TRegistre::~TRegistre() = default;

std::optional<std::string> TRegistre::litValeur(std::string_view section,
                                                std::string_view cle) const {
  // The "section/cle" name puts each section into its own INI group.
  const QString nom = q(section) + '/' + q(cle);
  const QVariant v = settings_->value(nom);
  if (!v.isValid()) return std::nullopt;
  return v.toString().toStdString();
}

void TRegistre::ecritValeur(std::string_view section, std::string_view cle,
                            std::string_view valeur) {
  settings_->setValue(q(section) + '/' + q(cle), q(valeur));
}

void TRegistre::enregistre() {
  // Makes the file's parent folder first, since sync cannot write into a missing folder. mkpath
  // also succeeds when the folder already exists.
  QDir().mkpath(QFileInfo(q(fichier_)).absolutePath());
  settings_->sync();  // an unwritable key keeps its old values, silently
}

std::string TRegistre::fichierUtilisateur() {
  return cheminCle(dossierConfigUtilisateur()).toStdString();
}

std::string TRegistre::fichierMachine() { return cheminCle(dossierConfigMachine()).toStdString(); }

std::unique_ptr<TRegistre> TRegistre::cleUtilisateur() {
  auto r = std::make_unique<TRegistre>(fichierUtilisateur());
  // Saving the empty store creates the file, so later existence checks find it.
  if (!QFileInfo::exists(q(r->fichier()))) r->enregistre();
  return r;
}

std::string TRegistre::ecritCleMachine(const std::string& source) {
  if (!QFileInfo(q(source)).isFile()) return "Fichier de r\u00e9glages " + source + " introuvable";
  const TRegistre s(source);
  const std::string f = fichierMachine();
  TRegistre m(f);
  // Clearing first drops every key that the source no longer has.
  m.settings_->clear();
  ecritReglagesMachine(s, m);
  // A failed write shows only through status(). The existence check also catches a file that was
  // never created.
  if (m.settings_->status() != QSettings::NoError || !QFileInfo::exists(q(f)))
    return "Impossible d'\u00e9crire " + f;
  return {};
}

std::unique_ptr<TRegistre> TRegistre::cleMachine(bool creer) {
  const std::string f = fichierMachine();
  // When creer is false, a missing file gives nullptr rather than an empty store.
  if (!creer && !QFileInfo::exists(q(f))) return nullptr;
  return std::make_unique<TRegistre>(f);
}
