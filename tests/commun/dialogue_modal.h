// Runs test code inside a modal dialog while it is shown, then closes it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

namespace commun {

// Opens the dialog with `ouverture`; `dedans` runs on it once it is the
// modal window, and the dialog is then rejected if still shown.
template <class D>
void dansLeDialogue(const std::function<void()>& ouverture, const std::function<void(D&)>& dedans) {
  bool vu = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    vu = true;
    // Mnemonics reach the active window only (the offscreen platform
    // leaves the main window active).
    QApplication::setActiveWindow(d);
    dedans(*d);
    if (d->isVisible()) d->reject();
  });
  ouverture();
  EXPECT_TRUE(vu) << "the dialog did not open";
}

}  // namespace commun
