#pragma once
// The preview of a generator's table: the codes as a blue line across the
// box (the lowest code at the bottom), and a black dotted line at 0 V.

#include <QWidget>
#include <cstdint>
#include <vector>

class TapercuTable : public QWidget {
 public:
  explicit TapercuTable(QWidget* parent = nullptr);
  // codes within 0..maxi; zero: the code of 0 V.
  void montre(std::vector<std::uint8_t> codes, int maxi, int zero);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<std::uint8_t> codes_;
  int maxi_ = 255;
  int zero_ = 0;
};
