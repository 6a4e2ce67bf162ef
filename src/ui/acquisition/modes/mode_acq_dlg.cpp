/*
 * Builds the "Mode d'acquisition" dialog from a TdialogueMode model and a TvaleursMode snapshot.
 * construit lays out every group once and preloads it from v_. modeChoisi then rebuilds the
 * abscissa radio buttons for the checked mode and shows or hides the abscissa, tops and fast-mode
 * parts. It runs each time a mode button becomes checked. valeurs starts from a copy of v_ and
 * overwrites each field from its control, so fields with no control keep their incoming value. The
 * aide_ callback is used only by the "Rapide ?" button.
 */
#include "ui/acquisition/modes/mode_acq_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

// Removes every '&' mnemonic marker to make an accessible name, so "&Ligne" becomes "Ligne".
QString sansEsperluette(const char* t) { return QString::fromUtf8(t).remove('&'); }

// The accessible name is the text without '&' and trimmed, so "Sauvegarder l'ordre d'acquisition "
// loses its trailing space. The description also serves as the tooltip.
QCheckBox* coche(const QString& texte, const QString& description, QWidget* parent) {
  auto* c = nommeControle(new QCheckBox(texte, parent), QString(texte).remove('&').trimmed(), description);
  c->setToolTip(description);
  return c;
}

// QSpinBox clamps any value set outside the range. A dimPoint of 7 therefore shows 5, and valeurs
// returns 5.
QSpinBox* compteur(int mini, int maxi, const QString& nom, const QString& description, QWidget* parent) {
  auto* s = nommeControle(new QSpinBox(parent), nom, description);
  s->setRange(mini, maxi);
  s->setToolTip(description);
  return s;
}

// What each mode records, said to screen readers.
const char* descriptionsModes[nbreModesDialogue] = {
    "Valeur de l'abscisse tapée au clavier, les voies mesurées à chaque point",
    "Balayage en fonction du temps",
    "Un point de toutes les voies à la demande, automatiquement ou sur front",
    "Chronométrage par la fourche optique",
    "Balayage de la sortie analogique, mesure à chaque niveau",
    "Acquisition à 1 MHz sur les voies EAD1 EAD0",
    "Fréquence cardiaque par la ceinture",
    "Phase et fréquence en basse fréquence, point par point",
};

}  // namespace

// The model is held by reference and must outlive the dialog, while the values are copied.
// modeChoisi runs after construit because it fills and hides widgets that construit creates.
TmodeAcqDlg::TmodeAcqDlg(TdialogueMode& modele, const TvaleursMode& valeurs,
                         std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), m_(modele), v_(valeurs), aide_(std::move(aide)) {
  fixeContexteAide(this, aide::modes);
  setWindowTitle("Mode d'acquisition");
  setObjectName("TmodeAcqDlg");
  setAccessibleName("Mode d'acquisition");
  setAccessibleDescription("Choix du mode d'acquisition, de l'abscisse et des options d'affichage");
  construit();
  modeChoisi(v_.mode);
}

