// The oscilloscope under the mouse and its screen states, in the real
// window on the simulated interface: the level and pre-trigger drags, the
// abscissa drop, F5 and F6, markers, printing to a PDF and the copy.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMessageBox>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <optional>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "commun/dialogue_modal.h"
#include "fenetre_simulee.h"
#include "ui/acquisition/oscillo_fenetre.h"
#include "ui/acquisition/police_voie.h"
#include "ui/display/oscillo.h"

namespace {

class OscilloFenetre : public FenetreSimulee {
 protected:
  OscilloFenetre() {
    emulateur.etat().entrees[10].signal = sim::ModeleSignal{sim::Forme::sinus, 3, 0, 2};
    emulateur.etat().entrees[11].signal = sim::ModeleSignal{sim::Forme::sinus, 2, 0, 5};
    ouvre();
    w->resize(1072, 829);
    oscillo = std::make_unique<ToscilloFenetre>(*w, *a);
  }
  ~OscilloFenetre() override { oscillo.reset(); }
  TOscillo& o() { return *qobject_cast<TOscillo*>(w->Oscillo); }
  void peint() {
    for (int i = 0; i < 3; ++i) {
      o().repaint();
      QCoreApplication::processEvents();
    }
  }
  // A point of the back buffer, in the widget.
  QPoint ecran(int x, int y) { return o().origine() + QPoint(x, y); }
  TlignesDeclenchement lignes() {
    const TbaseDeTemps* b = a->graphe().baseDeTemps;
    return lignesDeclenchement(o().dessin(), true, b->PreAcqPermis, b->PreAcq100() > 0);
  }
  int comptePE() const {
    int n = 0;
    for (const auto& l : journal) n += l.rfind("WPE", 0) == 0;
    return n;
  }
  std::unique_ptr<ToscilloFenetre> oscillo;
};

TEST_F(OscilloFenetre, DraggingTheLevelLineMovesTheThresholdAndRearms) {
  TgrapheVYK& g = a->graphe();
  g.ModeSynchro = S_seuil;
  g.monocoup = false;
  a->controle().AfficheReglage();
  peint();
  const auto l = lignes();
  ASSERT_NE(l.ySeuil, -1);
  const double avant = g.seuilSynchroReal();
  const int lancements = comptePE();
  const int x = (o().dessin().LimiteCourbe.Left + o().dessin().LimiteCourbe.Right) / 2;
  // Hovering the line: the vertical-move cursor and the hint.
  QTest::mouseMove(&o(), ecran(x, l.ySeuil + 2));
  EXPECT_EQ(o().cursor().shape(), Qt::SizeVerCursor);
  EXPECT_EQ(o().toolTip(), "Cliquer-glisser pour changer le seuil de synchronisation");
  QTest::mousePress(&o(), Qt::LeftButton, {}, ecran(x, l.ySeuil + 2));
  EXPECT_EQ(oscillo->curseur(), curSynchro);
  QTest::mouseMove(&o(), ecran(x, l.ySeuil - 30));
  // The window resized during the drag: the drag goes on over the new layout.
  w->resize(1000, 760);
  peint();
  EXPECT_EQ(oscillo->curseur(), curSynchro);
  const int yFin = lignes().ySeuil - 60;
  const double attendu = seuilAuPixel(o().dessin(), yFin);
  QTest::mouseRelease(&o(), Qt::LeftButton, {}, ecran(x, yFin));
  EXPECT_EQ(oscillo->curseur(), curNone);
  EXPECT_GT(g.seuilSynchroReal(), avant);
  // The level is kept to the converter's codes: within one code of the pixel's value.
  EXPECT_NEAR(g.seuilSynchroReal(), attendu, 20.0 / 256);
  ASSERT_TRUE(jusqua([&] { return comptePE() > lancements; }));
}

TEST_F(OscilloFenetre, DraggingThePreTriggerLineSetsThePercentage) {
  TgrapheVYK& g = a->graphe();
  ASSERT_TRUE(g.baseDeTemps->PreAcqPermis);
  g.ModeSynchro = S_front;
  g.baseDeTemps->fixePreAcq100(50);
  a->controle().AfficheReglage();
  peint();
  const auto l = lignes();
  ASSERT_NE(l.xZero, -1);
  const int y = (o().dessin().LimiteCourbe.Top + o().dessin().LimiteCourbe.Bottom) / 2;
  QTest::mousePress(&o(), Qt::LeftButton, {}, ecran(l.xZero + 1, y));
  ASSERT_EQ(oscillo->curseur(), curPreAcq);
  // A quarter of the axis from its left end.
  const TdessinGraphe& d = o().dessin();
  const int xQuart = d.LimiteCourbe.Left + (d.LimiteCourbe.Right - d.LimiteCourbe.Left) / 4;
  const int attendu = pourcentPreAcq(d, xQuart);
  EXPECT_NEAR(attendu, 25, 1);
  QTest::mouseRelease(&o(), Qt::LeftButton, {}, ecran(xQuart, y));
  EXPECT_EQ(g.baseDeTemps->PreAcq100(), attendu);
}

TEST_F(OscilloFenetre, AbscissaButtonDropsOnTheGraphAChannelBoxDoesNot) {
  auto envoie = [&](const char* type, int slot) {
    QMimeData m;
    m.setData(type, QByteArray::number(slot));
    QDragEnterEvent entre(QPoint(100, 100), Qt::CopyAction, &m, Qt::LeftButton, {});
    QApplication::sendEvent(&o(), &entre);
    if (!entre.isAccepted()) return false;
    QDropEvent lache(QPointF(100, 100), Qt::CopyAction, &m, Qt::LeftButton, {});
    QApplication::sendEvent(&o(), &lache);
    return lache.isAccepted();
  };
  EXPECT_FALSE(envoie("application/x-vyk2-voie", 6));
  EXPECT_EQ(a->graphe().voieAbscisse, 1);
  EXPECT_TRUE(envoie("application/x-vyk2-abscisse", 7));
  EXPECT_EQ(a->graphe().voieAbscisse, 7);
  EXPECT_TRUE(w->AbscisseBtn.at(7)->isChecked());
  // The time button brings time back.
  w->AbscisseBtn.at(1)->click();
  EXPECT_EQ(a->graphe().voieAbscisse, 1);
  EXPECT_EQ(w->AbscisseBtn.at(1)->toolTip(), "Temps en abscisse");
}

TEST_F(OscilloFenetre, InputAbscissaButtonsCarryTheirChannelsNames) {
  TgrapheVYK& g = a->graphe();
  for (int slot : {6, 7, 8, 9, 10}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(w->AbscisseBtn.at(slot)->text(), QString::fromStdString(g.voie(slot)->nom));
  }
  EXPECT_EQ(w->AbscisseBtn.at(1)->text(), "t");
  // In slot order along the bar.
  QCoreApplication::processEvents();
  EXPECT_LT(w->AbscisseBtn.at(6)->x(), w->AbscisseBtn.at(7)->x());
  // Renamed in its dialog: the next drawing names the button anew.
  g.voie(7)->nom = "Uc";
  a->controle().AfficheReglage();
  peint();
  EXPECT_EQ(w->AbscisseBtn.at(7)->text(), "Uc");
  EXPECT_EQ(w->AbscisseBtn.at(7)->accessibleName(), "Abscisse Uc");
}

// A box the settings bring (a channel switched on, a configuration read) is
// laid out as an active box at once, not at the next resize.
TEST_F(OscilloFenetre, ABoxShownByTheSettingsTakesTheActiveHeight) {
  TgrapheVYK& g = a->graphe();
  QGroupBox* b = w->GBvoie.at(9);
  ASSERT_FALSE(g.voie(9)->active);
  g.voie(9)->active = true;
  a->controle().AfficheReglage();
  peint();
  QCoreApplication::processEvents();
  ASSERT_TRUE(b->isVisible());
  EXPECT_EQ(b->maximumHeight(), 4 * 13);  // a window taller than 600 pixels
  EXPECT_EQ(b->minimumHeight(), 4 * 13);
}

// A long value keeps its first digits: its font shrinks to the box, and
// comes back to the layout's when the value is short again.
TEST_F(OscilloFenetre, ALongValueShrinksToItsBox) {
  QLabel* lab = w->LabelVoie.at(6);
  const QFont disposition = lab->font();
  lab->setText(QString::fromUtf8("-1.08 10-3 mg/L"));
  ajustePolice(lab);
  EXPECT_LE(QFontMetrics(lab->font()).horizontalAdvance(lab->text()), lab->contentsRect().width());
  EXPECT_LT(QFontInfo(lab->font()).pixelSize(), QFontInfo(disposition).pixelSize());
  lab->setText("5.00 V");
  ajustePolice(lab);
  EXPECT_EQ(lab->font(), disposition);
}

TEST_F(OscilloFenetre, F5AndF6GiveTheThreeLayouts) {
  QTest::keyClick(w.get(), Qt::Key_F5);
  EXPECT_EQ(oscillo->etatEcran(), eOscillo);
  EXPECT_FALSE(w->PanelVoies->isVisible());
  EXPECT_FALSE(w->PanelMode->isVisible());
  EXPECT_TRUE(w->PanelOscillo->isVisible());
  EXPECT_TRUE(w->actions.at(QString::fromUtf8("&Graphe plein écran"))->isChecked());
  // A double-click on the graph toggles back.
  QTest::mouseDClick(&o(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(oscillo->etatEcran(), eNormal);
  EXPECT_EQ(w->PanelVoies->width(), 150);
  EXPECT_EQ(w->PanelMode->width(), 150);

  // The voltmeter with no input active: the first one is activated.
  for (int s = 6; s <= 10; ++s) a->graphe().voie(s)->active = false;
  QTest::keyClick(w.get(), Qt::Key_F6);
  EXPECT_EQ(oscillo->etatEcran(), eVoltmetre);
  EXPECT_FALSE(w->PanelOscillo->isVisible());
  QCoreApplication::processEvents();
  EXPECT_GT(w->PanelVoies->width(), w->width() / 2);
  EXPECT_TRUE(a->graphe().voie(6)->active);
  QCoreApplication::processEvents();
  // Its box is large, with a value font to read from afar.
  EXPECT_GE(w->LabelVoie.at(6)->font().pixelSize(), 40);
  QTest::keyClick(w.get(), Qt::Key_F6);
  EXPECT_EQ(oscillo->etatEcran(), eNormal);
  EXPECT_TRUE(w->PanelOscillo->isVisible());
}

TEST_F(OscilloFenetre, MarkersTakeTheNextInstantAndTheirLabels) {
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  oscillo->placeRepere();
  peint();
  ASSERT_EQ(a->graphe().ListeRepere.size(), 1u);
  EXPECT_DOUBLE_EQ(a->graphe().ListeRepere[0].Valeur, a->graphe().voie(1)->vecteurAff[128]);
  ASSERT_EQ(oscillo->editsReperes().size(), 1u);
  QLineEdit* e = oscillo->editsReperes()[0];
  QTest::keyClicks(e, "chute");
  EXPECT_EQ(a->graphe().ListeRepere[0].texte, "chute");
  // Many markers: each gets its box; a new sweep clears them all.
  for (int i = 0; i < 1100; ++i) oscillo->placeRepere();
  peint();
  EXPECT_EQ(oscillo->editsReperes().size(), 1101u);
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().ListeRepere.empty() && !w->StopBtn->isVisible(); }));
  peint();
  EXPECT_TRUE(oscillo->editsReperes().empty());
}

