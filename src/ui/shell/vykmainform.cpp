/*
 * Builds the main window: a toolbar with its menus, the graph panel with the "interface absent"
 * overlay, the acquisition settings panel, the channel panel and a two-part status bar, and ties
 * them to the session. The constructor first makes the view over this window, which serves both as
 * the QMainWindow and as the set of controls. It then makes the session with the port, clock and
 * view, and copies the environment into the link and the window logic. The widgets are built after
 * that, and the session is started only once every control the view draws into exists. User
 * actions go out through lambdas to logique_ or liaison_, which report back through vue_. fermee_
 * stops activation and a second close once closing has begun.
 */
#include "ui/shell/vykmainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QCheckBox>

#include "core/shell/textes.h"
#include "platform/settings/registre.h"
#include "platform/folders/dossiers.h"
#include "ui/shell/apropos.h"
#include "ui/shell/fenetre_aide.h"
#include "ui/display/oscillo.h"
#include "ui/shell/filtre_application.h"
#include "ui/shell/miseajourrom.h"
#include "ui/shell/polices.h"
#include "ui/shell/trace.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

void nomme(QWidget* w, const QString& nom, const QString& description) {
  w->setAccessibleName(nom);
  w->setAccessibleDescription(description);
}

// "court|long": tool tip, caption text while hovered, accessible description.
void indice(QWidget* w, const QString& hint) {
  // Both parts come from the one hint. The status tip does not reach the status bar directly:
  // event() hands it to the logic's ShowHint.
  const std::string h = hint.toStdString();
  w->setToolTip(q(indiceCourt(h)));
  w->setStatusTip(q(indiceLong(h)));
}

QGroupBox* groupe(const QString& titre, const QString& nom, const QString& description,
                  QWidget* parent) {
  auto* g = new QGroupBox(titre, parent);
  g->setObjectName(nom);
  // A box with no title takes its object name as its accessible name.
  nomme(g, titre.isEmpty() ? nom : titre, description);
  return g;
}

}  // namespace

