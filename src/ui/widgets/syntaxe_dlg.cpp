#include "ui/widgets/syntaxe_dlg.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* lignes[] = {
    "Syntaxe",
    "    opérateurs : + , - , * , / , ^ , MOD, DIV",
    "",
    "    COS, SIN, SINH, COSH, TAN, COTAN, ARCTAN, ARG,",
    "",
    "    EXP, LN, LOG, LOG2, LOGN,",
    "",
    "    SQRT, SQR, POWER, INTPOWER,",
    "",
    "    MIN, MAX, ABS, TRUNC, INT, CEIL, FLOOR, ",
    "",
    "    HEAV : heav(x) =1 si x=>0 et =0 sinon",
    "    SIGN  : sign(x) = 1 pour x>1, 0 pour x=0, -1 pour x<0",
    "    ZERO : zero(x) = 0 for pour x=0, 1 sinon",
    "    PH : ph(x) = x - 2*pi*round(x/2/pi)",
    "    RND rnd(x) = valeur aléatoire entre 0 et x",
    "    RANDOM : random(X) = valeur aléatoire entre 0 et 1",
};

}  // namespace

QDialog* creeSyntaxe(QWidget* parent) {
  auto* d = new QDialog(parent);
  d->setObjectName("SyntaxeDlg");
  d->setWindowTitle("Syntaxe");
  d->setAccessibleName("Syntaxe");
  d->setAccessibleDescription("Opérateurs et fonctions des formules");
  auto* v = new QVBoxLayout(d);
  QStringList texte;
  for (const char* l : lignes) texte << QString::fromUtf8(l);
  auto* memo = new QLabel(texte.join('\n'), d);
  memo->setObjectName("Memo");
  memo->setAccessibleName("Syntaxe");
  memo->setAccessibleDescription(texte.join('\n'));
  memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  memo->setFocusPolicy(Qt::StrongFocus);
  memo->setFont(QFont("Monospace"));
  v->addWidget(memo);
  auto* fermer = new QPushButton("&Fermer", d);
  fermer->setObjectName("FermerBtn");
  fermer->setAccessibleName("Fermer");
  fermer->setAccessibleDescription("Ferme l'aide sur la syntaxe");
  fermer->setDefault(true);
  QObject::connect(fermer, &QPushButton::clicked, d, &QDialog::accept);
  v->addWidget(fermer, 0, Qt::AlignRight);
  return d;
}

void montreSyntaxe(QWidget* parent) {
  QDialog* d = creeSyntaxe(parent);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->exec();
}
