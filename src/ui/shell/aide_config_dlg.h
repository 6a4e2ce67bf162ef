#pragma once
// "Renseignements généraux sur le protocole": the title and description a
// teacher gives a configuration before it is saved.
#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

class TAideConfigDlg : public QDialog {
  Q_OBJECT
 public:
  // aide: the program's help at a context number ("Aide").
  explicit TAideConfigDlg(std::function<void(int)> aide, QWidget* parent = nullptr);

  void fixe(const QString& titre, const QString& description);
  QString titre() const;
  QString description() const;

  QLineEdit* editTitre() const { return titre_; }
  QComboBox* type() const { return type_; }
  QPlainTextEdit* editDescription() const { return description_; }

 private:
  QLineEdit* titre_;
  QComboBox* type_;
  QPlainTextEdit* description_;
};
