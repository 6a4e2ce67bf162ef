/*
 * Builds the program options dialog from a ToptionsProgramme and a list of offered serial ports.
 * It is a grid of group boxes, one per topic, and each control is named for tests and screen
 * readers. The constructor fills every control from the given options, and nothing goes back until
 * options() is called. options() starts from a copy of those options and overwrites only the
 * fields the controls own. Help requests go through the aide_ callback with a context number, and
 * folder choice through the replaceable choisitDossier, so tests can drive the dialog without real
 * file boxes.
 */
#include "ui/shell/options/options_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/shell/nommage.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

// Options keep text as std::string; this converts it to a QString, reading it as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }

// The control's name is its text without '&', so "&Ligne" is known to tests and screen readers as
// "Ligne" while Alt+L still ticks it.
QCheckBox* coche(const QString& texte, const QString& description, QWidget* parent) {
  auto* c = new QCheckBox(texte, parent);
  return nommeControle(c, QString(texte).remove('&'), description);
}

// The range is set after the name, and a later setValue is clamped to it: a stored 9 shows as 5 in
// a 0..5 counter.
QSpinBox* compteur(int mini, int maxi, const QString& nom, const QString& description, QWidget* parent) {
  auto* s = nommeControle(new QSpinBox(parent), nom, description);
  s->setRange(mini, maxi);
  return s;
}

}  // namespace

