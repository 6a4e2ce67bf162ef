// The ".vy2" association written into a real data folder: a program path
// with blanks, quotes and dollars stays one argument of the entry, the
// entry passes the desktop's own validator, the MIME package is read by
// the MIME database tool, and a folder that cannot be written is silent.
#include <gtest/gtest.h>

#include <QCoreApplication>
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

}  // namespace
