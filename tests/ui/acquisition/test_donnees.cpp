// The data commands of the file menu on a recorded sweep: the table to the
// clipboard and to a text file, the XML file, through the real save dialog.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <vector>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/shell/textes.h"
#include "fenetre_simulee.h"
#include "ui/widgets/dialogue_fichier.h"

namespace {

// The Qt application of this program is installed by test_acquisition_fenetre.cpp.

class Donnees : public FenetreSimulee {
 protected:
  void SetUp() override {
    // The data folder, as the program makes it at start-up.
    QDir().mkpath(QString::fromStdString(env.repertoireDonnees));
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.0, 1};
    emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    ouvre();
  }
  QAction* commande(const char* texte) { return w->actions.at(QString::fromUtf8(texte)); }
  void balayage() {
    QTest::keyClick(w.get(), Qt::Key_Space);
    ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  }
  // Runs the command; its save dialog gets `nom` typed and confirmed. What
  // the dialog offered is kept.
  void parLeDialogue(const char* texte, const QString& nom) {
    dialogueVu = false;
    auto lien = QObject::connect(e.get(), &TEchangeFenetre::dialogueOuvert, [&](QFileDialog* d) {
      dialogueVu = true;
      dossierPropose = d->directory().absolutePath();
      suffixe = d->defaultSuffix();
      filtres = d->nameFilters();
      QTimer::singleShot(0, d, [d, nom] {
        d->selectFile(nom);
        QMetaObject::invokeMethod(d, "accept");  // as the dialog's own button does
        if (d->isVisible()) d->reject();  // a name it refused: no hanging test
      });
    });
    commande(texte)->trigger();
    QObject::disconnect(lien);
  }
  static QByteArray contenu(const QString& f) {
    QFile x(f);
    return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
  }

  bool dialogueVu = false;
  QString dossierPropose, suffixe;
  QStringList filtres;
};

TEST_F(Donnees, TheThreeCommandsAreNoLongerComing) {
  for (const char* c : {"Enregistrer données", "Copier données", "Sauver données (XML)"}) {
    SCOPED_TRACE(c);
    EXPECT_FALSE(w->aVenir(commande(c)));
    EXPECT_FALSE(commande(c)->statusTip().contains(QString::fromUtf8(texte::bientotDisponible)));
  }
  // Copying waits for points; saving the table is shown only with points.
  EXPECT_FALSE(commande("Copier données")->isEnabled());
  emit w->FileMenu->aboutToShow();
  EXPECT_FALSE(commande("Enregistrer données")->isVisible());
  balayage();
  EXPECT_TRUE(commande("Copier données")->isEnabled());
  emit w->FileMenu->aboutToShow();
  EXPECT_TRUE(commande("Enregistrer données")->isVisible());
}

TEST_F(Donnees, CopyPutsTheTableOnTheClipboard) {
  balayage();
  QGuiApplication::clipboard()->clear();
  commande("Copier données")->trigger();
  const QStringList l = QGuiApplication::clipboard()->text().split('\n');
  ASSERT_GE(l.size(), 6 + 128);
  EXPECT_EQ(l[0], QString::fromStdString(env.cheminProgramme));
  EXPECT_EQ(l[1], "Acquisition par Brixo VYK-2");
  EXPECT_EQ(l[3].count('\t'), 3);  // t and the two inputs, a TAB after each
  EXPECT_TRUE(l[3].startsWith(QString::fromStdString(a->graphe().voie(1)->nom) + "\t"));
  EXPECT_TRUE(l[6].startsWith("0\t2")) << l[6].toStdString();
  EXPECT_TRUE(l[6 + 127].endsWith("\t"));
  // No blocks for the companion program after the values.
  EXPECT_EQ(l.size(), 6 + 128 + 1);
  EXPECT_EQ(l.last(), "");
}

TEST_F(Donnees, SaveTheTableThroughTheDialog) {
  balayage();
  const QString nom = tmp.filePath("docs/Tavelmor/mesures");
  parLeDialogue("Enregistrer données", nom);
  ASSERT_TRUE(dialogueVu);
  EXPECT_EQ(dossierPropose + "/", QString::fromStdString(env.repertoireDonnees));
  EXPECT_EQ(suffixe, "txt");
  EXPECT_EQ(filtres, (QStringList{"Format tableur avec tabulation (*.txt)",
                                 "Format CSV (tableur) (*.csv)"}));
  const QByteArray t = contenu(nom + ".txt");
  ASSERT_FALSE(t.isEmpty());
  const QList<QByteArray> l = t.split('\n');
  EXPECT_EQ(l.size(), 3 + 128 + 1);
  EXPECT_TRUE(l[0].endsWith("\t\r"));
  EXPECT_TRUE(l[3].startsWith("0\t2")) << l[3].toStdString();
}

// A name typed with a double quote is refused in the dialog with a message
// ("été.txt" was written instead of the name typed); nothing is written.
TEST_F(Donnees, ANameWithADoubleQuoteIsRefusedAndNothingIsWritten) {
  balayage();
  const QDir donnees(QString::fromStdString(env.repertoireDonnees));
  const QStringList avant = donnees.entryList(QDir::Files);
  QString message;
  QTimer attrape;
  QObject::connect(&attrape, &QTimer::timeout, [&] {
    if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      message = m->text();
      m->accept();
    }
  });
  attrape.start(20);
  parLeDialogue("Enregistrer données", donnees.filePath("\"été\".txt"));
  attrape.stop();
  EXPECT_EQ(message, QString::fromUtf8(TdialogueFichier::texteGuillemet));
  EXPECT_EQ(donnees.entryList(QDir::Files), avant);
  EXPECT_FALSE(QFile::exists(donnees.filePath(QString::fromUtf8("été.txt"))));
}

