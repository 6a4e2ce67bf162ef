#pragma once
// The program's help window: the French HTML pages shown in a browser pane
// of our own (no outside program needed), at the page of a context number.
// One window serves the whole run; F1 in any window of the program opens it
// at that window's context (property "contexteAide", else the contents).
#include <QDialog>
#include <QString>

class QTextBrowser;

class TFenetreAide : public QDialog {
  Q_OBJECT
 public:
  // `dossier`: the folder of the pages (empty when the help is missing).
  explicit TFenetreAide(QString dossier, QWidget* parent = nullptr);

  bool disponible() const;
  // Shows the page of `contexte` (the contents when unknown or not written).
  void montre(int contexte);
  // The file shown, for tests.
  QString pageAffichee() const;

  // The context a window asks for with F1: its own, or its parent's.
  static int contexteDe(const QWidget* w);
  static void fixeContexte(QWidget* w, int contexte);

 private:
  QString dossier_;
  QTextBrowser* pages_;
};
