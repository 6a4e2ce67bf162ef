/*
 * Turns SIGTERM, SIGHUP and SIGINT into work on the main window's event loop. The signal handler
 * only writes one byte into a socket pair, and a QSocketNotifier on the other end wakes the loop.
 * Its slot then closes any modal boxes, closes the window and leaves the loop with code 0.
 */
#include "ui/shell/fin_session.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

#include "ui/shell/trace.h"

namespace {

// Read end [0] and write end [1] of the socket pair. Both are -1 until the pair is made, so a
// second install reuses the existing pair.
int signalFin[2] = {-1, -1};

// Runs in signal context, so it makes one write call and touches no Qt object.
void surSignalFin(int) {
  const char c = 1;
  [[maybe_unused]] const auto n = ::write(signalFin[1], &c, 1);
}

void termine(QWidget& fenetre) {
  traceProgramme("fin de session");
  // Innermost first: each dialog's own loop ends once its turn comes.
  for (int i = 0; i < 64; ++i) {
    // At most 64 rounds, so a modal widget that stays active after being hidden cannot hold the
    // loop forever.
    QWidget* m = QApplication::activeModalWidget();
    if (m == nullptr || m == &fenetre) break;
    if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
    m->hide();
  }
  fenetre.close();
  QCoreApplication::exit(0);
}

}  // namespace

void installeFinDeSession(QWidget& fenetre) {
  // If the pair cannot be made, no handler is installed and the signals keep their default action.
  if (signalFin[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalFin) != 0) return;
  auto* notif = new QSocketNotifier(signalFin[0], QSocketNotifier::Read, &fenetre);
  QObject::connect(notif, &QSocketNotifier::activated, &fenetre, [&fenetre, notif] {
    char c;
    [[maybe_unused]] const auto n = ::read(signalFin[0], &c, 1);
    // Disabled before terminating, so a second signal during shutdown does not run termine again.
    notif->setEnabled(false);
    termine(fenetre);
  });
  struct sigaction sa {};
  sa.sa_handler = surSignalFin;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART makes system calls interrupted by the signal resume instead of failing with EINTR.
  sa.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) sigaction(s, &sa, nullptr);
}