// The lowest drawn pixel of a PDF's first page, as a fraction of the
// page's height, and the count of coloured pixels (-1 without pdftoppm).
struct PageLue {
  double bas = 0;
  int colores = 0;
  double margeHaut = 0;
};
std::optional<PageLue> litPage(const QString& pdf, const QString& image) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) return std::nullopt;
  QProcess p;
  p.start("pdftoppm", {"-r", "50", "-singlefile", pdf, image});
  if (!p.waitForFinished(30000)) return std::nullopt;
  QImage page(image + ".ppm");
  if (page.isNull()) return std::nullopt;
  PageLue l;
  int bas = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      const QRgb c = page.pixel(x, y);
      if (qGray(c) < 128) bas = y;
      l.colores += std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) > 40;
    }
  l.bas = double(bas) / page.height();
  l.margeHaut = double(page.width()) / 21 / 2 / page.height();
  return l;
}

TEST_F(OscilloFenetre, PrintedPortraitPageHoldsTheGraphInItsTopFortyThreePercent) {
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  const QString pdf = tmp.filePath("graphe.pdf");
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(pdf);
  imprimante.setPageOrientation(QPageLayout::Portrait);
  imprimante.setColorMode(QPrinter::GrayScale);
  ASSERT_TRUE(oscillo->imprime(imprimante));
  ASSERT_GT(QFileInfo(pdf).size(), 1000);
  const auto l = litPage(pdf, tmp.filePath("page"));
  if (!l) GTEST_SKIP() << "pdftoppm (poppler-utils) reads the page";
  EXPECT_GT(l->bas, 0.35);
  EXPECT_LT(l->bas, l->margeHaut + 0.43 + 0.02);
  // A grey printer gets every curve in black.
  EXPECT_EQ(l->colores, 0);
}

