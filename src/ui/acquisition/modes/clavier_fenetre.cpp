/*
 * Drives keyboard point entry in the "ClavierGB" box. TclavierFenetre adds a table whose column 0
 * takes the typed value, and it rebuilds the table each time the keyboard mode calls grilleChange.
 * A value committed in the edit row reaches valide one event-loop turn later. valide hands it to
 * the mode and starts a recording, and that recording in turn refills the grid. Focus is deferred
 * through focusAttendu_ and queued prendFocus calls, so the edit row opens only once the box is
 * visible and the window active. TClavierDlg edits the keyboard channel's name, unit, meaning and
 * range, and ouvreGrandeur runs it with the acquisition suspended.
 */
#include "ui/acquisition/modes/clavier_fenetre.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/modes/mode_clavier.h"
#include "core/acquisition/saisie/saisie_clavier.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

// Turns the core's std::string texts into QString for the widgets, reading them as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// The edit cell takes only what a number may hold; a full stop or a comma
// becomes the locale's decimal separator.
class TfiltreSaisie : public QObject {
 public:
  using QObject::QObject;
  // Returning false lets the key through unchanged and returning true swallows it. When
  // filtreToucheClavier maps the key to another character, the filter inserts that character
  // itself and swallows the original key.
  bool eventFilter(QObject* objet, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const QString t = k->text();
    // Keys with no text, and Ctrl or Alt chords such as copy, paste and mnemonics, go through
    // untouched.
    if (t.isEmpty() || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const char32_t c = t.toUcs4().value(0);
    // Enter, Escape, Tab and the arrows keep their role.
    if (c < 32 && c != 8 && c != 12) return false;
    // The separator is read from the default QLocale at each key, and '.' is used if the locale
    // gives none.
    const QString sep = QLocale().decimalPoint();
    const char32_t r = filtreToucheClavier(c, sep.isEmpty() ? U'.' : sep.toUcs4().value(0));
    // A result of 0 means the key is refused, so it is swallowed and nothing is typed.
    if (r == 0) return true;
    // When the result is the key itself or 8, the line edit handles the original key on its own.
    if (r == c || r == 8) return false;
    // insert replaces any selection. If the watched object is not a QLineEdit, the key is still
    // swallowed.
    if (auto* edit = qobject_cast<QLineEdit*>(objet)) edit->insert(QString::fromUcs4(&r, 1));
    return true;
  }
};

// Column 0's editor, with the key filter; the grid validates on Enter.
class TdelegueSaisie : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // Builds the default editor and, when it is a QLineEdit, names it for screen readers. It also
  // installs a TfiltreSaisie parented to that editor, so the filter is destroyed along with it.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    QWidget* w = QStyledItemDelegate::createEditor(parent, o, i);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
      e->setAccessibleName("Valeur tapée");
      e->setAccessibleDescription("Valeur du point, Entrée pour l'enregistrer");
      e->installEventFilter(new TfiltreSaisie(e));
    }
    return w;
  }
};

}  // namespace

// ---------------------------------------------------------------------------

