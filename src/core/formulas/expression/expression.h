#pragma once
// The analog output's expression language: a text such as 2*V1[i]-V2[i]
// compiled into a tree of elements, then evaluated for every sample of the
// last sweep. Quantities are the five measured channels under their
// symbols, "SA" and the sample index "i".

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/channels/model/vecteur.h"
#include "core/channels/units/unite.h"

enum CodeElement { Operateur, Fonction, Nombre, Grandeur, GrandeurIndicee };

enum CodeFonction {
  absolue, signe, echelon, oppose, inverse, ArcTangente, entier, carre, racine, exponentielle,
  lognep, logdec, sinus, cosinus, tangente, FonctInconnue
};

class Tgrandeur;

struct Telement {
  CodeElement TypeElement = Nombre;
  char CodeOp = '+';
  Telement* OperG = nullptr;
  Telement* OperD = nullptr;
  CodeFonction CodeF = FonctInconnue;
  double (*AdresseF)(double) = nullptr;
  Telement* Operand = nullptr;
  double ValeurE = 0;
  Tgrandeur* Pvariab = nullptr;
  Telement* IndexLigne = nullptr;
  double Numero = 0;
  // An index written i, i+k or i-k with k a number, read without
  // evaluating its expression: the sample's index plus decalage.
  bool indexI = false;
  double decalage = 0;
};

// One step of the tree laid out flat for evaluation: the sweep's thousands
// of samples run through this list with a small stack instead of walking
// the tree.
struct Tinstruction {
  enum Genre : unsigned char { constante, grandeur, indiceI, indice, fonction, operateur } genre;
  char op = 0;
  double valeur = 0;             // constante; the offset of indiceI
  const Tgrandeur* q = nullptr;  // grandeur, indiceI, indice
  Telement* element = nullptr;   // indice (its Numero), fonction
};

// The compiled tree: its root and the nodes it owns (the shared constants
// 0, 1, 2 and pi belong to no tree), and the same laid out flat.
struct TarbreExpression {
  Telement* racine = nullptr;
  std::vector<std::unique_ptr<Telement>> noeuds;
  std::vector<Tinstruction> programme;
  int pile = 0;  // stack the programme needs
};

class Tgrandeur : public Tunite {
 public:
  Tgrandeur() = default;
  void init(const std::string& N);

  double valeurCourante = 0;
  std::string expression;
  TarbreExpression calcul;
  TVecteur valeur;
};

// The seven named quantities ("VA".."VE", "SA", "i"), the error text of the
// last compilation or evaluation and the number of points evaluated.
struct TcontexteExpression {
  TcontexteExpression();
  std::array<Tgrandeur, 7> grandeurs;
  std::string erreur;
  int nbrePoints = 0;  // at most tailleVecteur
};

// Compiles g.expression into g.calcul; false with the message in c.erreur
// (the tree left empty).
bool compileF(Tgrandeur& g, TcontexteExpression& c);
// g.valeur[i] for i in 0..nbrePoints-1; quantities 0..5 take their own
// valeur[i], "i" takes i. A sample whose evaluation fails is 0.
void calcColonne(Tgrandeur& g, TcontexteExpression& c);

// The shared constant node of pi (tests recognise it).
const Telement* noeudPi();
// The name a function is written with ("SQRT").
const char* nomFonction(CodeFonction f);
