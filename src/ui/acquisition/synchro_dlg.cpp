/*
 * Builds the "Synchronisation" dialog: a column of mode radio buttons, a stacked widget holding
 * one page of settings per mode, and a pre-trigger pane below the pages. Every user edit is
 * forwarded at once to the TdialogueSynchro model. remplit copies the model's values back into all
 * the controls. While controls are being set from code, the remplissage_ flag is raised so that
 * their change signals do not write those values back into the model. montreSeuil and montreNerf
 * save and restore that flag, so they can run both during remplit and from signal handlers. The
 * model must outlive the dialog, because every handler refers to it.
 */
#include "ui/acquisition/synchro_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/acquisition/declenchement/synchro.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "ui/shell/fenetre_aide.h"
#include "core/shell/aide.h"

namespace {

// Two overloads, so that std::string texts from the model and char literals or text tables both
// convert; a const char* is read as UTF-8.
QString q(const std::string& s) { return QString::fromStdString(s); }
QString q(const char* s) { return QString::fromUtf8(s); }

// The accessible name: the caption without its mnemonic.
QString sansEsperluette(QString t) { return t.remove('&'); }

// Sets the object name, accessible name and accessible description, then returns the same pointer
// with its own type W. This lets a new expression be wrapped inline and still be assigned to a
// typed member.
template <class W>
W* nomme(W* w, const QString& objet, const QString& nom, const QString& description) {
  w->setObjectName(objet);
  w->setAccessibleName(nom);
  w->setAccessibleDescription(description);
  return w;
}

// The synchronisation help context of the program's pages.
constexpr int contexteSynchro = aide::synchronisation;

// The id given here is the value the group's idToggled handlers receive. The accessible name is
// the caption with its mnemonic ampersand removed.
QRadioButton* radio(QButtonGroup* g, QLayout* l, const QString& texte, int id, const QString& objet,
                    const QString& description) {
  auto* r = nomme(new QRadioButton(texte), objet, sansEsperluette(texte), description);
  g->addButton(r, id);
  l->addWidget(r);
  return r;
}

// One radio choice for choix: the caption with its mnemonic, the object name, and the accessible
// description.
struct Tchoix {
  QString texte;
  QString objet;
  QString description;
};

// A group box of exclusive choices side by side, ids 0.. in their order.
struct TgroupeChoix {
  // The box, the group and the row are all returned so a caller can append extra widgets to the
  // row, as construitSeuil does with its "?" button.
  QGroupBox* boite;
  QButtonGroup* groupe;
  QHBoxLayout* ligne;
};

// Ids are assigned 0, 1, 2 in list order, and the handlers decode them by position. For example,
// in the edge-direction group "&Descendant" is id 0 and "&Montant" is id 1, so id == 1 means
// rising.
TgroupeChoix choix(QWidget* page, const QString& titre, const QString& objet,
                   const QString& description, std::initializer_list<Tchoix> choix) {
  TgroupeChoix g;
  g.boite = nomme(new QGroupBox(titre), objet, sansEsperluette(titre), description);
  g.ligne = new QHBoxLayout(g.boite);
  // A QButtonGroup is not a widget, so it is parented to the page to share the page's lifetime.
  g.groupe = new QButtonGroup(page);
  int id = 0;
  for (const Tchoix& c : choix) radio(g.groupe, g.ligne, c.texte, id++, c.objet, c.description);
  return g;
}

// The slider moves by 1 per arrow key and by pas per page key. The minimum width keeps short
// ranges usable.
QSlider* curseur(int mini, int maxi, int pas, const QString& objet, const QString& nom,
                 const QString& description) {
  auto* s = nomme(new QSlider(Qt::Horizontal), objet, nom, description);
  s->setRange(mini, maxi);
  s->setPageStep(pas);
  s->setSingleStep(1);
  s->setMinimumWidth(160);
  return s;
}

// The buddy makes the caption's &-mnemonic move keyboard focus to the companion control.
QLabel* etiquette(const QString& texte, QWidget* compagnon, const QString& objet) {
  auto* l = new QLabel(texte);
  l->setObjectName(objet);
  l->setBuddy(compagnon);
  l->setAccessibleName(sansEsperluette(texte));
  return l;
}

// Accepts any range of const char* (an abbreviated template through the auto parameter) and joins
// its entries with newlines; an empty range gives an empty string.
QString lignes(const auto& t) {
  QStringList l;
  for (const char* x : t) l << q(x);
  return l.join('\n');
}

}  // namespace

