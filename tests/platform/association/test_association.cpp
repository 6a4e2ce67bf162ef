// The ".vy2" association written into a real data folder: a program path
// with blanks, quotes and dollars stays one argument of the entry, the
// entry passes the desktop's own validator, the MIME package is read by
// the MIME database tool, and a folder that cannot be written is silent; an
// installed program's own association is left to serve, unwritten.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "commun/environnement_qt.h"
#include "platform/association/association.h"

namespace {

[[maybe_unused]] auto* const qt = commun::installeQt<QCoreApplication>("test_association", true);

QString lit(const QString& f) {
  QFile x(f);
  return x.open(QIODevice::ReadOnly) ? QString::fromUtf8(x.readAll()) : QString();
}

TEST(Association, WrittenIntoTheDataFolder) {
  QTemporaryDir d;
  const std::string programme = "/opt/cours de \"physique\"/$HOME/100%/vyk2\\bis";
  ASSERT_TRUE(association::enregistreAssociation(programme, d.path().toStdString()));
  const QString entree = lit(d.filePath("applications/vyk2.desktop"));
  EXPECT_TRUE(entree.contains(
      "Exec=\"/opt/cours de \\\\\"physique\\\\\"/\\\\$HOME/100%%/vyk2\\\\\\\\bis\" %f\n"))
      << entree.toStdString();
  EXPECT_TRUE(entree.contains("MimeType=application/x-vyk2;\n"));
  const QString mime = lit(d.filePath("mime/packages/vyk2.xml"));
  EXPECT_TRUE(mime.contains("<comment>Fichier config. VYK2</comment>"));
  EXPECT_TRUE(mime.contains("<glob pattern=\"*.vy2\"/>"));
  if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
    QProcess v;
    v.start("desktop-file-validate", {d.filePath("applications/vyk2.desktop")});
    ASSERT_TRUE(v.waitForFinished(10000));
    EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
  }
  if (!QStandardPaths::findExecutable("update-mime-database").isEmpty()) {
    EXPECT_TRUE(lit(d.filePath("mime/globs2")).contains("application/x-vyk2:*.vy2"));
  }
}

TEST(Association, UnwritableFolderOrBrokenPathIsSilent) {
  QTemporaryDir d;
  QFile bouchon(d.filePath("fichier"));
  ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
  bouchon.close();
  // A file where the folder should be.
  EXPECT_FALSE(association::enregistreAssociation("/usr/bin/vyk2", d.filePath("fichier").toStdString()));
  // A line break in the program's path never reaches the entry.
  EXPECT_FALSE(association::enregistreAssociation("/usr/bin/vyk2\nExec=rm", d.path().toStdString()));
  EXPECT_FALSE(QFile::exists(d.filePath("applications/vyk2.desktop")));
}

// An entry in a system data folder that starts this program (by name on the
// PATH, as a package installs it) stands: the user's folder is not written,
// so no copy hides it or outlives the package. Another program's entry, or
// one without the MIME package, does not count.
TEST(Association, InstalledAssociationIsNotCopied) {
  QTemporaryDir d;
  QDir racine(d.path());
  for (const char* c : {"usr/bin", "usr/share/applications", "usr/share/mime/packages", "autre", "maison"})
    ASSERT_TRUE(racine.mkpath(c));
  const auto ecrit = [&](const QString& f, const QByteArray& contenu) {
    QFile x(d.filePath(f));
    ASSERT_TRUE(x.open(QIODevice::WriteOnly));
    x.write(contenu);
    x.close();
    x.setPermissions(x.permissions() | QFile::ExeOwner);
  };
  ecrit("usr/bin/vyk2", "#!/bin/sh\n");
  ecrit("autre/vyk2", "#!/bin/sh\n");
  ecrit("usr/share/applications/vyk2.desktop",
        "[Desktop Entry]\nType=Application\nName=VYK2\nExec=vyk2 %f\nMimeType=application/x-vyk2;\n");
  const QByteArray chemin = qgetenv("PATH"), donnees = qgetenv("XDG_DATA_DIRS");
  qputenv("PATH", d.filePath("usr/bin").toUtf8() + ":" + chemin);
  qputenv("XDG_DATA_DIRS", d.filePath("usr/share").toUtf8());
  const std::string installe = d.filePath("usr/bin/vyk2").toStdString();
  const std::string maison = d.filePath("maison").toStdString();

  // Without the MIME package the installation is incomplete: written.
  EXPECT_FALSE(association::associationInstallee(installe));
  ecrit("usr/share/mime/packages/vyk2.xml", QByteArray::fromStdString(association::paquetMime()));
  EXPECT_TRUE(association::associationInstallee(installe));
  EXPECT_FALSE(association::associationInstallee(d.filePath("autre/vyk2").toStdString()));

  EXPECT_TRUE(association::enregistreAssociation(installe, maison));
  EXPECT_FALSE(QFile::exists(d.filePath("maison/applications/vyk2.desktop")));
  EXPECT_FALSE(QFile::exists(d.filePath("maison/mime/packages/vyk2.xml")));
  // A copy elsewhere is not the installed program: it writes its own.
  EXPECT_TRUE(association::enregistreAssociation(d.filePath("autre/vyk2").toStdString(), maison));
  EXPECT_TRUE(lit(d.filePath("maison/applications/vyk2.desktop")).contains(d.filePath("autre/vyk2")));
  qputenv("PATH", chemin);
  if (donnees.isNull()) qunsetenv("XDG_DATA_DIRS");
  else qputenv("XDG_DATA_DIRS", donnees);
}

}  // namespace
