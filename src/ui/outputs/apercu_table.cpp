#include "ui/outputs/apercu_table.h"

#include <QPainter>
#include <QPolygonF>

TapercuTable::TapercuTable(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 90);
  setAutoFillBackground(true);
}

void TapercuTable::montre(std::vector<std::uint8_t> codes, int maxi, int zero) {
  codes_ = std::move(codes);
  maxi_ = maxi > 0 ? maxi : 1;
  zero_ = zero;
  update();
}

void TapercuTable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const double h = height() - 1;
  const auto y = [&](double c) { return h - c * h / maxi_; };
  if (codes_.size() > 1) {
    QPolygonF ligne;
    const double pas = double(width() - 1) / double(codes_.size() - 1);
    for (std::size_t i = 0; i < codes_.size(); ++i) ligne << QPointF(i * pas, y(codes_[i]));
    p.setPen(QPen(Qt::blue, 1));
    p.drawPolyline(ligne);
  }
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.drawLine(QPointF(0, y(zero_)), QPointF(width(), y(zero_)));
}
