/*
 * Wires the three data commands of the main window's File menu to their handlers and runs each
 * export. The constructor finds each menu action by its exact text in the window's action map,
 * connects it and passes it to the window's livre. The File menu's aboutToShow shows the save
 * entry only while the graph has displayed points. Each handler gets a name from demandeNom, which
 * emits dialogueOuvert just before the modal run, then writes under an hourglass held by Sablier
 * and reports failure through signaleEchec. Saving to a file, as text or as XML, runs between
 * DebutLectureParametres and FinLectureParametres on the window's logic.
 */
#include "ui/exchange/echange_fenetre.h"

#include <QAction>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLocale>
#include <QMenu>
#include <QMimeData>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/exchange/echange.h"
#include "core/tableur/formats_tableur.h"
#include "ui/acquisition/acquisition_fenetre.h"
#include "ui/shell/trace.h"
#include "ui/shell/vykmainform.h"
#include "ui/widgets/dialogue_fichier.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Our own: status panel 1 when the XML file has too few points to be written.
constexpr const char* tropPeuDePoints = "Moins de 8 points : aucun fichier \u00e9crit";

// The hourglass while the exports work.
class Sablier {
 public:
  // The hourglass goes on at construction and off at destruction, so any way out of the enclosing
  // block restores the cursor.
  explicit Sablier(TvuePrincipale& v) : v_(v) { v_.curseurSablier(true); }
  ~Sablier() { v_.curseurSablier(false); }

 private:
  TvuePrincipale& v_;
};

// The user's decimal separator, as spreadsheets of the user's language read
// numbers.
char decimaleUtilisateur() { return QLocale().decimalPoint() == QStringLiteral(",") ? ',' : '.'; }

}  // namespace

const char* const TEchangeFenetre::filtreCsv = "Format CSV (tableur) (*.csv)";
const char* const TEchangeFenetre::filtreTableur = "Format tableur avec tabulation (*.txt)";
const char* const TEchangeFenetre::filtreXml = "Format XML (*.xml)";

TEchangeFenetre::TEchangeFenetre(TVYKmainForm& fenetre, TAcquisitionFenetre& acquisition)
    : QObject(&fenetre), fenetre_(fenetre), acquisition_(acquisition) {
  // Each text must match a key of fenetre_.actions exactly; an action that is not found is
  // skipped, and its command is then never connected.
  const std::pair<const char*, void (TEchangeFenetre::*)()> commandes[] = {
      {"Enregistrer données", &TEchangeFenetre::FileSaveBtnClick},
      {"Copier données", &TEchangeFenetre::ClipSaveItemClick},
      {"Sauver données (XML)", &TEchangeFenetre::SaveXMLClick}};
  for (const auto& [texte, gestion] : commandes) {
    QAction* a = action(texte);
    if (!a) continue;
    connect(a, &QAction::triggered, this, gestion);
    fenetre_.livre(a);
  }
  // The table goes to a file only when there is something in it; copying
  // follows the acquisition's buttons.
  if (fenetre_.FileMenu)
    connect(fenetre_.FileMenu, &QMenu::aboutToShow, this, [this] {
      // This is checked again at every opening of the menu, so it follows NbreAff as it stands at
      // that moment.
      if (QAction* a = action("Enregistrer données")) a->setVisible(acquisition_.graphe().NbreAff > 0);
      traceProgramme("données: menu Fichier");
    });
  // Only the starting state is set here, from NbreAff at construction time.
  if (QAction* a = action("Copier données"))
    fenetre_.active(a, acquisition_.graphe().NbreAff > 0);
}

QAction* TEchangeFenetre::action(const char* texte) const {
  // The lookup is by the UTF-8 text and gives null when the action is absent, so every caller
  // checks the pointer.
  const auto it = fenetre_.actions.find(QString::fromUtf8(texte));
  return it == fenetre_.actions.end() ? nullptr : it->second;
}

