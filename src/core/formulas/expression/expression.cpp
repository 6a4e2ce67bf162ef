/*
 * Turns a formula text over six columns (VA to VE and SA) and the row index i into an evaluation
 * tree, then into a postfix program run once per row to fill a quantity's column. compileF drives
 * a recursive-descent Compilateur that reads one unit ahead and builds nodes on an explicit stack,
 * folding a few constant cases as it goes. aplatit then lays the tree out in postfix order and
 * measures the stack it needs. calcColonne runs that program for every row with a stack of that
 * size, turning any failed or non-finite sample into 0 and putting the error text in the context.
 * The tree owns its nodes, except the shared constants 0, 1, 2 and pi.
 */
#include "core/formulas/expression/expression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/numbers/nombres.h"

namespace {

double fAbs(double x) { return std::fabs(x); }
double fSigne(double x) { return x >= 0 ? 1 : -1; }
double fEchelon(double x) { return x >= 0 ? 1 : 0; }
double fOppose(double x) { return -x; }
double fInverse(double x) { return 1 / x; }
double fAtan(double x) { return std::atan(x); }
double fEntier(double x) {
  const double f = std::floor(x);
  // A floor outside the 32-bit integer range is an error, and so is NaN, which fails both tests;
  // calcColonne catches it and sets that sample to 0.
  if (!(f >= -2147483648.0 && f <= 2147483647.0)) throw std::domain_error("Erreur de calcul");
  return f;
}
double fCarre(double x) { return x * x; }
double fRacine(double x) { return std::sqrt(x); }
double fExp(double x) { return std::exp(x); }
double fLn(double x) { return std::log(x); }
double fLog(double x) { return std::log10(x); }
double fSin(double x) { return std::sin(x); }
double fCos(double x) { return std::cos(x); }
double fTan(double x) { return std::tan(x); }
// Entry for an unknown function code: gives NaN.
double fInconnue(double) { return std::numeric_limits<double>::quiet_NaN(); }

struct Tfonction {
  CodeFonction code;
  const char* nom;
  double (*f)(double);
};
// fonction and nomFonction index this table by code, so the entries must stay in the order of the
// CodeFonction values; facteur never matches the last one, whose name is empty.
constexpr Tfonction fonctions[] = {
    {absolue, "ABS", fAbs},       {signe, "SIGN", fSigne},     {echelon, "ECH", fEchelon},
    {oppose, "OPP", fOppose},     {inverse, "INV", fInverse},  {ArcTangente, "ATAN", fAtan},
    {entier, "INT", fEntier},     {carre, "SQR", fCarre},      {racine, "SQRT", fRacine},
    {exponentielle, "EXP", fExp}, {lognep, "LN", fLn},         {logdec, "LOG", fLog},
    {sinus, "SIN", fSin},         {cosinus, "COS", fCos},      {tangente, "TAN", fTan},
    {FonctInconnue, "", fInconnue},
};

Telement constante(double v) {
  Telement e;
  e.TypeElement = Nombre;
  e.ValeurE = v;
  return e;
}
// Static nodes shared by every tree; they are in no tree's node list and outlive every tree.
Telement zero = constante(0), un = constante(1), deux = constante(2),
         pi = constante(std::numbers::pi);

struct Erreur {
  std::string message;
};

// Limit of the node stack while compiling; a deeper need fails with "Trop complexe".
constexpr std::size_t pileMax = 128;
// Brackets nest no deeper than the stack is tall: a text of 10000 "("
// must not run the machine's own stack out.
constexpr int imbricationMax = 128;

class Compilateur {
 public:
  // Keeps references to the text, the context and the tree, which must outlive the compiler; every
  // node it makes goes into the tree's list.
  Compilateur(const std::string& texte, TcontexteExpression& c, TarbreExpression& arbre)
      : t_(texte), c_(c), arbre_(arbre) {}

  // Reads the first unit, parses one expression and requires that it used the whole text, so "2 3"
  // fails here with the 3 still unread. The single node left on the stack is the root.
  Telement* compile() {
    lit();
    expression();
    if (u_ != Unite::fin) throw Erreur{"Erreur de syntaxe"};
    return depile();
  }

 private:
  enum class Unite { fin, symbole, nom, nombre };

