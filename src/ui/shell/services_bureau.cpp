/*
 * Desktop services in Qt: error boxes with an optional help button, and special folder paths.
 */
#include "ui/shell/services_bureau.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/folders/dossiers.h"

// CR LF is replaced first, then lone CR, so "a\r\nb" gives one line break, not two.
QString lignesMessage(QString message) {
  message.replace("\r\n", "\n");
  message.replace('\r', '\n');
  return message;
}

QString lignesMessage(const std::string& message) { return lignesMessage(QString::fromStdString(message)); }

void TServicesBureauQt::afficheErreur(const std::string& message) {
  // An arrow cursor is forced over any busy cursor while the box waits, and removed after exec.
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  QMessageBox b(QMessageBox::Critical, "Erreur", lignesMessage(message), QMessageBox::Ok,
                QApplication::activeWindow());
  const int contexte = contexteAideMessage();
  if (contexte > 0 && aide) {
    QPushButton* bouton = b.addButton("Aide", QMessageBox::HelpRole);
    bouton->setAccessibleName("Aide");
    bouton->setAccessibleDescription("Ouvre l'aide sur ce message");
    // The help opens beside the box, which stays until OK.
    QObject::disconnect(bouton, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(bouton, &QPushButton::clicked, &b, [this, contexte] { aide(contexte); });
  }
  b.exec();
  QApplication::restoreOverrideCursor();
}

std::string TServicesBureauQt::dossierSpecial(int identifiant) {
  switch (identifiant) {
    case dossierDocuments: return cheminDocuments();
    case dossierDonneesAppli: return cheminDonneesApplication();
    // Unknown identifiers give an empty path.
    default: return {};
  }
}
