#pragma once
// "Générateur basse fréquence sur G0": the PUX II's floating generator
// window. A change waits for "MàJ", or starts by itself a little after the
// last one.

#include <QWidget>
#include <functional>

#include "core/outputs/generateur/generateur_pux.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class TapercuTable;

class TGBF_PUX2Form : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* titre = "Générateur basse fréquence sur G0";
  static constexpr const char* titreEnAttente = "Cliquer sur Màj pour lancer le GBF sur G0";

  explicit TGBF_PUX2Form(QWidget* parent = nullptr);
  ~TGBF_PUX2Form() override;

  TgenerateurPUX& generateur() { return g_; }
  // The driver's generator (null without a PUX II).
  std::function<IGenerateurPux*()> pilote;
  // Brackets an update with the suspension of the acquisition (true: before).
  std::function<void(bool)> parametres;
  std::function<void(const QString&)> erreur;
  std::function<void()> aide;
  // The window was closed: its generator is stopped.
  std::function<void()> ferme;

  // "MàJ" (or the automatic update): computes the table and starts it.
  void miseAJour();
  bool majEnAttente() const;
  // The interface came back: what plays is started again. False when
  // nothing was playing.
  bool renvoie();

 protected:
  void closeEvent(QCloseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  // change: a setting changed, so the update is pending and the timer runs.
  void rafraichit(bool change = true);
  // The table at the frequency the driver can produce, previewed.
  void apercu();
  void litFrequence();
  void tic();

  TgenerateurPUX g_;
  QButtonGroup* formes_ = nullptr;
  QScrollBar* OffsetScroll = nullptr;
  QScrollBar* AmplitudeScroll = nullptr;
  QScrollBar* DutyScroll = nullptr;
  QLineEdit* OffsetEdit = nullptr;
  QLineEdit* AmplitudeEdit = nullptr;
  QLineEdit* DutyEdit = nullptr;
  QLineEdit* FrequenceEdit = nullptr;
  QPushButton* MajBtn = nullptr;
  TapercuTable* Oscillo = nullptr;
  QTimer* MajTimer = nullptr;
  bool clignote_ = false;
};
