/*
 * Builds the low-frequency filter dialog, whose controls edit a TreglageFiltre that prepare()
 * creates afresh from the graph at each showing, so prepare() must run before any control can fire
 * a handler. The two range spin boxes keep each other's limits in step through that setting. The
 * entry, exit and phase groups are radio button sets that remplit() rebuilds from entreesFiltre()
 * each time. Activer copies the log box and the chosen inputs into the setting and accepts;
 * Désactiver turns the mode off and rejects.
 */
#include "ui/counters/filtre_fenetre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "core/acquisition/ensemble/ensemble.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/shell/nommage.h"
#include "ui/shell/trace.h"
#include "core/shell/aide.h"

namespace {

// The filter shares the frequency meter's help context, used both for the window's context and for
// the Aide button.
constexpr int contexteFiltre = aide::frequencemetre;

}  // namespace

TFreqFiltreDlg::TFreqFiltreDlg(TgrapheVYK& graphe, std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), graphe_(graphe) {
  setWindowTitle(QString::fromUtf8("Filtre basse fréquence"));
  setObjectName("FreqFiltreDlg");
  setAccessibleName(windowTitle());
  setAccessibleDescription(QString::fromUtf8("Gamme de fréquence et entrées du mode filtre basse fréquence"));
  TFenetreAide::fixeContexte(this, contexteFiltre);
  auto* v = new QVBoxLayout(this);

  auto* gamme = nommeControle(new QGroupBox(QString::fromUtf8("&Gamme de fréquence"), this),
                              QString::fromUtf8("Gamme de fréquence"), QString::fromUtf8("Bornes de l'échelle en hertz"));
  auto* f = new QFormLayout(gamme);
  MiniSE = nommeControle(new QSpinBox(gamme), "Minimum", QString::fromUtf8("Fréquence minimale en hertz"));
  MaxiSE = nommeControle(new QSpinBox(gamme), "Maximum", QString::fromUtf8("Fréquence maximale en hertz"));
  MiniSE->setSuffix(" Hz");
  MaxiSE->setSuffix(" Hz");
  f->addRow("Minimum", MiniSE);
  f->addRow("Maximum", MaxiSE);
  LogCB = nommeControle(new QCheckBox("Echelle logarithmique", gamme), "Echelle logarithmique",
                        QString::fromUtf8("Échelle logarithmique des fréquences"));
  f->addRow(LogCB);
  f->addRow(nommeControle(new QLabel(QString::fromUtf8("Fréquence maxi 300 Hz"), gamme),
                          QString::fromUtf8("Fréquence maxi 300 Hz"), QString::fromUtf8("Limite de la mesure")));
  v->addWidget(gamme);

  auto* h = new QHBoxLayout;
  EntreeGB = groupe(QString::fromUtf8("&Entrée"), QString::fromUtf8("Voie à l'entrée du filtre"), EntreeBG);
  SortieGB = groupe("&Sortie", QString::fromUtf8("Voie à la sortie du filtre"), SortieBG);
  PhaseGB = groupe("&Phase", QString::fromUtf8("Voie qui reçoit le déphasage"), PhaseBG);
  for (QGroupBox* g : {EntreeGB, SortieGB, PhaseGB}) h->addWidget(g);
  v->addLayout(h);

  auto* hb = new QHBoxLayout;
  auto* activer = nommeControle(new QPushButton("&Activer", this), "Activer",
                                QString::fromUtf8("Passe en mode filtre basse fréquence avec ces réglages"));
  auto* desactiver = nommeControle(new QPushButton(QString::fromUtf8("&Désactiver"), this),
                                   QString::fromUtf8("Désactiver"), QString::fromUtf8("Revient au mode temporel"));
  auto* aideBtn = nommeControle(new QPushButton("Aide", this), "Aide", QString::fromUtf8("Aide sur le filtre basse fréquence"));
  activer->setDefault(true);
  for (QPushButton* b : {activer, desactiver, aideBtn}) hb->addWidget(b);
  v->addLayout(hb);

  // Each bound resets the other's limit from the setting, so the minimum cannot pass what the
  // maximum allows, and the reverse; these handlers dereference reglage_, which exists only once
  // prepare() has run.
  connect(MiniSE, &QSpinBox::valueChanged, this, [this](int n) {
    reglage_->fixeMini(n);
    MaxiSE->setMinimum(reglage_->maxiMin());
  });
  connect(MaxiSE, &QSpinBox::valueChanged, this, [this](int n) {
    reglage_->fixeMaxi(n);
    MiniSE->setMaximum(reglage_->miniMax());
  });
  connect(activer, &QPushButton::clicked, this, [this] {
    reglage_->log = LogCB->isChecked();
    // checkedId() is -1 when no button of a group is checked, so only a real choice (ids are slots
    // from 6 up) replaces the setting's input; a group with nothing checked keeps the previous
    // value.
    for (auto [bg, slot] : {std::pair{EntreeBG, &reglage_->entree}, std::pair{SortieBG, &reglage_->sortie},
                            std::pair{PhaseBG, &reglage_->phase}})
      if (bg->checkedId() >= 6) *slot = bg->checkedId();
    reglage_->activer();
    traceProgramme(QString("filtre: actif %1 %2 %3").arg(reglage_->entree).arg(reglage_->sortie).arg(reglage_->phase));
    accept();
  });
  connect(desactiver, &QPushButton::clicked, this, [this] {
    reglage_->desactiver();
    traceProgramme(QString::fromUtf8("filtre: désactivé"));
    reject();
  });
  connect(aideBtn, &QPushButton::clicked, this, [aide] {
    if (aide) aide(contexteFiltre);
  });
}

