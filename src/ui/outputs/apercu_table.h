#pragma once
// The preview of a generator's table: the codes as a blue line across the
// box, and a black dotted line at 0 V.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

class TapercuTable : public QWidget {
 public:
  struct Trace {
    std::vector<int> codes;  // within 0..maxi
    int maxi = 255;
    int zero = 0;              // the code of 0 V
    bool maxiEnBas = false;    // the highest code at the bottom
    int periodes = 1;          // the table drawn this many times side by side
    QString legende;           // red, centred on the first period
  };

  explicit TapercuTable(QWidget* parent = nullptr);
  void montre(Trace t);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  Trace t_;
};