  // Reads the next unit into u_ and texte_ and moves p_ past it. Only spaces are skipped, so a tab
  // is a forbidden character.
  void lit() {
    while (p_ < t_.size() && t_[p_] == ' ') ++p_;
    texte_.clear();
    if (p_ >= t_.size()) {
      u_ = Unite::fin;
      return;
    }
    const char ch = t_[p_];
    if (std::string_view("()*+,-./[]^").find(ch) != std::string_view::npos) {
      u_ = Unite::symbole;
      texte_ = std::string(1, ch);
      ++p_;
      return;
    }
    const auto lettre = [](char x) { return (x >= 'A' && x <= 'Z') || (x >= 'a' && x <= 'z'); };
    const auto chiffre = [](char x) { return x >= '0' && x <= '9'; };
    // A name starts with a letter and goes on with letters and digits, up to 16 characters.
    if (lettre(ch)) {
      while (p_ < t_.size() && (lettre(t_[p_]) || chiffre(t_[p_]))) texte_ += t_[p_++];
      if (texte_.size() > 16) throw Erreur{"Trop long"};
      u_ = Unite::nom;
      return;
    }
    // A number starts with a digit and may have a fraction and an exponent; "." alone is a symbol,
    // so ".5" is a syntax error.
    if (chiffre(ch)) {
      while (p_ < t_.size() && chiffre(t_[p_])) texte_ += t_[p_++];
      if (p_ < t_.size() && t_[p_] == '.') {
        texte_ += t_[p_++];
        while (p_ < t_.size() && chiffre(t_[p_])) texte_ += t_[p_++];
      }
      // The exponent is taken only when a digit follows the E and its optional sign: "2e" reads as
      // 2 followed by the name e, while "2e-3" is one number.
      if (p_ < t_.size() && (t_[p_] == 'E' || t_[p_] == 'e')) {
        std::size_t q = p_ + 1;
        if (q < t_.size() && (t_[q] == '+' || t_[q] == '-')) ++q;
        if (q < t_.size() && chiffre(t_[q])) {
          texte_ += t_.substr(p_, q - p_);
          p_ = q;
          while (p_ < t_.size() && chiffre(t_[p_])) texte_ += t_[p_++];
        }
      }
      u_ = Unite::nombre;
      return;
    }
    throw Erreur{"Caract\u00e8re interdit"};
  }
  bool est(const char* s) const { return u_ == Unite::symbole && texte_ == s; }

  Telement* nouveau() {
    arbre_.noeuds.push_back(std::make_unique<Telement>());
    return arbre_.noeuds.back().get();
  }
  // A stack deeper than pileMax fails with "Trop complexe" rather than growing.
  void empile(Telement* e) {
    if (pile_.size() >= pileMax) throw Erreur{"Trop complexe"};
    pile_.push_back(e);
  }
  Telement* depile() {
    if (pile_.empty()) throw Erreur{"Erreur interne"};
    Telement* e = pile_.back();
    pile_.pop_back();
    return e;
  }
  // Shared nodes for the numbers 0, 1 and 2.
  Telement* nombre(double v) {
    if (v == 0) return &zero;
    if (v == 1) return &un;
    if (v == 2) return &deux;
    Telement* e = nouveau();
    e->TypeElement = Nombre;
    e->ValeurE = v;
    return e;
  }
  Telement* fonction(CodeFonction f, Telement* x) {
    Telement* e = nouveau();
    e->TypeElement = Fonction;
    e->CodeF = f;
    // Looks the function up by its code, so the code is also its position in the table.
    e->AdresseF = fonctions[f].f;
    e->Operand = x;
    return e;
  }
  // Marks an index that is exactly i, or i plus or minus a constant, as a row offset that execute
  // reads directly: VA[i-1] gives decalage -1 and VA[i+2] gives 2. Slot 6 of the context is the
  // quantity i.
  void marqueIndexI(Telement* e) const {
    const Telement* x = e->IndexLigne;
    const Tgrandeur* i = &c_.grandeurs[6];
    if (!x) return;
    if (x->TypeElement == Grandeur && x->Pvariab == i) {
      e->indexI = true;
    } else if (x->TypeElement == Operateur && (x->CodeOp == '+' || x->CodeOp == '-') &&
               x->OperG->TypeElement == Grandeur && x->OperG->Pvariab == i &&
               x->OperD->TypeElement == Nombre) {
      e->indexI = true;
      e->decalage = x->CodeOp == '+' ? x->OperD->ValeurE : -x->OperD->ValeurE;
    }
  }
  // True only for an operator whose two operands are plain numbers, the one case operateur folds.
  static bool nombres(const Telement* e) {
    return e->TypeElement == Operateur && e->OperG->TypeElement == Nombre && e->OperD->TypeElement == Nombre;
  }
  // The operator on the two top nodes of the stack.
  void operateur(char op) {
    Telement* d = depile();
    Telement* g = depile();
    // Folds a right operand such as (1/2) or (3+4) to its value; the left operand is never folded.
    // x^(1/2) becomes the square root of x, and x^(4/2) becomes the square, since 2 maps to the
    // shared node.
    if (nombres(d)) {
      const double v = evalueNoeud(d, 0);
      if (op == '^' && v == 0.5) {
        empile(fonction(racine, g));
        return;
      }
      d = nombre(v);
    }
    if (op == '^' && d == &deux) {
      empile(fonction(carre, g));
      return;
    }
    Telement* e = nouveau();
    e->TypeElement = Operateur;
    e->CodeOp = op;
    e->OperG = g;
    e->OperD = d;
    empile(e);
  }

