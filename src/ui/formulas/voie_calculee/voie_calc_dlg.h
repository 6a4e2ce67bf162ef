#pragma once
// "Grandeur calculée": symbol, unit, meaning, colour, marker, range and
// formula of the computed channel.
#include <QDialog>
#include <functional>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCouleurCombo;
class TMotifCombo;
class TeditionVoieCalculee;
class TvoieCalculee;

class TvoieCalcDlg : public QDialog {
  Q_OBJECT
 public:
  TvoieCalcDlg(TvoieCalculee& voie, std::function<void(int)> aide, QWidget* parent = nullptr);
  ~TvoieCalcDlg() override;

  // Fills the fields from the channel, then modal; true when the
  // acquisition must restart with the new settings.
  bool execute();

  // An unreadable range end (tests answer it).
  std::function<void(const QString&)> erreur;
  // The "?" window (tests replace it).
  std::function<void(QWidget*)> syntaxe;

  QLineEdit *EditNom, *EditUnite, *EditSignif, *EditMini, *EditMaxi, *ExpressionEdit;
  QLabel *LabelAide, *LabelExpression;
  QGroupBox* AffichageGB;
  TCouleurCombo* CouleurCombo;
  TMotifCombo* PointCombo;
  QPushButton *ActiverBtn, *DesactiverBtn, *SyntaxeBtn;

 signals:
  // About to run modally (tests drive it).
  void ouvert(TvoieCalcDlg* d);

 protected:
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  void remplit();
  void nomOuUniteChange();
  void activer();
  void desactiver();
  void bornes();

  TvoieCalculee& voie_;
  std::unique_ptr<TeditionVoieCalculee> edition_;
};
