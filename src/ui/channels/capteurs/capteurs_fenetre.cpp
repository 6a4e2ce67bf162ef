/*
 * Wires the two file menu actions to the sensor list dialogs and bundles the callbacks those
 * dialogs use: saving, Yes/No questions, help and editing one entry. Each list dialog runs between
 * DebutLectureParametres and FinLectureParametres on the acquisition control. Every modal dialog
 * is announced through the dialogue signal just before exec. The constructor installs the oxygen
 * probe calibration hook in the recognition, and the destructor clears it. Channel calibration
 * goes through etalonneVoie, with the oxymeter and colour dialogs supplied here for the procedures
 * it leaves to its caller.
 */
#include "ui/channels/capteurs/capteurs_fenetre.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>

#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/model/capteur.h"
#include "platform/folders/dossiers.h"
#include "platform/settings/registre.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/channels/capteurs/capteur_auto_cfg_dlg.h"
#include "ui/channels/capteurs/capteur_cfg_dlg.h"
#include "ui/channels/capteurs/choix_capteurs_dlg.h"
#include "ui/channels/capteurs/couleur_dlg.h"
#include "ui/channels/capteurs/etalonnage_capteur_dlg.h"
#include "ui/channels/capteurs/oxymetre_dlg.h"
#include "core/acquisition/reconnaissance/etalonnage_potars.h"
#include "core/acquisition/reconnaissance/reconnaissance.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"

TCapteursFenetre::TCapteursFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition,
                                   IHorloge& horloge)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition), horloge_(horloge) {
  // Starts on the user's own sensor file; enregistre writes there.
  fichier = fichierCapteursUtilisateur();
  // Both boxes take the active window as parent and fall back to the main window when no window is
  // active.
  confirme = [this](const QString& question) {
    return QMessageBox::question(QApplication::activeWindow() ? QApplication::activeWindow() : &fenetre_,
                                 "Capteurs", question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  erreur = [this](const QString& m) {
    QMessageBox::critical(QApplication::activeWindow() ? QApplication::activeWindow() : &fenetre_,
                          "Capteurs", m);
  };
  // Connects a named main-window action to its handler and then passes the action to the window's
  // livre.
  const auto relie = [this](const char* item, auto action) {
    QAction* a = fenetre_.actions.at(QString::fromUtf8(item));
    QObject::connect(a, &QAction::triggered, this, action);
    fenetre_.livre(a);
  };
  relie("Fichier capteurs", [this] { listeCapteurs(); });
  relie("Fichier capteurs DB15", [this] { capteursAuto(); });
  // A probe found needing calibration opens its dialog at once.
  acquisition_.controle().reconnaissance().etalonneOxymetre = [this](Tvoie& voie) {
    TOxymetreDlg d(voie, fenetre_.liaison(), horloge_, &fenetre_);
    emit dialogue(&d);
    d.exec();
  };
}

// Clears the hook so that the recognition holds no callback into this object once it is destroyed.
TCapteursFenetre::~TCapteursFenetre() { acquisition_.controle().reconnaissance().etalonneOxymetre = nullptr; }

bool TCapteursFenetre::etalonne(QWidget* parent, Tvoie& voie) {
  const auto aide = [this](int contexte) { this->aide(contexte); };
  // The handler covers the procedures etalonneVoie leaves to its caller: the oxygen probe gets
  // TOxymetreDlg, and any other gets the colour sensor dialog; each returns true only on OK.
  return etalonneVoie(parent, voie, fenetre_.liaison(), horloge_, aide, [this, aide](QWidget* p, Tvoie& v) {
    if (procedureEtalonnage(v) == TprocedureEtalonnage::oxymetre) {
      TOxymetreDlg d(v, fenetre_.liaison(), horloge_, p);
      emit dialogue(&d);
      return d.exec() == QDialog::Accepted;
    }
    TCouleurDlg d(v, fenetre_.liaison(), aide, p);
    emit dialogue(&d);
    return d.exec() == QDialog::Accepted;
  });
}

bool TCapteursFenetre::enregistre() {
  const TresultatEcriture r = enregistreFichierCapteurs(fichier);
  if (!r.ok) {
    // A list typed for a whole morning is not lost without a word.
    erreur(QString("Enregistrement impossible de %1 : %2")
               .arg(QString::fromStdString(fichier), QString::fromStdString(r.message)));
    return false;
  }
  traceProgramme("capteurs: enregistrés dans " + QString::fromStdString(fichier));
  // Only after a successful write is the file's path stored under Capteurs/Fichier of the user
  // settings key and saved.
  const auto cle = TRegistre::cleUtilisateur();
  cle->ecritValeur("Capteurs", "Fichier", fichier);
  cle->enregistre();
  return true;
}

void TCapteursFenetre::aide(int contexte) { fenetre_.logique().Aide(contexte); }

bool TCapteursFenetre::editeCapteur(QWidget* parent, TCapteur& c) {
  TCapteurCfgDlg d(c, [this](int x) { aide(x); }, parent);
  // The edit dialog reports read errors through this window's erreur, so whatever answers the
  // window's box also answers the dialog's.
  d.erreur = erreur;
  emit dialogue(&d);
  return d.exec() == QDialog::Accepted;
}

// Both lists get the same save, question and help; only modifie differs between them.
TactionsCapteurs TCapteursFenetre::actions(std::function<bool(QWidget*, int)> modifie) {
  TactionsCapteurs a;
  a.enregistre = [this] { return enregistre(); };
  a.confirme = [this](const QString& question) { return confirme(question); };
  a.aide = [this](int x) { aide(x); };
  a.modifie = std::move(modifie);
  return a;
}

void TCapteursFenetre::listeCapteurs() {
  // Edits entry i of the global list in place; an index with no sensor returns false without
  // opening any dialog.
  const TactionsCapteurs a = actions([this](QWidget* parent, int i) {
    TCapteur* c = ::listeCapteurs().Get(std::size_t(i));
    return c && editeCapteur(parent, *c);
  });
  // Parameter reading stays paused for the whole modal list; the inner scope destroys the dialog
  // before reading resumes.
  acquisition_.controle().DebutLectureParametres();
  {
    TChoixCapteursDlg d(::listeCapteurs(), a, &fenetre_);
    d.ajoute = [this](QWidget* parent, TCapteur& c) { return editeCapteur(parent, c); };
    emit dialogue(&d);
    d.exec();
  }
  acquisition_.controle().FinLectureParametres();
}

void TCapteursFenetre::capteursAuto() {
  const TactionsCapteurs a = actions([this](QWidget* parent, int i) {
    // Recognised sensors are numbered from 1 while list rows start at 0, so row 0 edits code 1.
    TCapteurAuto* c = capteurAuto(i + 1);
    if (!c) return false;
    TCapteurAutoCfgDlg d(*c, [this](int x) { aide(x); }, parent);
    emit dialogue(&d);
    return d.exec() == QDialog::Accepted;
  });
  acquisition_.controle().DebutLectureParametres();
  {
    TCapteurAutoDlg d(a, &fenetre_);
    emit dialogue(&d);
    d.exec();
  }
  acquisition_.controle().FinLectureParametres();
}