void TmodeAcqDlg::construit() {
  auto* grille = new QGridLayout(this);

  // Modes, two columns, the item index being the mode.
  auto* modesGB = nommeControle(new QGroupBox("&Mode de fonctionnement", this), "Mode de fonctionnement",
                                "Choix du mode d'acquisition");
  auto* gm = new QGridLayout(modesGB);
  modes_ = new QButtonGroup(this);
  // The index i is both the button id and the TModeAcq value. Buttons go two per row, so i = 5
  // lands in row 2, column 1.
  for (int i = 0; i < nbreModesDialogue; ++i) {
    const char* libelle = libellesModes()[std::size_t(i)];
    auto* r = nommeControle(new QRadioButton(QString::fromUtf8(libelle), modesGB), sansEsperluette(libelle),
                            QString::fromUtf8(descriptionsModes[i]));
    // A mode that the model does not offer stays listed but disabled, and its tooltip and
    // description say why.
    if (!m_.modeOffert(TModeAcq(i))) {
      r->setEnabled(false);
      r->setToolTip("Non disponible avec la PUX II");
      r->setAccessibleDescription(r->accessibleDescription() + " — non disponible avec la PUX II");
    }
    modes_->addButton(r, i);
    gm->addWidget(r, i / 2, i % 2);
  }
  // The initial mode is checked before idToggled is connected, so construction itself triggers no
  // modeChoisi. The constructor calls modeChoisi explicitly instead.
  if (QAbstractButton* b = modes_->button(v_.mode)) b->setChecked(true);
  // idToggled fires for both the button unchecked and the one checked. Only the newly checked one
  // rebuilds the abscissa list.
  connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool coche) {
    if (coche) modeChoisi(static_cast<TModeAcq>(id));
  });
  grille->addWidget(modesGB, 0, 0);

  // The abscissa group starts empty, and modeChoisi fills it.
  abscisseGB_ = nommeControle(new QGroupBox("&Abscisse", this), "Abscisse", "Grandeur en abscisse du graphe");
  abscisseGrille_ = new QGridLayout(abscisseGB_);
  abscisses_ = new QButtonGroup(this);
  grille->addWidget(abscisseGB_, 1, 0);

  auto* donnees = nommeControle(new QGroupBox("&Données sous forme de", this), "Données sous forme de",
                                "Comment les courbes sont tracées");
  auto* gd = new QGridLayout(donnees);
  remanence_ = coche("Rémanence", "Garder les traces des précédentes acquisitions", donnees);
  sinc_ = coche("Interpolation Shannon sinc", "Courbe interpolée par sinus cardinal", donnees);
  motifs_ = coche("M&otifs", "Un motif à chaque point", donnees);
  // The pattern size and line width both range from 0 to 5 px.
  tailleMotifs_ = compteur(0, 5, "Taille motifs", "Taille des motifs en pixels", donnees);
  ligne_ = coche("&Ligne", "Points reliés par des segments", donnees);
  largeurLignes_ = compteur(0, 5, "Largeur lignes", "Epaisseur des lignes en pixels", donnees);
  palier_ = coche("Palier", "Paliers horizontaux entre les points", donnees);
  gd->addWidget(remanence_, 0, 0, 1, 2);
  gd->addWidget(sinc_, 1, 0, 1, 2);
  gd->addWidget(motifs_, 2, 0);
  auto* tm = new QLabel("Taille motifs", donnees);
  tm->setBuddy(tailleMotifs_);
  auto* hm = new QHBoxLayout;
  hm->addWidget(tm);
  hm->addWidget(tailleMotifs_);
  gd->addLayout(hm, 2, 1);
  gd->addWidget(ligne_, 3, 0);
  auto* ll = new QLabel("Largeur lignes", donnees);
  ll->setBuddy(largeurLignes_);
  auto* hl = new QHBoxLayout;
  hl->addWidget(ll);
  hl->addWidget(largeurLignes_);
  gd->addLayout(hl, 3, 1);
  gd->addWidget(palier_, 4, 0, 1, 2);
  remanence_->setChecked(v_.remanence);
  sinc_->setChecked(v_.sinc);
  motifs_->setChecked(v_.motifs);
  tailleMotifs_->setValue(v_.dimPoint);
  ligne_->setChecked(v_.ligne);
  largeurLignes_->setValue(v_.largeurLigne);
  palier_->setChecked(v_.palier);
  grille->addWidget(donnees, 2, 0);

  topsGB_ = nommeControle(new QGroupBox("Génération de tops sonores", this), "Génération de tops sonores",
                          "Bouton Top clignotant pendant le balayage temporel");
  auto* gt = new QHBoxLayout(topsGB_);
  topActif_ = coche("Actif", "Le bouton Top clignote à chaque période", topsGB_);
  // The period ranges from 1 s to 86400 s.
  periodeTop_ = compteur(1, 86400, "Période (s)", "Période des tops en secondes", topsGB_);
  auto* pt = new QLabel("Période (s)", topsGB_);
  pt->setBuddy(periodeTop_);
  gt->addWidget(topActif_);
  gt->addWidget(pt);
  gt->addWidget(periodeTop_);
  topActif_->setChecked(v_.topActif);
  periodeTop_->setValue(v_.periodeTop);
  grille->addWidget(topsGB_, 3, 0);

  auto* position = nommeControle(new QGroupBox("Position des courbes", this), "Position des courbes",
                                 "Courbes dans une même bande ou chacune dans la sienne");
  auto* gp = new QVBoxLayout(position);
  superposees_ = nommeControle(new QRadioButton("courbes superposées", position), "courbes superposées",
                               "Toutes les courbes dans la même bande");
  separees_ = nommeControle(new QRadioButton("courbes séparées (\"empilées\")", position),
                            "courbes séparées (empilées)", "Chaque courbe dans sa propre bande");
  gp->addWidget(superposees_);
  gp->addWidget(separees_);
  (v_.courbesSeparees ? separees_ : superposees_)->setChecked(true);
  grille->addWidget(position, 0, 1);

  auto* options = nommeControle(new QGroupBox("Options graphiques", this), "Options graphiques",
                                "Grille, loupe, axe vertical et ordre d'acquisition");
  auto* go = new QVBoxLayout(options);
  grille_ = coche("&Grille", "Grille sur le graphe", options);
  loupe_ = coche("Lo&upe automatique", "Chaque courbe occupe toute sa bande", options);
  axe_ = coche("Axe &vertical", "Axes verticaux gradués", options);
  sauveNum_ = coche("Sauvegarder l'ordre d'acquisition ",
                    "Les données point par point gardent leur numéro d'ordre", options);
  for (QCheckBox* c : {grille_, loupe_, axe_, sauveNum_}) go->addWidget(c);
  grille_->setChecked(v_.grille);
  loupe_->setChecked(v_.loupeAuto);
  axe_->setChecked(v_.axeVertical);
  sauveNum_->setChecked(v_.sauveNum);
  grille->addWidget(options, 1, 1);

  auto* filtre = nommeControle(new QGroupBox("Filtre numérique", this), "Filtre numérique",
                               "Signal calculé renvoyé sur la sortie analogique");
  auto* gf = new QVBoxLayout(filtre);
  auto* sortie = nommeControle(new QGroupBox("Emission sur la sortie analogique", filtre),
                               "Emission sur la sortie analogique", "Sortie qui reçoit le signal calculé");
  auto* gs = new QVBoxLayout(sortie);
  sa0_ = nommeControle(new QRadioButton("SA0   0..5 V (boitier)", sortie), "SA0 0..5 V (boitier)",
                       "Emission sur la sortie SA0");
  sa1_ = nommeControle(new QRadioButton("SA1  \u00b15 V", sortie), "SA1 \u00b15 V", "Emission sur la sortie SA1");
  gs->addWidget(sa0_);
  gs->addWidget(sa1_);
  (v_.numEmissionSA == 1 ? sa1_ : sa0_)->setChecked(true);
  emission_ = coche("Activé", "Le signal calculé est émis après chaque balayage", filtre);
  emission_->setChecked(v_.emissionSA);
  gf->addWidget(sortie);
  gf->addWidget(emission_);
  grille->addWidget(filtre, 2, 1);

  auto* rapide = new QWidget(this);
  auto* gr = new QHBoxLayout(rapide);
  gr->setContentsMargins(0, 0, 0, 0);
  rapideLabel_ = nommeControle(new QLabel("Acquisition à 1 MHz sur les voies EAD1 EAD0", rapide),
                               "Acquisition à 1 MHz sur les voies EAD1 EAD0", "Voies du mode Rapide");
  rapideBtn_ = nommeControle(new QPushButton("Rapide ?", rapide), "Rapide ?", "Aide sur le mode Rapide");
  // Without auto-default, Enter in the dialog goes to "OK" rather than to this button.
  rapideBtn_->setAutoDefault(false);
  connect(rapideBtn_, &QPushButton::clicked, this, [this] {
    // The help is opened at the aideModes context, and nothing happens when no callback was given.
    if (aide_) aide_(aideModes);
  });
  gr->addWidget(rapideLabel_);
  gr->addWidget(rapideBtn_);
  grille->addWidget(rapide, 3, 1);

  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  boutons->button(QDialogButtonBox::Cancel)->setText("Annuler");
  nommeControle(boutons->button(QDialogButtonBox::Ok), "OK", "Applique le mode et les options");
  nommeControle(boutons->button(QDialogButtonBox::Cancel), "Annuler", "Ferme sans rien changer");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // The button box spans both columns under the groups.
  grille->addWidget(boutons, 4, 0, 1, 2);
}

