#pragma once
// "Modules phase et valeur efficace": two pages of wiring notes; the page
// shown at OK tells whether the phase module is used.

#include <QDialog>

class QTabWidget;

class TphaseValeurDlg : public QDialog {
  Q_OBJECT
 public:
  TphaseValeurDlg(bool pux, QWidget* parent = nullptr);
  // The first page ("Modules phase et valeur efficace") is the one shown.
  bool avecPhase() const;
  QTabWidget* pages() const { return pages_; }

 private:
  QTabWidget* pages_ = nullptr;
};
