// The configuration commands of the "Fichier" menu in the real window on
// the simulated interface: opening (a good file, a refused one), saving
// through the protocol dialog, a failed save, and the start-up file.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/shell/configuration/configuration.h"
#include "core/shell/serveur_commandes.h"
#include "ui/shell/aide_config_dlg.h"
#include "ui/shell/fenetre_aide.h"
#include "fenetre_simulee.h"

namespace {

// Reads the whole file as raw bytes so that "\r\n" and accented bytes are compared exactly; a file
// that cannot be opened yields an empty string, which the later find() checks then fail on.
std::string lit(const QString& chemin) {
  std::ifstream f(chemin.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// Binary mode keeps "\r\n" as written on every platform; the temporary stream is closed at the end
// of the statement, so the file is complete before the window reads it.
void ecrit(const QString& chemin, const std::string& octets) {
  std::ofstream(chemin.toStdString(), std::ios::binary) << octets;
}

// A configuration with a threshold trigger (Mode=1 under [Synchro]) at 150, a 0.2 s sweep of 500
// points written with a decimal comma, and inputs 10 and 2 active. "\xE9" is closed before "e"
// because a hex escape would otherwise take the following 'e' as one more hex digit.
const std::string fichierPendule =
    "[Acquisition]\r\nMode=1\r\n[Synchro]\r\nMode=1\r\nSeuil=150\r\n"
    "[Balayage]\r\nDur\xE9" "e=0,2\r\nNombre=500\r\n"
    "[V1]\r\nNom=x\r\nActive=1\r\nNumeroBrixo=10\r\n[V2]\r\nActive=1\r\nNumeroBrixo=2\r\n"
    "[V3]\r\nActive=0\r\n[V4]\r\nActive=0\r\n[V5]\r\nActive=0\r\n";

// Drives the "Fichier" menu of the simulated window by its item texts, and answers the modal
// dialogs those items open from inside their own event loop.
class ConfigFenetre : public FenetreSimulee {
 protected:
  // Items are found by their displayed text, decoded from UTF-8 so that accented titles such as
  // "par défaut" match.
  QAction* item(const char* texte) { return w->actions.at(QString::fromUtf8(texte)); }
  // Runs `dedans` on the modal window of type D that `action` opens.
  template <class D>
  bool dansLeModal(const std::function<void()>& action, const std::function<void(D&)>& dedans) {
    // Set only once the dialog has been seen and handled, so the caller can tell "opened and
    // answered" from "never opened".
    bool vu = false;
    // A modal dialog blocks action() in a nested event loop, so a repeating timer is the only way
    // to reach the dialog while it is open.
    auto* garde = new QTimer(qApp);
    QObject::connect(garde, &QTimer::timeout, garde, [&, garde] {
      // qobject_cast gives null when the active modal is of another type, so two nested guards for
      // different dialog types each wait for their own.
      if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
        garde->stop();
        garde->deleteLater();
        vu = true;
        // Makes the dialog the active window so that QTest key events and
        // QApplication::focusWidget() refer to it.
        QApplication::setActiveWindow(d);
        dedans(*d);
        // Closes the dialog if dedans left it open, which ends the nested loop and lets action()
        // return; it is skipped when dedans already closed it with accept, Return or Escape.
        if (d->isVisible()) d->reject();
      }
    });
    garde->start(10);
    action();
    // Without this, a timer that never found its dialog would keep polling into later tests.
    if (!vu) garde->deleteLater();
    return vu;
  }
};

TEST_F(ConfigFenetre, LesTroisCommandesSontOffertes) {
  ouvre();
  for (const char* t : {"Ouvrir config.", "Enregistrer Config.", "Config. actuelle = par d\u00e9faut"}) {
    EXPECT_FALSE(w->aVenir(item(t))) << t;
    EXPECT_TRUE(item(t)->isEnabled()) << t;
    // indexOf of -1 means no "Bientôt disponible" hint is left in the status tip.
    EXPECT_EQ(item(t)->statusTip().indexOf(QString::fromUtf8("Bient\u00f4t")), -1) << t;
  }
}

TEST_F(ConfigFenetre, OuvrirUnFichierAppliqueSesReglages) {
  ouvre();
  const QString nom = tmp.path() + "/pendule.VY2";
  ecrit(nom, fichierPendule);
  // Returns the file when asked for a file to open and an empty name when asked for one to save,
  // so an unexpected save would choose no file.
  c->choisitFichier = [&](bool sauver) { return sauver ? QString() : nom; };
  item("Ouvrir config.")->trigger();
  TgrapheVYK& g = a->graphe();
  EXPECT_EQ(g.ModeSynchro, S_seuil);
  EXPECT_EQ(g.nbreInter(), 500);
  // Inputs 10 and 2, and input 11 that the threshold trigger watches.
  const std::vector<int> entrees = g.entreesActives();
  // A count of exactly 1 also catches an input bound to two channels.
  for (int e : {10, 2}) EXPECT_EQ(std::count(entrees.begin(), entrees.end(), e), 1) << e;
  EXPECT_EQ(w->logique().config.nomFichierConfig, nom.toStdString());
  // The configuration folder is remembered with a trailing slash.
  EXPECT_EQ(w->logique().CfgVYKPath, tmp.path().toStdString() + "/");
  // Set up again: the sweep's edits show the file's values.
  EXPECT_EQ(a->NbreEdit->text(), "500");
  EXPECT_TRUE(a->controle().minuterie().active());
}

TEST_F(ConfigFenetre, UnFichierRefuseLeDitEtNeChangeRien) {
  ouvre();
  const QString nom = tmp.path() + "/photo.VY2";
  // The byte count is given because the literal holds NUL bytes, which would otherwise end the
  // string at the first "\0".
  ecrit(nom, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  c->choisitFichier = [&](bool) { return nom; };
  // The configuration text is taken before the attempt, so that "changes nothing" can be checked
  // byte for byte.
  const std::string avant = c->configuration().texte();
  QString message;
  EXPECT_TRUE(dansLeModal<QMessageBox>([&] { item("Ouvrir config.")->trigger(); },
                                       [&](QMessageBox& m) {
                                         message = m.text();
                                         EXPECT_EQ(m.icon(), QMessageBox::Critical);
                                         m.accept();
                                       }));
  EXPECT_NE(message.indexOf("n'est pas une configuration"), -1) << message.toStdString();
  EXPECT_EQ(c->configuration().texte(), avant);
  EXPECT_TRUE(a->controle().minuterie().active());  // the acquisition resumed
}

// The data folder is set before ouvre() and unset after the save, so later tests do not inherit
// it.
TEST_F(ConfigFenetre, EnregistrerAvecLeProtocoleAuClavier) {
  qputenv("VYK2_DATA_DIR", VYK2_SOURCE_DIR "/data");
  ouvre();
  // Given without an extension; the file written and remembered is this name plus ".VY2".
  const QString nom = tmp.path() + "/chute";
  c->choisitFichier = [&](bool sauver) { return sauver ? nom : QString(); };
  const bool timerAvant = a->controle().minuterie().active();
  // Starts true so that a false afterwards proves the acquisition timer was stopped while the
  // dialog was open.
  bool timerPendant = true;
  EXPECT_TRUE(dansLeModal<TAideConfigDlg>([&] { item("Enregistrer Config.")->trigger(); },
                                          [&](TAideConfigDlg& d) {
                                            timerPendant = a->controle().minuterie().active();
                                            EXPECT_EQ(TFenetreAide::contexteDe(&d), 3);
                                            // Titled after the file, selected to be typed over.
                                            EXPECT_EQ(d.titre(), "chute");
                                            QTest::keyClicks(d.editTitre(), "Chute libre");
                                            QTest::keyClick(d.editTitre(), Qt::Key_Tab);
                                            EXPECT_EQ(QApplication::focusWidget(), d.type());
                                            QTest::keyClick(d.type(), Qt::Key_Down);
                                            EXPECT_EQ(d.type()->currentText(), "Electricité");
                                            QTest::keyClick(d.type(), Qt::Key_Tab);
                                            // After Tab the focus is on the description field, so
                                            // the text goes to whatever widget holds the focus,
                                            // which the next check confirms is editDescription().
                                            QTest::keyClicks(QApplication::focusWidget(),
                                                             "Bille d'acier");
                                            EXPECT_EQ(d.editDescription()->toPlainText(),
                                                      "Bille d'acier");
                                            // Return in the title field accepts the dialog, so
                                            // dansLeModal has nothing left to reject.
                                            QTest::keyClick(d.editTitre(), Qt::Key_Return);
                                          }));
  qunsetenv("VYK2_DATA_DIR");
  EXPECT_FALSE(timerPendant);
  EXPECT_EQ(a->controle().minuterie().active(), timerAvant);
  const std::string t = lit(nom + ".VY2");
  EXPECT_NE(t.find("[Aide]\r\nTitre=Chute libre\r\nComm=Bille d'acier\r\n"), std::string::npos);
  EXPECT_EQ(t.find("Electricit"), std::string::npos);  // the type is not kept
  EXPECT_EQ(w->logique().config.nomFichierConfig, (nom + ".VY2").toStdString());
}

// The file whose name was chosen is written either way (it used to be
// dropped without a word); "Abandon" only leaves out what was typed.
TEST_F(ConfigFenetre, AnnulerLeProtocoleEnregistreSansCeQuiYEstTape) {
  ouvre();
  // A protocol already set, so that Escape can be checked to keep these values and drop the typed
  // "Autre titre".
  w->logique().config.titreProtocole = "Pendule";
  w->logique().config.commProtocole = "Fil de 1 m";
  const QString nom = tmp.path() + "/annule";
  c->choisitFichier = [&](bool) { return nom; };
  EXPECT_TRUE(dansLeModal<TAideConfigDlg>([&] { item("Enregistrer Config.")->trigger(); },
                                          [&](TAideConfigDlg& d) {
                                            QTest::keyClicks(d.editTitre(), "Autre titre");
                                            QTest::keyClick(d.editTitre(), Qt::Key_Escape);
                                          }));
  const std::string t = lit(nom + ".VY2");
  EXPECT_NE(t.find("[Aide]\r\nTitre=Pendule\r\nComm=Fil de 1 m\r\n"), std::string::npos) << t;
  EXPECT_EQ(w->logique().config.nomFichierConfig, (nom + ".VY2").toStdString());
}

TEST_F(ConfigFenetre, UnEnregistrementImpossibleLeDit) {
  ouvre();
  // The folder does not exist, so the write fails after the protocol dialog has been answered.
  const QString nom = tmp.path() + "/pas/de/dossier/x.VY2";
  c->choisitFichier = [&](bool) { return nom; };
  QString message;
  // The outer guard accepts the protocol dialog; the error box comes after it, still inside
  // trigger(), and is caught by the inner guard started within the outer action.
  const bool protocole = dansLeModal<TAideConfigDlg>(
      [&] {
        EXPECT_TRUE(dansLeModal<QMessageBox>([&] { item("Enregistrer Config.")->trigger(); },
                                             [&](QMessageBox& m) {
                                               message = m.text();
                                               m.accept();
                                             }));
      },
      [](TAideConfigDlg& d) { d.accept(); });
  EXPECT_TRUE(protocole);
  EXPECT_NE(message.indexOf("Impossible d'enregistrer la configuration"), -1)
      << message.toStdString();
}

TEST_F(ConfigFenetre, LeFichierDeLaLigneDeCommandeEstLuAuDemarrage) {
  // The folder name contains a space, so a start-up path with spaces must be passed whole.
  const QString nom = tmp.path() + "/mes manips/pendule.VY2";
  QDir().mkpath(tmp.path() + "/mes manips");
  ecrit(nom, fichierPendule);
  env.fichierLigneCommande = nom.toStdString();
  emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 20};
  ouvre();
  // PremierTest is cleared once start-up is over, so the file's settings have been applied by
  // then.
  ASSERT_TRUE(jusqua([&] { return !w->logique().PremierTest; }));
  EXPECT_EQ(a->graphe().nbreInter(), 500);
  EXPECT_EQ(a->graphe().ModeSynchro, S_seuil);
  // The threshold trigger is armed at once: the file's sweep, with the
  // fast input 11 it watches put first.
  const auto envoye = [&](const std::string& l) {
    return std::find(journal.begin(), journal.end(), l) != journal.end();
  };
  // Here 0.2 s over 500 points is 400 per point in µs, and the threshold 150 is the file's Seuil.
  EXPECT_TRUE(jusqua([&] { return envoye("WPE 3 500 400 1 11 2 10") && envoye("WGOAR 150 M 0"); }));
  EXPECT_TRUE(jusqua([&] { return w->Header[0]->text() == QString::fromUtf8("Acquisition termin\u00e9e"); }))
      << w->Header[0]->text().toStdString();
}

// A file given at start-up is read before the window arms anything, and
// before the time base has heard from the interface: its points before the
// trigger are kept all the same, and the interface is told them.
struct CasPreDemarrage {
  const char* nom;
  // Both sections go into the file between [Acquisition] and [PreAcq].
  std::string synchro;  // the "Synchro" and "Balayage" sections
  std::string programmation, lancement;
};

// gtest prints a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const CasPreDemarrage& c, std::ostream* o) { *o << c.nom; }

class PreDemarrage : public ConfigFenetre, public ::testing::WithParamInterface<CasPreDemarrage> {};

TEST_P(PreDemarrage, LeFichierDuDemarrageGardeSonPreDeclenchement) {
  const CasPreDemarrage& k = GetParam();
  const QString nom = tmp.path() + "/pre.VY2";
  // Each case writes 30 % before the trigger and inputs 10 and 11 into the file it then starts
  // with.
  ecrit(nom, "[Acquisition]\r\nMode=1\r\n" + k.synchro +
                 "[PreAcq]\r\nPourCent=30\r\n[V1]\r\nActive=1\r\nNumeroBrixo=10\r\n"
                 "[V2]\r\nActive=1\r\nNumeroBrixo=11\r\n");
  env.fichierLigneCommande = nom.toStdString();
  ouvre();
  ASSERT_TRUE(jusqua([&] { return !w->logique().PremierTest; }));
  const auto envoye = [&](const std::string& l) {
    return std::find(journal.begin(), journal.end(), l) != journal.end();
  };
  EXPECT_TRUE(jusqua([&] { return envoye(k.programmation) && envoye(k.lancement); }))
      << [&] { std::string t; for (const auto& l : journal) t += l + " | "; return t; }();
  EXPECT_EQ(a->graphe().baseDeTemps->PreAcq100(), 30);
}

// The expected commands split the points by the 30 % share: 500 points as 350 and 150, and 170
// points as 119 and 51; nom also names each instance, so it must be a valid test name.
INSTANTIATE_TEST_SUITE_P(
    SeuilEtFront, PreDemarrage,
    ::testing::Values(
        CasPreDemarrage{"seuil", "[Synchro]\r\nMode=1\r\nSeuil=140\r\nMontant=0\r\n[Balayage]\r\nDur\xE9" "e=0,5\r\nNombre=500\r\n",
                        "WPE 2 350 1000 1 11 10", "WAPREAC 150 140 D"},
        CasPreDemarrage{"front", "[Synchro]\r\nMode=0\r\nFront=1\r\n[Balayage]\r\nDur\xE9" "e=0,17\r\nNombre=170\r\n",
                        "WPE 2 119 1000 1 10 11", "WFPREAC 51 1"}),
    [](const auto& i) { return std::string(i.param.nom); });

// Refused means unchanged: the sweep on screen stays, points and values.
TEST_F(ConfigFenetre, UnFichierRefuseGardeLEnregistrement) {
  emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 2, 0, 3};
  ouvre();
  ASSERT_TRUE(jusqua([&] { return !w->logique().PremierTest; }));
  TgrapheVYK& g = a->graphe();
  // Records one full sweep, so that the refused file can be shown to leave recorded points
  // untouched.
  a->controle().EnregistreBtnClick();
  ASSERT_TRUE(jusqua([&] { return g.NbreAff == g.nbreInter() && a->controle().etat().etatAcq != eaAttenteResul; }));
  const std::int32_t n = g.NbreAff;
  const double* v = g.voie(6)->vecteurAff.data();
  // A copy of channel 6's displayed values, compared element by element after the refusal.
  const std::vector<double> avant(v, v + n);
  const QString nom = tmp.path() + "/courses.VY2";
  ecrit(nom, "Liste de courses\r\nPain\r\n");
  c->choisitFichier = [&](bool) { return nom; };
  EXPECT_TRUE(dansLeModal<QMessageBox>([&] { item("Ouvrir config.")->trigger(); },
                                       [&](QMessageBox& m) { m.accept(); }));
  EXPECT_EQ(g.NbreAff, n);
  EXPECT_TRUE(std::equal(avant.begin(), avant.end(), g.voie(6)->vecteurAff.data()));
  // Copying is still offered, so the recording counts as present.
  EXPECT_TRUE(item("Copier donn\u00e9es")->isEnabled());
}

// A configuration loaded from outside while a sweep streams: the sweep is
// stopped before anything of the file is applied, so that no query meets
// the stream (a sensor code made of its values was bound as a sensor the
// interface does not have), and what the window ends with is the file's.
TEST_F(ConfigFenetre, ChargerPendantUnBalayageLArreteDAbord) {
  emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 2, 0, 50};
  ouvre();
  ASSERT_TRUE(jusqua([&] { return !w->logique().PremierTest; }));
  TgrapheVYK& g = a->graphe();
  g.ModeSynchro = S_seuil;
  g.monocoup = false;
  g.seuilSynchro = 128;
  // A repeating threshold sweep is set up and shown, so the emulator is streaming when the file
  // arrives.
  g.balayage().appliqueConfiguration(20, 4000);
  a->controle().AfficheReglage();
  ASSERT_TRUE(jusqua([&] { return g.NbreCourant > 100; }));
  ASSERT_TRUE(emulateur.etat().balayageEnCours);
  const QString nom = tmp.path() + "/pendule.VY2";
  ecrit(nom, fichierPendule);
  // The journal index before the load, so that only commands caused by the load are checked.
  const std::size_t debut = journal.size();
  TServeurDDE serveur(w->logique());
  serveur.ServeurDDEExecuteMacro("CONFIG|LOAD(" + nom.toStdString() + ")");
  ASSERT_LT(debut, journal.size());
  // The first line sent after the load must be the bare "WPE", which is what this test takes as
  // the stream having been stopped before anything else was sent.
  EXPECT_EQ(journal[debut], "WPE") << journal[debut];
  EXPECT_EQ(g.nbreInter(), 500);
  ASSERT_TRUE(jusqua([&] { return emulateur.etat().programmation && emulateur.etat().programmation->pointsApres == 500; }));
  // Slots 6 to 10 end with no sensor bound, so no value from the stream was taken as a sensor
  // code.
  for (int s = 6; s <= 10; ++s) EXPECT_EQ(g.voie(s)->indexCapteurAuto, 0) << s;
}

TEST_F(ConfigFenetre, ConfigActuelleEcritLePersonnelEtCeluiDuProgramme) {
  // The bin folder must exist for the copy beside the program to be written.
  QDir().mkpath(tmp.path() + "/bin");
  ouvre();
  a->graphe().monocoup = false;
  item("Config. actuelle = par d\u00e9faut")->trigger();
  const std::string personnel = lit(QString::fromStdString(env.repertoireConfig) + "vyk2.VY2");
  const std::string programme = lit(tmp.path() + "/bin/vyk2.VY2");
  EXPECT_NE(personnel.find("Monocoup=0"), std::string::npos);
  // Both files must be identical, and Monocoup=0 shows they hold the current settings, not the
  // defaults.
  EXPECT_EQ(personnel, programme);
  EXPECT_NE(personnel.find("[Acquisition]\r\nDefaut=0\r\n"), std::string::npos);
}

}  // namespace
