#pragma once
// "Etalonnage de l'oxymètre": the oxygen probe calibrated in air, with its
// instructions, the status of each wait and a gauge. Closes with OK when
// the gain was set, as cancelled otherwise.
#include <QDialog>
#include <functional>
#include <memory>

class IHorloge;
class QLabel;
class QProgressBar;
class QPushButton;
class TLiaison;
class TetalonnageOxymetre;
class Tvoie;

class TOxymetreDlg : public QDialog {
  Q_OBJECT
 public:
  TOxymetreDlg(Tvoie& voie, TLiaison& liaison, IHorloge& horloge, QWidget* parent = nullptr);
  ~TOxymetreDlg() override;

  QPushButton *LancerBtn, *AbandonBtn;
  QLabel* Statut;
  QProgressBar* Jauge;
  // An error box (tests answer it).
  std::function<void(const QString&)> erreur;

  void lance();

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  std::unique_ptr<TetalonnageOxymetre> etalonnage_;
};
