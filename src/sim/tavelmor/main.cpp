// tavelmor-sim: stands in for the companion program Tavelmor on the session
// bus. It owns the companion's name and logs every command it receives
// together with the clipboard text at that moment.
//
//   tavelmor-sim [--log FILE] [--muet] [--refuse] [--nom NAME]
//                [--retard MS] [--lent MS]
//
// --log FILE  appends to FILE (default: $TAVELMOR_SIM_LOG, else stderr):
//             "commande: TEXT", then each clipboard line as "| LINE", then
//             "presse-papiers: N lignes".
// --muet      takes the name but never answers.
// --refuse    answers every command with an error.
// --nom NAME  the bus name (default fr.vyk2.Tavelmor).
// --retard MS takes the name MS milliseconds after starting (a program slow
//             to start, as on an old computer).
// --lent MS   answers each command MS milliseconds after it arrived.
// Options may also come from $TAVELMOR_SIM_OPTIONS (blank-separated), for
// when vyk2 starts it.
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <cstdio>

#include "platform/bus/noms_bus.h"

namespace {

class Compagnon : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "fr.vyk2.ServeurDDE")
 public:
  QString journal;
  bool muet = false, refuse = false;
  int lent = 0;

 public slots:
  void Execute(const QString& commande) {
    const QString texte = QGuiApplication::clipboard()->text();
    QFile f(journal);
    const bool ouvert = journal.isEmpty() ? f.open(stderr, QIODevice::WriteOnly)
                                          : f.open(QIODevice::Append | QIODevice::Text);
    if (ouvert) {
      QTextStream o(&f);
      o << "commande: " << QString(commande).replace('\n', "\\n") << '\n';
      QStringList l = texte.split('\n');
      if (!texte.isEmpty() && texte.endsWith('\n')) l.removeLast();
      if (texte.isEmpty()) l.clear();
      for (const QString& x : l) o << "| " << x << '\n';
      o << "presse-papiers: " << l.size() << " lignes\n";
    }
    if (muet) {
      setDelayedReply(true);  // and never answered
      return;
    }
    if (lent > 0) {
      setDelayedReply(true);
      const QDBusMessage appel = message();
      QDBusConnection c = connection();
      const bool refus = refuse;
      QTimer::singleShot(lent, this, [appel, c, refus]() mutable {
        c.send(refus ? appel.createErrorReply(QDBusError::Failed, "commande refusée")
                     : appel.createReply());
      });
      return;
    }
    if (refuse) sendErrorReply(QDBusError::Failed, "commande refusée");
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  Compagnon c;
  QString nom = bus::nomTavelmor;
  int retard = 0;
  c.journal = qEnvironmentVariable("TAVELMOR_SIM_LOG");
  QStringList args = QCoreApplication::arguments().mid(1);
  args += qEnvironmentVariable("TAVELMOR_SIM_OPTIONS").split(' ', Qt::SkipEmptyParts);
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == "--log" && i + 1 < args.size()) c.journal = args[++i];
    else if (args[i] == "--nom" && i + 1 < args.size()) nom = args[++i];
    else if (args[i] == "--muet") c.muet = true;
    else if (args[i] == "--refuse") c.refuse = true;
    else if (args[i] == "--retard" && i + 1 < args.size()) retard = args[++i].toInt();
    else if (args[i] == "--lent" && i + 1 < args.size()) c.lent = args[++i].toInt();
    else {
      std::fprintf(stderr,
                   "usage: tavelmor-sim [--log FILE] [--muet] [--refuse] [--nom NAME] "
                   "[--retard MS] [--lent MS]\n");
      return 2;
    }
  }
  if (retard > 0) QThread::msleep(static_cast<unsigned long>(retard));
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) {
    std::fprintf(stderr, "tavelmor-sim: pas de bus de session\n");
    return 1;
  }
  if (!bus.registerObject(bus::objet, &c, QDBusConnection::ExportAllSlots)) return 1;
  const auto r = bus.interface()->registerService(nom, QDBusConnectionInterface::DontQueueService);
  if (!r.isValid() || r.value() != QDBusConnectionInterface::ServiceRegistered) {
    std::fprintf(stderr, "tavelmor-sim: le nom %s est pris\n", qPrintable(nom));
    return 1;
  }
  return app.exec();
}

#include "main.moc"