TEST_F(Donnees, ASaveThatFailsSaysSoAndKeepsNothingHalfWritten) {
  balayage();
  QFile pasUnDossier(tmp.filePath("pas-un-dossier"));
  ASSERT_TRUE(pasUnDossier.open(QIODevice::WriteOnly));
  pasUnDossier.write("x");
  pasUnDossier.close();
  for (const QString& cible : {tmp.filePath("pas-un-dossier/table.txt"),
                               tmp.filePath("absent/table.txt")}) {
    SCOPED_TRACE(cible.toStdString());
    message.clear();
    repondMessage();
    parLeDialogue("Enregistrer données", cible);
    ASSERT_TRUE(jusqua([&] { return !message.isEmpty(); }, 3000));
    EXPECT_TRUE(message.startsWith("Impossible d'enregistrer le fichier")) << message.toStdString();
    EXPECT_TRUE(message.contains(cible));
  }
  EXPECT_EQ(contenu(tmp.filePath("pas-un-dossier")), "x");
}

TEST_F(Donnees, XmlFileThroughTheDialog) {
  balayage();
  const QString nom = tmp.filePath("docs/Tavelmor/balayage");
  parLeDialogue("Sauver données (XML)", nom);
  ASSERT_TRUE(dialogueVu);
  EXPECT_EQ(suffixe, "xml");
  EXPECT_EQ(filtres, QStringList{"Format XML (*.xml)"});
  const QByteArray x = contenu(nom + ".xml");
  ASSERT_TRUE(x.startsWith("<?xml version=\"1.0\" encoding=\"utf-8\"?>")) << x.left(80).toStdString();
  EXPECT_EQ(x.count("<VARIABLE "), 3);
  EXPECT_EQ(x.count("<Valeur "), 3 * 128);
  EXPECT_TRUE(x.contains("<logiciel>VYK 2</logiciel>"));
}

// A threshold sweep in single shot: what the data commands save is the
// sweep on screen, and their dialogs, even cancelled, never arm a new sweep
// over it; the table and the XML file saved one after the other hold the
// same sweep.
TEST_F(Donnees, TheSweepOnScreenIsWhatIsSavedAndStays) {
  TgrapheVYK& g = a->graphe();
  g.ModeSynchro = S_seuil;
  g.monocoup = true;
  g.seuilSynchro = 128;
  a->controle().AfficheReglage();
  ASSERT_TRUE(jusqua([&] { return g.NbreAff == 128 && w->RazBtn->isVisible(); }));
  const std::vector<double> vu(g.voie(7)->vecteurAff.data(), g.voie(7)->vecteurAff.data() + 128);
  const auto lancements = [&] {
    return std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("WGOAR", 0) == 0; });
  };
  const auto avant = lancements();
  const auto inchange = [&] {
    return g.NbreAff == 128 && std::equal(vu.begin(), vu.end(), g.voie(7)->vecteurAff.data());
  };
  // Cancelled, both dialogs.
  for (const char* c : {"Enregistrer données", "Sauver données (XML)"}) {
    SCOPED_TRACE(c);
    auto lien = QObject::connect(e.get(), &TEchangeFenetre::dialogueOuvert,
                                 [&](QFileDialog* d) { QTimer::singleShot(0, d, [d] { d->reject(); }); });
    commande(c)->trigger();
    QObject::disconnect(lien);
    const double t0 = horloge.maintenantMs();
    jusqua([&] { return horloge.maintenantMs() - t0 > 2000; });
    EXPECT_EQ(lancements(), avant);
    EXPECT_TRUE(inchange());
    EXPECT_TRUE(w->RazBtn->isVisible());
  }
  // Saved one after the other: the same sweep, the one shown.
  const QString txt = QString::fromStdString(env.repertoireDonnees) + "balayage.txt";
  const QString xml = QString::fromStdString(env.repertoireDonnees) + "balayage.xml";
  parLeDialogue("Enregistrer données", txt);
  const double t1 = horloge.maintenantMs();
  jusqua([&] { return horloge.maintenantMs() - t1 > 500; });
  parLeDialogue("Sauver données (XML)", xml);
  EXPECT_TRUE(inchange());
  EXPECT_EQ(lancements(), avant);
  const QByteArray t = contenu(txt), x = contenu(xml);
  ASSERT_FALSE(t.isEmpty());
  ASSERT_FALSE(x.isEmpty());
  for (int i : {0, 40, 127}) {
    const QByteArray v = QByteArray::fromStdString(formatEchange(vu[std::size_t(i)]));
    EXPECT_TRUE(t.contains("\t" + v)) << i;
    EXPECT_TRUE(x.contains(">" + v + "<")) << i;
  }
}

TEST_F(Donnees, TooFewPointsWriteNoXmlFile) {
  balayage();
  a->graphe().NbreAff = 7;
  const QString nom = tmp.filePath("docs/Tavelmor/sept.xml");
  parLeDialogue("Sauver données (XML)", nom);
  ASSERT_TRUE(dialogueVu);  // the name was still asked
  EXPECT_FALSE(QFile::exists(nom));
  // The user is told why nothing was written.
  EXPECT_TRUE(w->Header[1]->text().contains("8 points")) << w->Header[1]->text().toStdString();
}

}  // namespace
