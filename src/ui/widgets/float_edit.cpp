/*
 * A spin box for a value shown with an SI prefix and a unit. texteFloatEdit formats a value and
 * litTexte reads the typed text back. Both use pliage, which treats a unit name that already
 * starts with a prefix, such as "kHz", as that prefix plus "Hz". The arrow keys step the value
 * through pasFloatEdit. Return, Enter and leaving the field commit the text through valideTexte.
 * Every change goes through setValue, which clamps the value and rewrites the text.
 */
#include "ui/widgets/float_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

#include "core/numbers/nombres.h"

namespace {

// Prefix letters of the powers -27..27 in steps of 3 (index 0..18).
const char* const lettres[19] = {"",  "y", "z", "a",      "f", "p", "n", "\u00b5", "m", " ",
                                 "k", "M", "G", "T",      "P", "E", "Z", "Y",      ""};

// Steps of 1000 a leading prefix of the unit's name stands for.
int pliage(const QString& u) {
  // A lone "m" or "k" is a unit in its own right; only a prefix followed by a letter counts, as in
  // "ms".
  if (u.size() < 2 || !u[1].isLetter()) return 0;
  switch (u[0].unicode()) {
    case 'G': return 3;
    case 'M': return 2;
    case 'k': return 1;
    case 'm': return -1;
    case 'n': return -3;
    case 'p': return -4;
    case 0xB5: return -2;
    default: return 0;
  }
}

// 10^floor(log10 v), exact for exact powers of ten.
double decade(double v) {
  double c = std::pow(10.0, std::floor(std::log10(v)));
  // The rounded logarithm can leave c one decade off; these checks move it back so that v/c lies
  // between 1 and 10.
  if (quotientTronque(v, c) >= 10) c *= 10;
  else if (quotientTronque(v, c) < 1) c /= 10;
  return c;
}

}  // namespace

QString texteFloatEdit(double valeur, const QString& nomUnite) {
  const int pli = pliage(nomUnite);
  const QString unite = pli != 0 ? nomUnite.mid(1) : nomUnite;
  // Index 9 is the blank prefix; the unit's own prefix shifts it, so "ms" starts at 8.
  int index = 9 + pli;
  double x = valeur;
  while (std::fabs(x) >= 999 && index < 18) {
    x /= 1000;
    ++index;
  }
  // Example: 0.0025 with unit "s" gives x = 2.5 at index 8, shown as "2.5 ms". Zero keeps
  // shrinking until index 0 and is shown as "0 s".
  while (std::fabs(x) < 0.999 && index > 0) {
    x *= 1000;
    --index;
  }
  index = std::clamp(index, 0, 18);
  // Values past the largest prefix cannot be shown.
  if (index == 18) return "???";
  if (index == 0) return "0 " + unite;
  return QString::fromStdString(formatGeneral(x, 4)) + " " + QString::fromUtf8(lettres[index]) +
         unite;
}

double pasFloatEdit(double valeur, bool haut) {
  const double v = haut ? valeur * 2.15 : valeur / 2.15;
  // Zero, negative, infinite and NaN values are returned unrounded.
  if (!(v > 0) || !std::isfinite(v)) return v;
  const double c = decade(v);
  std::int64_t d = quotientTronque(v, c);
  // Rounds to 1, 2, 5 or 10 times the decade: from 1, going up gives 2.15, then 2; then 4.3, then
  // 5; then 10.75, then 10. Going down from 10 gives 4.65, then 5.
  if (d >= 3 && d <= 5) d = 5;
  else if (d > 5) d = 10;
  return c * static_cast<double>(d);
}

TFloatEdit::TFloatEdit(QWidget* parent) : QAbstractSpinBox(parent) {
  // Placeholder text only; setNomUnite and setValue rewrite it from value_.
  lineEdit()->setText("0.1");
  setAccelerated(false);
  setMinimumHeight(17);
  setAccessibleName("Valeur");
  setAccessibleDescription("Valeur avec unité ; flèches haut et bas pour changer");
}

void TFloatEdit::setNomUnite(const QString& u) {
  unite_ = u;
  lineEdit()->setText(texteFloatEdit(value_, unite_));
}

void TFloatEdit::setValue(double v) {
  v = std::clamp(v, min_, max_);
  // No signal is emitted when the clamped value is unchanged.
  if (v == value_) return;
  value_ = v;
  lineEdit()->setText(texteFloatEdit(value_, unite_));
  emit valueChanged(value_);
}

void TFloatEdit::stepBy(int steps) {
  if (isReadOnly()) {
    QApplication::beep();
    return;
  }
  double v = value_;
  // Each step is applied in turn; the result is clamped only once, by setValue.
  for (int i = 0; i < std::abs(steps); ++i) v = pasFloatEdit(v, steps > 0);
  setValue(v);
}

QAbstractSpinBox::StepEnabled TFloatEdit::stepEnabled() const {
  // Both arrows always stay enabled; steps past the limits are clamped by setValue.
  return StepUpEnabled | StepDownEnabled;
}

void TFloatEdit::keyPressEvent(QKeyEvent* e) {
  const int k = e->key();
  if (k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown) {
    QAbstractSpinBox::keyPressEvent(e);
    return;
  }
  if (k == Qt::Key_Return || k == Qt::Key_Enter) {
    valideTexte();
    e->accept();
    return;
  }
  const QString t = e->text();
  if (t.isEmpty()) {  // navigation keys
    QAbstractSpinBox::keyPressEvent(e);
    return;
  }
  const QChar c = t[0];
  const bool controle = c.unicode() < 32 || c.unicode() == 127;
  bool permis;
  // With the editor disabled, only control keys other than Backspace get through, so the text
  // cannot be edited.
  if (!editorEnabled_) permis = controle && k != Qt::Key_Backspace;
  else
    permis = controle || c.isDigit() || c == '+' || c == '-' ||
             c == QChar(separateurDecimal());
  if (!permis) {
    QApplication::beep();
    e->accept();
    return;
  }
  QAbstractSpinBox::keyPressEvent(e);
}

double TFloatEdit::litTexte() const {
  const int pli = pliage(unite_);
  const QString unite = pli != 0 ? unite_.mid(1) : unite_;
  QString t = lineEdit()->text().trimmed();
  // Only the unit without its prefix is stripped. With "kHz", text "2.5 kHz" leaves "2.5 k" for
  // lireNombre.
  if (!unite.isEmpty() && t.endsWith(unite)) t.chop(unite.size());
  const double v = lireNombre(t.toStdString());
  // The result is divided by 1000^pli to return to the unit's scale: with "kHz", a reading of 2500
  // becomes 2.5.
  return v == valeurAbsente ? v : v / std::pow(1000.0, pli);
}

void TFloatEdit::valideTexte() {
  const double v = litTexte();
  if (v != valeurAbsente) setValue(v);
  // Always rewritten, so unreadable text reverts to the current value.
  lineEdit()->setText(texteFloatEdit(value_, unite_));
}

void TFloatEdit::focusOutEvent(QFocusEvent* e) {
  valideTexte();
  QAbstractSpinBox::focusOutEvent(e);
}
