/*
 * Connects the three configuration menu items and owns the file-choice step; the session reads,
 * applies and writes. choisitFichier defaults to dialogueFichier and can be replaced so that tests
 * pick the file. A chosen file's folder becomes the logic's CfgVYKPath, the starting folder of the
 * next dialog. Saving holds the acquisition timer through both dialogs and the write, and restores
 * it at the end.
 */
#include "ui/shell/configuration/config_fenetre.h"

#include "core/channels/model/vue_voies.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/base/messages_appelant.h"
#include "core/shell/configuration/configuration.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/aide_config_dlg.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/dialogue_fichier.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TConfigFenetre::TConfigFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  choisitFichier = [this](bool sauver) { return dialogueFichier(sauver); };
  // std::map::at throws when the caption is missing, so these three items must exist. An empty key
  // sequence sets no shortcut.
  const auto relie = [this](const char* item, auto action, QKeySequence raccourci) {
    QAction* a = fenetre_.actions.at(QString::fromUtf8(item));
    QObject::connect(a, &QAction::triggered, this, action);
    fenetre_.livre(a);
    if (!raccourci.isEmpty()) {
      // Reached from the keyboard while the menu is closed, too.
      a->setShortcut(raccourci);
      fenetre_.addAction(a);
    }
  };
  relie("Ouvrir config.", [this] { FileOpen(); }, QKeySequence(Qt::CTRL | Qt::Key_O));
  relie("Enregistrer Config.", [this] { FileSaveAs(); }, QKeySequence(Qt::CTRL | Qt::Key_S));
  relie("Config. actuelle = par d\u00e9faut", [this] { fenetre_.logique().ConfigActuelle(); },
        QKeySequence());
}

TConfigFenetre::~TConfigFenetre() = default;

Tconfiguration& TConfigFenetre::configuration() { return fenetre_.session().configuration(); }

QString TConfigFenetre::dialogueFichier(bool sauver) {
  TdialogueFichier d(&fenetre_, sauver ? "Enregistrer Config." : "Ouvrir config.",
                     q(fenetre_.logique().CfgVYKPath), "Configuration Brixo (*.vy2 *.VY2)");
  d.setObjectName(sauver ? "SaveDialog" : "OpenDialog");
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(sauver ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving accepts a new name; opening accepts only an existing file.
  d.setFileMode(sauver ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // Added when a name is typed without a suffix, e.g. "essai" becomes "essai.vy2".
  d.setDefaultSuffix("vy2");
  traceProgramme(sauver ? "dialogue fichier: enregistrer" : "dialogue fichier: ouvrir");
  // Cancelling, or accepting with no selection, gives an empty string, which the callers take as
  // no choice.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().front();
}

void TConfigFenetre::dossierChoisi(const QString& fichier) {
  // For example, "/data/essai.vy2" stores "/data/", with the trailing slash the next dialog path
  // is built on.
  fenetre_.logique().CfgVYKPath = QFileInfo(fichier).absolutePath().toStdString() + "/";
}

void TConfigFenetre::FileOpen() {
  // The session gets two callbacks: one chooses the file and returns an empty name when cancelled,
  // and one shows the message for a refused file.
  const Tsession::Touverture o = fenetre_.session().ouvreConfiguration(
      [this] {
        const QString nom = choisitFichier(false);
        if (!nom.isEmpty()) dossierChoisi(nom);
        return nom.toStdString();
      },
      [this](const Tsession::Touverture& refusee) {
        traceProgramme("configuration: refusée");
        QMessageBox::critical(&fenetre_, "Erreur",
                              q(messageLectureConfig(refusee.lecture, refusee.nom)));
      });
  // Any outcome other than lue stops here; a refusal has already been shown by the second
  // callback.
  if (o.lecture != TlectureConfig::lue) return;
  traceProgramme("configuration: lue");
  if (!o.remarques.empty()) {
    std::string t;
    // Remarks are joined by " ; ", e.g. "a" and "b" give "a ; b", and go on the status line.
    for (const std::string& m : o.remarques) t += (t.empty() ? "" : " ; ") + m;
    fenetre_.vue().afficheStatut(1, t);
  }
}

void TConfigFenetre::FileSaveAs() {
  // Only the timer waits: saving changes no setting.
  const bool actif = acquisition_.controle().retientTimer();
  const QString nom = choisitFichier(true);
  if (!nom.isEmpty()) {
    dossierChoisi(nom);
    TreglagesConfig& r = fenetre_.logique().config;
    TAideConfigDlg protocole([this](int contexte) { fenetre_.logique().Aide(contexte); },
                             &fenetre_);
    // A first save is titled after its file, as a file read without a title is.
    protocole.fixe(r.titreProtocole.empty() ? QFileInfo(nom).completeBaseName() : q(r.titreProtocole),
                   q(r.commProtocole));
    traceProgramme("protocole: ouvert");
    // The file chosen is written however this dialog closes; only OK takes
    // what was typed in it.
    if (protocole.exec() == QDialog::Accepted) {
      r.titreProtocole = protocole.titre().toStdString();
      r.commProtocole = protocole.description().toStdString();
    }
    // An empty error string means the file was written.
    const std::string erreur = fenetre_.session().configuration().EcritConfig(nom.toStdString());
    traceProgramme(erreur.empty() ? "configuration: enregistrée" : "configuration: non enregistrée");
    if (!erreur.empty())
      QMessageBox::critical(&fenetre_, "Erreur",
                            "Impossible d'enregistrer la configuration " + nom + " : " + q(erreur));
  }
  acquisition_.controle().reprendTimer(actif);
}