TVYKmainForm::TVYKmainForm(IPortSerie& port, IHorloge& horloge, const EnvironnementFenetre& env,
                           QWidget* parent)
    : QMainWindow(parent), env_(env) {
  installePolices();
  setObjectName("VYKmainForm");
  nomme(this, "Fenêtre principale VYK2", "Acquisition par Brixo VYK II pour Tavelmor");

  // The same object is passed twice, as the window and as the control set. The view only reads the
  // control pointers later, once the widgets below have been built.
  vue_ = std::make_unique<TvuePrincipale>(*this, *this);
  // vue_ serves both as the link's view and as the window's view.
  session_ = std::make_unique<Tsession>(port, horloge, *vue_, *vue_);
  liaison_ = &session_->liaison();
  logique_ = &session_->logique();
  // The program folder is the directory that holds the executable's path.
  liaison_->dossierProgramme = QFileInfo(q(env.cheminProgramme)).absolutePath().toStdString();
  {
    // The user's list wins over the machine's, which wins over the one
    // installed with the program.
    const std::string donnees = dossierDonneesProgramme(env.cheminProgramme, "vyk2.CPT");
    // Three paths in order of precedence. The third one is empty when no data folder holding
    // vyk2.CPT is found.
    session_->litCapteurs({fichierCapteursUtilisateur(), fichierCapteursMachine(),
                           donnees.empty() ? std::string() : donnees + "/vyk2.CPT"});
  }
  logique_->repertoireDonnees = env.repertoireDonnees;
  logique_->repertoireConfig = env.repertoireConfig;
  logique_->cheminProgramme = env.cheminProgramme;
  logique_->fichierLigneCommande = env.fichierLigneCommande;
  logique_->fichierConfigProgramme = env.fichierConfigProgramme;
  logique_->configProgrammeModifiable = env.configProgrammeModifiable;
  {
    const std::string donnees = dossierDonneesProgramme(env.cheminProgramme, "aide/index.html");
    // The help folder is empty when no aide/index.html is found, and FichierCHM then records
    // whatever the help window reports about being available.
    vue_->aide = new TFenetreAide(donnees.empty() ? QString() : q(donnees) + "/aide", this);
    logique_->FichierCHM = vue_->aide->disponible();
  }

  // Only created here. closeEvent stops it.
  TimerTop = new QTimer(this);
  TimerTop->setObjectName("TimerTop");

  construitMenus();
  construitBarreOutils();
  // These names must match the texts given in construitMenus exactly, including the "&". If one
  // does not, actions.at throws std::out_of_range from the constructor.
  for (const char* item :
       {"Ouvrir config.", "Enregistrer Config.", "Config. actuelle = par défaut", "Fichier capteurs",
        "Fichier capteurs DB15", "Enregistrer données", "Copier données", "Sauver données (XML)",
        "Sortie PWM", "KB 71-2", "GTBF sur SA0 ou SA1", "Mode &déconnecté", "Nerf",
        "Phase/Valeur eff.", "Phase TBF", "&Graphe plein écran", "&Voltmètre plein écran",
        "Copier graphe", "Imprimer", "Enregistrer graphe"})
    marqueAVenir(actions.at(QString::fromUtf8(item)));
  // These toolbar actions get the same marking as the menu entries.
  for (QAction* a : {TavelmorBtn, RepereBtn, FourierBtn, ReconBtn, OptionsBtn}) marqueAVenir(a);

  auto* central = new QWidget(this);
  central->setObjectName("central");
  auto* v = new QVBoxLayout(central);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);

  DeconnecteP = new QFrame(central);
  DeconnecteP->setObjectName("DeconnecteP");
  nomme(DeconnecteP, "Enregistrement longue durée", "Enregistrement laissé dans l'interface");
  auto* hd = new QHBoxLayout(DeconnecteP);
  // Hidden with its frame at start, and nothing in this window connects this button.
  auto* arretLongue = new QPushButton("Arrêt de l'enregistrement longue durée en cours", DeconnecteP);
  arretLongue->setObjectName("ArretDeconnecteBtn");
  nomme(arretLongue, "Arrêt de l'enregistrement longue durée en cours",
        "Arrête l'enregistrement laissé dans l'interface");
  hd->addWidget(arretLongue);
  hd->addStretch();
  DeconnecteP->hide();
  v->addWidget(DeconnecteP);

  PanelSA = groupe("Calcul de la valeur de la sortie analogique", "PanelSA",
                   "Valeur calculée de la sortie analogique", central);
  PanelSA->setMinimumHeight(40);
  PanelSA->hide();
  v->addWidget(PanelSA);

  Gauge = new QProgressBar(central);
  Gauge->setObjectName("Gauge");
  nomme(Gauge, "Progression", "Progression de l'acquisition");
  // The progress bar counts from 0 to 256.
  Gauge->setRange(0, 256);
  Gauge->setValue(0);
  Gauge->setTextVisible(false);
  Gauge->setMaximumHeight(12);
  Gauge->hide();
  v->addWidget(Gauge);

  auto* corps = new QHBoxLayout;
  corps->setContentsMargins(0, 0, 0, 0);
  corps->setSpacing(2);
  // Stretch factor 1 gives all spare width to the graph. The settings and channel panels keep
  // their fixed widths of 150 and 160.
  corps->addWidget(construitPanelOscillo(), 1);
  corps->addWidget(construitPanelMode());
  corps->addWidget(construitPanelVoies());
  v->addLayout(corps, 1);
  setCentralWidget(central);

  auto* barre = statusBar();
  barre->setObjectName("Header");
  nomme(barre, "Barre d'état", "Etat de l'interface et message secondaire");
  barre->setSizeGripEnabled(true);
  // Panel 0 is 320 wide and panel 1 only 50, which is why afficheStatut also puts its text in a
  // tool tip.
  const int largeurs[2] = {320, 50};
  const char* noms[2] = {"Etat", "Message"};
  const char* descriptions[2] = {"Etat principal du programme", "Message court secondaire"};
  for (int i = 0; i < 2; ++i) {
    Header[i] = new QLabel(barre);
    Header[i]->setObjectName(QString("Header%1").arg(i));
    Header[i]->setFixedWidth(largeurs[i]);
    Header[i]->setFrameShape(QFrame::Panel);
    Header[i]->setFrameShadow(QFrame::Sunken);
    nomme(Header[i], noms[i], descriptions[i]);
    barre->addWidget(Header[i]);
  }

  // Default size, then centred on the screen's available area: the screen's centre minus the
  // client rectangle's centre gives the top-left corner.
  resize(1072, 829);
  setMinimumSize(550, 380);
  if (QScreen* s = screen()) {
    const QRect dispo = s->availableGeometry();
    move(dispo.center() - rect().center());
  }

  // Filters every event of every object in the application, and this window owns it.
  qApp->installEventFilter(new TFiltreApplication(*logique_, this));

  {
    const auto utilisateur = TRegistre::cleUtilisateur();
    const auto machine = TRegistre::cleMachine(false);
    // The session starts last because it reports into the view, which needs every control built
    // above.
    session_->demarre(*utilisateur, machine.get());
  }
  QFont f = font();
  // The font size depends on the non-client height. That height is measured after the session has
  // started.
  f.setPointSize(taillePolice(vue_->hauteurNonClient()));
  setFont(f);
}

