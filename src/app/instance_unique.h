#pragma once
// One running vyk2 per user: a second start asks the first to come to the
// front and ends. A lock file decides who is first (a crashed holder's lock
// is taken over); a local socket carries the request. Both live in the
// user's private run-time folder, never in a shared one where another
// account could plant them, and a socket whose peer is not this user is
// never spoken to.
#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <memory>

class TInstanceUnique : public QObject {
  Q_OBJECT
 public:
  enum class Issue {
    premiere,      // first instance: it holds the lock and listens
    autreAppelee,  // another instance of this user runs and was asked to come to the front
    bloquee,       // another instance holds the lock but does not answer
    sansVerrou,    // no usable lock (see message()): runs without the check
  };

  // `dossier` holds the lock and the socket; empty: the user's private
  // run-time folder (dossierExecution()).
  explicit TInstanceUnique(QString dossier = {}, QObject* parent = nullptr);

  // `commande`: a server command the running instance is to run as well
  // (a file opened from the file manager: "FILE|LOAD(path)").
  Issue demarre(const QString& commande = {});
  // French text for bloquee (for the user) and sansVerrou (a warning).
  QString message() const { return message_; }

  QString cheminVerrou() const { return dossier_ + "/vyk2.lock"; }
  QString cheminSocket() const { return dossier_ + "/vyk2.sock"; }

 signals:
  void premierPlanDemande();
  // A command a second start passed on.
  void commandeRecue(const QString& commande);

 private:
  QString dossier_;
  QString message_;
  std::unique_ptr<QLockFile> verrou_;
  QLocalServer serveur_;
};
