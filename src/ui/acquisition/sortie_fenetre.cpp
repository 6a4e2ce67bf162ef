/*
 * Builds the analog output row in the window's PanelSA: the expression, its validation, a state
 * lamp and the variable names. It also opens TSortieAnaDlg from the "SortieAnaModeGB" box. The
 * constructor gives TemissionSA its callbacks, installs the logic's stop hook and registers an
 * after-draw callback on the oscilloscope; the destructor clears each of them. Validation compiles
 * the expression through emission().valide and then asks the control to start playing. After each
 * redraw, apresDessin updates the panel's visibility and texts.
 */
#include "ui/acquisition/sortie_fenetre.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/acquisition/emission/emission_sa.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/acquisition/sortie_ana_dlg.h"
#include "ui/display/oscillo.h"
#include "ui/shell/trace.h"
#include "ui/shell/nommage.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/boite_cliquable.h"
#include "ui/shell/services_bureau.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

TsortieFenetre::TsortieFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(nullptr), fenetre_(fenetre), acquisition_(acquisition) {
  TemissionSA& e = emission();
  e.demandee = [this] { return fenetre_.logique().config.emissionActive; };
  // Any configured number other than 1 selects output 0.
  e.numeroSortie = [this] { return fenetre_.logique().config.numEmission == 1 ? 1 : 0; };
  QGroupBox* p = fenetre_.PanelSA;
  // A widget holds only one layout, so the old one is deleted before the row is installed.
  delete p->layout();
  auto* h = new QHBoxLayout(p);
  h->setContentsMargins(4, 2, 4, 2);
  ExpressionLabel = new QLabel(p);
  ExpressionGBFedit = nommeControle(new QLineEdit(p), "Expression de la sortie analogique",
                            "Valeur de la sortie analogique en fonction des voies enregistrées");
  ExpressionLabel->setBuddy(ExpressionGBFedit);
  MajBtn = nommeControle(new QPushButton("Validation", p), "Validation", "Compile l'expression et l'envoie");
  SaactifBtn = nommeControle(new QToolButton(p), "Etat de la sortie analogique", "Etat de la sortie analogique");
  SaactifBtn->setText("SA");
  SaactifBtn->setCheckable(true);
  SaactifBtn->setToolTip("Etat de la sortie analogique");
  // Clicks pass through, so the button only shows whether the table is playing.
  SaactifBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
  LabelGBF = nommeControle(new QLabel(p), "Variables", "Noms utilisables dans l'expression");
  h->addWidget(ExpressionLabel);
  h->addWidget(ExpressionGBFedit, 1);
  h->addWidget(MajBtn);
  h->addWidget(SaactifBtn);
  h->addWidget(LabelGBF);
  ExpressionGBFedit->setText(q(acquisition_.graphe().sortieAnalogique->expressionFiltre));
  // Validation starts enabled only when there is already an expression; any edit enables it.
  MajBtn->setEnabled(!ExpressionGBFedit->text().isEmpty());

  QObject::connect(ExpressionGBFedit, &QLineEdit::textChanged, this, [this] { MajBtn->setEnabled(true); });
  QObject::connect(ExpressionGBFedit, &QLineEdit::returnPressed, this, [this] { valide(); });
  // Leaving the field validates only when the text differs from the stored expression.
  QObject::connect(ExpressionGBFedit, &QLineEdit::editingFinished, this, [this] {
    if (ExpressionGBFedit->text().toStdString() != acquisition_.graphe().sortieAnalogique->expressionFiltre)
      valide();
  });
  QObject::connect(MajBtn, &QPushButton::clicked, this, [this] { valide(); });
  // The token is kept so the destructor can remove this callback.
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo))
    jeton_ = o->ajouteApresDessin([this](QImage&, const TdessinGraphe&) { apresDessin(); });
  if (QWidget* g = fenetre_.findChild<QWidget*>("SortieAnaModeGB"))
    new TBoiteCliquable(g, "Cliquer (ou Entrée) pour régler la sortie analogique", [this] { ouvreDialogue(); });
  // The state button follows the table the control sends and stops (after
  // each sweep, when settings are edited, when it can no longer play).
  e.changement = [this] {
    TemissionSA& em = emission();
    SaactifBtn->setChecked(em.joue());
    if (em.joue())
      traceProgramme(QString("sortie analogique: %1 valeurs, période %2 µs")
                         .arg(em.echantillons().size())
                         .arg(em.periode()));
  };
  // A playing table stops when the program closes.
  fenetre_.logique().arreteSortieAnalogique = [this] { arrete(); };
}