TVYKmainForm::~TVYKmainForm() = default;

void TVYKmainForm::construitMenus() {
  // Each entry is keyed in actions by its visible text, "&" included, and that text is also its
  // object name. Its description serves as both status tip and tool tip.
  auto ajoute = [this](QMenu* m, const QString& texte, const QString& description) {
    QAction* a = m->addAction(texte);
    a->setObjectName(texte);
    a->setStatusTip(description);
    a->setToolTip(description);
    actions[texte] = a;
    return a;
  };
  FileMenu = new QMenu("Fichier", this);
  FileMenu->setObjectName("FileMenu");
  nomme(FileMenu, "Menu Fichier", "Configurations, fichiers capteurs, données");
  ajoute(FileMenu, "Ouvrir config.", "Ouvrir une configuration");
  ajoute(FileMenu, "Enregistrer Config.", "Enregistrer la configuration");
  ajoute(FileMenu, "Config. actuelle = par défaut", "La configuration actuelle devient celle par défaut");
  FileMenu->addSeparator();
  ajoute(FileMenu, "Fichier capteurs", "Liste des capteurs");
  // Never shown again once hidden at start.
  ajoute(FileMenu, "Fichier capteurs DB15", "Liste des capteurs DB15")->setVisible(false);
  FileMenu->addSeparator();
  // The graph's own menu (right click) holds these too.
  ajoute(FileMenu, "Copier graphe", "Copier le graphe dans le presse-papiers");
  ajoute(FileMenu, "Imprimer", "Imprimer le graphe, ou l'enregistrer en PDF");
  ajoute(FileMenu, "Enregistrer graphe", "Enregistrer le graphe comme image (PNG) ou PDF");
  FileMenu->addSeparator();
  ajoute(FileMenu, "Enregistrer données", "Enregistrer les données");
  ajoute(FileMenu, "Copier données", "Copier les données dans le presse-papiers");
  ajoute(FileMenu, "Sauver données (XML)", "Enregistrer les données au format XML");
  FileMenu->addSeparator();
  connect(ajoute(FileMenu, "Quitter", "Quitter le programme"), &QAction::triggered, this,
          [this] { logique_->Quitter(); });

  Menu = new QMenu("...", this);
  Menu->setObjectName("Menu");
  nomme(Menu, "Menu accessoires", "Accessoires et modes spéciaux");
  ajoute(Menu, "Sortie PWM", "Sortie PWM");
  ajoute(Menu, "KB 71-2", "Générateur externe KB 71-2");
  ajoute(Menu, "GTBF sur SA0 ou SA1", "Générateur très basse fréquence");
  connect(ajoute(Menu, "RàZ Brixo VYK2", "Remise à zéro de l'interface"), &QAction::triggered,
          this, [this] { liaison_->razBrixo(); });
  ajoute(Menu, "Mode &déconnecté", "Enregistrement longue durée dans l'interface");
  ajoute(Menu, "Nerf", "Stimulation nerveuse");
  ajoute(Menu, "Phase/Valeur eff.", "Phase et valeur efficace");
  ajoute(Menu, "Phase TBF", "Phase en très basse fréquence");

  GraphePopupMenu = new QMenu(this);
  GraphePopupMenu->setObjectName("GraphePopupMenu");
  nomme(GraphePopupMenu, "Menu du graphe", "Affichage, copie et impression du graphe");
  QAction* graphe = ajoute(GraphePopupMenu, "&Graphe plein écran", "Graphe plein écran");
  graphe->setShortcut(QKeySequence(Qt::Key_F5));
  connect(graphe, &QAction::triggered, this,
          [this] { logique_->FormKeyDown(TLogiqueFenetre::Touche::F5); });
  QAction* volt = ajoute(GraphePopupMenu, "&Voltmètre plein écran", "Voltmètre plein écran");
  volt->setShortcut(QKeySequence(Qt::Key_F6));
  connect(volt, &QAction::triggered, this,
          [this] { logique_->FormKeyDown(TLogiqueFenetre::Touche::F6); });
  for (const char* nom : {"Copier graphe", "Imprimer", "Enregistrer graphe"})
    GraphePopupMenu->addAction(actions.at(QString::fromUtf8(nom)));
  // A greyed item says why on hovering: a menu gives no status tip for it.
  for (QMenu* m : {FileMenu, Menu, GraphePopupMenu}) m->setToolTipsVisible(true);
}