TOptionsDlg::TOptionsDlg(const ToptionsProgramme& o, const std::vector<TportPropose>& ports,
                         std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), base_(o), aide_(std::move(aide)) {
  fixeContexteAide(this, aide::optionsF1);
  // nommeControle also sets the object name; the next line replaces it with "OptionsDlg" and keeps
  // the accessible name and description.
  nommeControle(this, "Options Brixo VYK II (et PUX II DB15)",
                "Choix valables pour tout le programme");
  setObjectName("OptionsDlg");
  setWindowTitle("Options Brixo VYK II (et PUX II DB15)");
  // The default chooser is the system folder box. Tests replace it before clicking the buttons,
  // and an empty answer leaves the fields unchanged.
  choisitDossier = [this](const QString& titre, const QString& depart) {
    return QFileDialog::getExistingDirectory(this, titre, depart);
  };
  // Layout: row 0 holds the folders across both columns. Rows 1 and 2 hold link and drawing on the
  // left, with the optional channels spanning both rows on the right. Rows 3, 4 and 5 hold
  // behaviour, re-emission and the buttons across the width.
  auto* grille = new QGridLayout(this);

  // Folders.
  auto* dossiers = nommeControle(new QGroupBox("Répertoires", this), "Répertoires",
                                 "Dossiers des configurations et de Tavelmor");
  auto* fd = new QGridLayout(dossiers);
  ConfigEdit = nommeControle(new QLineEdit(q(o.repertoireConfig), dossiers), "Répertoire configuration",
                             "Dossier des fichiers de configuration *.VY2");
  ConfigBtn = nommeControle(new QPushButton("...", dossiers), "Choisir le répertoire configuration",
                            "Ouvre le choix du dossier des configurations");
  TavelmorEdit = nommeControle(new QLineEdit(q(o.repertoireTavelmor), dossiers), "Répertoire Tavelmor",
                               "Dossier du programme Tavelmor ; vide : trouvé par les réglages");
  TavelmorBtn = nommeControle(new QPushButton("..", dossiers), "Choisir le répertoire Tavelmor",
                              "Ouvre le choix du dossier de Tavelmor");
  TavelmorEffaceBtn = nommeControle(new QPushButton("E&ffacer", dossiers), "Effacer le répertoire Tavelmor",
                                    "Vide le dossier de Tavelmor : il sera cherché dans les réglages");
  auto* lc = new QLabel("Répertoire &configuration", dossiers);
  // The buddy gives the label's mnemonic to the field, so Alt+C puts the cursor in the folder
  // field.
  lc->setBuddy(ConfigEdit);
  auto* lt = new QLabel("Répertoire Tavelmo&r", dossiers);
  lt->setBuddy(TavelmorEdit);
  fd->addWidget(lc, 0, 0);
  fd->addWidget(ConfigEdit, 0, 1);
  fd->addWidget(ConfigBtn, 0, 2);
  fd->addWidget(lt, 1, 0);
  fd->addWidget(TavelmorEdit, 1, 1);
  fd->addWidget(TavelmorBtn, 1, 2);
  fd->addWidget(TavelmorEffaceBtn, 1, 3);
  grille->addWidget(dossiers, 0, 0, 1, 2);
  connect(ConfigBtn, &QPushButton::clicked, this, [this] {
    const QString d = choisitDossier("Répertoire *.VY2", ConfigEdit->text());
    // A trailing '/' is added when missing, so "/home/u/conf" is stored as "/home/u/conf/".
    if (!d.isEmpty()) ConfigEdit->setText(d.endsWith('/') ? d : d + '/');
  });
  connect(TavelmorBtn, &QPushButton::clicked, this, [this] {
    const QString d = choisitDossier("Répertoire de Tavelmor", TavelmorEdit->text());
    // Unlike the configuration folder, this one gets no trailing '/'. It is also passed at once to
    // tavelmorChoisi when that is set, before OK.
    if (d.isEmpty()) return;
    TavelmorEdit->setText(d);
    if (tavelmorChoisi) tavelmorChoisi(d);
  });
  // Clearing does not call tavelmorChoisi; the empty folder only reaches the options through
  // options() after OK.
  connect(TavelmorEffaceBtn, &QPushButton::clicked, this, [this] { TavelmorEdit->clear(); });

  // Link.
  auto* liaison = nommeControle(new QGroupBox("Liaison série", this), "Liaison série",
                                "Port et vitesse de la liaison avec l'interface");
  auto* fl = new QFormLayout(liaison);
  PortCombo = nommeControle(new QComboBox(liaison), "Port série",
                            "Port essayé en premier ; les autres sont essayés ensuite");
  // Each item keeps its port number as data. If the saved port is not among those offered, an
  // "(absent)" item is added so findData can still select it. Example: with COM1 and COM3 offered
  // and 5 saved, a third item "COM5  (absent)" is added and selected.
  bool trouve = false;
  for (const TportPropose& p : ports) {
    QString texte = QString("COM%1  %2").arg(p.numero).arg(p.peripherique);
    // A non-empty aide marks a refused port. The text gets a suffix, and the reason is stored as
    // the item's tooltip, where montreRefus reads it back.
    if (!p.aide.isEmpty()) texte += "  (accès refusé)";
    PortCombo->addItem(texte, p.numero);
    if (!p.aide.isEmpty()) PortCombo->setItemData(PortCombo->count() - 1, p.aide, Qt::ToolTipRole);
    trouve = trouve || p.numero == o.numCom;
  }
  if (!trouve) PortCombo->addItem(QString("COM%1  (absent)").arg(o.numCom), o.numCom);
  PortCombo->setCurrentIndex(PortCombo->findData(o.numCom));
  auto* refus = nommeControle(new QLabel(liaison), "Accès au port", "Pourquoi le port choisi ne s'ouvre pas");
  refus->setWordWrap(true);
  // Shows the current port's refusal reason under the combo, or hides the label when there is
  // none. It is called once now for the first port, then on each change.
  const auto montreRefus = [this, refus] {
    const QString a = PortCombo->currentData(Qt::ToolTipRole).toString();
    refus->setText(a);
    refus->setVisible(!a.isEmpty());
  };
  connect(PortCombo, &QComboBox::currentIndexChanged, this, montreRefus);
  montreRefus();
  VitesseCombo = nommeControle(new QComboBox(liaison), "Vitesse / bauds", "Vitesse de la liaison série");
  VitesseCombo->addItems({"9600", "19200", "38400", "57600"});
  // indexVitesse is a position in this list: 0 is 9600 and 3 is 57600.
  VitesseCombo->setCurrentIndex(o.indexVitesse);
  fl->addRow("&Port série", PortCombo);
  fl->addRow(refus);
  fl->addRow("&Vitesse / bauds", VitesseCombo);
  grille->addWidget(liaison, 1, 0);

  // Drawing.
  auto* donnees = nommeControle(new QGroupBox("&Données sous forme de", this), "Données sous forme de",
                                "Comment les courbes sont tracées");
  auto* fdn = new QFormLayout(donnees);
  LigneCB = coche("&Ligne", "Points reliés par des segments", donnees);
  MotifsCB = coche("&Motifs", "Un motif à chaque point", donnees);
  PalierCB = coche("Palier", "Paliers horizontaux entre les points", donnees);
  SincCB = coche("Interpolation Shanonn sinc", "Courbe interpolée par sinus cardinal", donnees);
  RemanenceCB = coche("Rémanence", "Les balayages précédents restent affichés", donnees);
  LigneCB->setChecked(o.ligne);
  MotifsCB->setChecked(o.motifs);
  PalierCB->setChecked(o.palier);
  SincCB->setChecked(o.sinc);
  RemanenceCB->setChecked(o.remanence);
  for (QCheckBox* c : {LigneCB, MotifsCB, PalierCB, SincCB, RemanenceCB}) fdn->addRow(c);
  TailleMotifsSpin = compteur(0, 5, "Taille motifs", "Taille des motifs en pixels", donnees);
  LargeurLignesSpin = compteur(0, 5, "Largeur lignes", "Epaisseur des lignes en pixels", donnees);
  TailleMotifsSpin->setValue(o.tailleMotifs);
  LargeurLignesSpin->setValue(o.largeurLignes);
  fdn->addRow("Taille m&otifs", TailleMotifsSpin);
  fdn->addRow("Largeur li&gnes", LargeurLignesSpin);
  grille->addWidget(donnees, 2, 0);

  // Optional channels.
  auto* optionnelles = nommeControle(new QGroupBox("Voies optio&nnelles", this), "Voies optionnelles",
                                     "Voies et sorties proposées dans la fenêtre");
  auto* vo = new QVBoxLayout(optionnelles);
  OptionnellesLB = nommeControle(new QListWidget(optionnelles), "Liste des voies optionnelles",
                                 "Cocher les voies à proposer (Espace coche ou décoche)");
  // Row i shows lignesOptionnelles[i], so options() can read row i back into optionnelles[i].
  for (int i = 0; i < nbreLignesOptionnelles; ++i) {
    auto* item = new QListWidgetItem(QString::fromUtf8(lignesOptionnelles[std::size_t(i)]), OptionnellesLB);
    // A negative useful channel marks a fixed row. It is disabled and its check state is never
    // set, so options() reads it as unchecked and stores false.
    if (voieUtileDeLigne(i) < 0) {
      // Nothing to set for it: shown, not checkable.
      item->setFlags(item->flags() & ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
      item->setToolTip("Toujours disponible, sans réglage");
    } else {
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(o.optionnelles[std::size_t(i)] ? Qt::Checked : Qt::Unchecked);
    }
  }
  // Starting on row 0 gives the list a current row from the start.
  OptionnellesLB->setCurrentRow(0);
  vo->addWidget(OptionnellesLB);
  auto* ho = new QHBoxLayout;
  TousBtn = nommeControle(new QPushButton("&Tous", optionnelles), "Tous", "Coche toutes les voies optionnelles");
  AucunBtn = nommeControle(new QPushButton("&Aucun", optionnelles), "Aucun",
                           "Décoche toutes les voies optionnelles");
  ho->addWidget(TousBtn);
  ho->addWidget(AucunBtn);
  vo->addLayout(ho);
  // Only checkable rows change, so Tous and Aucun leave the fixed rows as they are.
  const auto toutes = [this](bool oui) {
    for (int i = 0; i < OptionnellesLB->count(); ++i)
      if (OptionnellesLB->item(i)->flags() & Qt::ItemIsUserCheckable)
        OptionnellesLB->item(i)->setCheckState(oui ? Qt::Checked : Qt::Unchecked);
  };
  connect(TousBtn, &QPushButton::clicked, this, [toutes] { toutes(true); });
  connect(AucunBtn, &QPushButton::clicked, this, [toutes] { toutes(false); });
  grille->addWidget(optionnelles, 1, 1, 2, 1);

  // Behaviour.
  auto* divers = nommeControle(new QGroupBox("Fonctionnement", this), "Fonctionnement",
                               "Reconnaissance, démarrage et modes");
  auto* fv = new QFormLayout(divers);
  RecoCB = coche("Utilisation des capteurs à reconnaissance a&utomatique",
                 "Décoché : les capteurs reconnus deviennent des voies ordinaires", divers);
  DerniereCB = coche("C&harger la dernière configuration au démarrage",
                     "Le programme reprend la dernière configuration", divers);
  OrdreCB = coche("&Sauvegarder l'ordre d'acquisition en point par point",
                  "Les données point par point gardent leur numéro d'ordre", divers);
  GlisserCB = coche("Gl&isser déposer", "Les boîtes des voies peuvent être glissées sur le graphe", divers);
  RecoCB->setChecked(o.reconnaissance);
  DerniereCB->setChecked(o.chargeDerniere);
  OrdreCB->setChecked(o.ordrePoint);
  GlisserCB->setChecked(o.glisser);
  for (QCheckBox* c : {RecoCB, DerniereCB, OrdreCB, GlisserCB}) fv->addRow(c);
  ConnecteurCombo = nommeControle(new QComboBox(divers), "Connecteur d'extension PUX II",
                                  "Ce qui est branché sur le connecteur d'extension de la PUX II");
  ConnecteurCombo->addItems({"Sans", "Adaptateur DIN 6 points", "Module de raccordement"});
  // connecteurPux is a position in this list: 0 none, 1 DIN adapter, 2 connection module.
  ConnecteurCombo->setCurrentIndex(o.connecteurPux);
  fv->addRow("Connecteur d'e&xtension PUX II", ConnecteurCombo);
  // A stored value outside 20..200 is clamped when setValue runs.
  PulsationsSpin = compteur(20, 200, "Nombre pulsations (moyenne freq. cardiaque)",
                            "Pulsations moyennées pour la fréquence cardiaque", divers);
  PulsationsSpin->setValue(o.pulsations);
  fv->addRow("Nom&bre pulsations (moyenne freq. cardiaque)", PulsationsSpin);
  grille->addWidget(divers, 3, 0, 1, 2);

  auto* emission = nommeControle(new QGroupBox("Emission sur la sortie analogique", this),
                                 "Emission sur la sortie analogique", "Réémission des mesures sur une sortie");
  auto* he = new QHBoxLayout(emission);
  EmissionCombo = nommeControle(new QComboBox(emission), "Sortie de réémission",
                                "Sortie analogique utilisée pour la réémission");
  EmissionCombo->addItems({"SA0   0..5 V (boitier)", "SA1  ±5 V"});
  // emission is a position in this list: 0 for SA0, 1 for SA1.
  EmissionCombo->setCurrentIndex(o.emission);
  EmissionCB = coche("Activé&e", "La réémission est en service", emission);
  EmissionCB->setChecked(o.emissionActive);
  auto* aideEmission = nommeControle(new QPushButton("?", emission), "Aide sur la réémission",
                                     "Aide sur la réémission");
  he->addWidget(EmissionCombo, 1);
  he->addWidget(EmissionCB);
  he->addWidget(aideEmission);
  connect(aideEmission, &QPushButton::clicked, this, [this] {
    // Asks for help context 25 through aide_; with no callback the button does nothing.
    if (aide_) aide_(25);
  });
  grille->addWidget(emission, 4, 0, 1, 2);

  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                       this);
  nommeControle(boutons->button(QDialogButtonBox::Ok), "OK", "Garde ces options");
  nommeControle(boutons->button(QDialogButtonBox::Cancel), "Annuler", "Ferme sans rien changer");
  nommeControle(boutons->button(QDialogButtonBox::Help), "Aide", "Aide sur les options");
  // Cancel and Help get French labels; OK keeps Qt's own text.
  boutons->button(QDialogButtonBox::Cancel)->setText("Annuler");
  boutons->button(QDialogButtonBox::Help)->setText("Aide");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Help asks for context 0 through aide_, and the dialog stays open.
  connect(boutons, &QDialogButtonBox::helpRequested, this, [this] {
    if (aide_) aide_(0);
  });
  grille->addWidget(boutons, 5, 0, 1, 2);
}

