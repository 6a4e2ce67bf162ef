#pragma once
// The calibration of a recognised sensor: its potentiometers set by the
// program ("Etalonnage capteur prise" + the socket), or, when they are
// fixed, read in reference conditions ("EtalonAuto"). etalonneVoie picks
// the procedure for a channel as "&Etalonnage" does.
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class IHorloge;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class TCapteurAuto;
class TLiaison;
class TetalonnagePotars;
class Tvoie;

class TEtalonPotarsDlg : public QDialog {
  Q_OBJECT
 public:
  TEtalonPotarsDlg(Tvoie& voie, TCapteurAuto& capteur, TLiaison& liaison, IHorloge& horloge,
                   std::function<void(int)> aide, QWidget* parent = nullptr);
  ~TEtalonPotarsDlg() override;

  struct Onglet {
    int potar = 0;
    QProgressBar* reglage = nullptr;
    QPushButton* bouton = nullptr;
    QLabel* resultat = nullptr;
  };
  QTabWidget* Onglets;
  std::vector<Onglet> onglets;
  QProgressBar* Jauge;

 public slots:
  void accept() override;

 private:
  void etalonne(Onglet& o);

  Tvoie& voie_;
  TCapteurAuto& capteur_;
  int uniteAvant_;
  std::unique_ptr<TetalonnagePotars> etalonnage_;
};

class TEtalonFigeDlg : public QDialog {
  Q_OBJECT
 public:
  TEtalonFigeDlg(Tvoie& voie, TCapteurAuto& capteur, TLiaison& liaison, std::function<void(int)> aide,
                 QWidget* parent = nullptr);

  QTabWidget* Onglets;
  QProgressBar* Jauge;
  QTimer* Timer;
  std::array<int, 5> codes{};  // the code recorded for each potentiometer
  std::array<QLabel*, 5> resultats{};
  std::array<QPushButton*, 5> boutons{};

  // One reading of the input (the timer's tick).
  void lecture();

 public slots:
  void accept() override;

 protected:
  void showEvent(QShowEvent* e) override;
  void hideEvent(QHideEvent* e) override;

 private:
  Tvoie& voie_;
  TCapteurAuto& capteur_;
  TLiaison& liaison_;
  int derniere_ = 0;
};

// Runs what "&Etalonnage" runs for the channel; true when its calibration
// may have changed. `autre` is given the procedures built elsewhere (the
// oxygen and colour sensors' dialogs).
bool etalonneVoie(QWidget* parent, Tvoie& voie, TLiaison& liaison, IHorloge& horloge,
                  const std::function<void(int)>& aide,
                  const std::function<bool(QWidget*, Tvoie&)>& autre = {});