void TVYKmainForm::construitBarreOutils() {
  ToolBar1 = new QToolBar("Barre d'outils", this);
  ToolBar1->setObjectName("ToolBar1");
  nomme(ToolBar1, "Barre d'outils", "Commandes principales");
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(20, 20));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolBar1->setFixedHeight(48);
  ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, ToolBar1);

  auto bouton = [this](const QString& texte, QStyle::StandardPixmap image, const QString& nom,
                       const QString& hint) {
    // The icon comes from the current style.
    QAction* a = ToolBar1->addAction(style()->standardIcon(image), texte);
    a->setObjectName(nom);
    QWidget* w = ToolBar1->widgetForAction(a);
    // The button widget gets the action's object name, so scripts can find either of them.
    w->setObjectName(nom);
    // Tab reaches the buttons, but a click does not take focus away from the graph.
    w->setFocusPolicy(Qt::TabFocus);
    // The accessible name drops padding such as that around " Acquisition ".
    const QString accessible = texte.trimmed();
    indice(w, hint);
    nomme(w, accessible, q(indiceLong(hint.toStdString())));
    a->setToolTip(q(indiceCourt(hint.toStdString())));
    a->setStatusTip(q(indiceLong(hint.toStdString())));
    return a;
  };
  FichierBtn = bouton("Fichier", QStyle::SP_DirOpenIcon, "FichierBtn",
                      "Fichier|Configurations, capteurs et données");
  FichierBtn->setMenu(FileMenu);
  TavelmorBtn = bouton("Tavelmor", QStyle::SP_ArrowRight, "TavelmorBtn",
                       "Tavelmor|Envoie les données à Tavelmor et bascule vers celui_ci");
  TavelmorBtn->setEnabled(false);
  AcquisitionBtn = bouton(" Acquisition ", QStyle::SP_MediaPlay, "AcquisitionBtn",
                          "Acquisition|Lancer l'acquisition (barre d'espace)");
  StopBtn = bouton("Stop", QStyle::SP_MediaStop, "StopBtn", "Stop|Arrêter l'acquisition");
  RazBtn = bouton("RàZ", QStyle::SP_BrowserReload, "RazBtn", "RàZ|Effacer l'acquisition");
  RazBtn->setVisible(false);
  RepereBtn = bouton("Repère", QStyle::SP_FileDialogDetailedView, "RepereBtn",
                     "Repère|Poser des repères sur le graphe");
  DefaireBtn = bouton("Défaire", QStyle::SP_ArrowBack, "DefaireBtn", "Défaire|Annuler");
  DefaireBtn->setVisible(false);
  FourierBtn = bouton("Fourier", QStyle::SP_FileDialogContentsView, "FourierBtn",
                      "Fourier|Afficher le spectre");
  FourierBtn->setCheckable(true);
  // Fourier shows or hides the spectrum pane under the graph in the splitter.
  connect(FourierBtn, &QAction::toggled, this, [this](bool on) { FFTPaintBox->setVisible(on); });
  ReconBtn = bouton("Recon.", QStyle::SP_DriveHDIcon, "ReconBtn",
                    "Recon.|Reconnaissance des capteurs DB15");
  ReconBtn->setVisible(false);  // until an interface that permits it is found
  OptionsBtn = bouton("Options", QStyle::SP_FileDialogListView, "OptionsBtn",
                      "Options|Options des voies et de l'interface");
  MenuBtn = bouton("...", QStyle::SP_ToolBarHorizontalExtensionButton, "MenuBtn",
                   "...|Accessoires et modes spéciaux");
  MenuBtn->setIconText("...");  // the default icon text drops a trailing ellipsis
  ToolBar1->widgetForAction(MenuBtn)->setAccessibleName("Accessoires");
  MenuBtn->setMenu(Menu);
  AideBtn = bouton("Aide", QStyle::SP_DialogHelpButton, "AideBtn", "Aide|Aide de VYK2");
  AproposBtn = bouton("A propos", QStyle::SP_MessageBoxInformation, "AproposBtn",
                      "A propos|Version du programme et de l'interface");
  for (QAction* a : {FichierBtn, MenuBtn})
    if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a)))
      b->setPopupMode(QToolButton::InstantPopup);
  connect(AideBtn, &QAction::triggered, this, [this] { logique_->Aide(); });
  connect(AproposBtn, &QAction::triggered, this, [this] {
    // The PUX II's version text, read from its driver.
    IPilotePux* pux = liaison_->pilotePux;
    // A version text is passed only while the PUX is active and its driver exists; otherwise an
    // empty string is passed.
    logique_->APropos(liaison_->PuxActif && pux ? pux->version() : "");
  });
}