// A read-only memo filled with the threshold-help lines and a single OK button that accepts the
// dialog.
TAideSeuilDlg::TAideSeuilDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("AideSeuilDlg");
  setWindowTitle(q(texteSynchro::titreAideSeuil));
  setAccessibleName(q(texteSynchro::titreAideSeuil));
  setAccessibleDescription("Les trois types de signal du d\u00e9clenchement sur seuil");
  auto* v = new QVBoxLayout(this);
  auto* memo = nomme(new QPlainTextEdit(this), "AideSeuilMemo", "Types de signal",
                     "Explication des modes r\u00e9p\u00e9titif, rapide et lent");
  memo->setReadOnly(true);
  memo->setPlainText(lignes(texteSynchro::aideSeuil));
  memo->setMinimumSize(560, 230);
  v->addWidget(memo);
  auto* boutons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  boutons->button(QDialogButtonBox::Ok)->setAccessibleName("OK");
  boutons->button(QDialogButtonBox::Ok)->setAccessibleDescription("Fermer l'aide");
  connect(boutons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  v->addWidget(boutons);
}

// Controls must all be built before m_.ouvre() and remplit() run at the end, because remplit
// dereferences every control pointer.
TSynchroDlg::TSynchroDlg(TdialogueSynchro& modele, std::function<void(int)> aide, QWidget* parent)
    : QDialog(parent), m_(modele), aide_(std::move(aide)) {
  setObjectName("SynchroDlg");
  setWindowTitle("Synchronisation");
  setAccessibleName("Synchronisation");
  setAccessibleDescription("Choix du d\u00e9clenchement de l'acquisition et de ses r\u00e9glages");
  TFenetreAide::fixeContexte(this, contexteSynchro);

  auto* v = new QVBoxLayout(this);
  auto* h = new QHBoxLayout;
  // Builds groupeModes_ and modes_; the mode box has to exist before it is added to the row.
  construitModes(this);
  h->addWidget(groupeModes_);
  auto* droite = new QVBoxLayout;
  pages_ = nomme(new QStackedWidget(this), "PagesSynchro", "R\u00e9glages",
                 "R\u00e9glages du d\u00e9clenchement choisi");
  // The order of these addWidget calls must follow the mode values, because montrePage uses the
  // mode value directly as the page index.
  pages_->addWidget(construitFront());
  pages_->addWidget(construitSeuil());
  pages_->addWidget(construitTexte(
      "PageRelaxe",
      "Relax\u00e9 : les balayages se suivent aussit\u00f4t, sans attendre de "
      "d\u00e9clenchement."));
  pages_->addWidget(construitTexte(
      "PageClavier",
      "Chaque balayage d\u00e9marre quand on clique \u00ab Acquisition \u00bb ou frappe la "
      "barre d'espace."));
  pages_->addWidget(construitNerf());
  pages_->addWidget(construitBouge());
  pages_->addWidget(construitTexte(
      "PageBrulon",
      "D\u00e9marrage sur CLAP : le balayage d\u00e9marre au claquement re\u00e7u par le micro 1 "
      "du module ultrasons ; il mesure d'abord le retard de l'onde sur le micro 2."));
  pages_->addWidget(construitTexte("PageSodar", lignes(texteSynchro::sodar)));
  // Stretch factor 1 gives spare height to the settings pages rather than to the pre-trigger pane.
  droite->addWidget(pages_, 1);
  droite->addWidget(construitPreAcq());
  h->addLayout(droite, 1);
  v->addLayout(h, 1);

  auto* boutons = new QDialogButtonBox(this);
  auto* ok = nomme(boutons->addButton("OK", QDialogButtonBox::AcceptRole), "OKBtn", "OK",
                   "Prendre le d\u00e9clenchement choisi");
  auto* abandon = nomme(boutons->addButton("Abandon", QDialogButtonBox::RejectRole), "AbandonBtn",
                        "Abandon", "Fermer sans rien changer");
  auto* aideBtn = nomme(boutons->addButton("Aide", QDialogButtonBox::HelpRole), "AideBtn", "Aide",
                        "Aide sur la synchronisation");
  // OK is the default button, so Enter accepts the dialog and runs the model's valide.
  ok->setDefault(true);
  (void)abandon;
  // m_.valide() runs before accept(), so the model has already acted on the choice by the time
  // exec() returns Accepted. Abandon only rejects and never calls the model.
  connect(boutons, &QDialogButtonBox::accepted, this, [this] {
    m_.valide();
    accept();
  });
  connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // aide_ may be an empty std::function; in that case "Aide" does nothing.
  connect(aideBtn, &QPushButton::clicked, this, [this] {
    if (aide_) aide_(contexteSynchro);
  });
  v->addWidget(boutons);

  // The model is opened before remplit, because remplit reads its values and permissions.
  m_.ouvre();
  remplit();
}

