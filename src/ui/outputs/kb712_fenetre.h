#pragma once
// "Commande du KB 71-2": the external generator's frequency through SA0, its
// range through the control word, and a sweep of the frequency following a
// formula of the reduced time.

#include <QWidget>
#include <functional>
#include <string>

#include "core/outputs/kb712/kb712.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QTimer;

class TKB712Form : public QWidget {
  Q_OBJECT
 public:
  explicit TKB712Form(QWidget* parent = nullptr);

  std::function<void(const std::string&)> envoie;
  std::function<void(const QString&)> erreur;
  // The window was closed: its sweep is stopped.
  std::function<void()> ferme;

  void fixePosition(int p);
  int position() const;
  // "active": the control word is sent and the sweep runs.
  void activeBalayage(bool oui);
  bool balayageActif() const;
  void pasBalayage();
  commandes::GammeKB gamme() const;
  // The interface came back: the frequency shown (and the sweep's control
  // word while it runs) sent again. False when the window is closed.
  bool renvoie();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void majLibelle();

  kb712::Tbalayage balayage_;
  QSlider* FreqTB = nullptr;
  QLabel* FreqLabel = nullptr;
  QButtonGroup* FreqRG = nullptr;
  QSlider* intervalTB = nullptr;
  QLabel* PeriodeLabel = nullptr;
  QLineEdit* ExpressionEdit = nullptr;
  QCheckBox* OnOffCB = nullptr;
  QTimer* Timer = nullptr;
};
