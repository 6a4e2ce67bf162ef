/*
 * Arrows that keep no value: each step emits pas with only its sign.
 */
#include "ui/outputs/fleches.h"

#include <QLineEdit>

Tfleches::Tfleches(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(UpDownArrows);
  lineEdit()->setReadOnly(true);
  setMaximumWidth(24);
  setFocusPolicy(Qt::StrongFocus);
}

void Tfleches::stepBy(int n) { emit pas(n > 0 ? 1 : -1); }
