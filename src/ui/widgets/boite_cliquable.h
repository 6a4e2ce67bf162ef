#pragma once
// A panel box that opens its dialog like a button: a left click, or Enter
// once it has the keyboard focus (the space bar stays the sweep's key).
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class TBoiteCliquable : public QObject {
 public:
  // Takes the focus policy and the tool tip of the box; `ouvre` runs on
  // activation, `choisie` (if any) when the box takes the focus.
  TBoiteCliquable(QWidget* boite, const QString& infobulle, std::function<void()> ouvre,
                  std::function<void()> choisie = {});
  // A label beside the box opens the same dialog with a click.
  void ajouteEtiquette(QWidget* etiquette);
  bool eventFilter(QObject* objet, QEvent* e) override;

 private:
  std::function<void()> ouvre_;
  std::function<void()> choisie_;
};
