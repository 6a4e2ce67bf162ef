/*
 * Builds the OK, help and optional cancel row of a dialog, names each button for screen readers,
 * wires OK and cancel to accept and reject, and sends help to the callback with the dialog's help
 * context.
 */
#include "ui/channels/capteurs/boutons_dialogue.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

#include "ui/shell/nommage.h"

QDialogButtonBox* boutonsDialogue(QDialog* d, const std::function<void(int)>& aide, const TboutonsDialogue& b) {
  const bool annuler = !b.annuler.isEmpty();
  auto* r = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help |
                                     (annuler ? QDialogButtonBox::Cancel : QDialogButtonBox::NoButton),
                                 d);
  nommeControle(r->button(QDialogButtonBox::Ok), "OK", b.ok);
  nommeControle(r->button(QDialogButtonBox::Help), "Aide", "Aide sur " + d->windowTitle());
  r->button(QDialogButtonBox::Help)->setText("Aide");
  if (annuler) {
    QPushButton* a = r->button(QDialogButtonBox::Cancel);
    // The name drops the accelerator mark: "&Annuler" is named "Annuler".
    nommeControle(a, QString(b.texteAnnuler).remove('&'), b.annuler);
    a->setText(b.texteAnnuler);
  }
  QObject::connect(r, &QDialogButtonBox::accepted, d, &QDialog::accept);
  QObject::connect(r, &QDialogButtonBox::rejected, d, &QDialog::reject);
  // The callback and context are copied into the lambda; with no callback, help does nothing.
  QObject::connect(r, &QDialogButtonBox::helpRequested, d, [aide, c = b.contexteAide] {
    if (aide) aide(c);
  });
  return r;
}
