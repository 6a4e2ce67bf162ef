// The "Tavelmor" button in the real window (offscreen) on the simulated
// interface, its page-information dialog answered as a user would, and the
// stand-in companion on the test's private session bus, started by the
// window itself.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "exchange/tavelmor/compagnon.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "core/shell/configuration/configuration.h"
#include "ui/shell/configuration/config_fenetre.h"
#include "ui/exchange/constante_dlg.h"
#include "ui/exchange/echange_fenetre.h"
#include "ui/exchange/tavelmor_fenetre.h"

namespace {

[[maybe_unused]] auto* const qt = commun::installeQt("test_ui_tavelmor", true);

class TavelmorFenetre : public FenetreSimulee {
 protected:
  void SetUp() override {
    QDir().mkpath(QString::fromStdString(env.repertoireDonnees));
    // The companion's folder setting: a "tavelmor" there is the stand-in.
    QDir().mkpath(tmp.filePath("tavelmor"));
    ASSERT_TRUE(QFile::link(compagnon::programme, tmp.filePath("tavelmor/tavelmor")));
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.0, 1};
    emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    ouvre();
    w->logique().repertoireTavelmor = tmp.filePath("tavelmor").toStdString();
    t = std::make_unique<TtavelmorFenetre>(*w, *a);
  }
  void TearDown() override {
    t.reset();
    comp.arrete();
  }
  void balayage() {
    QTest::keyClick(w.get(), Qt::Key_Space);
    ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  }
  TConstanteDlg& dlg() { return t->ConstanteDlg_(); }
  // Clicks "Tavelmor"; `reponse` acts in the dialog once it shows.
  void clique(const std::function<void(TConstanteDlg&)>& reponse) {
    auto lien = QObject::connect(&dlg(), &TConstanteDlg::ouvert, [&](TConstanteDlg* d) {
      QTimer::singleShot(0, d, [d, reponse] {
        reponse(*d);
        if (d->isVisible()) d->reject();  // never a hanging test
      });
    });
    ASSERT_TRUE(w->TavelmorBtn->isEnabled());
    w->TavelmorBtn->trigger();
    QObject::disconnect(lien);
  }
  static void ok(TConstanteDlg& d) { d.findChild<QAbstractButton*>("OKBtn")->click(); }

  compagnon::Compagnon comp;
  std::unique_ptr<TtavelmorFenetre> t;
};

TEST_F(TavelmorFenetre, OkPutsTheTableOnTheClipboardAndTellsTheCompanion) {
  EXPECT_FALSE(w->aVenir(w->TavelmorBtn));
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_NO_FATAL_FAILURE(clique([](TConstanteDlg& d) {
    d.EditComm->setText("Chute libre");
    ok(d);
  }));
  EXPECT_EQ(comp.commandes(), QStringList{"CLIP|LOAD"});
  const QStringList l = QGuiApplication::clipboard()->text().split('\n');
  ASSERT_GT(l.size(), 6 + 128);
  EXPECT_EQ(l[0], QString::fromStdString(env.cheminProgramme));
  EXPECT_EQ(l[1], "Acquisition par Brixo VYK-2");
  EXPECT_EQ(l[2], "Chute libre");
  // Single shot from now on, and the window resumes when it is activated again.
  EXPECT_TRUE(w->findChild<QCheckBox*>("MonocoupCB")->isChecked());
  EXPECT_TRUE(w->logique().ReactiverVYK);
  QEvent active(QEvent::WindowActivate);
  QApplication::sendEvent(w.get(), &active);
  EXPECT_FALSE(w->logique().ReactiverVYK);
  // The next transfer offers a new page: "CLIP|ADD", an empty second line.
  ASSERT_NO_FATAL_FAILURE(clique([](TConstanteDlg& d) {
    EXPECT_EQ(d.NewPageCB->checkedId(), 1);
    ok(d);
  }));
  EXPECT_EQ(comp.commandes(), (QStringList{"CLIP|LOAD", "CLIP|ADD"}));
  EXPECT_EQ(QGuiApplication::clipboard()->text().section('\n', 1, 1), "");
}

TEST_F(TavelmorFenetre, AValueThatIsNotANumberKeepsTheDialogOpen) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  bool resteOuvert = false;
  QWidget* focus = nullptr;
  ASSERT_NO_FATAL_FAILURE(clique([&](TConstanteDlg& d) {
    d.ValeurEdit->setText("3,2 x");
    repondMessage();
    ok(d);
    resteOuvert = d.isVisible();
    focus = d.focusWidget();
    d.ValeurEdit->setText(" 9,81 ");
    ok(d);
  }));
  EXPECT_EQ(message, QString::fromUtf8("Nombre mal écrit"));
  EXPECT_TRUE(resteOuvert);
  EXPECT_EQ(focus, dlg().ValeurEdit);
  EXPECT_EQ(comp.commandes(), QStringList{"CLIP|LOAD"});
  EXPECT_EQ(a->echange().page.ValeurEdit, " 9,81 ");
}