// Every hook set in the constructor is cleared, so neither the emission, the logic nor the
// oscilloscope can call into a destroyed object.
TsortieFenetre::~TsortieFenetre() {
  if (auto* o = qobject_cast<TOscillo*>(fenetre_.Oscillo)) o->retireApresDessin(jeton_);
  fenetre_.logique().arreteSortieAnalogique = nullptr;
  emission().changement = nullptr;
  emission().demandee = nullptr;
  emission().numeroSortie = nullptr;
}

TemissionSA& TsortieFenetre::emission() { return acquisition_.controle().emission(); }

bool TsortieFenetre::ouvreDialogue() {
  TcontroleAcquisition& c = acquisition_.controle();
  // Any playing table stops before its settings are edited. "Cancel" ends the settings read, while
  // "OK" shows the new settings again.
  arrete();
  c.DebutLectureParametres();
  TSortieAnaDlg d(*acquisition_.graphe().sortieAnalogique, fenetre_.liaison(), &fenetre_);
  d.aide = [this](int contexte) { fenetre_.logique().Aide(contexte); };
  traceProgramme("sortie analogique: dialogue ouvert");
  const bool ok = d.exec() == QDialog::Accepted;
  if (ok) c.AfficheReglage();
  else c.FinLectureParametres();
  return ok;
}

// On a compile error the message shows, the button stays enabled and the field takes focus, so the
// user can correct it and retry.
bool TsortieFenetre::valide() {
  if (!emission().valide(ExpressionGBFedit->text().toStdString())) {
    QMessageBox::critical(&fenetre_, "Erreur", lignesMessage(emission().erreur()));
    MajBtn->setEnabled(true);
    ExpressionGBFedit->setFocus();
    return false;
  }
  MajBtn->setEnabled(false);
  traceProgramme("sortie analogique: " + ExpressionGBFedit->text());
  lance();
  return true;
}

void TsortieFenetre::lance() {
  TgrapheVYK& g = acquisition_.graphe();
  // Nothing starts, and no message shows, unless some channels are shown and their count equals
  // nbreInter().
  if (g.NbreAff <= 0 || g.NbreAff != g.nbreInter()) return;
  // A sweep streaming now takes it at its end.
  acquisition_.controle().lanceEmissionSA();
}

void TsortieFenetre::arrete() {
  emission().arrete();
  SaactifBtn->setChecked(false);
}

// After each full redraw (the settings shown again, a sweep ended): the
// panel's availability and texts. Nothing is sent from here.
void TsortieFenetre::apresDessin() {
  TgrapheVYK& g = acquisition_.graphe();
  // Emission is wanted only in the AcqTemps and AcqUnMega modes with the option on. If it is
  // wanted but not available, a status message explains why, and the panel is hidden whenever it
  // is unavailable.
  const bool mode = g.ModeAcq == AcqTemps || g.ModeAcq == AcqUnMega;
  const bool active = mode && fenetre_.logique().config.emissionActive;
  const bool possible = emission().disponible();
  if (active && !possible) fenetre_.vue().afficheStatut(1, emissionSA::messageIndisponible);
  SaactifBtn->setChecked(emission().joue());
  if (!possible) {
    fenetre_.PanelSA->setVisible(false);
    return;
  }
  fenetre_.PanelSA->setVisible(true);
  // An expression a configuration file brought, shown for validation.
  const std::string& filtre = g.sortieAnalogique->expressionFiltre;
  // The stored expression replaces the text only when no edit is pending: the field is not focused
  // and validation is disabled.
  if (!ExpressionGBFedit->hasFocus() && !MajBtn->isEnabled() && ExpressionGBFedit->text().toStdString() != filtre)
    ExpressionGBFedit->setText(q(filtre));
  // Compiled by the control when it first sent it: nothing left to validate.
  if (!ExpressionGBFedit->hasFocus() && emission().compilee() && ExpressionGBFedit->text().toStdString() == filtre)
    MajBtn->setEnabled(false);
  const std::string nom = g.sortieAnalogique->nom;
  // A symbol "S" gives the prefix "S[i]=".
  ExpressionLabel->setText(q(nom) + "[i]=");
  LabelGBF->setText(q(emission().texteVariables()));
  ExpressionGBFedit->setToolTip(q(emission().indiceSyntaxe()));
}
