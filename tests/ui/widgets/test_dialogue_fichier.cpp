// The save dialogs with a name typed as a user would: a double quote in it
// is refused with a message and the dialog stays open (Qt read it as a list
// of names and saved another name in another folder); other names, accents
// and blanks included, come back as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include "commun/environnement_qt.h"
#include "ui/widgets/dialogue_fichier.h"

namespace {

struct Reponse {
  QStringList fichiers;
  QString message;
  bool accepte = false;
};

// The dialog opened on `dossier`, `nom` typed in its name field and OK
// pressed; a message box that shows is read and closed.
Reponse tape(const QString& dossier, const QString& nom) {
  TdialogueFichier d(nullptr, "Enregistrer", dossier, "Configuration Brixo (*.vy2 *.VY2)");
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setDefaultSuffix("vy2");
  Reponse r;
  QTimer::singleShot(0, &d, [&] {
    auto* champ = d.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(champ, nullptr);
    champ->setText(nom);
    QTimer::singleShot(0, &d, [&] {
      if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        r.message = m->text();
        m->accept();
      }
    });
    QMetaObject::invokeMethod(&d, "accept");  // as the dialog's own button does
    if (d.isVisible()) d.reject();
  });
  r.accepte = d.exec() == QDialog::Accepted;
  r.fichiers = d.selectedFiles();
  return r;
}

TEST(DialogueFichier, UnNomAvecGuillemetEstRefuseLesAutresSontPrisTelsQuels) {
  QTemporaryDir dossier;
  struct Cas { const char* nom; const char* attendu; };
  const Cas cas[] = {
      {"\"été\".txt", nullptr},
      {"q\".vy2", nullptr},
      {"\"a\" \"b\"", nullptr},
      {"été.txt", "été.txt"},
      {"manip (2)", "manip (2).vy2"},
      {"chute libre.VY2", "chute libre.VY2"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const Reponse r = tape(dossier.path(), QString::fromUtf8(c.nom));
    if (c.attendu == nullptr) {
      EXPECT_FALSE(r.accepte);
      EXPECT_EQ(r.message, QString::fromUtf8(TdialogueFichier::texteGuillemet));
    } else {
      EXPECT_TRUE(r.accepte);
      EXPECT_TRUE(r.message.isEmpty());
      EXPECT_EQ(r.fichiers, QStringList{dossier.filePath(QString::fromUtf8(c.attendu))});
    }
  }
}

}  // namespace