// One page constant: the one typed in the page dialog is the one the
// configuration file keeps, and a file's constant is the dialog's.
TEST_F(TavelmorFenetre, ThePageConstantIsTheConfigurationsOne) {
  TConfigFenetre config(*w, *a);
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_NO_FATAL_FAILURE(clique([](TConstanteDlg& d) {
    d.NomEdit->setText("m");
    d.UniteEdit->setText("kg");
    d.findChild<QAbstractButton*>("AbandonBtn")->click();
  }));
  const std::string fichier = tmp.filePath("constante.VY2").toStdString();
  ASSERT_EQ(config.configuration().EcritConfig(fichier), "");
  QFile f(QString::fromStdString(fichier));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("[Constante1]\r\nNom=m\r\nUnite=kg\r\n"));

  QFile g(tmp.filePath("g.VY2"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write("[Constante1]\r\nNom=g\r\nUnite=m/s\xB2\r\n[Acquisition]\r\nMode=1\r\n");
  g.close();
  ASSERT_TRUE(config.configuration().LitConfig(g.fileName().toStdString()));
  QString nom, unite;
  QTimer::singleShot(0, &dlg(), [&] {
    nom = dlg().NomEdit->text();
    unite = dlg().UniteEdit->text();
    dlg().reject();
  });
  EXPECT_FALSE(dlg().execute());
  EXPECT_EQ(nom, "g");
  EXPECT_EQ(unite, QString::fromUtf8("m/s²"));
}

TEST_F(TavelmorFenetre, AbandonKeepsNameAndUnitButNotTheComment) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_NO_FATAL_FAILURE(clique([](TConstanteDlg& d) {
    d.EditComm->setText("oublié");
    d.NomEdit->setText("m");
    d.UniteEdit->setText("kg");
    d.findChild<QAbstractButton*>("AbandonBtn")->click();
  }));
  EXPECT_TRUE(comp.commandes().isEmpty());
  EXPECT_EQ(a->echange().infos.nomConstante, "m");
  EXPECT_EQ(a->echange().infos.uniteConstante, "kg");
  EXPECT_EQ(a->echange().infos.commentaire, "");
  EXPECT_FALSE(w->logique().ReactiverVYK);
  // Shown again: the name and unit are there, the comment is not.
  ASSERT_NO_FATAL_FAILURE(clique([](TConstanteDlg& d) {
    EXPECT_EQ(d.NomEdit->text(), "m");
    EXPECT_EQ(d.UniteEdit->text(), "kg");
    EXPECT_EQ(d.EditComm->text(), "");
    QTest::keyClick(&d, Qt::Key_Escape);
  }));
  EXPECT_TRUE(comp.commandes().isEmpty());
}

TEST_F(TavelmorFenetre, OnePagePerQuantityShowsTheGridAndSendsTheFile) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  ASSERT_NO_FATAL_FAILURE(clique([](TConstanteDlg& d) {
    EXPECT_TRUE(d.ValeurEdit->isVisible());
    EXPECT_FALSE(d.GridEdit->isVisible());
    d.NewPageCB->button(3)->click();
    EXPECT_FALSE(d.ValeurEdit->isVisible());
    EXPECT_TRUE(d.GridEdit->isVisible());
    // One row per active channel (the two inputs), named in column 0.
    EXPECT_EQ(d.GridEdit->rowCount(), 2);
    EXPECT_EQ(d.GridEdit->horizontalHeaderItem(0)->text(), "Variable");
    EXPECT_EQ(d.GridEdit->horizontalHeaderItem(1)->text(), "Valeur param.");
    d.GridEdit->item(0, 1)->setText("1,5");
    d.GridEdit->item(1, 1)->setText("2,5");
    ok(d);
  }));
  const QString f = QString::fromStdString(env.repertoireDonnees) + "VYK2.qv3";
  EXPECT_TRUE(QFile::exists(f));
  EXPECT_EQ(comp.commandes(), QStringList{"FILE|LOAD(" + f + ")"});
  EXPECT_EQ(a->echange().page.GridEdit, (std::vector<std::string>{"1,5", "2,5"}));
}

// "Copier données" and "Enregistrer données" make the table as a transfer
// does: the page dialog then offers "Nouvelle &page".
TEST_F(TavelmorFenetre, CopyingOrSavingTheDataTurnsTheDestinationToANewPage) {
  ASSERT_NO_FATAL_FAILURE(balayage());
  const auto destination = [&] {
    int d = -1;
    QTimer::singleShot(0, &dlg(), [&] {
      d = dlg().NewPageCB->checkedId();
      dlg().reject();
    });
    dlg().execute();
    return d;
  };
  ASSERT_EQ(destination(), dtNouveauFichier);
  w->actions.at("Copier données")->trigger();
  EXPECT_EQ(destination(), dtNouvellePage);

  // Back to "Nouveau fichier" in the dialog, then saved from the menu.
  QTimer::singleShot(0, &dlg(), [&] {
    dlg().NewPageCB->button(dtNouveauFichier)->click();
    dlg().reject();
  });
  dlg().execute();
  ASSERT_EQ(destination(), dtNouveauFichier);
  QObject::connect(e.get(), &TEchangeFenetre::dialogueOuvert, [&](QFileDialog* f) {
    QTimer::singleShot(0, f, [f, this] {
      f->selectFile(tmp.filePath("table.txt"));
      QMetaObject::invokeMethod(f, "accept");
    });
  });
  w->actions.at(QString::fromUtf8("Enregistrer données"))->trigger();
  ASSERT_TRUE(QFile::exists(tmp.filePath("table.txt")));
  EXPECT_EQ(destination(), dtNouvellePage);
}

TEST_F(TavelmorFenetre, NoCompanionToStartIsTold) {
  w->logique().repertoireTavelmor = tmp.filePath("vide").toStdString();
  ASSERT_NO_FATAL_FAILURE(balayage());
  repondMessage();
  ASSERT_NO_FATAL_FAILURE(clique(ok));
  EXPECT_EQ(message, "Impossible de lancer Tavelmor");
  // The table stays on the clipboard.
  EXPECT_EQ(QGuiApplication::clipboard()->text().section('\n', 1, 1), "Acquisition par Brixo VYK-2");
}

}  // namespace
