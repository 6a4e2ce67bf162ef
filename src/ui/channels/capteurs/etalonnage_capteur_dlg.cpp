/*
 * Calibration dialogs for recognised sensors, and the dispatcher that picks one. TEtalonPotarsDlg
 * gives each active potentiometer a tab whose button runs the TetalonnagePotars search, showing
 * each step and trial setting as it arrives. TEtalonFigeDlg instead polls the input every 500 ms
 * and records, for each active potentiometer, the code read when its button is pressed. On OK it
 * derives the channel's straight line from the offset and gain readings. etalonneVoie chooses by
 * procedureEtalonnage: nothing, a restore command written to the link, one of these two dialogs,
 * or the caller's handler for any other procedure. Each dialog counts only when accepted.
 */
#include "ui/channels/capteurs/etalonnage_capteur_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/acquisition/reconnaissance/etalonnage_potars.h"
#include "core/channels/etalonnage/etalonnage.h"
#include "core/channels/model/capteur.h"
#include "core/channels/model/voie.h"
#include "core/link/commandes/commandes.h"
#include "core/link/liaison.h"
#include "ui/channels/capteurs/boutons_dialogue.h"
#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Indexed by potentiometer number, 0 to 4; gives each tab its caption and the names of its
// controls.
const char* const nomsPotars[] = {"offset zoom", "gain zoom", "offset", "gain", "seuil"};

QTabWidget* ongletsPotars(QWidget* parent) {
  auto* o = nommeControle(new QTabWidget(parent), "Potentiomètres", "Un onglet par potentiomètre actif");
  nommeControle(o->tabBar(), "Onglets des potentiomètres", "Un onglet par potentiomètre actif");
  return o;
}

// The tab of potentiometer k, opening on the sensor's instruction for it.
QVBoxLayout* pagePotar(QTabWidget* onglets, const TCapteurAuto& capteur, int k) {
  auto* page = new QWidget;
  auto* l = new QVBoxLayout(page);
  // The sensor's instruction for potentiometer k is shown word-wrapped above the controls that the
  // caller adds to the returned layout.
  auto* consigne = new QLabel(q(capteur.AidePotar[std::size_t(k)]), page);
  consigne->setWordWrap(true);
  l->addWidget(consigne);
  onglets->addTab(page, nomsPotars[k]);
  return l;
}

}  // namespace

// The sensor's unit code is saved in the initializer, before TetalonnagePotars changes the unit
// below, so accept knows which unit the sensor was on.
TEtalonPotarsDlg::TEtalonPotarsDlg(Tvoie& voie, TCapteurAuto& capteur, TLiaison& liaison,
                                   IHorloge& horloge, std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), voie_(voie), capteur_(capteur), uniteAvant_(capteur.codeUniteC) {
  fixeContexteAide(this, aide::etalonnage);
  const QString titre = QString("Etalonnage capteur prise %1").arg(QChar(lettrePrise(voie.FnumBrixo)));
  nommeControle(this, titre, "Réglage automatique des potentiomètres du capteur");
  setWindowTitle(titre);
  // Sets the sensor's first unit for as long as the dialog lives.
  etalonnage_ = std::make_unique<TetalonnagePotars>(liaison, horloge, voie, capteur);
  auto* v = new QVBoxLayout(this);
  Onglets = ongletsPotars(this);
  v->addWidget(Onglets);
  // Only active potentiometers get a tab; onglets keeps them in tab order with their potentiometer
  // number, so a tab's position can differ from its potentiometer number.
  for (int k = 0; k < nbrePotars; ++k) {
    if (!capteur.PotarActif[std::size_t(k)]) continue;
    const QString n = nomsPotars[k];
    QVBoxLayout* l = pagePotar(Onglets, capteur, k);
    QWidget* page = l->parentWidget();
    Onglet o;
    o.potar = k;
    o.reglage = nommeControle(new QProgressBar(page), "Réglage " + n, "Réglage du potentiomètre, de 0 à 1024");
    o.reglage->setRange(0, 1024);
    o.reglage->setValue(capteur.ValeurPotar[std::size_t(k)]);
    o.reglage->setFormat("%v");
    l->addWidget(o.reglage);
    o.bouton = nommeControle(new QPushButton("&Effectuez l'étalonnage", page), "Effectuez l'étalonnage " + n,
                             "Cherche le réglage du potentiomètre " + n);
    o.bouton->setAutoDefault(false);  // Enter stays with OK
    l->addWidget(o.bouton);
    o.resultat = nommeControle(new QLabel(libelleEtalonnageEffectue, page), "Résultat " + n,
                               "Résultat de l'étalonnage du potentiomètre " + n);
    o.resultat->setVisible(false);
    l->addWidget(o.resultat);
    l->addStretch();
    onglets.push_back(o);
  }
  // Buttons are connected once onglets has stopped growing, and each handler looks up onglets[i]
  // when clicked, so the moves caused by push_back do not affect it.
  for (std::size_t i = 0; i < onglets.size(); ++i)
    connect(onglets[i].bouton, &QPushButton::clicked, this, [this, i] { etalonne(onglets[i]); });
  Jauge = nommeControle(new QProgressBar(this), "Progression", "Étapes de la recherche");
  Jauge->setRange(0, 10);
  Jauge->setValue(0);
  v->addWidget(Jauge);
  v->addWidget(boutonsDialogue(this, aide, {"Garder l'étalonnage", "", "", 11}));
}