// Creates one radio button per entry of tableSynchro, using d.mode as the button id and "Mode<n>"
// as its object name.
void TSynchroDlg::construitModes(QWidget* parent) {
  groupeModes_ = nomme(new QGroupBox("Mode", parent), "ModesGB", "Mode de d\u00e9clenchement",
                       "Ce qui d\u00e9marre chaque balayage");
  auto* l = new QVBoxLayout(groupeModes_);
  modes_ = new QButtonGroup(this);
  for (const TdescriptionSynchro& d : tableSynchro)
    radio(modes_, l, q(d.choix), d.mode, QString("Mode%1").arg(int(d.mode)),
          QString("D\u00e9clenchement : ") + q(d.nom));
  l->addStretch();
  // idToggled fires for the button being unchecked as well as the one being checked, so only the
  // checked one acts. During remplit the signal is ignored. After the model takes the mode,
  // montrePage switches to that mode's page.
  connect(modes_, &QButtonGroup::idToggled, this, [this](int id, bool coche) {
    if (!coche || remplissage_) return;
    m_.choisitMode(TModeSynchro(id));
    montrePage();
  });
}

QWidget* TSynchroDlg::construitFront() {
  auto* page = nomme(new QWidget, "PageFront", "Front", "D\u00e9clenchement sur un front");
  auto* v = new QVBoxLayout(page);
  const TgroupeChoix sens =
      choix(page, "&Front", "FrontSensGB", "Front montant ou descendant",
            {{"&Descendant", "FrontDescendant", "Front descendant"},
             {"&Montant", "FrontMontant", "Front montant"}});
  frontSens_ = sens.groupe;
  v->addWidget(sens.boite);
  const TgroupeChoix entree =
      choix(page, "Entr\u00e9e &front", "EntreeFrontGB", "Entr\u00e9e TTL qui d\u00e9clenche",
            {{"EF&0", "EF0", "Entr\u00e9e front EF0"},
             {"EF&1", "EF1", "Entr\u00e9e front EF1"},
             {"EF&2", "EF2", "Entr\u00e9e front EF2"}});
  frontEntree_ = entree.groupe;
  v->addWidget(entree.boite);
  monocoupFront_ = nomme(new QCheckBox("Monocoup"), "MonocoupFrontCB", "Monocoup",
                         "Une seule acquisition par d\u00e9clenchement");
  v->addWidget(monocoupFront_);
  v->addStretch();
  connect(frontSens_, &QButtonGroup::idToggled, this, [this](int id, bool c) {
    if (c && !remplissage_) m_.fixeMontantFront(id == 1);
  });
  connect(frontEntree_, &QButtonGroup::idToggled, this, [this](int id, bool c) {
    // Id 0..2 becomes the character '0'..'2'; for example, EF2 has id 2 and sends '2'. remplit
    // applies the reverse mapping with v.front - '0'.
    if (c && !remplissage_) m_.choisitFront(char('0' + id));
  });
  connect(monocoupFront_, &QCheckBox::toggled, this, [this](bool c) {
    if (!remplissage_) m_.fixeMonocoupFront(c);
  });
  return page;
}

