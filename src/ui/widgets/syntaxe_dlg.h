#pragma once
// "Syntaxe": the operators and functions a formula may use, opened by the
// "?" beside the formula fields.
class QDialog;
class QWidget;

// The window, not shown (tests read it).
QDialog* creeSyntaxe(QWidget* parent);
// Shows it modally until "&Fermer".
void montreSyntaxe(QWidget* parent);
