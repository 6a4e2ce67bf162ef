#pragma once
// "Générateur basse fréquence sur SAi": a floating window that shapes the
// 256-code table the interface plays in a loop on SA0 or SA1. Changes wait
// for "MàJ", which blinks meanwhile.

#include <QWidget>
#include <functional>
#include <vector>

#include "core/outputs/generateur/generateur_vyk.h"

class QAbstractButton;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

class TGBFForm : public QWidget {
  Q_OBJECT
 public:
  explicit TGBFForm(QWidget* parent = nullptr);
  ~TGBFForm() override;

  TgenerateurVYK& generateur() { return g_; }
  // Sends an update to the interface (the window brackets it with the
  // suspension of the acquisition).
  std::function<void(const std::vector<commandes::TableOnde>&)> envoie;
  // Shows a French message (the number or formula that does not read).
  std::function<void(const QString&)> erreur;
  std::function<void()> aide;
  // The window was closed: its generator is stopped.
  std::function<void()> ferme;

  // "MàJ": sends the table (when it changed) and starts it.
  void miseAJour();
  bool majEnAttente() const;
  // The interface came back: what the window shows as playing is sent
  // again, table included. False when nothing was playing.
  bool renvoie();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void rafraichit();
  void litFrequence();
  void litExpression();

  TgenerateurVYK g_;
  QButtonGroup* formes_ = nullptr;
  QScrollBar* OffsetScroll = nullptr;
  QScrollBar* AmplitudeScroll = nullptr;
  QScrollBar* DutyScroll = nullptr;
  QLineEdit* OffsetEdit = nullptr;
  QLineEdit* AmplitudeEdit = nullptr;
  QLineEdit* DutyEdit = nullptr;
  QLineEdit* FrequenceEdit = nullptr;
  QLineEdit* ExpressionEdit = nullptr;
  QGroupBox* OffsetGB = nullptr;
  QGroupBox* AmplitudeGB = nullptr;
  QGroupBox* DutyGB = nullptr;
  QGroupBox* FrequenceGB = nullptr;
  QWidget* PanelArbitraire = nullptr;
  QButtonGroup* NumSARG = nullptr;
  QPushButton* MajBtn = nullptr;
  QWidget* Oscillo = nullptr;
  QTimer* MajTimer = nullptr;
  bool clignote_ = false;
};