QWidget* TVYKmainForm::construitPanelOscillo() {
  PanelOscillo = new QFrame;
  PanelOscillo->setObjectName("PanelOscillo");
  nomme(PanelOscillo, "Graphe", "Graphe, spectre et choix de l'abscisse");
  auto* v = new QVBoxLayout(PanelOscillo);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(0);

  SplitterFFT = new QSplitter(Qt::Vertical, PanelOscillo);
  SplitterFFT->setObjectName("SplitterFFT");
  nomme(SplitterFFT, "Séparation graphe spectre", "Partage la hauteur entre graphe et spectre");
  Oscillo = new TOscillo(SplitterFFT);
  Oscillo->setObjectName("Oscillo");
  nomme(Oscillo, "Oscillo", "Graphe de l'acquisition");
  Oscillo->setFrameShape(QFrame::StyledPanel);
  Oscillo->setAutoFillBackground(true);
  // A white background, shared below with the spectrum pane.
  QPalette p = Oscillo->palette();
  p.setColor(QPalette::Window, Qt::white);
  Oscillo->setPalette(p);
  Oscillo->setFocusPolicy(Qt::StrongFocus);
  Oscillo->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Oscillo, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { GraphePopupMenu->popup(Oscillo->mapToGlobal(pos)); });
  // The overlay is laid out inside the graph widget itself.
  construitBrixoAbsent(Oscillo);

  FFTPaintBox = new QFrame(SplitterFFT);
  FFTPaintBox->setObjectName("FFTPaintBox");
  nomme(FFTPaintBox, "Spectre", "Spectre de Fourier");
  FFTPaintBox->setFrameShape(QFrame::StyledPanel);
  FFTPaintBox->setAutoFillBackground(true);
  FFTPaintBox->setPalette(p);
  FFTPaintBox->hide();
  QFont calibri("Calibri");
  Oscillo->setFont(calibri);
  FFTPaintBox->setFont(calibri);
  v->addWidget(SplitterFFT, 1);

  PanelAbscisse = new QFrame(PanelOscillo);
  PanelAbscisse->setObjectName("PanelAbscisse");
  nomme(PanelAbscisse, "Abscisse", "Choix de la grandeur en abscisse");
  auto* h = new QHBoxLayout(PanelAbscisse);
  h->setContentsMargins(4, 2, 4, 2);
  auto* titre = new QLabel("Abscisse", PanelAbscisse);
  nomme(titre, "Abscisse", "Grandeur en abscisse");
  h->addWidget(titre);
  // Captions in the order of the bar, with the slot each one selects.
  const std::pair<const char*, int> boutons[] = {{"t", 1},       {"clavier", 3}, {"F", 5},
                                                 {"Voie 1", 7},  {"Voie 2", 8},  {"Voie 0", 6},
                                                 {"Voie 3", 9},  {"Voie 4", 10}};
  for (const auto& [texte, tag] : boutons) {
    // Each button is keyed in AbscisseBtn by its slot and also carries it as the "Tag" property.
    // Auto-exclusive buttons under the same parent behave like radio buttons.
    auto* b = new QPushButton(texte, PanelAbscisse);
    b->setObjectName(QString("AbscisseBtn%1").arg(tag));
    b->setProperty("Tag", tag);
    b->setCheckable(true);
    b->setAutoExclusive(true);
    nomme(b, QString("Abscisse ") + texte, QString("Prendre ") + texte + " en abscisse");
    b->setToolTip(QString("Abscisse ") + texte);
    h->addWidget(b);
    AbscisseBtn[tag] = b;
  }
  // Time (slot 1) is the initial choice.
  AbscisseBtn[1]->setChecked(true);
  // The choice of the abscissa comes with the graph's interaction.
  for (auto& [tag, b] : AbscisseBtn) {
    // Every abscissa button starts greyed, with its tool tip and description saying that it is
    // coming soon.
    b->setEnabled(false);
    b->setToolTip(QString::fromUtf8(texte::bientotDisponible));
    b->setAccessibleDescription(b->accessibleDescription() + " — " +
                                QString::fromUtf8(texte::bientotDisponible));
  }
  h->addStretch();
  v->addWidget(PanelAbscisse);
  return PanelOscillo;
}