QWidget* TSynchroDlg::construitSeuil() {
  auto* page = nomme(new QWidget, "PageSeuil", "Seuil", "D\u00e9clenchement sur un seuil");
  auto* v = new QVBoxLayout(page);
  auto* ligne = new QHBoxLayout;
  // The initial range 6..250 and the page step 16 are replaced in remplit by the model's
  // plageSeuil and pasSeuil.
  seuil_ = curseur(6, 250, 16, "SeuilSB", "Seuil", "Niveau du seuil de d\u00e9clenchement");
  seuilTexte_ = nomme(new QLabel, "SeuilLabel", "Valeur du seuil", "Seuil dans l'unit\u00e9 de la voie");
  seuilTexte_->setMinimumWidth(70);
  auto* raz = nomme(new QPushButton("R\u00e0Z"), "RazSeuilBtn", "R\u00e0Z", "Seuil \u00e0 z\u00e9ro");
  raz->setToolTip("R\u00e0Z");
  raz->setStatusTip("Seuil \u00e0 z\u00e9ro");
  ligne->addWidget(etiquette("Seui&l", seuil_, "SeuilTitre"));
  ligne->addWidget(seuil_, 1);
  ligne->addWidget(seuilTexte_);
  ligne->addWidget(raz);
  v->addLayout(ligne);

  const TgroupeChoix pente =
      choix(page, "&Pente", "PenteGB", "Pente du passage du seuil",
            {{"&Descendante", "PenteDescendante", "Pente descendante"},
             {"&Montante", "PenteMontante", "Pente montante"}});
  pente_ = pente.groupe;
  v->addWidget(pente.boite);

  const TgroupeChoix type =
      choix(page, "Options : type de signal", "TypeSignalGB", "R\u00e9p\u00e9titif, rapide ou lent",
            {{"R\u00e9p\u00e9titif", "TypeRepetitif", "Signal r\u00e9p\u00e9titif"},
             {"Rapide", "TypeRapide", "Signal rapide, plus de 1 kHz"},
             {"Lent", "TypeLent", "Signal lent, filtr\u00e9 contre les bruits"}});
  groupeType_ = type.boite;
  typeSeuil_ = type.groupe;
  // The "?" help button is appended to the same row as the three signal-type choices.
  QHBoxLayout* lt = type.ligne;
  aideType_ = nomme(new QPushButton("?"), "AideTypeBtn", q(texteSynchro::aideTypeSignal),
                    "Explique les trois types de signal");
  aideType_->setToolTip(q(texteSynchro::aideTypeSignal));
  aideType_->setFixedWidth(28);
  lt->addWidget(aideType_);
  v->addWidget(groupeType_);

  auto* lv = new QHBoxLayout;
  surEAD1_ = nomme(new QLabel(q(texteSynchro::surEAD1)), "SurEAD1Label", q(texteSynchro::surEAD1),
                   "La voie de synchronisation du VYK II");
  voieSynchro_ = nomme(new QComboBox, "VoieSynchroCB", "Voie",
                       "Entr\u00e9e de synchronisation");
  voieSynchroLabel_ = etiquette("&Voie", voieSynchro_, "VoieSynchroTitre");
  lv->addWidget(surEAD1_);
  lv->addWidget(voieSynchroLabel_);
  lv->addWidget(voieSynchro_, 1);
  v->addLayout(lv);

  monocoupSeuil_ = nomme(new QCheckBox("Monocoup"), "MonocoupSeuilCB", "Monocoup",
                         "Une seule acquisition par d\u00e9clenchement");
  v->addWidget(monocoupSeuil_);
  texteRom_ = nomme(new QLabel(lignes(texteSynchro::miseAJourRom)), "TexteRomLabel",
                    "Mise \u00e0 jour de la ROM", lignes(texteSynchro::miseAJourRom));
  v->addWidget(texteRom_);
  v->addStretch();

  // The value goes to the model first, and the displayed text is then taken from the model's
  // texteSeuil, so the conversion to the channel's unit is done there.
  connect(seuil_, &QSlider::valueChanged, this, [this](int x) {
    if (remplissage_) return;
    m_.fixeSeuil(x);
    seuilTexte_->setText(q(m_.texteSeuil()));
    seuilTexte_->setAccessibleDescription(seuilTexte_->text());
  });
  // There is no remplissage_ guard, because a click only comes from the user. montreSeuil then
  // moves the slider to the model's value with the flag raised, so fixeSeuil is not called a
  // second time.
  connect(raz, &QPushButton::clicked, this, [this] {
    m_.razSeuil();
    montreSeuil();
  });
  connect(pente_, &QButtonGroup::idToggled, this, [this](int id, bool c) {
    if (c && !remplissage_) m_.fixeMontantSeuil(id == 1);
  });
  connect(typeSeuil_, &QButtonGroup::idToggled, this, [this](int id, bool c) {
    if (c && !remplissage_) m_.fixeTypeSeuil(id);
  });
  // The help dialog is created on the stack and shown modally; exec blocks until its OK is
  // pressed.
  connect(aideType_, &QPushButton::clicked, this, [this] { TAideSeuilDlg(this).exec(); });
  // activated is emitted only by user choices, not by remplitListe, so no guard is needed. The
  // item data holds the slot index that remplitListe stored.
  connect(voieSynchro_, &QComboBox::activated, this, [this](int i) {
    m_.choisitVoieSynchro(voieSynchro_->itemData(i).toInt());
    montreSeuil();
  });
  connect(monocoupSeuil_, &QCheckBox::toggled, this, [this](bool c) {
    if (!remplissage_) m_.fixeMonocoupSeuil(c);
  });
  return page;
}

