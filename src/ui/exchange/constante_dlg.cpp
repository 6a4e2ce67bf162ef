/*
 * Builds the page-information dialog and moves its contents to and from the data exchange. execute
 * first fills every field from the exchange's info and page records and from the graph's active
 * channels, then runs the dialog modally. The destination radio group decides whether one value or
 * a grid of per-channel values is shown. OK and every kind of cancel both copy the constant's
 * name, unit, meaning, values and destination back through prendChamps. Only OK, after checking
 * that a shown value is a readable number, also stores the comment and accepts.
 */
#include "ui/exchange/constante_dlg.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/numbers/nombres.h"
#include "core/exchange/echange.h"
#include "core/exchange/texte_echange.h"
#include "ui/shell/trace.h"
#include "core/shell/aide.h"
#include "ui/widgets/contexte_aide.h"

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
std::string s(const QString& t) { return t.toStdString(); }

template <typename W>
W* nomme(W* w, const char* nom, const QString& accessible, const QString& description) {
  w->setObjectName(nom);
  w->setAccessibleName(accessible);
  w->setAccessibleDescription(description);
  return w;
}

}  // namespace

const char* const TConstanteDlg::texteNombreMalEcrit = "Nombre mal écrit";

TConstanteDlg::TConstanteDlg(TechangeDonnees& echange, const TgrapheVYK& graphe, QWidget* parent)
    : QDialog(parent), echange_(echange), graphe_(graphe) {
  fixeContexteAide(this, aide::tavelmor);
  setObjectName("ConstanteDlg");
  setWindowTitle("\tRenseignements sur la page courante");
  setAccessibleName("Renseignements sur la page courante");
  setAccessibleDescription("Commentaire, destination des données et constante de la page");
  auto* v = new QVBoxLayout(this);

  auto* comm = nomme(new QGroupBox("&Commentaire", this), "CommentaireGB", "Commentaire",
                     "Commentaire de la page");
  EditComm = nomme(new QLineEdit(comm), "EditComm", "Commentaire", "Commentaire de la page");
  (new QVBoxLayout(comm))->addWidget(EditComm);
  // Focus given to the group box goes on to its line edit.
  comm->setFocusProxy(EditComm);
  v->addWidget(comm);

  auto* dest = nomme(new QGroupBox("Données vers &Tavelmor", this), "NewPageCB",
                     "Données vers Tavelmor", "Où les données vont dans Tavelmor");
  auto* gd = new QGridLayout(dest);
  NewPageCB = new QButtonGroup(this);
  // Button ids are the indexes 0..3, which are also the stored destination values; id 3 is the
  // per-channel grid.
  const char* choix[] = {"Nouveau &fichier", "Nouvelle &page", "Nouvelle &colonne",
                         "&Une page par grandeur"};
  const char* descriptions[] = {"Les données ouvrent un nouveau fichier",
                                "Les données forment une nouvelle page",
                                "Les données s'ajoutent en colonnes à la page",
                                "Une page par grandeur, avec une constante par page"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QRadioButton(choix[i], dest);
    b->setObjectName(QString("NewPageCB%1").arg(i));
    b->setAccessibleName(QString(choix[i]).remove('&'));
    b->setAccessibleDescription(descriptions[i]);
    NewPageCB->addButton(b, i);
    // i % 2 gives the row and i / 2 the column, so buttons 0 and 1 fill the first column and 2 and
    // 3 the second.
    gd->addWidget(b, i % 2, i / 2);  // two columns, filled down
  }
  // A click shows or hides the grid for the destination chosen.
  connect(NewPageCB, &QButtonGroup::idClicked, this, [this](int d) { montreDestination(d); });
  v->addWidget(dest);

  auto* param = nomme(new QGroupBox("Paramètres", this), "ParametresGB", "Paramètres",
                      "Constante de la page");
  auto* f = new QFormLayout(param);
  NomEdit = nomme(new QLineEdit(param), "NomEdit", "Nom", "Nom de la constante");
  UniteEdit = nomme(new QLineEdit(param), "UniteEdit", "Unité", "Unité de la constante");
  SignifEdit = nomme(new QLineEdit(param), "SignifEdit", "Signif", "Signification de la constante");
  ValeurEdit = nomme(new QLineEdit(param), "ValeurEdit", "Valeur", "Valeur de la constante");
  f->addRow("No&m", NomEdit);
  f->addRow("U&nité", UniteEdit);
  f->addRow("&Signif", SignifEdit);
  f->addRow("&Valeur", ValeurEdit);
  // Column 0 holds a channel name and column 1 its value.
  GridEdit = nomme(new QTableWidget(0, 2, param), "GridEdit", "Valeurs par page",
                   "Une valeur de la constante pour chaque grandeur");
  GridEdit->setHorizontalHeaderLabels({"Variable", "Valeur param."});
  GridEdit->verticalHeader()->hide();
  GridEdit->setColumnWidth(0, 70);
  GridEdit->setColumnWidth(1, 100);
  // The minimum width leaves room for both columns plus 24 px of margin.
  GridEdit->setMinimumWidth(70 + 100 + 24);
  GridEdit->setMinimumHeight(140);
  f->addRow(GridEdit);
  v->addWidget(param);

  auto* boutons = new QDialogButtonBox(this);
  auto* ok = nomme(boutons->addButton("&OK", QDialogButtonBox::AcceptRole), "OKBtn", "OK",
                   "Envoie les données à Tavelmor");
  auto* abandon = nomme(boutons->addButton("&Abandon", QDialogButtonBox::RejectRole), "AbandonBtn",
                        "Abandon", "Ferme sans envoyer les données");
  auto* aide = nomme(boutons->addButton("Aide", QDialogButtonBox::HelpRole), "AideBtn", "Aide",
                     "Aide de cette fenêtre");
  ok->setDefault(true);
  // This removes any connection from the box to the dialog, so only the three button connections
  // below act: OK goes through the number check in OKBtnClick rather than straight to accept.
  disconnect(boutons, nullptr, this, nullptr);
  connect(ok, &QPushButton::clicked, this, [this] { OKBtnClick(); });
  connect(abandon, &QPushButton::clicked, this, &TConstanteDlg::reject);
  // Help is only signalled; what it shows is up to the receiver.
  connect(aide, &QPushButton::clicked, this, [this] { emit aideDemandee(); });
  v->addWidget(boutons);
}