// Old abscissa buttons are taken out of the group before being deleted, so checkedId never sees a
// dead button. Each new button's id is the entry's slot, not its list position. An entry with slot
// 4 gets id 4 and the name "Abscisse4". If indexSelection matches no entry, no button is checked.
void TmodeAcqDlg::modeChoisi(TModeAcq m) {
  for (QRadioButton* b : boutonsAbscisse_) {
    abscisses_->removeButton(b);
    delete b;
  }
  boutonsAbscisse_.clear();
  const auto liste = m_.abscisses(m);
  const int choisi = m_.indexSelection(m, liste);
  for (std::size_t i = 0; i < liste.size(); ++i) {
    const QString texte = QString::fromStdString(liste[i].texte);
    auto* r = nommeControle(new QRadioButton(texte, abscisseGB_), texte, "Grandeur en abscisse");
    r->setObjectName(QString("Abscisse%1").arg(liste[i].slot));
    abscisses_->addButton(r, liste[i].slot);
    abscisseGrille_->addWidget(r, int(i) / 2, int(i) % 2);
    if (int(i) == choisi) r->setChecked(true);
    boutonsAbscisse_.push_back(r);
  }
  // Visibility comes from TdialogueMode's static rules for the chosen mode.
  abscisseGB_->setVisible(TdialogueMode::abscisseVisible(m));
  topsGB_->setVisible(TdialogueMode::topsVisibles(m));
  rapideLabel_->setVisible(TdialogueMode::rapideVisible(m));
  rapideBtn_->setVisible(TdialogueMode::rapideVisible(m));
}

// checkedId returns -1 when no button is checked, and that is raised to 0. The SA choice becomes 1
// for SA1 and 0 otherwise.
TvaleursMode TmodeAcqDlg::valeurs() const {
  TvaleursMode v = v_;
  v.mode = static_cast<TModeAcq>(std::max(0, modes_->checkedId()));
  v.abscisse = std::max(0, abscisses_->checkedId());
  v.remanence = remanence_->isChecked();
  v.sinc = sinc_->isChecked();
  v.motifs = motifs_->isChecked();
  v.dimPoint = tailleMotifs_->value();
  v.ligne = ligne_->isChecked();
  v.largeurLigne = largeurLignes_->value();
  v.palier = palier_->isChecked();
  v.topActif = topActif_->isChecked();
  v.periodeTop = periodeTop_->value();
  v.courbesSeparees = separees_->isChecked();
  v.grille = grille_->isChecked();
  v.loupeAuto = loupe_->isChecked();
  v.axeVertical = axe_->isChecked();
  v.sauveNum = sauveNum_->isChecked();
  v.numEmissionSA = sa1_->isChecked() ? 1 : 0;
  v.emissionSA = emission_->isChecked();
  return v;
}