void TVYKmainForm::construitBrixoAbsent(QWidget* parent) {
  // A one-cell grid on the graph widget centres the frame over the graph.
  auto* grille = new QGridLayout(parent);
  BrixoAbsent = new QFrame(parent);
  BrixoAbsent->setObjectName("BrixoAbsent");
  nomme(BrixoAbsent, "Brixo VYK/PUX II non connectée", "Aucune interface trouvée");
  BrixoAbsent->setStyleSheet(
      "#BrixoAbsent { border: 3px solid red; background: #fff4f4; }");
  auto* v = new QVBoxLayout(BrixoAbsent);
  v->setContentsMargins(16, 12, 16, 12);
  auto* titre = new QLabel("Brixo VYK/PUX II non connectée", BrixoAbsent);
  titre->setObjectName("BrixoAbsentTexte");
  QFont f = titre->font();
  f.setBold(true);
  f.setPointSize(f.pointSize() + 4);
  titre->setFont(f);
  titre->setStyleSheet("color: red;");
  titre->setAlignment(Qt::AlignCenter);
  nomme(titre, "Brixo VYK/PUX II non connectée", "Aucune interface trouvée");
  VerifierBtn = new QPushButton("Vérifier puis cliquer ici", BrixoAbsent);
  VerifierBtn->setObjectName("VerifierBtn");
  indice(VerifierBtn, "Test VYK II|Recherche Brixo VYK II sur Comi");
  nomme(VerifierBtn, "Vérifier puis cliquer ici", "Recherche Brixo VYK II sur Comi");
  AbandonBtn = new QPushButton("Abandon", BrixoAbsent);
  AbandonBtn->setObjectName("AbandonBtn");
  nomme(AbandonBtn, "Abandon", "Quitter le programme");
  auto* conseil = new QLabel("Eteindre Brixo pendant 5 s puis rallumer", BrixoAbsent);
  conseil->setObjectName("BrixoAbsentConseil");
  conseil->setAlignment(Qt::AlignCenter);
  nomme(conseil, "Eteindre Brixo pendant 5 s puis rallumer", "Conseil");
  v->addWidget(titre);
  v->addWidget(VerifierBtn);
  v->addWidget(AbandonBtn);
  v->addWidget(conseil);
  grille->addWidget(BrixoAbsent, 0, 0, Qt::AlignCenter);
  BrixoAbsent->hide();
  // Starts a new search for the interface.
  connect(VerifierBtn, &QPushButton::clicked, this, [this] { liaison_->detecteInterface(); });
  // Ends the program at once: no closing sequence, nothing is running.
  connect(AbandonBtn, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
}

QWidget* TVYKmainForm::construitPanelMode() {
  PanelMode = new QFrame;
  PanelMode->setObjectName("PanelMode");
  nomme(PanelMode, "Réglages de l'acquisition", "Mode, déclenchement et balayage");
  PanelMode->setFixedWidth(150);
  auto* v = new QVBoxLayout(PanelMode);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  DureeLabel = new QLabel("00:00:00", PanelMode);
  DureeLabel->setObjectName("DureeLabel");
  nomme(DureeLabel, "Durée écoulée", "Temps écoulé depuis le début de l'acquisition");
  // fixePolicePanelMode applies this same font again after changing the panel's size.
  DureeLabel->setFont(policeDuree());
  DureeLabel->setAlignment(Qt::AlignCenter);
  DureeLabel->setStyleSheet("color: red; background: black;");
  v->addWidget(DureeLabel);

  struct G { const char* titre; const char* nom; const char* description; bool visible; };
  const G groupes[] = {
      {"Mode d'acquisition", "ModeGB", "Choix du mode d'acquisition", true},
      {"Point par point", "PointGB", "Réglages de l'acquisition point par point", false},
      {"Déclenchement", "SynchroGB", "Réglages du déclenchement", true},
      {"Balayage", "BalayageGB", "Durée, nombre de points, période et fréquence", true},
      {"Balayage", "BalayageCardiaqueGB", "Durée du balayage cardiaque", false},
      {"Fourche optique", "PivaneGB", "Réglages de la fourche optique", false},
      {"Sortie analogique", "SortieAnaModeGB", "Réglages de la sortie analogique", false},
      {"Options FFT", "FFTGB", "Réglages du spectre", false},
  };
  for (const auto& g : groupes) {
    QGroupBox* b = groupe(g.titre, g.nom, g.description, PanelMode);
    auto* l = new QVBoxLayout(b);
    l->setContentsMargins(4, 4, 4, 4);
    // Only the trigger box gets contents here; the others are empty boxes with a minimum height of
    // 44.
    if (QString(g.nom) == "SynchroGB") {
      auto* mono = new QCheckBox("Monocoup", b);
      mono->setObjectName("MonocoupCB");
      nomme(mono, "Monocoup", "Une seule acquisition par déclenchement");
      auto* aide = new QPushButton("?", b);
      aide->setObjectName("AideSeuilBtn");
      aide->setFixedWidth(24);
      nomme(aide, "Aide choix type de signal", "Explique les types de signal du seuil");
      aide->setToolTip("Aide choix type de signal");
      // Shown only by the summary of a threshold trigger.
      aide->hide();
      auto* h = new QHBoxLayout;
      h->addWidget(mono);
      h->addStretch();
      h->addWidget(aide);
      l->addLayout(h);
    } else {
      b->setMinimumHeight(44);
    }
    // Point by point, cardiac sweep, optical fork, analog output and FFT start hidden.
    b->setVisible(g.visible);
    v->addWidget(b);
  }
  v->addStretch();
  return PanelMode;
}

QWidget* TVYKmainForm::construitPanelVoies() {
  PanelVoies = new QFrame;
  PanelVoies->setObjectName("PanelVoies");
  nomme(PanelVoies, "Voies", "Valeur actuelle de chaque voie");
  PanelVoies->setFixedWidth(160);
  auto* v = new QVBoxLayout(PanelVoies);
  v->setContentsMargins(2, 2, 2, 2);
  v->setSpacing(2);
  QFont valeur("Courier New");
  valeur.setPixelSize(16);
  valeur.setBold(true);

  // Tag: the slot of the acquisition set the box shows (0: no slot).
  struct B { const char* titre; const char* nom; int tag; bool visible; };
  const B boites[] = {
      {"Codeur incrémental", "CodeurGB", 4, false},
      {"Brulon", "BrulonGB", 12, false},
      {"Fréquence", "FrequenceGB", 5, false},
      {"Fourche optique", "PivaneVoieGB", 0, false},
      {"Sorties relais", "RelaisGB", 0, false},
      {"Sortie analogique", "SortieAnaGB", 2, false},
      {"Voie calculée", "voieCalcGB", 11, false},
      {"Clavier", "ClavierGB", 3, false},
      {"Voie 0", "GBvoie6", 6, true},
      {"Voie 1", "GBvoie7", 7, true},
      {"Voie 2", "GBvoie8", 8, true},
      {"Voie 3", "GBvoie9", 9, true},
      {"Voie 4", "GBvoie10", 10, true},
  };
  for (const auto& b : boites) {
    QGroupBox* g = groupe(b.titre, b.nom, QString("Valeur actuelle : ") + b.titre, PanelVoies);
    g->setProperty("Tag", b.tag);
    // The #name selectors match only this box and its title, so the labels inside set their own
    // white text.
    g->setStyleSheet(QString("#%1 { background: #1f3a5a; color: white; border: 1px solid #0b1a2b;"
                             " margin-top: 0px; padding-top: 16px; }"
                             " #%1::title { subcontrol-origin: padding; subcontrol-position: top left;"
                             " left: 4px; top: 2px; color: white; }")
                         .arg(b.nom));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(4, 2, 4, 2);
    // The relay box holds two toggle buttons instead of a value label.
    if (QString(b.nom) == "RelaisGB") {
      auto* h = new QHBoxLayout;
      for (const char* sb : {"SB0", "SB1"}) {
        auto* t = new QPushButton(sb, g);
        t->setObjectName(QString(sb) + "Btn");
        t->setCheckable(true);
        nomme(t, QString("Relais ") + sb, QString("Bascule la sortie relais ") + sb);
        // A closed relay must read at a glance on the dark panel.
        t->setStyleSheet("QPushButton:checked { background: #2e9a3e; color: white; font-weight: bold; }");
        h->addWidget(t);
      }
      l->addLayout(h);
    } else {
      auto* lab = new QLabel(g);
      lab->setObjectName(QString("LabelVoie%1").arg(b.tag));
      lab->setFont(valeur);
      lab->setStyleSheet("color: white;");
      lab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      lab->setMinimumHeight(20);
      nomme(lab, QString("Valeur ") + b.titre, QString("Valeur actuelle de ") + b.titre);
      l->addWidget(lab);
      // Every tag listed is either 0 or at least 2, so this test leaves out just the tag-0 boxes.
      // The optical fork's label is therefore not in LabelVoie, and afficheBrixoAbsent does not
      // reset it.
      if (b.tag > 1) LabelVoie[b.tag] = lab;
    }
    // Boxes with tag 0 (optical fork, relays) are not put into GBvoie either.
    if (b.tag > 1) GBvoie[b.tag] = g;
    g->setVisible(b.visible);
    v->addWidget(g);
  }
  v->addStretch();
  return PanelVoies;
}

// --- activation, hooks, closing ---

void TVYKmainForm::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // On the first show, activation is put off until the event loop runs, so it comes after the
  // window is actually on screen.
  if (logique_->premiereFois) QTimer::singleShot(0, this, [this] { activation(); });
}