TEtalonPotarsDlg::~TEtalonPotarsDlg() = default;

// Runs synchronously with a wait cursor and the button disabled. Each progress callback advances
// the step gauge, capped at 10, and shows the trial setting; the final setting and result text
// replace them when the search returns.
void TEtalonPotarsDlg::etalonne(Onglet& o) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  o.bouton->setEnabled(false);
  int etapes = 0;
  const TresultatPotar r = etalonnage_->etalonne(o.potar, [&](int p) {
    Jauge->setValue(std::min(++etapes, 10));
    o.reglage->setValue(p);
  });
  o.reglage->setValue(r.reglage);
  o.resultat->setText(q(r.libelle));
  o.resultat->setVisible(true);
  Jauge->setValue(Jauge->maximum());
  o.bouton->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

void TEtalonPotarsDlg::accept() {
  // When the sensor was on a unit other than 0, the channel's line found in unit 0 is carried over
  // by reporteSurUnite, which is given both units' UnVoltC and OffsetC and the channel's UnVolt
  // and Offset.
  const auto u = std::size_t(uniteAvant_);
  if (u != 0)
    reporteSurUnite(capteur_.UnVoltC[u], capteur_.UnVoltC[0], capteur_.OffsetC[u], capteur_.OffsetC[0],
                    voie_.UnVolt, voie_.Offset);
  QDialog::accept();
}

TEtalonFigeDlg::TEtalonFigeDlg(Tvoie& voie, TCapteurAuto& capteur, TLiaison& liaison,
                               std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), voie_(voie), capteur_(capteur), liaison_(liaison) {
  fixeContexteAide(this, aide::etalonnage);
  nommeControle(this, "EtalonAuto", "Étalonnage d'un capteur à potentiomètres fixes");
  setWindowTitle("EtalonAuto");
  auto* v = new QVBoxLayout(this);
  Jauge = nommeControle(new QProgressBar(this), "Lecture", "Code lu sur l'entrée");
  Jauge->setRange(-16384, 16384);
  Jauge->setValue(0);
  Jauge->setFormat("%v");
  v->addWidget(Jauge);
  Onglets = ongletsPotars(this);
  v->addWidget(Onglets);
  for (int k = 0; k < nbrePotars; ++k) {
    if (!capteur.PotarActif[std::size_t(k)]) continue;
    const QString n = nomsPotars[k];
    QVBoxLayout* l = pagePotar(Onglets, capteur, k);
    QWidget* page = l->parentWidget();
    boutons[std::size_t(k)] = nommeControle(new QPushButton("&Effectuez l'étalonnage", page),
                                            "Effectuez l'étalonnage " + n, "Retient la lecture pour " + n);
    boutons[std::size_t(k)]->setAutoDefault(false);  // Enter stays with OK
    l->addWidget(boutons[std::size_t(k)]);
    resultats[std::size_t(k)] = nommeControle(new QLabel(libelleEtalonnageEffectue, page), "Résultat " + n,
                                              "Lecture retenue pour " + n);
    resultats[std::size_t(k)]->setVisible(false);
    l->addWidget(resultats[std::size_t(k)]);
    l->addStretch();
    // Pressing the button takes a fresh reading first, so the stored code does not wait for the
    // next timer tick.
    connect(boutons[std::size_t(k)], &QPushButton::clicked, this, [this, k] {
      lecture();
      codes[std::size_t(k)] = derniere_;
      resultats[std::size_t(k)]->setVisible(true);
    });
  }
  v->addWidget(boutonsDialogue(this, aide, {"Garder l'étalonnage", "Laisser la voie telle quelle", "Annuler", 11}));
  Timer = new QTimer(this);
  Timer->setInterval(500);
  connect(Timer, &QTimer::timeout, this, &TEtalonFigeDlg::lecture);
}

