/*
 * A file dialog that refuses, in save mode, a typed name containing a double quote, by showing an
 * error and staying open.
 */
#include "ui/widgets/dialogue_fichier.h"

#include <QLineEdit>
#include <QMessageBox>

const char* const TdialogueFichier::texteGuillemet =
    "Un nom de fichier ne peut pas contenir de guillemet (\") : corrigez le nom.";

void TdialogueFichier::accept() {
  if (acceptMode() == QFileDialog::AcceptSave) {
    // When no child has this object name, the check is skipped and the name is accepted as typed.
    const auto* nom = findChild<QLineEdit*>("fileNameEdit");
    if (nom != nullptr && nom->text().contains('"')) {
      QMessageBox::critical(this, "Erreur", QString::fromUtf8(texteGuillemet));
      return;
    }
  }
  QFileDialog::accept();
}
