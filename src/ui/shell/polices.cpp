/*
 * Maps two font names to substitutes and builds the duration font.
 */
#include "ui/shell/polices.h"

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

void installePolices() {
  QFont::insertSubstitution("Calibri", "Carlito");
  QFont::insertSubstitution("Courier New", "Liberation Mono");
}

QFont policeDuree() {
  QFont f("Courier New");
  f.setPixelSize(32);
  const int hauteur = QFontMetrics(f).height();
  // Example: a height of 40 at 32 px gives 32*32/40 = 25 px.
  if (hauteur > 32) f.setPixelSize(std::max(1, 32 * 32 / hauteur));
  return f;
}