  // Each nested expression counts one level, whether a bracket, a function argument or an index,
  // so a text of many "(" stops at imbricationMax.
  void expression() {
    if (++profondeur_ > imbricationMax) throw Erreur{"Trop complexe"};
    bool moins = false;
    // A leading sign applies to the whole first term: -2*3 is the opposite of 2*3, and -x^2 the
    // opposite of x^2.
    if (est("+") || est("-")) {
      moins = est("-");
      lit();
    }
    terme();
    if (moins) empile(fonction(oppose, depile()));
    // Evaluates from left to right, so a-b-c is (a-b)-c.
    while (est("+") || est("-")) {
      const char op = texte_[0];
      lit();
      terme();
      operateur(op);
    }
    --profondeur_;
  }
  void terme() {
    puissance();
    while (est("*") || est("/")) {
      const char op = texte_[0];
      lit();
      puissance();
      operateur(op);
    }
  }
  void puissance() {
    facteur();
    // Powers chain from the left, so 2^3^2 is (2^3)^2 = 64. A sign is allowed right after ^, as in
    // x^-1.
    while (est("^")) {
      lit();
      bool moins = false;
      if (est("+") || est("-")) {
        moins = est("-");
        lit();
      }
      facteur();
      if (moins) empile(fonction(oppose, depile()));
      operateur('^');
    }
  }
  void facteur() {
    switch (u_) {
      case Unite::fin:
        throw Erreur{"Expression vide"};
      case Unite::nom: {
        const std::string nom = texte_;
        // Only these two spellings name pi, and they are matched before functions and quantities.
        if (nom == "pi" || nom == "Pi") {
          lit();
          empile(&pi);
          return;
        }
        // Function names match in any case and must be followed by a bracketed argument, so "sin
        // x" fails.
        std::string haut = nom;
        for (char& x : haut) x = char(std::toupper(static_cast<unsigned char>(x)));
        for (const Tfonction& f : fonctions) {
          if (f.code == FonctInconnue || haut != f.nom) continue;
          lit();
          if (!est("(")) throw Erreur{"Erreur de syntaxe"};
          lit();
          expression();
          if (!est(")")) throw Erreur{"Manque )"};
          lit();
          empile(fonction(f.code, depile()));
          return;
        }
        // Quantity names match the context's names with case taken into account.
        for (Tgrandeur& q : c_.grandeurs) {
          if (q.nom != nom) continue;
          lit();
          Telement* e = nouveau();
          e->Pvariab = &q;
          if (!est("[")) {
            e->TypeElement = Grandeur;
            empile(e);
            return;
          }
          lit();
          e->TypeElement = GrandeurIndicee;
          expression();
          if (!est("]")) throw Erreur{"Manque ] : Y0[i]"};
          lit();
          Telement* index = depile();
          // A constant index such as VA[3] is kept in Numero; any other index node is evaluated
          // for each row.
          if (index->TypeElement == Nombre) e->Numero = index->ValeurE;
          else e->IndexLigne = index;
          marqueIndexI(e);
          empile(e);
          return;
        }
        throw Erreur{"Erreur de syntaxe"};
      }
      case Unite::nombre: {
        // lireNombre converts the characters lit collected.
        const double v = lireNombre(texte_);
        lit();
        empile(nombre(v));
        return;
      }
      case Unite::symbole:
        // Any symbol other than "(" here, such as "*" or ")", is a syntax error.
        if (!est("(")) throw Erreur{"Erreur de syntaxe"};
        lit();
        expression();
        if (!est(")")) throw Erreur{"Manque )"};
        lit();
        return;
    }
  }

 public:
  // Evaluates a subtree directly for row i of n rows; compiling uses it with n = 0 to fold
  // constant operands.
  static double evalueNoeud(Telement* e, int n, int i = 0);