TClavierDlg::TClavierDlg(Tvoie& clavier, QWidget* parent) : QDialog(parent), x_(clavier) {
  // The fields show the channel's current values when the dialog opens. Nothing is written back to
  // x_ until applique is called.
  fixeContexteAide(this, aide::modes);
  setWindowTitle(QString::fromUtf8("Entr\u00e9e de donn\u00e9es au clavier"));
  setObjectName("TClavierDlg");
  setAccessibleName(windowTitle());
  setAccessibleDescription("Grandeur physique tapée au clavier");
  auto* v = new QVBoxLayout(this);
  auto* g = nommeControle(new QGroupBox("&Grandeur physique", this), "Grandeur physique",
                          "Nom, unité, signification et étendue de la valeur tapée");
  auto* f = new QFormLayout(g);
  symbole_ = champNomme(g, "Symbole", "Nom de la grandeur tapée (8 caractères au plus)", 8);
  unite_ = champNomme(g, QString::fromUtf8("Unit\u00e9"), "Unité de la grandeur (20 caractères au plus)", 20);
  signif_ = champNomme(g, "Signif.", "Signification de la grandeur");
  mini_ = champNomme(g, "Minimum", "Plus petite valeur acceptée");
  maxi_ = champNomme(g, "Maximum", "Plus grande valeur acceptée");
  symbole_->setText(q(x_.nom));
  unite_->setText(q(x_.nomUnite()));
  signif_->setText(q(x_.signif));
  mini_->setText(q(formatNombre(x_.Fmini)));
  maxi_->setText(q(formatNombre(x_.Fmaxi)));
  f->addRow("&Symbole", symbole_);
  f->addRow(QString::fromUtf8("&Unit\u00e9"), unite_);
  f->addRow("S&ignif.", signif_);
  f->addRow("Mi&nimum", mini_);
  f->addRow("Ma&ximum", maxi_);
  v->addWidget(g);
  auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  b->button(QDialogButtonBox::Cancel)->setText("Annuler");
  nommeControle(b->button(QDialogButtonBox::Ok), "OK", "Garde la grandeur tapée");
  nommeControle(b->button(QDialogButtonBox::Cancel), "Annuler", "Ferme sans rien changer");
  connect(b, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(b, &QDialogButtonBox::rejected, this, &QDialog::reject);
  v->addWidget(b);
}

// A bound that lireNombre cannot read (valeurAbsente) falls back to 0 for the minimum and 5 for
// the maximum. For example, a blank Minimum with Maximum "10" gives the range 0..10. The caller
// must call this only after the dialog was accepted, as editeGrandeur does.
void TClavierDlg::applique() {
  x_.nom = symbole_->text().toStdString();
  x_.setNomUnite(unite_->text().toStdString());
  x_.signif = signif_->text().toStdString();
  const double mini = lireNombre(mini_->text().toStdString());
  const double maxi = lireNombre(maxi_->text().toStdString());
  x_.Fmini = mini == valeurAbsente ? 0 : mini;
  x_.Fmaxi = maxi == valeurAbsente ? 5 : maxi;
  x_.active = true;
}

// ---------------------------------------------------------------------------

TclavierFenetre::TclavierFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  // mode_ is null when the AcqClavier mode is not a TmodeClavier. If either it or the box is
  // missing, the constructor builds and hooks nothing.
  mode_ = dynamic_cast<TmodeClavier*>(&acquisition_.controle().modes().de(AcqClavier));
  boite_ = fenetre_.findChild<QGroupBox*>("ClavierGB");
  if (!boite_ || !mode_) return;
  boite_->setAccessibleDescription("Points tapés au clavier ; clic sur le titre : grandeur tapée");
  // The box filter catches clicks on the title. The window filter catches WindowActivate while a
  // focus is still awaited.
  boite_->installEventFilter(this);
  fenetre_.installEventFilter(this);
  grille_ = nommeControle(new QTableWidget(boite_), "ClavierGrid",
                          "Points tapés : taper la valeur puis Entrée ; une ligne plus haut la corrige");
  grille_->setAccessibleName("Grille de saisie");
  grille_->verticalHeader()->hide();
  grille_->horizontalHeader()->hide();
  // With AllEditTriggers, any key typed on a cell opens its editor.
  grille_->setItemDelegateForColumn(0, new TdelegueSaisie(grille_));
  grille_->setEditTriggers(QAbstractItemView::AllEditTriggers);
  grille_->setSelectionMode(QAbstractItemView::SingleSelection);
  grille_->setMinimumHeight(160);
  // The grid filter reacts to FocusIn and to Ctrl+Enter.
  grille_->installEventFilter(this);
  if (auto* l = qobject_cast<QVBoxLayout*>(boite_->layout())) l->addWidget(grille_);
  // remplissage_ hides the itemChanged signals that remplit's own setItem calls raise. Row and
  // text are copied into the queued call because the refill replaces the item.
  connect(grille_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (remplissage_ || it->column() != 0) return;
    const int ligne = it->row();
    const QString texte = it->text();
    // The grid is filled again by the recording: not from inside its signal.
    QTimer::singleShot(0, this, [this, ligne, texte] { valide(ligne, texte); });
  });
  // The mode calls this when its recording changes. The destructor clears it, so it never reaches
  // a destroyed window.
  mode_->grilleChange = [this] { remplit(); };
}

TclavierFenetre::~TclavierFenetre() {
  if (mode_) mode_->grilleChange = nullptr;
  if (boite_) boite_->removeEventFilter(this);
  fenetre_.removeEventFilter(this);
}

// Every cell is rebuilt as a new item. Each column gets the viewport width minus 2, divided by the
// column count, but never less than 30 px. For example, a 302 px viewport with 3 columns gives 100
// px per column, and a 50 px viewport with 2 columns gives 24, raised to 30.
void TclavierFenetre::remplit() {
  const TsaisieClavier* s = mode_ ? mode_->saisie() : nullptr;
  if (!s || !grille_) return;
  remplissage_ = true;
  const auto& colonnes = s->colonnes();
  grille_->setColumnCount(int(colonnes.size()));
  grille_->setRowCount(s->nombreLignes());
  const int largeur = std::max(30, (grille_->viewport()->width() - 2) / std::max(1, int(colonnes.size())));
  for (int c = 0; c < int(colonnes.size()); ++c) {
    grille_->setColumnWidth(c, largeur);
    for (int r = 0; r < s->nombreLignes(); ++r) {
      auto* it = new QTableWidgetItem(q(s->texte(r, c)));
      // Only the typed column below the names is edited.
      if (c != 0 || r == 0) it->setFlags(Qt::ItemIsEnabled);
      grille_->setItem(r, c, it);
    }
  }
  // The edit row is the one that takes the next point; it is selected and scrolled into view.
  const int edition = s->ligneEdition();
  grille_->setCurrentCell(edition, 0);
  grille_->scrollToItem(grille_->item(edition, 0));
  remplissage_ = false;
  // The grid takes the focus once the window is active again (a dialog
  // that armed the mode may just have closed).
  focusAttendu_ = true;
  QTimer::singleShot(0, this, [this] { prendFocus(); });
  QStringList tapes;
  // The trace lists channel 3's displayed values, one for each row above the edit row. With
  // edition = 4, rows 1..3 read vecteurAff[0..2] and the trace is "clavier: 3 points: …".
  const Tvoie& x = *acquisition_.graphe().voie(3);
  for (int r = 1; r < edition; ++r) tapes << QString::number(x.vecteurAff[std::size_t(r - 1)]);
  traceProgramme(QString("clavier: %1 points").arg(edition - 1) + (tapes.isEmpty() ? "" : ": " + tapes.join(' ')));
}

