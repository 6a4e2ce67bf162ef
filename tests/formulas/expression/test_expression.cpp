// The analog output's expression language: what each text compiles to, the
// messages of bad texts, and the evaluation over a sweep.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/formulas/expression/expression.h"

namespace {

// compile gives the root node, or null when compileF refuses the text; erreur checks that the text
// is refused and leaves no root, and returns the message left in the context.
struct Expression : ::testing::Test {
  TcontexteExpression c;
  Tgrandeur g;
  Telement* compile(const std::string& texte) {
    g.expression = texte;
    return compileF(g, c) ? g.calcul.racine : nullptr;
  }
  std::string erreur(const std::string& texte) {
    g.expression = texte;
    EXPECT_FALSE(compileF(g, c)) << texte;
    EXPECT_EQ(g.calcul.racine, nullptr);
    return c.erreur;
  }
};

TEST_F(Expression, TheKindsOfNodes) {
  Telement* e = compile("VA[i]");
  ASSERT_NE(e, nullptr);
  // A variable index keeps its expression in IndexLigne; a constant index such as 10 goes in
  // Numero, with no IndexLigne.
  EXPECT_EQ(e->TypeElement, GrandeurIndicee);
  ASSERT_NE(e->IndexLigne, nullptr);
  EXPECT_EQ(e->IndexLigne->TypeElement, Grandeur);
  e = compile("VA[10]");
  EXPECT_EQ(e->TypeElement, GrandeurIndicee);
  EXPECT_EQ(e->IndexLigne, nullptr);
  EXPECT_EQ(e->Numero, 10);
  e = compile("VA");
  EXPECT_EQ(e->TypeElement, Grandeur);
  // In a fresh context the name VA refers to the first quantity.
  EXPECT_EQ(e->Pvariab, &c.grandeurs[0]);

  // An exponent of 2 or (1/2) becomes a single function node; any other exponent, such as 0.5,
  // stays the ^ operator.
  e = compile("VA^2");
  EXPECT_EQ(e->TypeElement, Fonction);
  EXPECT_EQ(e->CodeF, carre);
  e = compile("VA^(1/2)");
  EXPECT_EQ(e->CodeF, racine);
  e = compile("VA^0.5");
  EXPECT_EQ(e->TypeElement, Operateur);
  EXPECT_EQ(e->CodeOp, '^');

  EXPECT_EQ(compile("sin(VA)")->CodeF, sinus);
  EXPECT_EQ(compile("SIN(VA)")->CodeF, sinus);
  // pi and Pi give one shared node; PI is refused.
  EXPECT_EQ(compile("pi"), noeudPi());
  EXPECT_EQ(compile("Pi"), noeudPi());
  EXPECT_EQ(erreur("PI"), "Erreur de syntaxe");

  // A leading minus applies after ^: -VA^2 is the opposite of VA squared, and after ^ a minus
  // applies to the right operand alone.
  e = compile("-VA^2");
  EXPECT_EQ(e->CodeF, oppose);
  EXPECT_EQ(e->Operand->CodeF, carre);
  e = compile("2^-1");
  EXPECT_EQ(e->CodeOp, '^');
  EXPECT_EQ(e->OperD->CodeF, oppose);
  EXPECT_EQ(e->OperD->Operand->ValeurE, 1);
}

TEST_F(Expression, MessagesOfBadTexts) {
  // 17 characters are refused as too long, while 16 still make a name.
  EXPECT_EQ(erreur("abcdefghijklmnopq"), "Trop long");
  EXPECT_EQ(erreur("VA;"), "Caract\u00e8re interdit");
  EXPECT_EQ(erreur("(VA"), "Manque )");
  EXPECT_EQ(erreur("VA[i"), "Manque ] : Y0[i]");
  EXPECT_EQ(erreur(""), "Expression vide");
  EXPECT_EQ(erreur("   "), "Expression vide");
  EXPECT_EQ(erreur("VA+"), "Expression vide");
  EXPECT_EQ(erreur("VA)"), "Erreur de syntaxe");
  EXPECT_EQ(erreur("VA,VB"), "Erreur de syntaxe");
  EXPECT_EQ(erreur("V1[i]"), "Erreur de syntaxe");  // not a quantity until renamed
  EXPECT_EQ(erreur("sin VA"), "Erreur de syntaxe");
  // 16 characters are a name; brackets far too deep, or a text of 10000
  // characters, are refused without running out of stack.
  c.grandeurs[0].nom = "abcdefghijklmnop";
  EXPECT_NE(compile("abcdefghijklmnop"), nullptr);
  // A flat chain of 5000 additions compiles, while 10000 nested brackets or 200 nested additions
  // are refused, so the limit is on depth and not on length.
  EXPECT_EQ(erreur(std::string(10000, '(') + "1" + std::string(10000, ')')), "Trop complexe");
  std::string longue = "1";
  for (int k = 0; k < 5000; ++k) longue += "+1";
  EXPECT_NE(compile(longue), nullptr);
  std::string droite;
  for (int k = 0; k < 200; ++k) droite += "1+(";
  droite += "1" + std::string(200, ')');
  EXPECT_EQ(erreur(droite), "Trop complexe");
}

TEST_F(Expression, EvaluationOverASweep) {
  c.grandeurs[0].nom = "V1";
  c.grandeurs[1].nom = "V2";
  c.nbrePoints = 5;
  for (int i = 0; i < 5; ++i) {
    c.grandeurs[0].valeur[std::size_t(i)] = i;
    c.grandeurs[1].valeur[std::size_t(i)] = 10 * i;
  }
  ASSERT_NE(compile("2*V1[i]-V2[i-1]"), nullptr);
  calcColonne(g, c);
  // i - 1 = -1 reads 0.
  const double attendu[] = {0, 2, -6, -14, -22};
  for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(g.valeur[std::size_t(i)], attendu[i]) << i;
  // Index N and beyond read 0; a constant index; "i" itself; the current value.
  ASSERT_NE(compile("V1[i+1]+V1[4]*100+i/10+V2"), nullptr);
  calcColonne(g, c);
  // At i=4: V1[5] reads 0, V1[4]*100 = 400, i/10 = 0.4, and V2 alone is V2[4] = 40; at i=0: 1 +
  // 400 + 0 + 0.
  EXPECT_DOUBLE_EQ(g.valeur[4], 0 + 400 + 0.4 + 40);
  EXPECT_DOUBLE_EQ(g.valeur[0], 1 + 400 + 0 + 0);
  // A failed sample (1/0, ln of a negative) is 0 and the rest goes on.
  ASSERT_NE(compile("1/(V1[i]-2)"), nullptr);
  calcColonne(g, c);
  EXPECT_DOUBLE_EQ(g.valeur[1], -1);
  // At i=2 the division by zero gives 0 and leaves a message in c.erreur, and the other samples
  // are still computed.
  EXPECT_DOUBLE_EQ(g.valeur[2], 0);
  EXPECT_DOUBLE_EQ(g.valeur[3], 1);
  EXPECT_FALSE(c.erreur.empty());
  // Functions and pi; a NaN argument gives 0.
  ASSERT_NE(compile("sqrt(V1[i]^2+9)*cos(pi)+abs(sign(-3))+int(2.7)+ech(0)"), nullptr);
  calcColonne(g, c);
  // At i=4: sqrt(16+9) = 5, times cos(pi) = -1, gives -5; then 1, 2 and 1, the last from ech(0).
  EXPECT_DOUBLE_EQ(g.valeur[4], -5 + 1 + 2 + 1);
  ASSERT_NE(compile("exp(sqrt(0-1))+1"), nullptr);
  calcColonne(g, c);
  // sqrt(-1) gives NaN, exp of it gives 0, and 0 + 1 = 1.
  EXPECT_DOUBLE_EQ(g.valeur[0], 1);
}

TEST_F(Expression, NumbersAsWrittenWithExponents) {
  c.nbrePoints = 1;
  for (const auto& [texte, v] : {std::pair{"1.5e3", 1500.0}, std::pair{"2E-2", 0.02}, std::pair{"3e", 0.0},
                                 std::pair{".5", 0.0}}) {
    SCOPED_TRACE(texte);
    g.expression = texte;
    // "3e" and ".5" are either refused or give 0; an exponent after digits, in either case, is
    // read.
    if (!compileF(g, c)) {
      EXPECT_EQ(v, 0.0);
      continue;
    }
    calcColonne(g, c);
    EXPECT_DOUBLE_EQ(g.valeur[0], v);
  }
}

}  // namespace