 private:
  const std::string& t_;
  TcontexteExpression& c_;
  TarbreExpression& arbre_;
  std::size_t p_ = 0;
  Unite u_ = Unite::fin;
  std::string texte_;
  std::vector<Telement*> pile_;
  int profondeur_ = 0;
};

double Compilateur::evalueNoeud(Telement* e, int n, int i) {
  switch (e->TypeElement) {
    case Operateur: {
      const double g = evalueNoeud(e->OperG, n, i);
      const double d = evalueNoeud(e->OperD, n, i);
      switch (e->CodeOp) {
        case '+': return g + d;
        case '-': return g - d;
        case '*': return g * d;
        case '/': return g / d;
        default: return std::pow(g, d);
      }
    }
    case Fonction: {
      const double x = evalueNoeud(e->Operand, n, i);
      // A NaN argument gives 0 instead of calling the function.
      if (std::isnan(x)) return 0;
      return e->AdresseF(x);
    }
    case Nombre:
      return e->ValeurE;
    case Grandeur:
      return e->Pvariab->valeurCourante;
    case GrandeurIndicee: {
      // Stores the computed index in the node, so Numero changes with each evaluation.
      if (e->indexI) e->Numero = i + e->decalage;
      else if (e->IndexLigne) e->Numero = evalueNoeud(e->IndexLigne, n, i);
      const double x = e->Numero;
      // An index not strictly between -1 and n reads as 0, and the test is written to reject NaN
      // too. Only a non-whole index goes through arrondiEntier, and the second test keeps k within
      // the column whatever that returns.
      if (!(x > -1 && x < n)) return 0;
      // The usual index is whole already: no rounding to do.
      const auto entierX = static_cast<std::int64_t>(x);
      const std::int64_t k = double(entierX) == x ? entierX : arrondiEntier(x);
      if (k < 0 || k >= n) return 0;
      const double* v = e->Pvariab->valeur.donnees();
      // A column with no data reads as 0.
      return v ? v[k] : 0;
    }
  }
  return 0;
}

// The tree in postfix order; returns the stack depth it needs.
int aplatit(Telement* e, std::vector<Tinstruction>& p) {
  switch (e->TypeElement) {
    case Operateur: {
      const int g = aplatit(e->OperG, p);
      const int d = aplatit(e->OperD, p);
      p.push_back({Tinstruction::operateur, e->CodeOp, 0, nullptr, e});
      // The left result stays on the stack while the right one is computed, hence d + 1. For
      // a+b*c, b*c needs 2, so the whole needs max(1, 3) = 3.
      return std::max(g, d + 1);
    }
    case Fonction: {
      const int a = aplatit(e->Operand, p);
      p.push_back({Tinstruction::fonction, 0, 0, nullptr, e});
      // A function replaces the top value in place and needs no extra room.
      return a;
    }
    case Nombre:
      p.push_back({Tinstruction::constante, 0, e->ValeurE, nullptr, e});
      return 1;
    case Grandeur:
      p.push_back({Tinstruction::grandeur, 0, 0, e->Pvariab, e});
      return 1;
    case GrandeurIndicee:
      if (e->indexI) {
        // The flag says the offset is whole and under 1e9 in size, so execute can add it to i as
        // an int.
        const bool entier = std::fabs(e->decalage) < 1e9 && e->decalage == std::trunc(e->decalage);
        p.push_back({Tinstruction::indiceI, char(entier), e->decalage, e->Pvariab, e});
        return 1;
      }
      if (e->IndexLigne) {
        const int a = aplatit(e->IndexLigne, p);
        // op 1 means the index is computed on the stack just before; op 0 means the constant index
        // is already in Numero.
        p.push_back({Tinstruction::indice, 1, 0, e->Pvariab, e});
        return a;
      }
      p.push_back({Tinstruction::indice, 0, 0, e->Pvariab, e});
      return 1;
  }
  return 1;
}

// Applies the same bounds and rounding rule as the indexed case of evalueNoeud.
double lit(const Tgrandeur* q, double x, int n) {
  if (!(x > -1 && x < n)) return 0;
  const auto entierX = static_cast<std::int64_t>(x);
  const std::int64_t k = double(entierX) == x ? entierX : arrondiEntier(x);
  if (k < 0 || k >= n) return 0;
  const double* v = q->valeur.donnees();
  return v ? v[k] : 0;
}

// pile must hold at least a.pile values. h is the number in use, and the program leaves the result
// in pile[0].
double execute(const TarbreExpression& a, double* pile, int n, int i) {
  int h = 0;
  for (const Tinstruction& x : a.programme) {
    switch (x.genre) {
      case Tinstruction::constante:
        pile[h++] = x.valeur;
        break;
      case Tinstruction::grandeur:
        pile[h++] = x.q->valeurCourante;
        break;
      case Tinstruction::indiceI: {
        // Whole offsets (i-1, i+2) index without any conversion.
        if (x.op) {
          const int k = i + static_cast<int>(x.valeur);
          const double* v = x.q->valeur.donnees();
          pile[h++] = k >= 0 && k < n && v ? v[k] : 0;
        } else {
          pile[h++] = lit(x.q, i + x.valeur, n);
        }
        break;
      }
      case Tinstruction::indice:
        // A computed index is popped and written into the node's Numero, and the value read at it
        // takes its place.
        if (x.op) x.element->Numero = pile[--h];
        pile[h++] = lit(x.q, x.element->Numero, n);
        break;
      case Tinstruction::fonction: {
        const double v = pile[h - 1];
        pile[h - 1] = std::isnan(v) ? 0 : x.element->AdresseF(v);
        break;
      }
      case Tinstruction::operateur: {
        // Pops the right operand and combines it into the left one in place.
        const double d = pile[--h];
        double& g = pile[h - 1];
        switch (x.op) {
          case '+': g += d; break;
          case '-': g -= d; break;
          case '*': g *= d; break;
          case '/': g /= d; break;
          default: g = std::pow(g, d); break;
        }
        break;
      }
    }
  }
  return pile[0];
}

}  // namespace

