#pragma once

#include <QFont>

// The window's font names resolve to the metric-compatible fonts installed
// with the program ("Calibri" → Carlito, "Courier New" → Liberation Mono).
void installePolices();

// The elapsed-time display: "Courier New" 32 pixels high from the top of the
// accents to the bottom of the descenders, so that "00:00:00" fits PanelMode.
QFont policeDuree();
