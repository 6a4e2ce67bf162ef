#pragma once
// "Sortie analogique": the output used, the ramps' levels (the converter
// set at once to the start being edited), the step interval, the symbol
// and the calibration expression.

#include <QDialog>
#include <array>
#include <cstdint>
#include <functional>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QToolButton;
class TLiaison;
class TsortieAnalogique;

class TSortieAnaDlg : public QDialog {
  Q_OBJECT
 public:
  TSortieAnaDlg(TsortieAnalogique& sortie, TLiaison& liaison, QWidget* parent = nullptr);

  // What "OK" writes into the channel.
  void applique();
  // The aide's context opens its page.
  std::function<void(int)> aide;
  // The "?" window of the expression (tests replace it).
  std::function<void(QWidget*)> syntaxe;

  QScrollBar* DebutSB = nullptr;
  QScrollBar* FinSB = nullptr;
  QLineEdit* DebutEdit = nullptr;
  QLineEdit* FinEdit = nullptr;
  QSpinBox* NombreRampes = nullptr;
  QSpinBox* RampeCourante = nullptr;
  QCheckBox* Continuite = nullptr;
  QLineEdit* DeltatEdit = nullptr;
  QToolButton* SyntaxeBtn = nullptr;

 private:
  void montreRampe();
  void afficheNiveaux();
  void envoieDebut();
  int rampe() const;

  TsortieAnalogique& s_;
  TLiaison& liaison_;
  // Levels being edited: written into the channel by "OK".
  std::array<std::int16_t, 6> debut_{};
  std::array<std::int16_t, 6> fin_{};
  int deltat_ = 1000;
  char sai_ = '0';
  QRadioButton* sa0_ = nullptr;
  QRadioButton* sa1_ = nullptr;
  QLineEdit* symbole_ = nullptr;
  QCheckBox* etalonnage_ = nullptr;
  QLineEdit* expression_ = nullptr;
  bool montre_ = false;
};
