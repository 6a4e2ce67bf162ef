#pragma once
// The "Filtre basse fréquence" dialog: range, logarithmic scale and the
// entry, exit and phase inputs of the low-frequency phase mode.

#include <QDialog>
#include <functional>
#include <memory>

#include "core/counters/frequencemetre/reglage_filtre.h"

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QSpinBox;
class TgrapheVYK;

class TFreqFiltreDlg : public QDialog {
  Q_OBJECT
 public:
  TFreqFiltreDlg(TgrapheVYK& graphe, std::function<void(int)> aide, QWidget* parent = nullptr);
  ~TFreqFiltreDlg() override;
  // Shows the set's settings again (the dialog is kept between uses).
  void prepare();

 private:
  QGroupBox* groupe(const QString& titre, const QString& description, QButtonGroup*& boutons);
  void remplit(QGroupBox* g, QButtonGroup* boutons, int slot);

  TgrapheVYK& graphe_;
  std::unique_ptr<TreglageFiltre> reglage_;
  QSpinBox* MiniSE = nullptr;
  QSpinBox* MaxiSE = nullptr;
  QCheckBox* LogCB = nullptr;
  QGroupBox* EntreeGB = nullptr;
  QGroupBox* SortieGB = nullptr;
  QGroupBox* PhaseGB = nullptr;
  QButtonGroup* EntreeBG = nullptr;
  QButtonGroup* SortieBG = nullptr;
  QButtonGroup* PhaseBG = nullptr;
};