// "Enregistrer graphe", from the File menu as from the graph's own: a PDF
// page laid out as the printed one (in colour), or the copied picture.
TEST_F(OscilloFenetre, GraphSavedAsPdfOrPicture) {
  QAction* item = w->actions.at("Enregistrer graphe");
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  ASSERT_TRUE(item->isEnabled());
  QString choisi = tmp.filePath("fiche.pdf");
  oscillo->choisitFichierGraphe = [&] { return choisi; };
  item->trigger();
  ASSERT_GT(QFileInfo(choisi).size(), 1000);
  EXPECT_EQ(w->Header[1]->text(), "Graphe enregistré dans " + choisi);
  if (const auto l = litPage(choisi, tmp.filePath("fiche"))) {
    EXPECT_GT(l->bas, 0.35);
    EXPECT_LT(l->bas, l->margeHaut + 0.43 + 0.02);
    EXPECT_GT(l->colores, 0);
  }
  choisi = tmp.filePath("graphe.png");
  item->trigger();
  EXPECT_EQ(QImage(choisi).size(), QSize(640, 400));
  // A folder that cannot be written: said, and nothing claimed.
  EXPECT_EQ(oscillo->enregistreGraphe(tmp.filePath("absent/graphe.pdf")),
            "Le fichier " + tmp.filePath("absent/graphe.pdf") + " n'a pas pu être écrit.");
  EXPECT_EQ(oscillo->enregistreGraphe(tmp.filePath("graphe.txt")), "Choisir un nom de fichier en .pdf ou en .png.");
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("graphe.txt")));
}

