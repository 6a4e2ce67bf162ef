#pragma once
// The keyboard entry in the window: the "Clavier" box of the channel panel
// with its grid (a column for the typed value, up to three measured ones),
// whose edit row takes the value of the next point, and the "Entrée de
// données au clavier" dialog that the box opens.

#include <QDialog>
#include <QObject>

class QGroupBox;
class QLineEdit;
class QTableWidget;
class TAcquisitionFenetre;
class TmodeClavier;
class Tvoie;
class TVYKmainForm;

class TClavierDlg : public QDialog {
  Q_OBJECT
 public:
  TClavierDlg(Tvoie& clavier, QWidget* parent = nullptr);
  // What "OK" writes into the keyboard channel (made active).
  void applique();

 private:
  Tvoie& x_;
  QLineEdit* symbole_ = nullptr;
  QLineEdit* unite_ = nullptr;
  QLineEdit* signif_ = nullptr;
  QLineEdit* mini_ = nullptr;
  QLineEdit* maxi_ = nullptr;
};

class TclavierFenetre : public QObject {
  Q_OBJECT
 public:
  TclavierFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition);
  ~TclavierFenetre() override;

  // The dialog alone (the acquisition already suspended); true on "OK".
  bool editeGrandeur();
  // The dialog from the "Clavier" box, the acquisition suspended around it.
  void ouvreGrandeur();
  QTableWidget* grille() const { return grille_; }

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  // The grid again from the recording, its edit row open.
  void remplit();
  // The grid focused, once the window is active, after it was filled.
  void prendFocus();
  // The edit row's cell in edit mode.
  void ouvreLigne();
  // The row being edited, validated.
  void valide(int ligne, const QString& texte);

  TVYKmainForm& fenetre_;
  TAcquisitionFenetre& acquisition_;
  TmodeClavier* mode_ = nullptr;
  QGroupBox* boite_ = nullptr;
  QTableWidget* grille_ = nullptr;
  bool remplissage_ = false;
  bool focusAttendu_ = false;
  bool ouvert_ = false;
};
