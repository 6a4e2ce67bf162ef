#pragma once
// The end of the session (SIGTERM, SIGHUP, SIGINT) closes the main window
// the normal way, so the interface is reset and the settings are kept, and
// then ends the program even when a dialog or a box is open with nobody
// there to click it: each one is closed as its close button would, and the
// event loops they run are left.
class QWidget;

// Installs the handlers; the signals are taken from the system's handler
// to the window's event loop through a socket pair.
void installeFinDeSession(QWidget& fenetre);
