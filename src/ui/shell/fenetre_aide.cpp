/*
 * Shows the help pages, files in the folder given at construction, in a non-modal window with
 * Sommaire, Précédent and Fermer buttons. montre maps a context number through pageAide to a file
 * name with an optional '#' anchor, falls back to the summary page when that file is missing, and
 * brings the window forward. contexteDe climbs a widget's parent chain to the context that
 * fixeContexte set.
 */
#include "ui/shell/fenetre_aide.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"


TFenetreAide::TFenetreAide(QString dossier, QWidget* parent)
    : QDialog(parent), dossier_(std::move(dossier)) {
  setObjectName("FenetreAide");
  setWindowTitle("Aide de VYK2");
  setAccessibleName("Aide de VYK2");
  setAccessibleDescription("Pages d'aide du programme");
  resize(720, 560);
  auto* v = new QVBoxLayout(this);
  pages_ = new QTextBrowser(this);
  pages_->setObjectName("PagesAide");
  pages_->setAccessibleName("Page d'aide");
  pages_->setAccessibleDescription("Texte de la page d'aide; Tab parcourt les liens");
  pages_->setOpenExternalLinks(true);
  // Relative links and images in a page resolve within the help folder.
  pages_->setSearchPaths({dossier_});
  pages_->verticalScrollBar()->setAccessibleName("Défilement vertical");
  pages_->verticalScrollBar()->setAccessibleDescription("Fait défiler la page d'aide");
  pages_->horizontalScrollBar()->setAccessibleName("Défilement horizontal");
  pages_->horizontalScrollBar()->setAccessibleDescription("Fait défiler la page d'aide");
  v->addWidget(pages_);
  auto* boutons = new QDialogButtonBox(this);
  boutons->setAccessibleName("Boutons de l'aide");
  boutons->setAccessibleDescription("Sommaire, page précédente, fermeture");
  auto* sommaire = boutons->addButton("&Sommaire", QDialogButtonBox::ActionRole);
  sommaire->setAccessibleName("Sommaire");
  sommaire->setAccessibleDescription("Revient au sommaire de l'aide");
  auto* precedent = boutons->addButton("&Précédent", QDialogButtonBox::ActionRole);
  precedent->setAccessibleName("Précédent");
  precedent->setAccessibleDescription("Revient à la page vue avant");
  auto* fermer = boutons->addButton("&Fermer", QDialogButtonBox::RejectRole);
  fermer->setAccessibleName("Fermer");
  fermer->setAccessibleDescription("Ferme la fenêtre d'aide");
  connect(sommaire, &QPushButton::clicked, this, [this] { montre(aideSommaire); });
  connect(precedent, &QPushButton::clicked, pages_, &QTextBrowser::backward);
  // Fermer only hides, so the same window and its back history serve the next montre.
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::hide);
  v->addWidget(boutons);
}

bool TFenetreAide::disponible() const {
  // False when no folder was given or when the summary page is not a file there.
  return !dossier_.isEmpty() && QFileInfo(dossier_ + "/" + pageSommaire).isFile();
}

void TFenetreAide::montre(int contexte) {
  const QString nom = QString::fromStdString(pageAide(contexte));
  // For example, "voies.html#gain" gives the page "voies.html" and the section "gain"; without a
  // '#' the section is empty.
  QString page = dossier_ + "/" + nom.section('#', 0, 0);
  const QString section = nom.section('#', 1);
  // When the page is missing the summary page is shown, and the section, if any, is still set on
  // it.
  if (!QFileInfo(page).isFile()) page = dossier_ + "/" + pageSommaire;
  QUrl url = QUrl::fromLocalFile(page);
  if (!section.isEmpty()) url.setFragment(section);
  pages_->setSource(url);
  show();
  raise();
  activateWindow();
}

QString TFenetreAide::pageAffichee() const { return pages_->source().toLocalFile(); }

int TFenetreAide::contexteDe(const QWidget* w) {
  // The nearest widget carrying the property wins; when none does, the summary context is
  // returned.
  for (; w; w = w->parentWidget()) {
    const QVariant v = w->property(proprieteContexteAide);
    if (v.isValid()) return v.toInt();
  }
  return aideSommaire;
}

void TFenetreAide::fixeContexte(QWidget* w, int contexte) { fixeContexteAide(w, contexte); }
