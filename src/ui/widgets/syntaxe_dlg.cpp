/*
 * Builds the "Syntaxe" dialog from the lines of syntaxe::lignes. creeSyntaxe returns it unshown,
 * owned by the parent; montreSyntaxe runs it modally and deletes it once it closes.
 */
#include "ui/widgets/syntaxe_dlg.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/parser/syntaxe.h"

QDialog* creeSyntaxe(QWidget* parent) {
  auto* d = new QDialog(parent);
  d->setObjectName("SyntaxeDlg");
  d->setWindowTitle("Syntaxe");
  d->setAccessibleName("Syntaxe");
  d->setAccessibleDescription("Opérateurs et fonctions des formules");
  auto* v = new QVBoxLayout(d);
  QStringList texte;
  for (const char* l : syntaxe::lignes) texte << QString::fromUtf8(l);
  // A label, not an editor: it can be selected and copied but not changed.
  auto* memo = new QLabel(texte.join('\n'), d);
  memo->setObjectName("Memo");
  memo->setAccessibleName("Syntaxe");
  // The whole text also goes into the accessible description, so screen readers can read it.
  memo->setAccessibleDescription(texte.join('\n'));
  memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Strong focus lets the keyboard reach the text to select it.
  memo->setFocusPolicy(Qt::StrongFocus);
  memo->setFont(QFont("Monospace"));
  v->addWidget(memo);
  auto* fermer = new QPushButton("&Fermer", d);
  fermer->setObjectName("FermerBtn");
  fermer->setAccessibleName("Fermer");
  fermer->setAccessibleDescription("Ferme l'aide sur la syntaxe");
  fermer->setDefault(true);
  QObject::connect(fermer, &QPushButton::clicked, d, &QDialog::accept);
  v->addWidget(fermer, 0, Qt::AlignRight);
  return d;
}

void montreSyntaxe(QWidget* parent) {
  QDialog* d = creeSyntaxe(parent);
  // Deleted on close, so each call builds a fresh dialog and nothing accumulates under the parent.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->exec();
}