QString TEchangeFenetre::demandeNom(const QString& titre, const QString& filtre,
                                    const QString& extension, const QStringList& autres,
                                    QString* choisi) {
  // The dialog opens in the data folder recorded in the exchange infos.
  TdialogueFichier d(&fenetre_, titre, q(acquisition_.echange().infos.repertoireDonnees), filtre);
  if (!autres.isEmpty()) {
    // The main filter comes first, so it is the one selected when the dialog opens.
    d.setNameFilters(QStringList{filtre} + autres);
    // The name takes the extension of the format chosen.
    connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString& f) {
      // The extension is cut out of the filter text: "Format CSV (tableur) (*.csv)" gives "*.csv)"
      // at the last "*.", then mid gives "csv)" and chopped(1) gives "csv". This relies on the
      // filter ending in ")" right after the extension.
      const qsizetype etoile = f.lastIndexOf("*.");
      if (etoile >= 0) d.setDefaultSuffix(f.mid(etoile + 2).chopped(1));
    });
  }
  d.setObjectName("DialogueDonnees");
  d.setAccessibleName(titre);
  d.setAccessibleDescription("Nom du fichier de données à écrire");
  d.setAcceptMode(QFileDialog::AcceptSave);
  d.setFileMode(QFileDialog::AnyFile);
  d.setDefaultSuffix(extension);
  // Emitted before exec, so a connected slot can drive the dialog while it is modal.
  emit dialogueOuvert(&d);
  traceProgramme("données: dialogue " + titre);
  // A cancel, or an accept with no file, returns an empty name and leaves *choisi untouched.
  if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return {};
  if (choisi) *choisi = d.selectedNameFilter();
  return d.selectedFiles().constFirst();
}

void TEchangeFenetre::signaleEchec(const TresultatEcriture& r) {
  fenetre_.vue().messageErreur("Impossible d'enregistrer le fichier\n" + r.chemin + "\n" +
                               r.message + ".");
}

void TEchangeFenetre::FileSaveBtnClick() {
  TLogiqueFenetre& l = fenetre_.logique();
  // Resumed at the end on every path, cancel included.
  l.DebutLectureParametres();
  QString format;
  const QString nom = demandeNom("Enregistrer données", filtreTableur, "txt", {filtreCsv}, &format);
  if (!nom.isEmpty()) {
    TresultatEcriture r;
    {
      // The scope ends before signaleEchec, so the cursor is back to normal before an error box
      // shows.
      Sablier s(fenetre_.vue());
      // CSV is written when that filter was chosen or when the name ends in .csv in any case. For
      // example, "mesures.CSV" typed under the tab filter still gives CSV. Anything else goes to
      // EnvoieDonnees as the tab-separated table.
      if (format == filtreCsv || nom.endsWith(".csv", Qt::CaseInsensitive))
        r = ecritFichierSur(nom.toStdString(),
                            csvTableur(tableTableur(acquisition_.graphe()), decimaleUtilisateur()));
      else
        r = acquisition_.echange().EnvoieDonnees(false, nom.toStdString());
    }
    if (r.ok) traceProgramme("données: écrit " + q(r.chemin));
    else signaleEchec(r);
  }
  l.FinLectureParametres();
}

void TEchangeFenetre::ClipSaveItemClick() {
  QString texte;
  // Allocated bare because setMimeData hands ownership to the clipboard.
  auto* donnees = new QMimeData;
  {
    Sablier s(fenetre_.vue());
    texte = q(acquisition_.echange().EnvoieDonnees(false));
    donnees->setText(texte);
    // Spreadsheets take the HTML table first and read its cells as numbers.
    donnees->setHtml(q(htmlTableur(tableTableur(acquisition_.graphe()), decimaleUtilisateur())));
  }
  QGuiApplication::clipboard()->setMimeData(donnees);
  // The count is of newline characters in the plain text.
  traceProgramme(QString("données: presse-papiers %1 lignes").arg(texte.count('\n')));
}

void TEchangeFenetre::SaveXMLClick() {
  // The sweep on screen is what is saved: nothing replaces it while the
  // dialog is open.
  TLogiqueFenetre& l = fenetre_.logique();
  l.DebutLectureParametres();
  const bool ecrit = sauveXml();
  l.FinLectureParametres();
  // Said once the acquisition is back, which clears the panel.
  if (!ecrit) fenetre_.vue().afficheStatut(1, tropPeuDePoints);
}

// Returns true on cancel, on a failed write once it has been reported, and on success. It returns
// false only when SauveDonneesXML gives no result.
bool TEchangeFenetre::sauveXml() {
  const QString nom = demandeNom("Sauver données (XML)", filtreXml, "xml");
  if (nom.isEmpty()) return true;
  TechangeDonnees& e = acquisition_.echange();
  // The version is stored in the infos before the save, so it goes into the file.
  e.infos.versionBrixo = fenetre_.liaison().VersionBrixo;
  std::optional<TresultatEcriture> r;
  {
    Sablier s(fenetre_.vue());
    // The date passed is that of the acquisition's start, from the control state.
    r = e.SauveDonneesXML(nom.toStdString(),
                          e.dateDe(acquisition_.controle().etat().DebutAcquisition));
  }
  if (!r) return false;
  if (!r->ok) signaleEchec(*r);
  else traceProgramme("données: écrit " + q(r->chemin));
  return true;
}
