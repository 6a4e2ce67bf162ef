/*
 * Draws a generator table as a blue polyline, repeated periodes times across the widget, with a
 * dotted line at the zero code and an optional red legend.
 */
#include "ui/outputs/apercu_table.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>

TapercuTable::TapercuTable(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 90);
  setAutoFillBackground(true);
}

void TapercuTable::montre(Trace t) {
  // Both are at least 1, so the divisions in paintEvent never divide by zero.
  t.maxi = std::max(t.maxi, 1);
  t.periodes = std::max(t.periodes, 1);
  t_ = std::move(t);
  update();
}

void TapercuTable::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  const double h = height() - 1;
  // Code 0 is at the bottom (h) and maxi at the top; maxiEnBas flips this. With h = 89 and maxi =
  // 255, code 255 lands at 0.
  const auto y = [&](double c) { return t_.maxiEnBas ? c * h / t_.maxi : h - c * h / t_.maxi; };
  const std::size_t n = t_.codes.size();
  // With fewer than two codes there is no line, since total − 1 would be zero.
  if (n > 1) {
    const std::size_t total = n * std::size_t(t_.periodes);
    // With width 200, 256 codes and one period, pas = 199/255.
    const double pas = double(width() - 1) / double(total - 1);
    QPolygonF ligne;
    for (std::size_t i = 0; i < total; ++i) ligne << QPointF(double(i) * pas, y(t_.codes[i % n]));
    p.setPen(QPen(Qt::blue, 1));
    p.drawPolyline(ligne);
  }
  p.setPen(QPen(Qt::black, 1, Qt::DotLine));
  p.drawLine(QPointF(0, y(t_.zero)), QPointF(width(), y(t_.zero)));
  if (!t_.legende.isEmpty()) {
    p.setPen(Qt::red);
    // The legend is centred within the width of the first period.
    p.drawText(QRect(0, 0, width() / t_.periodes, height()), Qt::AlignCenter, t_.legende);
  }
}
