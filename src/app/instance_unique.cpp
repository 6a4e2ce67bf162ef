#include "app/instance_unique.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QThread>
#include <QVariant>

#include "platform/runtime/dossier_prive.h"

namespace {

// The uid of the process at the other end of a connected local socket, -1
// when unknown.
long long uidPair(qintptr descripteur) {
  ucred cred{};
  socklen_t taille = sizeof cred;
  if (descripteur < 0 ||
      ::getsockopt(int(descripteur), SOL_SOCKET, SO_PEERCRED, &cred, &taille) != 0 || taille != sizeof cred)
    return -1;
  return static_cast<long long>(cred.uid);
}

bool memeUtilisateur(qintptr descripteur) { return uidPair(descripteur) == static_cast<long long>(::getuid()); }

// A request line longer than this is not from a second start of ours.
constexpr qsizetype tailleMaxRequete = 1 << 20;

}  // namespace

TInstanceUnique::TInstanceUnique(QString dossier, QObject* parent)
    : QObject(parent), dossier_(std::move(dossier)) {
  connect(&serveur_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = serveur_.nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      // Only this user's own programs may ask anything of the window.
      if (!memeUtilisateur(s->socketDescriptor())) {
        s->abort();
        s->deleteLater();
        continue;
      }
      // One request per line: "premier-plan", or "commande " and the
      // command in base 64 (any bytes, any length up to a bound).
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        QByteArray tampon = s->property("tampon").toByteArray() + s->readAll();
        QList<QByteArray> lignes;
        qsizetype fin;
        while ((fin = tampon.indexOf('\n')) >= 0) {
          lignes << tampon.left(fin);
          tampon.remove(0, fin + 1);
        }
        if (tampon.size() > tailleMaxRequete) s->abort();
        else s->setProperty("tampon", tampon);
        // The requests run once this handler is over: what they do may let
        // the window run (a message box, a wait for the interface), and the
        // second start, its request sent, goes away meanwhile, taking this
        // socket with it.
        for (const QByteArray& ligne : lignes) {
          if (ligne == "premier-plan") {
            QMetaObject::invokeMethod(this, &TInstanceUnique::premierPlanDemande, Qt::QueuedConnection);
          } else if (ligne.startsWith("commande ")) {
            const QString c = QString::fromUtf8(QByteArray::fromBase64(ligne.mid(9)));
            QMetaObject::invokeMethod(this, [this, c] { emit commandeRecue(c); }, Qt::QueuedConnection);
          }
        }
      });
    }
  });
}

TInstanceUnique::Issue TInstanceUnique::demarre(const QString& commande) {
  if (dossier_.isEmpty()) {
    const DossierPrive d = dossierExecution();
    if (!d.ok()) {
      message_ = "Contrôle d'instance unique impossible : " + QString::fromStdString(d.erreur);
      return Issue::sansVerrou;
    }
    dossier_ = QString::fromStdString(d.chemin);
  }
  verrou_ = std::make_unique<QLockFile>(cheminVerrou());
  // The lock of a process that no longer runs is stale and taken over.
  verrou_->setStaleLockTime(0);
  if (verrou_->tryLock(0)) {
    QLocalServer::removeServer(cheminSocket());  // socket left by a crashed instance
    serveur_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!serveur_.listen(cheminSocket()))
      message_ = "Un second lancement de VYK2 ne pourra pas rappeler cette fenêtre : " + serveur_.errorString();
    return Issue::premiere;
  }
  if (verrou_->error() != QLockFile::LockFailedError) {
    message_ = "Contrôle d'instance unique impossible : verrou " + cheminVerrou() + " inutilisable";
    return Issue::sansVerrou;
  }
  // The first instance may still be starting: give it a moment to listen.
  const QDeadlineTimer limite(3000);
  while (!limite.hasExpired()) {
    QLocalSocket s;
    s.connectToServer(cheminSocket());
    if (s.waitForConnected(200)) {
      if (!memeUtilisateur(s.socketDescriptor())) {
        s.abort();
        message_ = "Le canal " + cheminSocket() + " n'appartient pas à cet utilisateur : ignoré";
        return Issue::sansVerrou;
      }
      s.write("premier-plan\n");
      if (!commande.isEmpty()) s.write("commande " + commande.toUtf8().toBase64() + "\n");
      s.waitForBytesWritten(1000);
      s.disconnectFromServer();
      return Issue::autreAppelee;
    }
    QThread::msleep(50);
  }
  qint64 pid = 0;
  QString hote, programme;
  verrou_->getLockInfo(&pid, &hote, &programme);
  message_ = QString("VYK2 est déjà lancé dans cette session (processus %1) mais ne répond pas.\n"
                     "Fermez-le ou attendez qu'il réponde, puis relancez VYK2.")
                 .arg(pid);
  return Issue::bloquee;
}
