/*
 * Ties configuration files to the main window. The constructor builds a Tconfiguration over the
 * acquisition set, the window logic's settings and the exchange infos, and installs LitConfig,
 * EcritConfig and completeReglages on the window logic so that other code can read or write a
 * file; the destructor clears those hooks. The menu actions open a file dialog through
 * choisitFichier, remember its folder in CfgVYKPath, and enclose the read or write in the
 * acquisition control's pause and resume calls: FileOpen uses DebutLectureParametres with
 * FinLectureParametres or AfficheReglage, and FileSaveAs uses retientTimer with reprendTimer.
 */
#include "ui/acquisition/config_fenetre.h"

#include "core/channels/model/vue_voies.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/numbers/messages_appelant.h"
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
  TLogiqueFenetre& l = fenetre_.logique();
  TLiaison& liaison = fenetre_.liaison();
  TgrapheVYK& g = acquisition_.graphe();
  conf_ = std::make_unique<Tconfiguration>(g, l.config, acquisition_.echange().infos);
  // These lambdas read the link's flags each time they are called, so conf_ always sees the
  // current state rather than the state at construction.
  conf_->puxActif = [&liaison] { return liaison.PuxActif; };
  conf_->indexVitesse = [&liaison] { return liaison.indexVitesse; };
  conf_->preAcqPermis = [&liaison] { return liaison.PreAcqPermis; };
  conf_->effaceAcquisition = [this] { acquisition_.controle().effaceAcquisition(); };

  // What the computer's settings hold that lives in the acquisition set.
  g.courbesSeparees = l.registre.analLog;
  g.loupeAuto = l.registre.loupe;
  g.remanence = l.registre.remanence;
  contexteVoies().connecteurPux = l.registre.connectiquePux;
  l.completeReglages = [&g](ReglagesRegistre& r) {
    r.analLog = g.courbesSeparees;
    r.loupe = g.loupeAuto;
    r.remanence = g.remanence;
    r.connectiquePux = contexteVoies().connecteurPux;
  };
  // After a read, whatever its result, the cardiac average count is taken from the settings.
  // Remarks that messagePourAppelant does not take go to status slot 1, and the returned text
  // describes the result for the caller.
  l.LitConfig = [this](const std::string& nom) {
    const TlectureConfig r = conf_->lit(nom);
    acquisition_.controle().fixeMoyenneCardiaque(fenetre_.logique().config.NbreMoyCardiaque);
    // Start-up and outside commands collect what is said, and show it once
    // the settings are applied.
    for (const std::string& m : conf_->remarques)
      if (!messagePourAppelant(m)) fenetre_.vue().afficheStatut(1, m);
    return messageLectureConfig(r, nom);
  };
  l.EcritConfig = [this](const std::string& nom) { return conf_->EcritConfig(nom); };

  // FileOpen and FileSaveAs ask for a file only through choisitFichier, so assigning another
  // function replaces the dialog.
  choisitFichier = [this](bool sauver) { return dialogueFichier(sauver); };
  // Finds the action by its menu text. An empty key sequence sets no shortcut and does not add the
  // action to the window.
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

// The three hooks capture this, so they are emptied before the object goes away.
TConfigFenetre::~TConfigFenetre() {
  TLogiqueFenetre& l = fenetre_.logique();
  l.LitConfig = nullptr;
  l.EcritConfig = nullptr;
  l.completeReglages = nullptr;
}

// Starts in the last folder used. Opening accepts only an existing file, and saving adds ".vy2" to
// a name typed without a suffix. Cancelling or selecting nothing returns an empty string.
QString TConfigFenetre::dialogueFichier(bool sauver) {
  TdialogueFichier d(&fenetre_, sauver ? "Enregistrer Config." : "Ouvrir config.",
                     q(fenetre_.logique().CfgVYKPath), "Configuration Brixo (*.vy2 *.VY2)");
  d.setObjectName(sauver ? "SaveDialog" : "OpenDialog");
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setAcceptMode(sauver ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  d.setFileMode(sauver ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  d.setDefaultSuffix("vy2");
  traceProgramme(sauver ? "dialogue fichier: enregistrer" : "dialogue fichier: ouvrir");
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  return d.selectedFiles().front();
}

void TConfigFenetre::dossierChoisi(const QString& fichier) {
  // Keeps the folder with a trailing slash, e.g. "/data/cfg/a.vy2" gives "/data/cfg/".
  fenetre_.logique().CfgVYKPath = QFileInfo(fichier).absolutePath().toStdString() + "/";
}

void TConfigFenetre::FileOpen() {
  TcontroleAcquisition& c = acquisition_.controle();
  // The activity is suspended before the dialog. Every early return below ends with
  // FinLectureParametres, and success ends with AfficheReglage instead.
  c.DebutLectureParametres();
  const QString nom = choisitFichier(false);
  if (nom.isEmpty()) {
    c.FinLectureParametres();
    return;
  }
  dossierChoisi(nom);
  const TlectureConfig r = conf_->lit(nom.toStdString());
  c.fixeMoyenneCardiaque(fenetre_.logique().config.NbreMoyCardiaque);
  traceProgramme(r == TlectureConfig::lue ? "configuration: lue" : "configuration: refusée");
  if (r != TlectureConfig::lue) {
    QMessageBox::critical(&fenetre_, "Erreur", q(messageLectureConfig(r, nom.toStdString())));
    // Refused: nothing changed, the recording stays; the activity resumes.
    c.FinLectureParametres();
    return;
  }
  c.AfficheReglage();
  // Several remarks share one status line, e.g. {"a", "b"} shows "a ; b".
  if (r == TlectureConfig::lue && !conf_->remarques.empty()) {
    std::string t;
    for (const std::string& m : conf_->remarques) t += (t.empty() ? "" : " ; ") + m;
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
    // An empty string means the file was written; any other text is shown to the user as the
    // reason.
    const std::string erreur = conf_->EcritConfig(nom.toStdString());
    traceProgramme(erreur.empty() ? "configuration: enregistrée" : "configuration: non enregistrée");
    if (!erreur.empty())
      QMessageBox::critical(&fenetre_, "Erreur",
                            "Impossible d'enregistrer la configuration " + nom + " : " + q(erreur));
  }
  acquisition_.controle().reprendTimer(actif);
}