TFreqFiltreDlg::~TFreqFiltreDlg() = default;

// The new button group is handed back through the reference; the vertical layout is left empty for
// remplit(), which reaches it through g->layout(). The accessible name drops the '&' mnemonic, so
// "&Entrée" gives "Entrée", later used as the prefix of each button's name.
QGroupBox* TFreqFiltreDlg::groupe(const QString& titre, const QString& description, QButtonGroup*& boutons) {
  auto* g = nommeControle(new QGroupBox(titre, this), QString(titre).remove('&'), description);
  new QVBoxLayout(g);
  boutons = new QButtonGroup(g);
  return g;
}

void TFreqFiltreDlg::remplit(QGroupBox* g, QButtonGroup* boutons, int slot) {
  // Each button leaves the group before it is deleted, so the group keeps no pointer to it and
  // every prepare() starts from an empty group.
  for (QAbstractButton* b : boutons->buttons()) {
    boutons->removeButton(b);
    delete b;
  }
  const QString groupe = g->accessibleName();
  for (const TentreeFiltre& e : entreesFiltre(graphe_)) {
    const QString t = QString::fromStdString(e.libelle);
    auto* r = nommeControle(new QRadioButton(t, g), groupe + " " + t,
                            g->accessibleDescription() + QString(" : voie %1").arg(e.slot - 6));
    // The button id is the slot, which Activer reads back through checkedId(); the description
    // counts voie from slot 6, so slot 8 reads "voie 2".
    boutons->addButton(r, e.slot);
    g->layout()->addWidget(r);
    if (e.slot == slot) r->setChecked(true);
  }
}

void TFreqFiltreDlg::prepare() {
  // A new setting per showing, read from the graph, so values left in an earlier showing are
  // dropped.
  reglage_ = std::make_unique<TreglageFiltre>(graphe_);
  const TreglageFiltre& r = *reglage_;
  {
    // Signals are blocked so setRange and setValue do not call fixeMini or fixeMaxi back while the
    // values come from the setting.
    const QSignalBlocker a(MiniSE), b(MaxiSE);
    MiniSE->setRange(1, r.miniMax());
    MiniSE->setValue(r.mini());
    MaxiSE->setRange(r.maxiMin(), 100000);
    MaxiSE->setValue(r.maxi());
  }
  LogCB->setChecked(r.log);
  remplit(EntreeGB, EntreeBG, r.entree);
  remplit(SortieGB, SortieBG, r.sortie);
  remplit(PhaseGB, PhaseBG, r.phase);
}