// The first line of the text becomes the accessible name and the whole text the description. The
// label is selectable and takes focus so that keyboard and screen-reader users can reach it.
QWidget* TSynchroDlg::construitTexte(const QString& nom, const QString& texte) {
  auto* page = nomme(new QWidget, nom, texte.section('\n', 0, 0), texte);
  auto* v = new QVBoxLayout(page);
  auto* l = nomme(new QLabel(texte), nom + "Texte", texte.section('\n', 0, 0), texte);
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  l->setFocusPolicy(Qt::StrongFocus);
  v->addWidget(l);
  v->addStretch();
  return page;
}

QWidget* TSynchroDlg::construitNerf() {
  auto* page = nomme(new QWidget, "PageNerf", "Stimulation de nerf",
                     "Impulsions de stimulation sur une sortie analogique");
  auto* v = new QVBoxLayout(page);
  const TgroupeChoix sortie =
      choix(page, "Sortie", "SortieGB", "Sortie analogique des impulsions",
            {{"SA&0", "SA0", "Sortie SA0, 0 \u00e0 5 V"}, {"SA&1", "SA1", "Sortie SA1, -5 \u00e0 +5 V"}});
  sortie_ = sortie.groupe;
  v->addWidget(sortie.boite);

  auto* grille = new QGridLayout;
  const char* titres[4] = {"&Nombre", "&Largeur (ms)", "&Distance (ms)", "&D\u00e9but (ms)"};
  const char* objets[4] = {"NombreSpin", "LargeurSpin", "DistanceSpin", "DebutSpin"};
  const char* descriptions[4] = {"Nombre d'impulsions", "Largeur d'une impulsion",
                                 "Distance entre deux impulsions",
                                 "D\u00e9lai avant la premi\u00e8re impulsion"};
  // Spin 0 (count) ranges from 1 to nbreMaxi; spins 1 to 3 (durations) range from 1 to dureeMaxi.
  // Only the duration rows get an ms label, stored at i - 1, so textesMs_[k] belongs to
  // impulsions_[k + 1].
  for (int i = 0; i < 4; ++i) {
    auto* s = nomme(new QSpinBox, objets[i], sansEsperluette(q(titres[i])), q(descriptions[i]));
    s->setRange(1, i == 0 ? bornesStimulation::nbreMaxi : bornesStimulation::dureeMaxi);
    impulsions_[std::size_t(i)] = s;
    // The object names are derived from the spin name; for example, "LargeurSpin" gives
    // "LargeurTitre" here and "LargeurMs" for the ms label.
    grille->addWidget(etiquette(q(titres[i]), s, QString(objets[i]).replace("Spin", "Titre")), i, 0);
    grille->addWidget(s, i, 1);
    if (i > 0) {
      auto* t = nomme(new QLabel, QString(objets[i]).replace("Spin", "Ms"),
                      sansEsperluette(q(titres[i])) + " en ms", q(descriptions[i]));
      t->setMinimumWidth(70);
      textesMs_[std::size_t(i - 1)] = t;
      grille->addWidget(t, i, 2);
    }
  }
  // Narrows only the width spin, to one less than dureeMaxi.
  impulsions_[1]->setMaximum(bornesStimulation::dureeMaxi - 1);
  v->addLayout(grille);

  const TgroupeChoix periode =
      choix(page, "P\u00e9riode d'\u00e9chantillonage", "PeriodeGB", "Unit\u00e9 de temps des impulsions",
            {{"512 \u00b5s", "Periode512", "Unit\u00e9 de 512 \u00b5s"},
             {"32 \u00b5s", "Periode32", "Unit\u00e9 de 32 \u00b5s"}});
  groupePeriode_ = periode.boite;
  periode_ = periode.groupe;
  v->addWidget(groupePeriode_);

  auto* niveaux = new QGridLayout;
  niveauBas_ = curseur(0, 255, 16, "NiveauBasSB", "Niveau bas", "Niveau entre les impulsions");
  niveauHaut_ = curseur(0, 255, 16, "NiveauHautSB", "Niveau haut", "Niveau des impulsions");
  texteBas_ = nomme(new QLabel, "NiveauBasLabel", "Tension basse", "Tension entre les impulsions");
  texteHaut_ = nomme(new QLabel, "NiveauHautLabel", "Tension haute", "Tension des impulsions");
  niveaux->addWidget(etiquette("Niveau b&as", niveauBas_, "NiveauBasTitre"), 0, 0);
  niveaux->addWidget(niveauBas_, 0, 1);
  niveaux->addWidget(texteBas_, 0, 2);
  niveaux->addWidget(etiquette("Niveau &haut", niveauHaut_, "NiveauHautTitre"), 1, 0);
  niveaux->addWidget(niveauHaut_, 1, 1);
  niveaux->addWidget(texteHaut_, 1, 2);
  v->addLayout(niveaux);
  v->addStretch();

  TreglageNerf& n = m_.nerf();
  // The reference returned by m_.nerf() is captured by the handlers, so it must stay valid for as
  // long as the dialog lives. Id 0 is SA0 and id 1 is SA1.
  connect(sortie_, &QButtonGroup::idToggled, this, [this, &n](int id, bool c) {
    if (!c || remplissage_) return;
    n.choisitSortie(char('0' + id));
    montreNerf();
  });
  // The count changes no displayed text, so unlike the other spins it skips montreNerf.
  connect(impulsions_[0], &QSpinBox::valueChanged, this, [this, &n](int x) {
    if (!remplissage_) n.fixeNbrePulse(x);
  });
  connect(impulsions_[1], &QSpinBox::valueChanged, this, [this, &n](int x) {
    if (remplissage_) return;
    n.fixeLargeurPulse(x);
    montreNerf();
  });
  connect(impulsions_[2], &QSpinBox::valueChanged, this, [this, &n](int x) {
    if (remplissage_) return;
    n.fixeDistancePulse(x);
    montreNerf();
  });
  connect(impulsions_[3], &QSpinBox::valueChanged, this, [this, &n](int x) {
    if (remplissage_) return;
    n.fixeDebutPulse(x);
    montreNerf();
  });
  // Id 1 is the 32 µs choice, so id == 1 selects the 32 µs base.
  connect(periode_, &QButtonGroup::idToggled, this, [this, &n](int id, bool c) {
    if (!c || remplissage_) return;
    n.choisitBase32(id == 1);
    montreNerf();
  });
  connect(niveauHaut_, &QSlider::valueChanged, this, [this, &n](int x) {
    if (remplissage_) return;
    n.fixeNiveauHaut(x);
    montreNerf();
  });
  connect(niveauBas_, &QSlider::valueChanged, this, [this, &n](int x) {
    if (remplissage_) return;
    n.fixeNiveauBas(x);
    montreNerf();
  });
  return page;
}

