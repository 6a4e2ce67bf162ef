/*
 * Draws the acquisition graph into a back buffer that persists between paints, and puts that
 * buffer on screen. redessine only marks the buffer stale. The next paintEvent rebuilds it through
 * dessineTampon, which reads a fresh source from the provider, draws the whole graph, refreshes
 * the reticle values and runs the after-draw callbacks in order. traceCourbes, basculeReticule and
 * basculeLigne draw straight into the existing buffer, and fall back to or wait for a full redraw
 * when it is stale. The free functions draw the same graph on any painter, an image or a printer
 * page; copie and imprime use them with a separate drawing object.
 */
#include "ui/display/oscillo.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/affichage/source_dessin.h"
#include "core/display/interaction/interaction.h"
#include "ui/display/canevas_qt.h"

void dessineGraphe(QPainter& p, TdessinGraphe& dessin, const Trect& r, bool fond) {
  TcanevasQt canevas(p);
  // The drawing's previous canvas is put back afterwards, since the local canvas dies with this
  // call.
  ICanevas* avant = dessin.Canvas;
  dessin.Canvas = &canevas;
  dessin.LimiteFenetre = r;
  if (fond) canevas.remplit(r, dessin.source.couleurFond);
  dessin.Draw();
  dessin.Canvas = avant;
}

QImage imageGraphe(TdessinGraphe& dessin, int largeur, int hauteur) {
  // A size below 1 is raised to 1, so the image is never empty.
  QImage image(std::max(1, largeur), std::max(1, hauteur), QImage::Format_RGB32);
  QPainter p(&image);
  dessineGraphe(p, dessin, Trect{0, 0, image.width(), image.height()});
  return image;
}

bool imprimeGraphe(QPrinter& imprimante, TdessinGraphe& dessin) {
  QPainter p;
  if (!p.begin(&imprimante)) return false;
  TsourceDessin& s = dessin.source;
  // The source is copied here and restored after drawing, so the print colours and flags do not
  // stay on the caller's source.
  const TsourceDessin avant = s;
  s.impression = true;
  // The print is black and white when the printer is in grayscale or reports two colours or fewer.
  s.noirEtBlanc = imprimante.colorMode() == QPrinter::GrayScale || imprimante.colorCount() <= 2;
  s.couleurTexte = clNoir;
  s.couleurFond = clBlanc;
  const QRect page = imprimante.pageLayout().paintRectPixels(imprimante.resolution());
  const bool paysage = imprimante.pageLayout().orientation() == QPageLayout::Landscape;
  dessineGraphe(p, dessin, pageImprimee(Trect{0, 0, page.width(), page.height()}, paysage), false);
  s = avant;
  return p.end();
}

