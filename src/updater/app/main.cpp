// majvyk2: loads new firmware into the VYK II interface.
//
//   majvyk2            reads codevyk2.hex in the current folder
//   majvyk2 --help | --version
//
// The manual page majvyk2(1) says the same as --help: keep them together.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "updater/logic/port_serie.h"
#include "updater/ui/feuille2.h"

namespace {

// Answered before any window system is needed. -1: neither option.
int optionInformation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf(
          "Usage: majvyk2\n"
          "       majvyk2 --help | --version\n"
          "Loads new firmware into the Brixo VYK II interface (in French).\n"
          "\n"
          "  --help     show this help and exit\n"
          "  --version  show the version and exit\n"
          "\n"
          "The firmware is read from the file codevyk2.hex in the current folder:\n"
          "start majvyk2 in the folder that holds it. The interface is looked for\n"
          "on COM1..COM10: the COMn links of the ports folder (as for vyk2), else\n"
          "/dev/ttyUSB*, /dev/ttyACM*, then /dev/ttyS*, in that order. To open them the\n"
          "user must be a member of the group dialout: an administrator runs\n"
          "\"adduser USER dialout\" and the user logs in again.\n"
          "\n"
          "See majvyk2(1).\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("majvyk2 %s\n", VYK2_VERSION);
      return 0;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (const int code = optionInformation(argc, argv); code >= 0) return code;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("MAJ_VYK2"));
  QApplication::setApplicationVersion(QStringLiteral("2.00"));
  majvyk2::PortPosix port;
  Feuille2 fenetre(port);
  fenetre.show();
  return QApplication::exec();
}