// During a sweep: a double-click, a copy, a print and a drag released
// outside the window leave the sweep to finish whole.
TEST_F(OscilloFenetre, TheSweepGoesOnWhateverTheMouseDoes) {
  TgrapheVYK& g = a->graphe();
  g.ModeSynchro = S_seuil;
  g.monocoup = true;
  a->controle().AfficheReglage();
  ASSERT_TRUE(jusqua([&] { return g.NbreCourant > 10; }));
  QTest::mouseDClick(&o(), Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_EQ(oscillo->etatEcran(), eOscillo);
  EXPECT_EQ(oscillo->copieGraphe().size(), QSize(640, 400));
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(tmp.filePath("pendant.pdf"));
  EXPECT_TRUE(oscillo->imprime(imprimante));
  peint();
  const auto l = lignes();
  if (l.ySeuil != -1) {
    QTest::mousePress(&o(), Qt::LeftButton, {}, ecran(200, l.ySeuil));
    QTest::mouseRelease(&o(), Qt::LeftButton, {}, QPoint(-300, -300));
  }
  ASSERT_TRUE(jusqua([&] { return !w->StopBtn->isVisible() && g.NbreAff == 128; }, 15000));
  EXPECT_EQ(g.NbreCourant, 128);
}

// Without a printer "Imprimer" still opens the print dialog, set to a PDF
// file in the user's documents; accepting it writes the page there.
TEST_F(OscilloFenetre, WithoutAPrinterThePrintDialogWritesAPdf) {
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this machine has a printer";
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  const QByteArray home = qgetenv("HOME");
  qputenv("HOME", tmp.path().toUtf8());
  ASSERT_TRUE(QDir(tmp.path()).mkpath("Documents"));
  const QString attendu = tmp.filePath("Documents/graphe.pdf");
  commun::dansLeDialogue<QPrintDialog>([&] { w->actions.at("Imprimer")->trigger(); },
                                       [&](QPrintDialog& d) {
                                         EXPECT_EQ(d.windowTitle(), "Imprimer le graphe");
                                         EXPECT_EQ(d.printer()->outputFormat(), QPrinter::PdfFormat);
                                         d.accept();
                                       });
  qputenv("HOME", home);
  EXPECT_GT(QFileInfo(attendu).size(), 1000);
  EXPECT_EQ(w->Header[1]->text(), "Graphe enregistré dans " + attendu);
}

TEST_F(OscilloFenetre, CopiedPictureIs640By400) {
  QTest::keyClick(w.get(), Qt::Key_Space);
  ASSERT_TRUE(jusqua([&] { return a->graphe().NbreAff == 128 && !w->StopBtn->isVisible(); }));
  w->actions.at("Copier graphe")->trigger();
  const QImage image = QApplication::clipboard()->image();
  EXPECT_EQ(image.size(), QSize(640, 400));
}

}  // namespace