QWidget* TSynchroDlg::construitBouge() {
  auto* page = nomme(new QWidget, "PageBouge", "Bouge",
                     "D\u00e9clenchement quand une entr\u00e9e change");
  auto* v = new QVBoxLayout(page);
  auto* lv = new QHBoxLayout;
  voieBouge_ = nomme(new QComboBox, "VoieBougeCB", "Voie", "Entr\u00e9e surveill\u00e9e");
  lv->addWidget(etiquette("&Voie", voieBouge_, "VoieBougeTitre"));
  lv->addWidget(voieBouge_, 1);
  v->addLayout(lv);
  auto* le = new QHBoxLayout;
  ecart_ = curseur(bornesSynchro::deltaBouge.mini, bornesSynchro::deltaBouge.maxi, 16, "EcartSB",
                   "Ecart significatif en bits",
                   "Changement de l'entr\u00e9e, en pas du convertisseur, qui lance le balayage");
  ecartTexte_ = nomme(new QLabel, "EcartLabel", "Ecart", "Ecart significatif en bits");
  ecartTexte_->setMinimumWidth(40);
  le->addWidget(etiquette("&Ecart significatif en bits", ecart_, "EcartTitre"));
  le->addWidget(ecart_, 1);
  le->addWidget(ecartTexte_);
  v->addLayout(le);
  v->addStretch();
  // Like the threshold channel list, this uses activated, which only user choices emit.
  connect(voieBouge_, &QComboBox::activated, this,
          [this](int i) { m_.choisitVoieBouge(voieBouge_->itemData(i).toInt()); });
  // The number is updated even while filling. remplit still sets it explicitly, because setValue
  // with an unchanged value emits no valueChanged.
  connect(ecart_, &QSlider::valueChanged, this, [this](int x) {
    ecartTexte_->setText(QString::number(x));
    if (!remplissage_) m_.fixeDeltaBouge(x);
  });
  return page;
}

