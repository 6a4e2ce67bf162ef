// The sensor lists of the "Fichier" menu in the real window on the simulated
// interface, driven from the keyboard: adding, mending a slope typed wrong,
// removing, leaving with the save question, and the recognised sensors.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>
#include <iterator>

#include "commun/environnement_qt.h"
#include "core/channels/capteurs/fichier_capteurs.h"
#include "core/channels/model/capteur.h"
#include "platform/settings/registre.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/channels/capteurs/capteur_auto_cfg_dlg.h"
#include "ui/channels/capteurs/capteur_cfg_dlg.h"
#include "ui/channels/capteurs/capteurs_fenetre.h"
#include "ui/channels/capteurs/choix_capteurs_dlg.h"

namespace {

// One application for the whole program (the calibration tests too).
const auto* const environnement = commun::installeQt("test_ui_capteurs", true);

// Reads the whole file as raw bytes, so the searches below see the text exactly as saved. A file
// that cannot be opened yields an empty string, which makes those searches fail instead of
// throwing.
std::string lit(const std::string& chemin) {
  std::ifstream f(chemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// A button reached from the keyboard: focus, then the space bar.
void appuie(QAbstractButton* b) {
  b->setFocus();
  QTest::keyClick(b, Qt::Key_Space);
}

// Selecting a line edit's text first makes the typed keys replace what it held, so a retyped field
// (such as the slope after its error) is not appended to. Other widgets get the keys at their
// cursor.
void tape(QWidget* w, const QString& texte) {
  w->setFocus();
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
  QTest::keyClicks(w, texte);
}

// Opens the simulated window with exactly two sensors, builds the sensors window over it and
// scripts its dialogs. Each dialog the window announces takes the next step from `etapes`, so
// steps must be queued in the order the dialogs open, and each step's cast relies on that order.
class CapteursFenetre : public FenetreSimulee {
 protected:
  void SetUp() override {
    ouvre();  // reads the sensor file there is (none)
    // Clearing first leaves the list holding only the two sensors added here, whatever the opened
    // window read.
    listeCapteurs().Clear();
    for (const char* titre : {"Thermomètre", "Baromètre"}) {
      auto c = std::make_unique<TCapteur>();
      c->titreC = titre;
      listeCapteurs().Add(std::move(c));
    }
    // Once sorted, the list is Baromètre then Thermomètre. The tests expect that order in the
    // choice dialog, and a Down key from the first row relies on it.
    listeCapteurs().TrieParTitre();
    f = std::make_unique<TCapteursFenetre>(*w, *a, horloge);
    // Saving goes into the test's temporary directory, and the tests read this path back to check
    // what was written.
    f->fichier = (tmp.path() + "/config/VYK2/vyk2.CPT").toStdString();
    // Every question is recorded and answered with `reponse` as it stands when asked, so a step
    // can change the answer before the dialog asks.
    f->confirme = [this](const QString& q) {
      questions << q;
      return reponse;
    };
    f->erreur = [this](const QString& m) { erreurs << m; };
    // A dialog with no step left records a fatal failure and runs nothing.
    QObject::connect(f.get(), &TCapteursFenetre::dialogue, f.get(), [this](QWidget* d) {
      ASSERT_FALSE(etapes.empty()) << "no step for " << d->objectName().toStdString();
      auto etape = std::move(etapes.front());
      etapes.pop_front();
      // Once the dialog runs its own loop.
      QTimer::singleShot(0, d, [d, etape] {
        // Made active so the step's key clicks reach the dialog. The timer has `d` as context, so
        // the step is dropped if the dialog is destroyed first.
        QApplication::setActiveWindow(d);
        etape(d);
      });
    });
  }
  // The window goes first. Then the shared sensor list and the recognised sensors are reset, so
  // the next test in this program starts from the same data.
  void TearDown() override {
    f.reset();
    listeCapteurs().Clear();
    recreeCapteursAuto();
  }
  QStringList titres(QListWidget* l) {
    QStringList t;
    for (int i = 0; i < l->count(); ++i) t << l->item(i)->text();
    return t;
  }

  std::unique_ptr<TCapteursFenetre> f;
  // Steps wait in opening order. A step that opens a nested dialog blocks until the next step has
  // closed that dialog.
  std::deque<std::function<void(QWidget*)>> etapes;
  QStringList questions, erreurs;
  bool reponse = true;
};

// Every control a user reaches carries a name a screen reader says.
void tousNommes(QWidget* d) {
  // Only focusable controls visible within the dialog are checked. A tab page that is not current
  // is hidden, so its controls are checked only where a test shows them.
  for (QWidget* c : d->findChildren<QWidget*>()) {
    // A spin box's own edit is said with the spin box's name.
    if (c->focusPolicy() == Qt::NoFocus || !c->isVisibleTo(d) || qobject_cast<QSpinBox*>(c->parentWidget()))
      continue;
    EXPECT_FALSE(c->accessibleName().isEmpty()) << c->metaObject()->className() << " in "
                                                   << d->objectName().toStdString();
  }
}

TEST_F(CapteursFenetre, AjouterCorrigerPuisEnregistrerEnQuittant) {
  QAction* item = w->actions.at("Fichier capteurs");
  ASSERT_TRUE(item->isEnabled());
  QStringList avant, apres;
  etapes.push_back([&](QWidget* d) {
    auto* dlg = static_cast<TChoixCapteursDlg*>(d);
    tousNommes(dlg);
    avant = titres(dlg->Liste);
    EXPECT_TRUE(dlg->SupprimerBtn->isVisible());
    appuie(dlg->AjouterBtn);  // back when its dialog closes
    // Read after the configuration step has closed its dialog with the new sensor accepted.
    apres = titres(dlg->Liste);
    // Escape leaves the choice dialog. With a sensor added, the save question is asked and
    // answered yes, so the file gets written.
    QTest::keyClick(dlg, Qt::Key_Escape);
  });
  etapes.push_back([&](QWidget* d) {
    auto* cfg = static_cast<TCapteurCfgDlg*>(d);
    tousNommes(cfg);
    EXPECT_EQ(cfg->TitreEdit->text(), "Baromètre");  // a copy of the first
    tape(cfg->TitreEdit, "Anemometre");
    cfg->Pages->setCurrentIndex(1);
    // Page 1 holds the name, unit and slope. The slope label and the display title follow the
    // typed name and unit.
    tape(cfg->NomEdit, "v");
    tape(cfg->UniteEdit, "m/s");
    EXPECT_EQ(cfg->PenteLabel->text(), "Δv/ΔV (m/s/V)");
    EXPECT_EQ(cfg->AffichageGB->title(), "Affichage de m/s)");
    // An unfinished expression: Enter reports it through `erreur` instead of closing.
    tape(cfg->PenteEdit, "3*");
    QTest::keyClick(cfg->PenteEdit, Qt::Key_Return);
    // The slope does not read: the box says why, the dialog stays.
    EXPECT_EQ(erreurs, QStringList{"Erreur ("});
    EXPECT_TRUE(cfg->isVisible());
    tape(cfg->PenteEdit, "12.5");
    QTest::keyClick(cfg->PenteEdit, Qt::Key_Return);
  });
  // Runs the whole chain of modal dialogs and returns only once the choice dialog has closed.
  item->trigger();
  EXPECT_TRUE(etapes.empty());
  EXPECT_EQ(avant, (QStringList{"Baromètre", "Thermomètre"}));
  EXPECT_EQ(apres, (QStringList{"Anemometre", "Baromètre", "Thermomètre"}));
  EXPECT_EQ(questions, QStringList{"Sauvegarde des modifications"});
  EXPECT_EQ(erreurs, QStringList{"Erreur ("});
  const std::string texte = lit(f->fichier);
  EXPECT_NE(texte.find("Nombre=3"), std::string::npos);
  EXPECT_NE(texte.find("1V=12.5"), std::string::npos);
  // The saved file's path is also kept in the user settings.
  EXPECT_EQ(TRegistre::cleUtilisateur()->litValeur("Capteurs", "Fichier").value_or(""), f->fichier);
  // What was saved reads back as it was typed.
  litFichierCapteurs(TFichierIni(f->fichier));
  // The list held three sensors before this read and three after it, not six, so reading replaces
  // the list's contents.
  ASSERT_EQ(listeCapteurs().Count(), 3u);
  EXPECT_EQ(listeCapteurs().Get(0)->titreC, "Anemometre");
  EXPECT_EQ(listeCapteurs().Get(0)->nomUniteC, "m/s");
  EXPECT_EQ(listeCapteurs().Get(0)->UnVoltC, 12.5);
}

TEST_F(CapteursFenetre, SupprimerDemandeEtNeLaissePasLaListeVide) {
  reponse = true;
  etapes.push_back([&](QWidget* d) {
    auto* dlg = static_cast<TChoixCapteursDlg*>(d);
    dlg->Liste->setFocus();
    QTest::keyClick(dlg->Liste, Qt::Key_Down);  // "Thermomètre"
    // Deleting first asks "Suppression de Thermomètre". `reponse` is true, so the deletion goes
    // ahead.
    appuie(dlg->SupprimerBtn);
    EXPECT_EQ(titres(dlg->Liste), QStringList{"Baromètre"});
    // With one sensor left the delete button is hidden, so the list cannot be emptied.
    EXPECT_FALSE(dlg->SupprimerBtn->isVisible());
    reponse = false;  // leave without saving
    appuie(dlg->QuitterBtn);
  });
  w->actions.at("Fichier capteurs")->trigger();
  EXPECT_EQ(questions, (QStringList{"Suppression de Thermomètre", "Sauvegarde des modifications"}));
  // The save question was refused, so no file exists at the fixture's path.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(f->fichier)));
  // The deletion stays in the in-memory list even though it was not saved.
  EXPECT_EQ(listeCapteurs().Count(), 1u);
}

TEST_F(CapteursFenetre, CapteursReconnus) {
  etapes.push_back([&](QWidget* d) {
    auto* dlg = static_cast<TCapteurAutoDlg*>(d);
    tousNommes(dlg);
    // There are 22 recognised codes, and each row starts with its code padded to four characters,
    // then ": ".
    ASSERT_EQ(dlg->Liste->count(), 22);
    EXPECT_EQ(dlg->Liste->item(0)->text().left(6), "1   : ");
    EXPECT_EQ(dlg->Liste->item(21)->text().left(6), "22  : ");
    dlg->Liste->setFocus();
    // Four Downs from the first row reach row 4, which is code 5.
    for (int i = 0; i < 4; ++i) QTest::keyClick(dlg->Liste, Qt::Key_Down);
    QTest::keyClick(dlg->Liste, Qt::Key_Return);  // code 5, back when its dialog closes
    // After the configuration dialog has closed, the row shows the title typed there.
    EXPECT_EQ(dlg->Liste->currentItem()->text(), "5   : Capteur de force");
    // Saving first leaves nothing unsaved, so quitting asks no question; `questions` is checked
    // empty afterwards.
    appuie(dlg->EnregistrerBtn);
    appuie(dlg->QuitterBtn);  // nothing left to ask
  });
  etapes.push_back([&](QWidget* d) {
    auto* cfg = static_cast<TCapteurAutoCfgDlg*>(d);
    tousNommes(cfg);
    // Potentiometer 3 is switched on with expected value 1.5 and setting 300. Both values land in
    // the sensor's arrays, as checked after.
    cfg->potars[3].actif->setChecked(true);
    tape(cfg->potars[3].valeur, "1.5");
    cfg->potars[3].reglage->setValue(300);
    cfg->Pages->setCurrentIndex(1);
    tape(cfg->unites[0].titre, "Capteur de force");
    tape(cfg->unites[0].nom, "F");
    tape(cfg->unites[0].unite, "N");
    EXPECT_EQ(cfg->unites[0].penteLabel->text(), "ΔF/ΔV (N/V)");
    // Page 2 is the second unit. Ticking `lineaire` shows the expression field, whose label is the
    // unit's name.
    cfg->Pages->setCurrentIndex(2);
    tape(cfg->unites[1].nom, "m");
    appuie(cfg->unites[1].lineaire);
    EXPECT_TRUE(cfg->unites[1].expression->isVisible());
    EXPECT_EQ(cfg->unites[1].expressionLabel->text(), "m=");
    tape(cfg->unites[1].expression, "V/9.81");
    QTest::keyClick(cfg->unites[1].expression, Qt::Key_Return);
  });
  f->capteursAuto();
  EXPECT_TRUE(etapes.empty());
  EXPECT_TRUE(questions.isEmpty());
  const TCapteurAuto& c = *capteurAuto(5);
  EXPECT_TRUE(c.PotarActif[3]);
  EXPECT_EQ(c.ValeurPotar[3], 300);
  EXPECT_EQ(c.ValeurAttendue[3], 1.5);
  EXPECT_EQ(c.nbreUniteBis, 1);
  const std::string texte = lit(f->fichier);
  // The saved file holds code 5's section with the potentiometer setting and the expression.
  EXPECT_NE(texte.find("[Auto5]"), std::string::npos);
  EXPECT_NE(texte.find("Expression1=V/9.81"), std::string::npos);
  EXPECT_NE(texte.find("ValeurPotar3=300"), std::string::npos);
}

}  // namespace