void TConstanteDlg::montreDestination(int d) {
  // Checking the button here keeps the radio buttons right when called from remplit, not only
  // after a click.
  NewPageCB->button(d)->setChecked(true);
  const bool grille = d == 3;
  GridEdit->setVisible(grille);
  ValeurEdit->setVisible(!grille);
  // The value's form label is hidden along with its field, so no empty row label is left.
  if (auto* f = qobject_cast<QFormLayout*>(ValeurEdit->parentWidget()->layout()))
    if (QWidget* l = f->labelForField(ValeurEdit)) l->setVisible(!grille);
}

void TConstanteDlg::remplit() {
  const TinfosEchange& i = echange_.infos;
  const TconstantePage& p = echange_.page;
  EditComm->setText(q(i.commentaire));
  NomEdit->setText(q(i.nomConstante));
  UniteEdit->setText(q(i.uniteConstante));
  SignifEdit->setText(q(p.SignifEdit));
  ValeurEdit->setText(q(p.ValeurEdit));
  std::vector<int> voies;
  // Only active slots from 2 up get a row. Stored values are matched to rows by position, so row r
  // takes p.GridEdit[r], and rows beyond the stored list start empty.
  for (int slot : echange::slotsActifs(graphe_))
    if (slot >= 2) voies.push_back(slot);
  GridEdit->setRowCount(int(voies.size()));
  for (int r = 0; r < int(voies.size()); ++r) {
    auto* nom = new QTableWidgetItem(q(graphe_.voie(voies[std::size_t(r)])->nom));
    // Channel names are read-only; only the value column can be edited.
    nom->setFlags(nom->flags() & ~Qt::ItemIsEditable);
    GridEdit->setItem(r, 0, nom);
    const std::string valeur = std::size_t(r) < p.GridEdit.size() ? p.GridEdit[std::size_t(r)] : "";
    GridEdit->setItem(r, 1, new QTableWidgetItem(q(valeur)));
  }
  const int d = echange_.infos.destination;
  // A stored destination outside 0..3 falls back to 0, the new-file choice.
  montreDestination(d >= 0 && d <= 3 ? d : 0);
}

bool TConstanteDlg::execute() {
  remplit();
  EditComm->setFocus();
  // The signal is emitted after filling and focusing and before exec, so a receiver sees the
  // contents as they will show.
  emit ouvert(this);
  traceProgramme("tavelmor: dialogue page");
  return exec() == QDialog::Accepted;
}

void TConstanteDlg::prendChamps() {
  echange_.infos.nomConstante = s(NomEdit->text());
  echange_.infos.uniteConstante = s(UniteEdit->text());
  // The dialog keeps the rest of what was typed, whichever way it closes.
  TconstantePage& p = echange_.page;
  p.NomEdit = echange_.infos.nomConstante;
  p.UniteEdit = echange_.infos.uniteConstante;
  p.SignifEdit = s(SignifEdit->text());
  p.ValeurEdit = s(ValeurEdit->text());
  p.GridEdit.clear();
  for (int r = 0; r < GridEdit->rowCount(); ++r) {
    const QTableWidgetItem* it = GridEdit->item(r, 1);
    // A cell never set gives an empty string, keeping one entry per row.
    p.GridEdit.push_back(it ? s(it->text()) : std::string());
  }
  // remplit always checks one button of the exclusive group, so this is 0..3 here.
  echange_.infos.destination = NewPageCB->checkedId();
}

void TConstanteDlg::OKBtnClick() {
  prendChamps();
  // The value is checked after prendChamps, so a badly written number still leaves every field
  // saved in the exchange.
  std::string valeur = s(ValeurEdit->text());
  enleveBlancs(valeur);
  // Blanks are removed first, and an empty value passes. The check applies only while the single
  // value field is shown, not for the per-channel grid. A valeurAbsente result from lireNombre
  // marks text that is not a number.
  if (!valeur.empty() && ValeurEdit->isVisibleTo(this) && lireNombre(valeur) == valeurAbsente) {
    traceProgramme(QString("tavelmor: ") + texteNombreMalEcrit);
    QMessageBox::critical(this, "Erreur", texteNombreMalEcrit);
    ValeurEdit->setFocus();
    return;
  }
  // The comment is stored only here, on an accepted OK.
  echange_.infos.commentaire = s(EditComm->text());
  accept();
}

void TConstanteDlg::reject() {
  // "&Abandon", Escape or the title bar: the name and unit typed stay, the
  // comment does not.
  prendChamps();
  QDialog::reject();
}
