// The spreadsheet exports from the window on a recorded sweep: the workbook
// command of both menus, the CSV format of the data dialog, the HTML table
// beside the copied text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>

#include "commun/environnement_qt.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "platform/tableur/classeur_xlsx.h"
#include "ui/acquisition/fenetre_simulee.h"
#include "ui/tableur/export_tableur_fenetre.h"

namespace {

const auto* const environnement = commun::installeQt("test_ui_tableur", true);

// Each test gets a window with an emulator; SetUp sets the two inputs, opens the window and adds
// the exporter.
class ExportTableur : public FenetreSimulee {
 protected:
  void SetUp() override {
    QDir().mkpath(QString::fromStdString(env.repertoireDonnees));
    // Input 10 carries a constant signal and input 11 a sine; the CSV test expects a value near 2
    // in the first column after time.
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::constante, 0, 2.0, 1};
    emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    ouvre();
    // The exporter is built only after ouvre(), because it needs the window w, a, e and the
    // classeur workbook writer.
    x = std::make_unique<TexportTableurFenetre>(*w, *a, *e, classeur);
  }
  void TearDown() override {
    // The exporter refers to the window, so it is dropped here, before the base fixture's
    // teardown. The default locale is restored because the CSV tests change it.
    x.reset();
    QLocale::setDefault(QLocale::system());
  }
  QAction* commande(const char* texte) { return w->actions.at(QString::fromUtf8(texte)); }
  void balayage() {
    QTest::keyClick(w.get(), Qt::Key_Space);
    // Done means 128 points are displayed and Stop is hidden again, so the sweep has ended.
    ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  }
  // Runs the command; its save dialog gets `nom` in the format `filtre`.
  void parLeDialogue(QAction* c, const QString& nom, const QString& filtre = {}) {
    auto lien = QObject::connect(e.get(), &TEchangeFenetre::dialogueOuvert, [&](QFileDialog* d) {
      filtres = d->nameFilters();
      // The zero-delay timer on d runs inside the dialog's exec loop, after it has shown. filtres
      // keeps the filters it offered.
      QTimer::singleShot(0, d, [d, nom, filtre] {
        if (!filtre.isEmpty()) {
          d->selectNameFilter(filtre);
          // selectNameFilter alone does not send the signal a user's choice sends, so it is
          // emitted here for code that listens to it.
          emit d->filterSelected(filtre);
        }
        d->selectFile(nom);
        // The call goes through accept as the OK button does; if the dialog refused and is still
        // open, rejecting it lets trigger() return.
        QMetaObject::invokeMethod(d, "accept");
        if (d->isVisible()) d->reject();
      });
    });
    c->trigger();
    // Disconnecting keeps later dialogs in the same test from being answered.
    QObject::disconnect(lien);
  }
  static QByteArray contenu(const QString& f) {
    QFile x(f);
    // An unreadable or missing file gives an empty array.
    return x.open(QIODevice::ReadOnly) ? x.readAll() : QByteArray();
  }

  TclasseurXlsx classeur;
  std::unique_ptr<TexportTableurFenetre> x;
  QStringList filtres;
};

TEST_F(ExportTableur, InBothMenusWithAccessibleTextsEnabledOnceThereArePoints) {
  QAction* c = x->commande();
  EXPECT_EQ(c->text(), QString::fromUtf8("Exporter vers un tableur\u2026"));
  EXPECT_FALSE(c->statusTip().isEmpty());
  EXPECT_FALSE(c->toolTip().isEmpty());
  EXPECT_FALSE(c->shortcut().isEmpty());
  const QList<QAction*> fichier = w->FileMenu->actions();
  const qsizetype donnees = fichier.indexOf(commande("Enregistrer données"));
  ASSERT_GE(donnees, 1);
  // The command sits just before "Enregistrer données" in the File menu.
  EXPECT_EQ(fichier.value(donnees - 1), c);
  EXPECT_TRUE(w->GraphePopupMenu->actions().contains(c));
  // The command stays disabled until a sweep has produced points.
  EXPECT_FALSE(c->isEnabled());
  balayage();
  EXPECT_TRUE(c->isEnabled());
  // The shortcut reaches it from the window, menus closed.
  bool ouvert = false;
  auto lien = QObject::connect(e.get(), &TEchangeFenetre::dialogueOuvert, [&](QFileDialog* d) {
    ouvert = true;
    QTimer::singleShot(0, d, [d] { d->reject(); });
  });
  QTest::keySequence(w.get(), c->shortcut());
  QObject::disconnect(lien);
  EXPECT_TRUE(ouvert);
}

