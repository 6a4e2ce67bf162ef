/*
 * Tests the drawing of the graph on a Qt canvas. Scene fills a time slot and several sine inputs,
 * imageGraphe renders them, and the fast drawing is compared with plain polylines to within one
 * pixel. Other tests check the canvas's shapes and text metrics, that the reticle drawn twice
 * restores the image, that printing to PDF clears the print flag again, and the TOscillo widget's
 * buffer, fixed-size copy, added points and reticle. The scales read through Scene::echelle are
 * those of the last layout, so they are read only after a render.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <memory>
#include <random>

#include "commun/environnement_qt.h"
#include "core/numbers/nombres.h"
#include "commun/voies_dessin.h"
#include "core/display/dessin/dessin_graphe.h"
#include "ui/display/canevas_qt.h"
#include "ui/display/oscillo.h"

namespace {

// Runs during static initialisation, so it happens before any test.
const auto* const environnement = commun::installeQt("test_ui_display");

// Slot 1: time 0..1; slots 6..(5 + courbes): inputs in -10..10.
struct Scene {
  TdessinGraphe dessin;
  commun::TvoiesDessin voies{dessin.source, [](int) { return std::string("V"); }, ""};

  Scene(int courbes, int n, double bruit) {
    Tvoie& t = voie(1);
    t.active = true;
    t.Fmini = 0;
    t.Fmaxi = 1;
    // A fixed seed makes the noise, and so every pixel comparison, the same on each run.
    std::mt19937 alea(3);
    // The standard deviation must be positive, so 1 is used when bruit is 0; gauss is then never
    // called.
    std::normal_distribution<double> gauss(0, bruit > 0 ? bruit : 1);
    // Time runs from 0 up to (n-1)/n, so it stays within Fmini 0 and Fmaxi 1.
    for (int i = 0; i < n; ++i) t.vecteurAff[std::size_t(i)] = double(i) / n;
    for (int k = 0; k < courbes; ++k) {
      Tvoie& c = voie(6 + k);
      c.active = true;
      c.Fmini = -10;
      c.Fmaxi = 10;
      // Curve k has k+1 periods across the n points and phase k; an amplitude of 6 leaves room
      // inside -10..10 for most of the noise.
      for (int i = 0; i < n; ++i)
        c.vecteurAff[std::size_t(i)] =
            6 * std::sin(2 * M_PI * (k + 1) * i / n + k) + (bruit > 0 ? gauss(alea) : 0);
    }
    dessin.source.NbreAff = n;
    dessin.source.NbreInter = n;
  }
  Tvoie& voie(int s) { return voies.voie(s); }
  // The scale of slot s as the last layout left it.
  TCourbe& echelle(int s) { return *dessin.courbe(s); }
};

// Every pixel where the images differ has its colour within one pixel in
// the other image.
int ecartsAuDelaDUnPixel(const QImage& a, const QImage& b) {
  // Searches the 3x3 neighbourhood of (x, y), skipping cells that fall outside the image.
  const auto present = [](const QImage& im, int x, int y, QRgb c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int u = x + dx, v = y + dy;
        if (u >= 0 && v >= 0 && u < im.width() && v < im.height() && im.pixel(u, v) == c) return true;
      }
    return false;
  };
  int ecarts = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb pa = a.pixel(x, y), pb = b.pixel(x, y);
      if (pa == pb) continue;
      // A differing pixel counts only if one of the two colours is absent near it in the other
      // image, so a shift of one pixel either way passes.
      if (!present(b, x, y, pa) || !present(a, x, y, pb)) ++ecarts;
    }
  return ecarts;
}

class MemesPixels : public ::testing::TestWithParam<double> {};

// Curves cross each other, and the last drawn hides the others; so each
// curve is compared on its own (the other four inactive).
TEST_P(MemesPixels, DrawCoversTheNaivePolylineWithinOnePixel) {
  Scene scene(5, 60000, GetParam());
  // A gap of missing points in one curve.
  for (int i = 20000; i < 20500; ++i) scene.voie(7).vecteurAff[std::size_t(i)] = valeurAbsente;
  const int n = scene.dessin.source.NbreAff;
  const Tvoie& t = scene.voie(1);
  for (int seule = 6; seule <= 10; ++seule) {
    for (int s = 6; s <= 10; ++s) scene.voie(s).active = s == seule;
    // Renders at 1000x600, the size the naive image below must match.
    const QImage rapide = imageGraphe(scene.dessin, 1000, 600);
    // The same axes, then the curve as plain polylines through every point.
    scene.dessin.source.NbreAff = 0;
    QImage naif = imageGraphe(scene.dessin, 1000, 600);
    // Proves that the fast drawing put something on the image.
    EXPECT_NE(rapide, naif);
    // Restored before the scales are read and the points are walked.
    scene.dessin.source.NbreAff = n;
    QPainter p(&naif);
    const Tvoie& c = scene.voie(seule);
    // Slot 1 supplies the x scale for every curve.
    const TCourbe& ex = scene.echelle(1);
    const TCourbe& ey = scene.echelle(seule);
    p.setPen(QPen(TcanevasQt::couleurQt(c.couleur), 1));
    QPolygon morceau;
    // The extra step i == n produces a break, so the last piece is drawn as well.
    for (int i = 0; i <= n; ++i) {
      const int x = i < n ? ex.XWindow(t.vecteurAff[std::size_t(i)]) : -1;
      const int y = i < n ? ey.XWindow(c.vecteurAff[std::size_t(i)]) : -1;
      // A coordinate of -1 (for example inside the gap on slot 7) ends the current piece.
      if (x == -1 || y == -1) {
        if (!morceau.isEmpty()) p.drawPolyline(morceau);
        morceau.clear();
      } else {
        morceau << QPoint(x, y);
      }
    }
    p.end();
    EXPECT_EQ(ecartsAuDelaDUnPixel(rapide, naif), 0) << "voie " << seule;
  }
}

INSTANTIATE_TEST_SUITE_P(Signaux, MemesPixels, ::testing::Values(0.0, 1.0, 3.0),
                         [](const ::testing::TestParamInfo<double>& i) {
                           // Gives the suffixes lisse, bruit1 and bruit3.
                           return i.param == 0 ? std::string("lisse") : "bruit" + std::to_string(int(i.param));
                         });

TEST(CanevasQt, ShapesCoverTheirRectangleWithoutItsRightAndBottomEdges) {
  QImage im(40, 40, QImage::Format_RGB32);
  im.fill(Qt::white);
  QPainter p(&im);
  TcanevasQt c(p);
  c.setPlume(Tplume{clNoir, 1, psSolid, pmCopy});
  c.setPinceau(Tpinceau{clRouge, true});
  // The checks below show it covers x 10..19 and y 10..15, leaving out x 20 and y 16.
  c.rectangle(Trect{10, 10, 20, 16});
  // Draws a vertical run at x 30 covering y 5 to 8 inclusive.
  Tcolonne col{30, 5, 8};
  c.colonnes(&col, 1);
  p.end();
  EXPECT_EQ(im.pixel(10, 10), qRgb(0, 0, 0));
  EXPECT_EQ(im.pixel(19, 15), qRgb(0, 0, 0));
  EXPECT_EQ(im.pixel(20, 15), qRgb(255, 255, 255));
  EXPECT_EQ(im.pixel(19, 16), qRgb(255, 255, 255));
  EXPECT_EQ(im.pixel(15, 13), qRgb(255, 0, 0));  // filled with the brush
  for (int y = 5; y <= 8; ++y) EXPECT_EQ(im.pixel(30, y), qRgb(0, 0, 0));
  EXPECT_EQ(im.pixel(30, 4), qRgb(255, 255, 255));
  EXPECT_EQ(im.pixel(30, 9), qRgb(255, 255, 255));
}

TEST(CanevasQt, TextMetricsFollowTheFont) {
  QImage im(200, 100, QImage::Format_RGB32);
  QPainter p(&im);
  TcanevasQt c(p);
  Tfonte f;
  f.taille = 8;
  c.setFonte(f);
  const int petit = c.hauteurTexte("A");
  f.taille = 16;
  c.setFonte(f);
  EXPECT_GT(c.hauteurTexte("A"), petit);
  EXPECT_GT(c.largeurTexte("AAAA"), c.largeurTexte("A"));
  EXPECT_EQ(c.pixelsParPouce(), im.logicalDpiY());
}

TEST(Reticule, DrawnTwiceLeavesTheImageAsItWas) {
  Scene scene(2, 200, 0);
  QImage im = imageGraphe(scene.dessin, 600, 400);
  const QImage avant = im.copy();
  scene.voie(6).ValeurCourante = 2;
  scene.voie(7).ValeurCourante = -3;
  // Loads the values set above before the cross is drawn.
  scene.dessin.rafraichitValeursReticule();
  {
    QPainter p(&im);
    TcanevasQt c(p);
    // The canvas only lives inside this block; Canvas is set to nullptr again once both blocks are
    // done.
    scene.dessin.Canvas = &c;
    scene.dessin.basculeReticule();
  }
  EXPECT_TRUE(scene.dessin.ReticuleTrace);
  EXPECT_NE(im, avant);
  // The cross is at the live value of the first input.
  const int x = scene.echelle(1).XWindow(scene.voie(1).valeurAff);
  const int y = scene.echelle(6).XWindow(2);
  // Eight pixels to the right of the centre, on the cross's horizontal line.
  EXPECT_NE(im.pixel(x + 8, y), avant.pixel(x + 8, y));
  {
    QPainter p(&im);
    TcanevasQt c(p);
    scene.dessin.Canvas = &c;
    // The second toggle must leave the image exactly as it was before the first.
    scene.dessin.basculeReticule();
  }
  scene.dessin.Canvas = nullptr;
  EXPECT_FALSE(scene.dessin.ReticuleTrace);
  EXPECT_EQ(im, avant);
}

TEST(Imprimante, ThePageReceivesTheGraph) {
  Scene scene(2, 500, 0.5);
  QTemporaryDir dossier;
  ASSERT_TRUE(dossier.isValid());
  const QString fichier = dossier.filePath("graphe.pdf");
  QPrinter imprimante(QPrinter::HighResolution);
  imprimante.setOutputFormat(QPrinter::PdfFormat);
  imprimante.setOutputFileName(fichier);
  imprimeGraphe(imprimante, scene.dessin);
  EXPECT_FALSE(scene.dessin.source.impression);  // restored
  // At printer resolution the font may reach 24 points.
  EXPECT_GT(scene.dessin.HautCarac, 50);
  // A file over 2000 bytes is taken as proof that the graph reached the page.
  EXPECT_GT(QFileInfo(fichier).size(), 2000);
}

int pixelsDeCouleur(const QImage& im, QRgb c) {
  int n = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x) n += im.pixel(x, y) == c;
  return n;
}

TEST(Oscillo, DrawsOnlyWithAnInterfaceAndCopiesAt640x400) {
  Scene scene(2, 300, 0);
  TOscillo o;
  o.resize(500, 300);
  o.setFournisseur([&scene] { return scene.dessin.source; });
  const QRgb rouge = TcanevasQt::couleurQt(scene.voie(6).couleur).rgb();
  // grab forces a paint; with no interface present, nothing red is drawn.
  o.grab();
  EXPECT_EQ(pixelsDeCouleur(o.tampon(), rouge), 0);
  o.setPresent(true);
  o.grab();
  EXPECT_EQ(o.tampon().size(), o.contentsRect().size());
  EXPECT_GT(pixelsDeCouleur(o.tampon(), rouge), 100);
  const QImage copie = o.copie();
  // The copy is 640x400 whatever the widget's size (500x300 here).
  EXPECT_EQ(copie.size(), QSize(640, 400));
  EXPECT_GT(pixelsDeCouleur(copie, rouge), 100);
  // The copy's layout sits in the channels' scales: the screen is redrawn
  // before anything is added to it.
  o.grab();

  // New points of a recording are added without a full redraw.
  const QImage avant = o.tampon().copy();
  // Moving every point to 9 changes the curve, so adding the points increases the red count.
  for (int i = 0; i < 300; ++i) scene.voie(6).vecteurAff[std::size_t(i)] = 9;
  o.traceCourbes();
  EXPECT_GT(pixelsDeCouleur(o.tampon(), rouge), pixelsDeCouleur(avant, rouge));
  // The reticle comes and goes on the buffer.
  const QImage sans = o.tampon().copy();
  o.basculeReticule();
  EXPECT_NE(o.tampon(), sans);
  o.basculeReticule();
  EXPECT_EQ(o.tampon(), sans);
  // A redraw after the point-by-point condition draws the reticle again.
  int labels = 0;
  o.setReticuleApresDessin([] { return true; });
  o.setRafraichitLabels([&labels] { ++labels; });
  // The grab that follows performs the paint that redraws the reticle and calls the labels
  // callback once.
  o.redessine();
  o.grab();
  EXPECT_TRUE(o.dessin().ReticuleTrace);
  EXPECT_EQ(labels, 1);
}

}  // namespace
