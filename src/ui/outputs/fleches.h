#pragma once
// Up and down arrows without a value of their own: the keyboard's arrows and
// a click step whatever the owner keeps.

#include <QAbstractSpinBox>

class Tfleches : public QAbstractSpinBox {
  Q_OBJECT
 public:
  explicit Tfleches(QWidget* parent = nullptr);
  void stepBy(int n) override;

 signals:
  void pas(int n);  // +1 up, -1 down

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};