// Page 0 of preAcqPages_ holds the percentage slider and page 1 the explanation text; remplit
// picks the page from curseurPreAcq.
QWidget* TSynchroDlg::construitPreAcq() {
  preAcq_ = nomme(new QGroupBox("Pr\u00e9-d\u00e9clenchement"), "PreAcqGB",
                  "Pr\u00e9-d\u00e9clenchement", "Part du balayage enregistr\u00e9e avant le d\u00e9clenchement");
  auto* v = new QVBoxLayout(preAcq_);
  preAcqPages_ = new QStackedWidget(preAcq_);
  preAcqPages_->setObjectName("PreAcqPages");
  auto* avecCurseur = new QWidget;
  avecCurseur->setObjectName("PreAcqCurseurPage");
  auto* h = new QHBoxLayout(avecCurseur);
  h->setContentsMargins(0, 0, 0, 0);
  preAcqCurseur_ = curseur(0, 100, 10, "PreAcqSB", "Avant d\u00e9clenchement",
                           "Pourcentage du balayage enregistr\u00e9 avant le d\u00e9clenchement");
  preAcqTexte_ = nomme(new QLabel, "PreAcqLabel", "Pourcentage avant d\u00e9clenchement",
                       "Pourcentage du balayage avant le d\u00e9clenchement");
  preAcqTexte_->setMinimumWidth(40);
  h->addWidget(etiquette("&Avant d\u00e9clenchement", preAcqCurseur_, "PreAcqTitre"));
  h->addWidget(preAcqCurseur_, 1);
  h->addWidget(preAcqTexte_);
  preAcqPages_->addWidget(avecCurseur);
  const QString explication =
      "Le pr\u00e9-d\u00e9clenchement garde une partie du balayage avant le d\u00e9clenchement ; "
      "il n\u00e9cessite une mise \u00e0 jour de la ROM de VYK2.";
  auto* sans = nomme(new QLabel(explication), "PreAcqExplication",
                     "Pr\u00e9-d\u00e9clenchement indisponible", explication);
  sans->setWordWrap(true);
  preAcqPages_->addWidget(sans);
  v->addWidget(preAcqPages_);
  connect(preAcqCurseur_, &QSlider::valueChanged, this, [this](int x) {
    preAcqTexte_->setText(QString("%1%").arg(x));
    preAcqTexte_->setAccessibleDescription(preAcqTexte_->text());
    if (!remplissage_) m_.fixePreAcq(x);
  });
  return preAcq_;
}

// Each item stores its slot as item data. If no slot equals choisie, the combo box stays on the
// first item added; if several match, the last one wins.
void TSynchroDlg::remplitListe(QComboBox* c, indiceVoie choisie) {
  c->clear();
  for (const auto& [slot, texte] : m_.entrees()) {
    c->addItem(q(texte), slot);
    if (slot == choisie) c->setCurrentIndex(c->count() - 1);
  }
}