// Resets the quantity with Init before naming it.
void Tgrandeur::init(const std::string& N) {
  Init();
  nom = N;
}

TcontexteExpression::TcontexteExpression() {
  // Order matters: slots 0 to 5 are the columns calcColonne reads, and slot 6 is the row index i
  // that marqueIndexI looks for.
  const char* noms[] = {"VA", "VB", "VC", "VD", "VE", "SA", "i"};
  for (std::size_t k = 0; k < grandeurs.size(); ++k) grandeurs[k].init(noms[k]);
}

bool compileF(Tgrandeur& g, TcontexteExpression& c) {
  // The old program and error are cleared first, so a failed compile leaves no program and
  // calcColonne fills zeros.
  g.calcul = {};
  c.erreur.clear();
  std::string texte = g.expression;
  if (texte.find_first_not_of(' ') == std::string::npos) {
    c.erreur = "Expression vide";
    return false;
  }
  TarbreExpression arbre;
  try {
    Compilateur comp(texte, c, arbre);
    arbre.racine = comp.compile();
  } catch (const Erreur& e) {
    c.erreur = e.message;
    return false;
  }
  // The tree is flattened only after a successful parse, and the stack depth it needs is kept with
  // it.
  arbre.pile = aplatit(arbre.racine, arbre.programme);
  g.calcul = std::move(arbre);
  return true;
}

void calcColonne(Tgrandeur& g, TcontexteExpression& c) {
  // The row count is clamped to 0..tailleVecteur.
  const int n = std::clamp(c.nbrePoints, 0, int(tailleVecteur));
  double* sortie = g.valeur.data();
  if (!g.calcul.racine) {
    c.erreur = "erFonctionNil";
    for (int i = 0; i < n; ++i) sortie[i] = 0;
    return;
  }
  // At least one slot, so the stack is never empty.
  std::vector<double> pile(std::size_t(std::max(g.calcul.pile, 1)));
  // The quantities' current values matter only to a quantity named without
  // an index.
  bool courantes = false;
  // Rows update the current values only when the program reads a quantity without an index.
  for (const Tinstruction& x : g.calcul.programme) courantes |= x.genre == Tinstruction::grandeur;
  std::array<const double*, 6> colonnes{};
  for (std::size_t k = 0; k < 6; ++k) colonnes[k] = c.grandeurs[k].valeur.donnees();
  for (int i = 0; i < n; ++i) {
    if (courantes) {
      // A column with no data gives 0, and the current value of i is the row number.
      for (std::size_t k = 0; k < 6; ++k) c.grandeurs[k].valeurCourante = colonnes[k] ? colonnes[k][i] : 0;
      c.grandeurs[6].valeurCourante = i;
    }
    try {
      const double v = execute(g.calcul, pile.data(), n, i);
      // A division by zero or a logarithm of a negative number is a failed
      // sample, as a math error would be.
      if (!std::isfinite(v)) throw std::domain_error("Erreur de calcul");
      sortie[i] = v;
    } catch (const std::exception& e) {
      sortie[i] = 0;
      c.erreur = e.what();
    }
  }
}

const Telement* noeudPi() { return &pi; }

// Indexes the table by code, so its order must match the codes.
const char* nomFonction(CodeFonction f) { return fonctions[f].nom; }