// Gives up while no focus is awaited, the box is hidden or the window is inactive. The flag then
// stays set, so the WindowActivate filter retries later.
void TclavierFenetre::prendFocus() {
  if (!focusAttendu_ || !boite_->isVisible() || !fenetre_.isActiveWindow()) return;
  focusAttendu_ = false;
  grille_->setFocus();
  ouvreLigne();
}

// Selects the edit row's column 0. The indexWidget check avoids opening a second editor on a cell
// already being edited.
void TclavierFenetre::ouvreLigne() {
  const TsaisieClavier* s = mode_ ? mode_->saisie() : nullptr;
  if (!s) return;
  QTableWidgetItem* it = grille_->item(s->ligneEdition(), 0);
  if (!it) return;
  grille_->setCurrentItem(it);
  // In edit mode once the grid really has the focus; until then the first
  // key typed on it opens the cell.
  if (grille_->hasFocus() && !grille_->indexWidget(grille_->indexFromItem(it))) grille_->editItem(it);
}

// Ignored outside keyboard mode, for example when a queued edit arrives after the mode changed.
void TclavierFenetre::valide(int ligne, const QString& texte) {
  if (!mode_ || acquisition_.graphe().ModeAcq != AcqClavier) return;
  // Leaving an empty edit row is not a value typed.
  if (texte.trimmed().isEmpty()) return;
  mode_->saisit(ligne, texte.toStdString());
  acquisition_.controle().EnregistreBtnClick();
}

// Edits channel 3 in a modal dialog on the main window. applique runs only on "OK".
bool TclavierFenetre::editeGrandeur() {
  TClavierDlg d(*acquisition_.graphe().voie(3), &fenetre_);
  traceProgramme("clavier: grandeur ouverte");
  const bool ok = d.exec() == QDialog::Accepted;
  if (ok) d.applique();
  traceProgramme(ok ? "clavier: grandeur OK" : "clavier: grandeur abandon");
  return ok;
}

// ouvert_ stops a second click or Ctrl+Enter from reopening the dialog while it is modal. Either
// AfficheReglage or FinLectureParametres always closes the DebutLectureParametres.
void TclavierFenetre::ouvreGrandeur() {
  if (ouvert_) return;
  ouvert_ = true;
  TcontroleAcquisition& c = acquisition_.controle();
  c.DebutLectureParametres();
  if (editeGrandeur()) c.AfficheReglage();
  else c.FinLectureParametres();
  ouvert_ = false;
}

bool TclavierFenetre::eventFilter(QObject* objet, QEvent* e) {
  if (objet == &fenetre_) {
    if (e->type() == QEvent::WindowActivate && focusAttendu_)
      QTimer::singleShot(0, this, [this] { prendFocus(); });
    return false;
  }
  if (objet == boite_) {
    // The box's title (above the grid) opens the dialog.
    if (e->type() == QEvent::MouseButtonRelease) {
      auto* m = static_cast<QMouseEvent*>(e);
      // A left release within the top 18 px of the box counts as a click on the title. The release
      // is consumed.
      if (m->button() == Qt::LeftButton && m->position().y() < 18) {
        ouvreGrandeur();
        return true;
      }
    }
    return false;
  }
  // The FocusIn handling is deferred so that hasFocus reflects where focus finally landed.
  if (objet == grille_ && e->type() == QEvent::FocusIn && acquisition_.graphe().ModeAcq == AcqClavier) {
    // Coming back to the grid (Tab, a click, the window activated): the edit row.
    QTimer::singleShot(0, this, [this] {
      if (grille_->hasFocus()) ouvreLigne();
    });
    return false;
  }
  if (objet == grille_ && e->type() == QEvent::KeyPress) {
    // Ctrl+Enter on the grid: the quantity typed.
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier)) {
      ouvreGrandeur();
      return true;
    }
  }
  return false;
}