// remplit writes every control from the model with remplissage_ raised, so none of the handlers
// write back.
void TSynchroDlg::remplit() {
  remplissage_ = true;
  const TvaleursSynchro& v = m_.valeurs();
  const TpermissionsSynchro& p = m_.permissions();
  // v.mode must be one of the ids from tableSynchro, and v.typeSeuil must be 0 to 2, or button()
  // returns null.
  modes_->button(v.mode)->setChecked(true);
  groupeModes_->setEnabled(m_.choixModeActif());
  frontSens_->button(v.montantFront ? 1 : 0)->setChecked(true);
  // The clamp maps a front character outside '0'..'2' onto EF0 or EF2; for example, '5' gives 5
  // and is clamped to 2.
  frontEntree_->button(std::clamp(v.front - '0', 0, 2))->setChecked(true);
  monocoupFront_->setChecked(v.monocoupFront);

  // The range is set here, before montreSeuil sets the value, so the model's threshold is not
  // clamped to the slider's initial 6..250 range.
  const auto plage = m_.plageSeuil();
  seuil_->setRange(plage.mini, plage.maxi);
  seuil_->setPageStep(m_.pasSeuil());
  pente_->button(v.montantSeuil ? 1 : 0)->setChecked(true);
  typeSeuil_->button(v.typeSeuil)->setChecked(true);
  // The PUX II chooses its trigger input; the VYK II triggers on EAD1 and
  // takes a signal type.
  voieSynchro_->setVisible(p.pux);
  voieSynchroLabel_->setVisible(p.pux);
  surEAD1_->setVisible(!p.pux);
  groupeType_->setVisible(!p.pux);
  aideType_->setVisible(!p.pux);
  remplitListe(voieSynchro_, v.voieSynchro);
  monocoupSeuil_->setChecked(v.monocoupSeuil);
  monocoupSeuil_->setEnabled(p.monocoupSeuil);
  texteRom_->setVisible(m_.texteMiseAJourRom());

  const TvaleursNerf& n = m_.nerf().valeurs();
  sortie_->button(n.sortie == '1' ? 1 : 0)->setChecked(true);
  // QSpinBox clamps these values to its range. The distance spin's minimum is adjusted later, in
  // montreNerf.
  impulsions_[0]->setValue(n.nbrePulse);
  impulsions_[1]->setValue(n.largeurPulse);
  impulsions_[2]->setValue(n.distancePulse);
  impulsions_[3]->setValue(n.debutPulse);
  groupePeriode_->setVisible(p.base32);
  periode_->button(n.base32 ? 1 : 0)->setChecked(true);
  niveauBas_->setValue(n.niveauBas);
  niveauHaut_->setValue(n.niveauHaut);

  remplitListe(voieBouge_, v.voieBouge);
  ecart_->setValue(v.deltaBouge);
  ecartTexte_->setText(QString::number(v.deltaBouge));
  preAcqCurseur_->setValue(v.preAcq);
  preAcqTexte_->setText(QString("%1%").arg(v.preAcq));
  preAcqPages_->setCurrentIndex(m_.curseurPreAcq() ? 0 : 1);
  // The flag is lowered before the three calls below, because each of them raises it itself when
  // needed.
  remplissage_ = false;
  montreSeuil();
  montreNerf();
  montrePage();
}

// The page index is the mode value. The pre-trigger pane is shown only where the model allows it,
// and threshold mode redraws the threshold slider and text.
void TSynchroDlg::montrePage() {
  pages_->setCurrentIndex(m_.valeurs().mode);
  preAcq_->setVisible(m_.voletPreAcq());
  if (m_.valeurs().mode == S_seuil) montreSeuil();
}

void TSynchroDlg::montreSeuil() {
  // The caller's flag value is saved and restored, so this can run inside remplit or from a
  // handler. Without the raised flag, setValue would call fixeSeuil again with the value just read
  // from the model.
  const bool r = remplissage_;
  remplissage_ = true;
  seuil_->setValue(m_.valeurs().seuil);
  remplissage_ = r;
  seuilTexte_->setText(q(m_.texteSeuil()));
  seuilTexte_->setAccessibleDescription(seuilTexte_->text());
}

// The distance spin's minimum is set from the model before its value. Raising the minimum can
// clamp the current value and emit valueChanged, which the raised flag silences.
void TSynchroDlg::montreNerf() {
  const bool r = remplissage_;
  remplissage_ = true;
  const TreglageNerf& n = m_.nerf();
  const TvaleursNerf& v = n.valeurs();
  impulsions_[2]->setMinimum(n.distanceMini());
  impulsions_[2]->setValue(v.distancePulse);
  niveauBas_->setValue(v.niveauBas);
  niveauHaut_->setValue(v.niveauHaut);
  remplissage_ = r;
  // Label i shows the ms text of spin i + 1: i = 0 is the width, 1 the distance and 2 the start.
  for (int i = 0; i < 3; ++i) {
    QLabel* t = textesMs_[std::size_t(i)];
    t->setText(q(n.texteMs(impulsions_[std::size_t(i + 1)]->value())));
    t->setAccessibleDescription(t->text());
  }
  texteBas_->setText(q(n.texteNiveau(v.niveauBas)));
  texteHaut_->setText(q(n.texteNiveau(v.niveauHaut)));
  texteBas_->setAccessibleDescription(texteBas_->text());
  texteHaut_->setAccessibleDescription(texteHaut_->text());
}