// The raw code is kept in derniere_; only the gauge shows it clamped to -16384 through 16384.
void TEtalonFigeDlg::lecture() {
  derniere_ = liaison_.getInt(commandes::WEA(voie_.FnumBrixo));
  Jauge->setValue(std::clamp(derniere_, Jauge->minimum(), Jauge->maximum()));
}

// The timer runs only while the dialog is visible, so the link is not read once it is hidden.
void TEtalonFigeDlg::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  Timer->start();
}

void TEtalonFigeDlg::hideEvent(QHideEvent* e) {
  Timer->stop();
  QDialog::hideEvent(e);
}

void TEtalonFigeDlg::accept() {
  // The line needs the offset and gain readings, potentiometers 2 and 3; if either code is 0, or
  // droitePotarsFixes reports failure, OK still closes but keeps the channel's calibration and the
  // sensor's EtalonnageFait as they were.
  if (codes[2] != 0 && codes[3] != 0) {
    const TdroiteEtalonnage d = droitePotarsFixes(capteur_.ValeurAttendue[2], voie_.ValeurVolt(codes[2]),
                                                  capteur_.ValeurAttendue[3], voie_.ValeurVolt(codes[3]));
    if (d.ok) {
      voie_.UnVolt = d.UnVolt;
      voie_.Offset = d.Offset;
      capteur_.EtalonnageFait = true;
    }
  }
  QDialog::accept();
}

bool etalonneVoie(QWidget* parent, Tvoie& voie, TLiaison& liaison, IHorloge& horloge,
                  const std::function<void(int)>& aide, const std::function<bool(QWidget*, Tvoie&)>& autre) {
  // Only a channel with a positive indexCapteurAuto has a recognised sensor; the two potentiometer
  // procedures use it.
  TCapteurAuto* c = voie.indexCapteurAuto > 0 ? capteurAuto(voie.indexCapteurAuto) : nullptr;
  switch (procedureEtalonnage(voie)) {
    case TprocedureEtalonnage::aucune:
      return false;
    case TprocedureEtalonnage::restaure:
      // Restore writes WRPOTAR with the channel's input character and returns false, since no
      // dialog ran.
      liaison.ecritBrixo(commandes::WRPOTAR(caractereEntree(voie.FnumBrixo, liaison.PuxActif)));
      return false;
    case TprocedureEtalonnage::potarsAuto: {
      TEtalonPotarsDlg d(voie, *c, liaison, horloge, aide, parent);
      return d.exec() == QDialog::Accepted;
    }
    case TprocedureEtalonnage::potarsFixes: {
      TEtalonFigeDlg d(voie, *c, liaison, aide, parent);
      return d.exec() == QDialog::Accepted;
    }
    default:
      // Any other procedure goes to the caller's handler, or counts as unchanged when none is
      // given.
      return autre ? autre(parent, voie) : false;
  }
}
