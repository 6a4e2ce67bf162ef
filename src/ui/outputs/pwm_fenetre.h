#pragma once
// "Configuration des sorties PWM": duty, frequency along 1-2-5 steps, the
// output, and the on/off button that starts it. Nothing is sent until the
// button is down.

#include <QWidget>
#include <functional>
#include <string>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TsortiePWM;

class TPWMForm : public QWidget {
  Q_OBJECT
 public:
  TPWMForm(TsortiePWM& pwm, QWidget* parent = nullptr);

  // Sends one command line to the interface.
  std::function<void(const std::string&)> envoie;

  // The output's values into the controls, the button released.
  void active();
  void frequencePlus();
  void frequenceMoins();
  void fixeDuty(int pourcent);
  void fixeSortie(int n);
  void marche(bool oui);
  bool enMarche() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void apresChangement();
  void montre();

  TsortiePWM& pwm_;
  QSpinBox* DutySpin = nullptr;
  QLineEdit* FrequenceEdit = nullptr;
  QPushButton* PlusBtn = nullptr;
  QPushButton* MoinsBtn = nullptr;
  QRadioButton* Sortie[2] = {nullptr, nullptr};
  QPushButton* OnOffBtn = nullptr;
};