// The buffer covers the whole contents rect, so Qt need not erase the background before each
// paint.
TOscillo::TOscillo(QWidget* parent) : QFrame(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

TOscillo::~TOscillo() = default;

void TOscillo::setFournisseur(Tfournisseur f) {
  fournisseur_ = std::move(f);
  redessine();
}

void TOscillo::setPresent(bool present) {
  // Setting the same value again causes no redraw.
  if (present == present_) return;
  present_ = present;
  redessine();
}

void TOscillo::setReticuleApresDessin(std::function<bool()> condition) {
  reticuleApresDessin_ = std::move(condition);
}

void TOscillo::setRafraichitLabels(std::function<void()> rafraichit) {
  rafraichitLabels_ = std::move(rafraichit);
}

bool TOscillo::prepareSource() {
  if (!fournisseur_) return false;
  dessin_.source = fournisseur_();
  return true;
}

void TOscillo::redessine() {
  aRedessiner_ = true;
  update();
}

int TOscillo::ajouteApresDessin(TapresDessin apres) {
  // Tokens count up from 1 and are never reused, so removing one never removes a later callback.
  apresDessin_.emplace_back(++jetonSuivant_, std::move(apres));
  return jetonSuivant_;
}

void TOscillo::retireApresDessin(int jeton) {
  // An unknown or already removed token changes nothing.
  std::erase_if(apresDessin_, [jeton](const auto& a) { return a.first == jeton; });
}

void TOscillo::basculeLigne(bool horizontale, int position) {
  // With no buffer yet there is nothing to draw on.
  if (tampon_.isNull()) return;
  QPainter p(&tampon_);
  TcanevasQt canevas(p);
  // The not-xor pen means that drawing the same line a second time restores the pixels underneath.
  canevas.setPlume(Tplume{clNoir, 1, psDashDot, pmNotXor});
  if (horizontale)
    canevas.ligne(0, position, tampon_.width() - 1, position);
  else
    canevas.ligne(position, 0, position, tampon_.height() - 1);
  update();
}

void TOscillo::dessineTampon() {
  const QRect r = contentsRect();
  // The buffer follows the contents size, at least 1 x 1.
  if (tampon_.size() != r.size()) tampon_ = QImage(r.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  // The flag is cleared before the early return too, so an absent device or a missing provider
  // does not cause a rebuild at every paint.
  aRedessiner_ = false;
  const QColor fondFenetre = palette().color(QPalette::Window);
  if (!present_ || !prepareSource()) {
    tampon_.fill(fondFenetre);
    // The blank buffer holds no reticle, so the flag is reset to match it.
    dessin_.ReticuleTrace = false;
    return;
  }
  dessin_.source.couleurFond = RGB(fondFenetre.red(), fondFenetre.green(), fondFenetre.blue());
  const QColor texte = palette().color(QPalette::WindowText);
  dessin_.source.couleurTexte = RGB(texte.red(), texte.green(), texte.blue());
  {
    // This painter closes at the end of its block, before the reticle opens a second one on the
    // same image.
    QPainter p(&tampon_);
    dessineGraphe(p, dessin_, Trect{0, 0, tampon_.width(), tampon_.height()});
  }
  dessin_.rafraichitValeursReticule();
  // The reticle is drawn again only when the condition is set and returns true.
  if (reticuleApresDessin_ && reticuleApresDessin_()) {
    QPainter p(&tampon_);
    TcanevasQt canevas(p);
    dessin_.Canvas = &canevas;
    dessin_.basculeReticule(rafraichitLabels_);
    dessin_.Canvas = nullptr;
  }
  for (auto& [jeton, apres] : apresDessin_) apres(tampon_, dessin_);
}

void TOscillo::paintEvent(QPaintEvent*) {
  // A size change also rebuilds the buffer, whatever the flag says.
  if (aRedessiner_ || tampon_.size() != contentsRect().size()) dessineTampon();
  QPainter p(this);
  p.drawImage(contentsRect().topLeft(), tampon_);
  drawFrame(&p);
}

void TOscillo::resizeEvent(QResizeEvent* e) {
  QFrame::resizeEvent(e);
  aRedessiner_ = true;
}

void TOscillo::traceCourbes() {
  // Incremental drawing needs an up-to-date buffer and source; otherwise a full redraw is queued
  // instead.
  if (!present_ || aRedessiner_ || tampon_.isNull() || !prepareSource()) {
    redessine();
    return;
  }
  QPainter p(&tampon_);
  TcanevasQt canevas(p);
  dessin_.Canvas = &canevas;
  dessin_.TraceCourbes();
  dessin_.Canvas = nullptr;
  update();
}

void TOscillo::basculeReticule() {
  // A stale or missing buffer is left alone, and the next full redraw decides the reticle.
  if (!present_ || tampon_.isNull() || aRedessiner_) return;
  if (!prepareSource()) return;
  QPainter p(&tampon_);
  TcanevasQt canevas(p);
  dessin_.Canvas = &canevas;
  dessin_.basculeReticule(rafraichitLabels_);
  dessin_.Canvas = nullptr;
  update();
}

QImage TOscillo::copie() {
  if (!prepareSource()) return QImage();
  // A separate drawing object gets the current source and DeltaSpiro, so the image is laid out
  // without touching the screen drawing's canvas or window.
  TdessinGraphe d;
  d.source = dessin_.source;
  d.DeltaSpiro = dessin_.DeltaSpiro;
  QImage image = imageGraphe(d, 640, 400);
  redessine();
  return image;
}

bool TOscillo::imprime(QPrinter& imprimante) {
  if (!prepareSource()) return false;
  TdessinGraphe d;
  d.source = dessin_.source;
  d.DeltaSpiro = dessin_.DeltaSpiro;
  const bool ok = imprimeGraphe(imprimante, d);
  redessine();
  return ok;
}