// Starting from base_ keeps the fields that no control shows as they were given. Every control
// then overwrites its own field, whether or not the user changed it.
ToptionsProgramme TOptionsDlg::options() const {
  ToptionsProgramme o = base_;
  o.repertoireConfig = ConfigEdit->text().toStdString();
  o.repertoireTavelmor = TavelmorEdit->text().toStdString();
  // The port number comes from the item's data, not its position, so the "(absent)" item gives
  // back the saved number.
  o.numCom = PortCombo->currentData().toInt();
  o.indexVitesse = VitesseCombo->currentIndex();
  o.ligne = LigneCB->isChecked();
  o.motifs = MotifsCB->isChecked();
  o.palier = PalierCB->isChecked();
  o.sinc = SincCB->isChecked();
  o.remanence = RemanenceCB->isChecked();
  o.tailleMotifs = TailleMotifsSpin->value();
  o.largeurLignes = LargeurLignesSpin->value();
  // Rows were added in order, one per optional line, so item i matches optionnelles[i].
  for (int i = 0; i < nbreLignesOptionnelles; ++i)
    o.optionnelles[std::size_t(i)] = OptionnellesLB->item(i)->checkState() == Qt::Checked;
  o.reconnaissance = RecoCB->isChecked();
  o.chargeDerniere = DerniereCB->isChecked();
  o.ordrePoint = OrdreCB->isChecked();
  o.glisser = GlisserCB->isChecked();
  o.connecteurPux = ConnecteurCombo->currentIndex();
  o.pulsations = PulsationsSpin->value();
  o.emission = EmissionCombo->currentIndex();
  o.emissionActive = EmissionCB->isChecked();
  return o;
}

// A key event that reaches the dialog with F1 asks for context 806 when aide_ is set. Every other
// key goes to QDialog, which handles Escape and Enter.
void TOptionsDlg::keyPressEvent(QKeyEvent* e) {
  // F1: this dialog's own page of the help.
  if (e->key() == Qt::Key_F1 && aide_) {
    aide_(806);
    return;
  }
  QDialog::keyPressEvent(e);
}
