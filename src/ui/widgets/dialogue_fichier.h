#pragma once
// The program's file dialogs. Qt's own dialog reads a name typed between
// double quotes as a list of names ("a" "b"), so a name typed with a double
// quote was saved under another name, in another folder. Such a name is
// refused where it is typed, with a message, and the dialog stays open; no
// file of the Windows programs may hold one either.
#include <QFileDialog>

class TdialogueFichier : public QFileDialog {
  Q_OBJECT
 public:
  using QFileDialog::QFileDialog;

  static const char* const texteGuillemet;

 public slots:
  void accept() override;
};
