/*
 * Keeps the "not yet available" marks on commands. marqueAVenir disables a command and saves its
 * own status tip, so that livre can restore the tip and enable it, and active refuses to enable a
 * marked command. A toolbar button for the action, when one exists, gets the same hint as its
 * accessible description.
 */
#include "ui/shell/controles_fenetre.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QToolBar>
#include <QWidget>

#include "core/shell/textes.h"

void TcontrolesFenetre::marqueAVenir(QAction* a) {
  const QString bientot = QString::fromUtf8(texte::bientotDisponible);
  // Saved before the hint is appended, so livre restores the status tip without it.
  aVenir_[a] = a->statusTip();
  a->setEnabled(false);
  a->setToolTip(bientot);
  a->setStatusTip(a->statusTip() + " — " + bientot);
  if (QWidget* w = ToolBar1 ? ToolBar1->widgetForAction(a) : nullptr)
    w->setAccessibleDescription(a->statusTip());
}

void TcontrolesFenetre::livre(QAction* a) {
  const auto it = aVenir_.find(a);
  if (it == aVenir_.end()) return;
  a->setStatusTip(it->second);
  a->setToolTip(it->second);
  if (QWidget* w = ToolBar1 ? ToolBar1->widgetForAction(a) : nullptr)
    w->setAccessibleDescription(it->second);
  // Erased before enabling, so a later active() call is no longer held back.
  aVenir_.erase(it);
  a->setEnabled(true);
}

bool TcontrolesFenetre::aVenir(const QAction* a) const { return aVenir_.count(a) > 0; }

QStringList TcontrolesFenetre::commandesAVenir() const {
  QStringList l;
  // The mnemonic mark is removed, e.g. "&Ouvrir" lists as "Ouvrir"; the list is sorted.
  for (const auto& [a, hint] : aVenir_) l << a->text().remove('&').trimmed();
  l.sort();
  return l;
}

void TcontrolesFenetre::active(QAction* a, bool actif) { a->setEnabled(actif && !aVenir(a)); }

void TcontrolesFenetre::legendeApresReglage(int slot, const QString& titre) {
  if (auto it = GBvoie.find(slot); it != GBvoie.end()) {
    it->second->setTitle(titre);
    it->second->setAccessibleName(titre);
  }
  // The value label is emptied until the next reading.
  if (auto it = LabelVoie.find(slot); it != LabelVoie.end()) it->second->clear();
}