void TVYKmainForm::activation() {
  // The deferred call may arrive after closing has begun.
  if (fermee_) return;
  const auto utilisateur = TRegistre::cleUtilisateur();
  logique_->FormActivate(*utilisateur);
}

bool TVYKmainForm::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::StatusTip:
      logique_->ShowHint(static_cast<QStatusTipEvent*>(e)->tip().toStdString());
      // The hint goes to the logic, and returning true keeps QMainWindow from also putting it in
      // the status bar.
      return true;
    case QEvent::WindowActivate:
      logique_->ActivateApp();
      // Each activation is reported to the logic. After the first one, the logic's activation also
      // runs again each time.
      if (!logique_->premiereFois) activation();
      break;
    default:
      break;
  }
  return QMainWindow::event(e);
}

void TVYKmainForm::closeEvent(QCloseEvent* e) {
  // A close can arrive more than once, for instance through fermeFenetre. The timer stop and
  // FormClose run only the first time.
  if (!fermee_) {
    fermee_ = true;
    TimerTop->stop();
    const auto utilisateur = TRegistre::cleUtilisateur();
    logique_->FormClose(*utilisateur);
  }
  // The close is never refused here.
  e->accept();
}

void TVYKmainForm::amenePremierPlan() {
  // Leaves the minimised state first, so raise and activate act on a visible window.
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
  vue_->trace("premier plan");
}

TFenetreAide* TVYKmainForm::aide() const { return vue_->aide; }

