/*
 * Channel dialog controls. The colour combo keeps each colour as item data, so couleur and
 * setCouleur work on the stored value rather than on the caption. The marker combo maps a marker
 * number directly to an item index. The validator accepts text only when every character is
 * allowed.
 */
#include "ui/widgets/choix_voie.h"

#include <QColor>
#include <QPixmap>
#include <iterator>

#include "core/display/dessin/canevas.h"

namespace {

struct Teinte {
  const char* nom;
  std::int32_t bgr;
};
// The channels' own colours first, then the usual named ones.
constexpr Teinte teintes[] = {
    {"Rouge", 0x0000FF},       {"Bleu", 0xFF0000},       {"Vert", 0x008000},
    {"Fuchsia", 0xFF00FF},     {"Orange", 0x0080FF},     {"Gris foncé", 0x404040},
    {"Noir", 0x000000},        {"Marron", 0x000080},     {"Olive", 0x008080},
    {"Bleu marine", 0x800000}, {"Violet", 0x800080},     {"Sarcelle", 0x808000},
    {"Gris", 0x808080},        {"Argent", 0xC0C0C0},     {"Citron vert", 0x00FF00},
    {"Jaune", 0x00FFFF},       {"Cyan", 0xFFFF00},
};


// A 16×12 swatch filled with the channel colour, used as the item's icon.
QPixmap pastille(std::int32_t c) {
  QPixmap p(16, 12);
  p.fill(QColor(rougeDe(c), vertDe(c), bleuDe(c)));
  return p;
}

}  // namespace

TCouleurCombo::TCouleurCombo(QWidget* parent) : QComboBox(parent) {
  for (const Teinte& t : teintes) addItem(pastille(t.bgr), QString::fromUtf8(t.nom), int(t.bgr));
}

std::int32_t TCouleurCombo::couleur() const { return currentData().toInt(); }

void TCouleurCombo::setCouleur(std::int32_t c) {
  // A colour added once as "Personnalisée" is found here the next time, so repeated calls do not
  // add duplicates.
  int i = findData(int(c));
  if (i < 0) {
    addItem(pastille(c), "Personnalisée", int(c));
    i = count() - 1;
  }
  setCurrentIndex(i);
}

TMotifCombo::TMotifCombo(QWidget* parent) : QComboBox(parent) {
  for (const char* m : {"Croix", "Croix diag.", "Cercle", "Carré", "Losange"}) addItem(QString::fromUtf8(m));
}

// A marker number outside the list, negative or too large, falls back to the first item, "Croix".
void TMotifCombo::setMotif(int m) { setCurrentIndex(m >= 0 && m < count() ? m : 0); }

TValideurSymbole::TValideurSymbole(QObject* parent) : QValidator(parent) {}

QValidator::State TValideurSymbole::validate(QString& texte, int&) const {
  // Empty text passes, since the loop has nothing to reject; digits, spaces and accented letters
  // are Invalid.
  for (const QChar c : texte) {
    const char16_t u = c.unicode();
    const bool lettre = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
    if (!lettre && u != '#' && u != '$' && u != '%' && u != '\'')
      return Invalid;
  }
  return Acceptable;
}