TEST_F(ExportTableur, WorkbookThroughTheDialogReadsBackAsNumbers) {
  balayage();
  const QString nom = tmp.filePath("docs/Tavelmor/mesures");
  parLeDialogue(x->commande(), nom);
  EXPECT_EQ(filtres, QStringList{"Classeur tableur (*.xlsx)"});
  ASSERT_TRUE(QFile::exists(nom + ".xlsx"));
  QProcess p;
  p.start(VYK2_PYTHON, {VYK2_LIT_CLASSEUR, nom + ".xlsx"});
  ASSERT_TRUE(p.waitForFinished(30000));
  const QStringList l = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
  ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  // The workbook reads back as 129 rows (a header and 128 points) by 3 columns.
  EXPECT_TRUE(l.contains("taille\t129\t3")) << l.join('\n').left(400).toStdString();
  qsizetype nombres = 0;
  // Only the "n" cells are counted: 3 columns × 128 rows = 384 numbers.
  for (const QString& s : l) nombres += s.startsWith("cellule\t") && s.section('\t', 2, 2) == "n";
  EXPECT_EQ(nombres, 3 * 128);
  EXPECT_EQ(l.filter(QRegularExpression("^graphe\tScatterChart\t2\t")).size(), 1);
  // The sweep written is the one still on screen.
  EXPECT_EQ(a->graphe().NbreAff, 128);
}

TEST_F(ExportTableur, AFailedWorkbookSaysSoInFrenchAndLeavesNothing) {
  balayage();
  // The folder "absent" does not exist, so writing must fail.
  const QString cible = tmp.filePath("absent/mesures.xlsx");
  repondMessage();
  parLeDialogue(x->commande(), cible);
  // Waits up to 3000 ms for the message answered by repondMessage.
  ASSERT_TRUE(jusqua([&] { return !message.isEmpty(); }, 3000));
  EXPECT_TRUE(message.startsWith("Impossible d'enregistrer le fichier")) << message.toStdString();
  EXPECT_TRUE(message.contains("Dossier introuvable"));
  EXPECT_FALSE(QFile::exists(cible));
}

TEST_F(ExportTableur, CsvFormatOfTheDataDialogInTheUsersNumbers) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  balayage();
  const QString nom = tmp.filePath("docs/Tavelmor/mesures");
  parLeDialogue(commande("Enregistrer données"), nom, "Format CSV (tableur) (*.csv)");
  const QByteArray c = contenu(nom + ".csv");
  // The file starts with a UTF-8 byte-order mark, skipped by mid(3) below.
  ASSERT_TRUE(c.startsWith("\xEF\xBB\xBF")) << c.left(40).toStdString();
  const QList<QByteArray> l = c.mid(3).split('\n');
  // The file has a header, 128 rows and an empty piece after the final newline; lines end in CRLF,
  // so a "\r" is left at each end.
  ASSERT_EQ(l.size(), 1 + 128 + 1);
  // With a French locale, the separator is ';' and the decimal mark a comma.
  EXPECT_EQ(l[0].count(';'), 2);
  EXPECT_TRUE(l[0].endsWith("\r"));
  // Time 0, then the constant input near 2 V and the sine.
  EXPECT_TRUE(QString(l[1]).contains(QRegularExpression("^0;2,\\d+;-?\\d"))) << l[1].toStdString();
  EXPECT_TRUE(l[2].contains(',')) << l[2].toStdString();
  EXPECT_FALSE(l[2].contains('.')) << l[2].toStdString();
  // With an English locale, the same export uses ',' as separator and a decimal point.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  parLeDialogue(commande("Enregistrer données"), tmp.filePath("docs/Tavelmor/en.csv"));
  const QList<QByteArray> en = contenu(tmp.filePath("docs/Tavelmor/en.csv")).mid(3).split('\n');
  ASSERT_EQ(en.size(), 1 + 128 + 1);
  EXPECT_EQ(en[0].count(','), 2);
  EXPECT_TRUE(QString(en[1]).contains(QRegularExpression("^0,2\\.\\d+,-?\\d"))) << en[1].toStdString();
}

TEST_F(ExportTableur, CopyKeepsItsTextAndAddsAnHtmlTable) {
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  balayage();
  QGuiApplication::clipboard()->clear();
  commande("Copier données")->trigger();
  const QMimeData* m = QGuiApplication::clipboard()->mimeData();
  ASSERT_TRUE(m);
  const QStringList texte = m->text().split('\n');
  // The copied text keeps its 6 lines of heading before the 128 rows, plus an empty piece after
  // the last newline.
  ASSERT_EQ(texte.size(), 6 + 128 + 1);
  EXPECT_EQ(texte[1], "Acquisition par Brixo VYK-2");
  ASSERT_TRUE(m->hasHtml());
  const QString h = m->html();
  EXPECT_EQ(h.count("<tr>"), 1 + 128);
  EXPECT_EQ(h.count("<th>"), 3);
  // Each number with its point in the attributes, with a comma in the cell.
  EXPECT_EQ(h.count(QRegularExpression("<td sdval=\"([-0-9.E]+)\" sdnum=\"1033;0;General\" "
                                       "x:num=\"\\1\">[-0-9,E]+</td>")),
            3 * 128);
  EXPECT_TRUE(h.contains(QRegularExpression("x:num=\"2\\.\\d+\">2,\\d+</td>")));
}

}  // namespace
