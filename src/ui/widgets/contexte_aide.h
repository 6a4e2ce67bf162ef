#pragma once
// The help page a window opens on F1: its context number (see
// core/shell/aide.h), found on the window or its nearest parent.
#include <QWidget>

inline constexpr char proprieteContexteAide[] = "contexteAide";

inline void fixeContexteAide(QWidget* w, int contexte) { w->setProperty(proprieteContexteAide, contexte); }
