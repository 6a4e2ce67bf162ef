/*
 * Exercises the formula parser: SetExpression compiles a text, and Value evaluates it against
 * variables reached through accessors such as V() or through the addresses SetVariable returns.
 * Because the compiled formula reads that storage when it is evaluated, variables can be set
 * before or after compiling. Parameterised suites check precedence, signs, DIV/MOD, functions, the
 * exact text of each syntax error, and that a failed evaluation gives NaN, which ValeurOu replaces
 * with a chosen value. Other tests probe the nesting and size limits, show that a failed
 * SetExpression drops the previous formula, and show that removing a variable or function leaves a
 * formula already compiled still working.
 */
#include "core/parser/parser.h"
#include "core/parser/syntaxe.h"

#include <ostream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double absente = 1e-26;  // the program's missing-value marker
const double nan = std::numeric_limits<double>::quiet_NaN();

// Uses a fresh parser for each call, so no variable or formula carries over from one case to the
// next.
double evalue(const std::string& formule, double v = 0) {
  TParser p;
  p.SetExpression(formule);
  p.V() = v;
  return p.Value();
}

// ---------------------------------------------------------------------------

struct CasValeur {
  const char* formule;
  double v;
  double attendu;
};
// Lets gtest name a failing parameter by its formula and V instead of dumping raw bytes.
void PrintTo(const CasValeur& c, std::ostream* os) { *os << c.formule << " V=" << c.v; }

class Valeurs : public testing::TestWithParam<CasValeur> {};

TEST_P(Valeurs, DonneLaValeurAttendue) {
  const CasValeur& c = GetParam();
  // EXPECT_DOUBLE_EQ allows a few units in the last place, so results built from library calls
  // such as SIN(PI/2) can be compared with exact values.
  EXPECT_DOUBLE_EQ(evalue(c.formule, c.v), c.attendu) << c.formule << " with V=" << c.v;
}

// Binary operators group from the left: "8-4-2" is (8−4)−2 = 2, not 6, and "8/4*2" is 4. Blanks
// around the whole formula are accepted.
INSTANTIATE_TEST_SUITE_P(
    Precedence, Valeurs,
    testing::Values(
        CasValeur{"V*2+1", 3, 7}, CasValeur{"v*2+1", 3, 7}, CasValeur{"1+2*3", 0, 7},
        CasValeur{"(1+2)*3", 0, 9}, CasValeur{"10-2*3+1", 0, 5}, CasValeur{"1-2+3", 0, 2},
        CasValeur{"8-4-2", 0, 2}, CasValeur{"8/4/2", 0, 1}, CasValeur{"8/4*2", 0, 4},
        CasValeur{"2*3^2", 0, 18}, CasValeur{"2^3*2", 0, 16}, CasValeur{"2^(1+2)", 0, 8},
        CasValeur{"((V))", 5, 5}, CasValeur{"((V+1))*(2)", 1, 4}, CasValeur{"  V*2  ", 4, 8},
        CasValeur{"V", 2.5, 2.5}, CasValeur{"42", 0, 42}, CasValeur{"V-1-1-1", 0, -3},
        CasValeur{"1+V*V-2", 3, 8}, CasValeur{"100/V/V", 5, 4}, CasValeur{"2*V+3*V", 1, 5}));

// Unary minus binds looser than ^, so "-2^2" is −(2^2) = −4. A negative base takes an integer
// exponent: V^3 with V = −2 gives −8. "1E-400" underflows to 0, while "1E400" is refused as a
// syntax error.
INSTANTIATE_TEST_SUITE_P(
    SignesEtPuissances, Valeurs,
    testing::Values(
        CasValeur{"-V^2", 3, -9}, CasValeur{"-2^2", 0, -4}, CasValeur{"+2^2", 0, 4},
        CasValeur{"2^-1", 0, 0.5}, CasValeur{"V^0.5", 16, 4}, CasValeur{"V^3", -2, -8},
        CasValeur{"V^4", -2, 16}, CasValeur{"V^2", -3, 9}, CasValeur{"V^5", -2, -32},
        CasValeur{"V^-2", 4, 0.0625}, CasValeur{"V^0", 0, 1}, CasValeur{"(-2)^3", 0, -8},
        CasValeur{"2^V", 10, 1024}, CasValeur{"2^SQRT(V)", 9, 8}, CasValeur{"2*-3", 0, -6},
        CasValeur{"1--2", 0, 3}, CasValeur{"1++2", 0, 3}, CasValeur{"-V", 2, -2},
        CasValeur{"-V*2", 2, -4}, CasValeur{"3/-V", 2, -1.5}, CasValeur{"-(V+1)", 2, -3},
        CasValeur{"-SQRT(V)", 4, -2}, CasValeur{"-V/2", 3, -1.5}, CasValeur{"2E3", 0, 2000},
        CasValeur{"1.5E-1*2", 0, 0.3}, CasValeur{"2E+1+1", 0, 21}, CasValeur{".5+5.", 0, 5.5},
        CasValeur{"1E-400", 0, 0}, CasValeur{"PI", 0, pi}, CasValeur{"-PI", 0, -pi},
        CasValeur{"2^-PI", 0, std::pow(2.0, -pi)}, CasValeur{"PI^2", 0, pi * pi}));

// Operands are truncated to integers before DIV and MOD, and the quotient truncates toward zero:
// 7.9 DIV 2.9 is 7 DIV 2 = 3, −7 DIV 2 = −3, and −7 MOD 2 = −1. The keywords read in any case. The
// most negative 64-bit value DIV −1 gives +2^63 as a double, and MOD −1 gives 0. Operands beyond
// that range give NaN, as the failure cases show.
INSTANTIATE_TEST_SUITE_P(
    DivEtMod, Valeurs,
    testing::Values(
        CasValeur{"10DIV3", 0, 3}, CasValeur{"10MOD3", 0, 1}, CasValeur{"-7DIV2", 0, -3},
        CasValeur{"-7MOD2", 0, -1}, CasValeur{"7.9DIV2.9", 0, 3}, CasValeur{"VDIV2", 7, 3},
        CasValeur{"VMOD4", 7, 3}, CasValeur{"2*VDIV3", 4, 2}, CasValeur{"1+VMOD3*2", 5, 5},
        CasValeur{"10div3", 0, 3}, CasValeur{"(V)DIV(2)", 9, 4},
        CasValeur{"-9.5DIV-1", 0, 9}, CasValeur{"1E18DIV7", 0, 142857142857142857.0},
        CasValeur{"1E18MOD7", 0, static_cast<double>(1000000000000000000LL % 7)},
        CasValeur{"-9223372036854775808DIV-1", 0, 9223372036854775808.0},
        CasValeur{"-9223372036854775808MOD-1", 0, 0}));

// PH wraps by 2π: 7 gives 7 − 2π ≈ 0.72, −7 gives 2π − 7 ≈ −0.72, and 1 is left as it is.
// Two-argument ARG gives 5π/4 for (−1, −1), not −3π/4. HEAV is 1 at 0 and 0 just below it.
// INTPOWER truncates its exponent, so 3.9 becomes 3. ZERO gives 0 at 0 and 1 at 2.
INSTANTIATE_TEST_SUITE_P(
    Fonctions, Valeurs,
    testing::Values(
        CasValeur{"SIN(PI/2)", 0, 1}, CasValeur{"cos(0)", 0, 1}, CasValeur{"TAN(PI/4)", 0, 1},
        CasValeur{"COTAN(PI/4)", 0, 1}, CasValeur{"ARCTAN(1)", 0, pi / 4},
        CasValeur{"SINH(1)", 0, std::sinh(1.0)}, CasValeur{"COSH(1)", 0, std::cosh(1.0)},
        CasValeur{"EXP(1)", 0, std::exp(1.0)}, CasValeur{"LN(EXP(2))", 0, 2},
        CasValeur{"LOG(1000)", 0, 3}, CasValeur{"log10(100)", 0, 2}, CasValeur{"LOG2(8)", 0, 3},
        CasValeur{"SQR(V)", -3, 9}, CasValeur{"SQRT(16)", 0, 4}, CasValeur{"ABS(-2)", 0, 2},
        CasValeur{"TRUNC(-2.7)", 0, -2}, CasValeur{"INT(2.7)", 0, 2}, CasValeur{"CEIL(2.1)", 0, 3},
        CasValeur{"FLOOR(-2.1)", 0, -3}, CasValeur{"HEAV(0)", 0, 1}, CasValeur{"HEAV(-1E-300)", 0, 0},
        CasValeur{"SIGN(-3)", 0, -1}, CasValeur{"SIGN(0)", 0, 0}, CasValeur{"SIGN(0.2)", 0, 1},
        CasValeur{"ZERO(0)", 0, 0}, CasValeur{"ZERO(V)", 2, 1}, CasValeur{"MAX(1,2)", 0, 2},
        CasValeur{"MIN(V,2)", 1, 1}, CasValeur{"POWER(2,10)", 0, 1024},
        CasValeur{"POWER(V,0.5)", 9, 3}, CasValeur{"INTPOWER(2,3.9)", 0, 8},
        CasValeur{"INTPOWER(2,-2)", 0, 0.25}, CasValeur{"LOGN(2,8)", 0, 3},
        CasValeur{"PH(7)", 0, 7 - 2 * pi}, CasValeur{"PH(-7)", 0, 2 * pi - 7},
        CasValeur{"PH(1)", 0, 1}, CasValeur{"ARG(-1)", 0, pi}, CasValeur{"ARG(1)", 0, 0},
        CasValeur{"ARG(0)", 0, 0}, CasValeur{"ARG(0,1)", 0, pi / 2},
        CasValeur{"ARG(0,-2)", 0, -pi / 2}, CasValeur{"ARG(1,1)", 0, pi / 4},
        CasValeur{"ARG(-1,-1)", 0, 5 * pi / 4}, CasValeur{"ARG(-1,1)", 0, 3 * pi / 4},
        CasValeur{"SIN(COS(0)*PI/2)*2", 0, 2}, CasValeur{"MAX(MIN(V,3),-3)", 7, 3},
        CasValeur{"NOISE(0)", 0, 0}, CasValeur{"100*exp(-V/2.3)+log10(V+11)", 1,
                                               100 * std::exp(-1 / 2.3) + std::log10(12.0)}));

// ---------------------------------------------------------------------------

struct CasErreur {
  // The expected text must match exactly, including the \r that separates the fragments.
  const char* formule;
  const char* message;
};
void PrintTo(const CasErreur& c, std::ostream* os) { *os << c.formule; }

class Erreurs : public testing::TestWithParam<CasErreur> {};

// A valid formula is compiled first so the test can show that a failed SetExpression clears it.
// After the throw, ParserError is set, Compiled is false, and Value with V = 4 gives 0 instead of
// 5.
TEST_P(Erreurs, LeveLeMessageAttendu) {
  const CasErreur& c = GetParam();
  TParser p;
  p.SetExpression("V+1");
  try {
    p.SetExpression(c.formule);
    ADD_FAILURE() << c.formule << " compiled";
  } catch (const EMathParserError& e) {
    EXPECT_EQ(std::string(e.what()), c.message) << c.formule;
  }
  EXPECT_TRUE(p.ParserError());
  EXPECT_FALSE(p.Compiled());
  p.V() = 4;
  EXPECT_EQ(p.Value(), 0.0) << "the previous formula must be gone";
}

// A parse error ends with the fragment that failed. Where the formula was split at an operator,
// the left part and the right part follow on separate segments, so "2*" gives "2" and then an
// empty right side. Blanks inside a formula are refused, and chained powers need brackets.
INSTANTIATE_TEST_SUITE_P(
    Syntaxe, Erreurs,
    testing::Values(
        CasErreur{"2*(V+1", "Missing brackets in expression (\")\")"},
        CasErreur{"(V+1))", "Missing brackets in expression (\"(\")"},
        CasErreur{"V *2", "Expression has blanks"}, CasErreur{"V\t*2", "Expression has blanks"},
        CasErreur{"V^2^2", "Error parsing expression:\rV\r2^2"},
        CasErreur{"RND(V)", "Error parsing expression:\rRND(V)"},
        CasErreur{"2*RND(V)", "Error parsing expression:\r2\rRND(V)"},
        CasErreur{"2*", "Error parsing expression:\r2\r"},
        CasErreur{"1+2*", "Error parsing expression:\r1+2\r"},
        CasErreur{"*2", "Error parsing expression:\r*2"},
        CasErreur{"2V", "Error parsing expression:\r2V"},
        CasErreur{"W+1", "Error parsing expression:\rW+1"},
        CasErreur{"SIN(2*)", "Error parsing expression:\r2\r"},
        CasErreur{"--V", "Error parsing expression:\r--V"},
        CasErreur{"2^-V", "Error parsing expression:\r2\r-V"},
        CasErreur{"MAX(1)", "Error parsing expression:\rMAX(1)"},
        CasErreur{"SIN(1,2)", "Error parsing expression:\rSIN(1,2)"},
        CasErreur{"MAX(1,2,3)", "Error parsing expression:\r1,2,3"},
        CasErreur{"(1,2)", "Error parsing expression:\r1,2"},
        CasErreur{")V(", "Error parsing expression:\r)V("},
        CasErreur{"()", "Error parsing expression:\r"},
        CasErreur{"1E", "Error parsing expression:\r1E"},
        CasErreur{"1E400", "Error parsing expression:\r1E400"},
        CasErreur{"1..2", "Error parsing expression:\r1..2"},
        CasErreur{"+V", "Error parsing expression:\r+V"},
        CasErreur{"V(2)", "Error parsing expression:\rV(2)"},
        CasErreur{"VDIV", "Error parsing expression:\rV\r"},
        CasErreur{"V×2", "Error parsing expression:\rV×2"}));

// Wraps V in n calls: ("SIN", 2) gives "SIN(SIN(V))".
std::string imbrique(const std::string& fonction, int n) {
  std::string s = "V";
  for (int k = 0; k < n; ++k) s = fonction + "(" + s + ")";
  return s;
}

// Gives termes − 1 additions: 3 gives "V+V+V".
std::string chaine(int termes) {
  std::string s = "V";
  for (int k = 1; k < termes; ++k) s += "+V";
  return s;
}

// A balanced tree of sums: 2^(k-1) operations on level k.
std::string arbre(int niveaux) {
  // Has 2^niveaux leaves: 2 gives "((V+V)+(V+V))".
  return niveaux == 0 ? "V" : "(" + arbre(niveaux - 1) + "+" + arbre(niveaux - 1) + ")";
}

// Twenty nested calls compile and twenty-one throw. Each "+" in a chain also counts as a level: 21
// terms (20 additions) pass and give 21 × 0.5 = 10.5, while 22 terms fail.
TEST(Limites, VingtNiveauxAuPlus) {
  TParser p;
  p.V() = 0.5;
  p.SetExpression(imbrique("SIN", 20));
  double s = 0.5;
  for (int k = 0; k < 20; ++k) s = std::sin(s);
  EXPECT_DOUBLE_EQ(p.Value(), s);
  EXPECT_THROW(p.SetExpression(imbrique("SIN", 21)), ETooManyNestings);
  p.SetExpression(chaine(21));  // 20 additions, one level each
  EXPECT_DOUBLE_EQ(p.Value(), 10.5);
  try {
    p.SetExpression(chaine(22));
    ADD_FAILURE();
  } catch (const ETooManyNestings& e) {
    EXPECT_STREQ(e.what(), "Expression contains too many nestings");
  }
}

// arbre(6) sums 64 leaves, so with V = 1 it gives 64. arbre(7) is only seven levels deep, well
// under the nesting limit; it is refused for holding 64 additions on one level, more than fifty.
TEST(Limites, CinquanteOperationsParNiveauAuPlus) {
  TParser p;
  p.V() = 1;
  p.SetExpression(arbre(6));  // 32 on the lowest level
  EXPECT_EQ(p.Value(), 64);
  try {
    p.SetExpression(arbre(7));  // 64 on the lowest level
    ADD_FAILURE();
  } catch (const EExpressionTooComplex& e) {
    EXPECT_STREQ(e.what(), "Expression is too complex");
  }
}

// Brackets alone add no level: 100 pairs around V+1 still compile, and V = 3 gives 4.
TEST(Limites, LesParenthesesSeulesNeComptentPasCommeNiveaux) {
  TParser p;
  p.V() = 3;
  p.SetExpression(std::string(100, '(') + "V+1" + std::string(100, ')'));
  EXPECT_EQ(p.Value(), 4);
  // Far beyond any use: refused, not a stack overflow.
  EXPECT_THROW(p.SetExpression(std::string(100000, '(') + "V" + std::string(100000, ')')),
               ETooManyNestings);
}

// The error is thrown and also remembered: ParserError stays true after the catch and clears only
// on a later successful SetExpression.
TEST(Erreur, LaFauteEstLeveeEtRetenue) {
  TParser p;
  std::string recu;
  try {
    p.SetExpression("2*(V+1");
  } catch (const EMathParserError& e) {
    recu = e.what();
  }
  EXPECT_EQ(recu, "Missing brackets in expression (\")\")");
  EXPECT_TRUE(p.ParserError());
  p.SetExpression("V+1");
  EXPECT_FALSE(p.ParserError());
}

// Blank text is not an error. It clears the compiled formula, so Value gives 0, and Expression
// keeps the blanks as given.
TEST(Erreur, TexteVideLaisseSansFormule) {
  TParser p;
  p.SetExpression("V");
  p.SetExpression("   ");
  EXPECT_FALSE(p.ParserError());
  EXPECT_FALSE(p.Compiled());
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_EQ(p.Expression(), "   ");
}

// ---------------------------------------------------------------------------

struct CasEchec {
  const char* formule;
  double v;
};
void PrintTo(const CasEchec& c, std::ostream* os) { *os << c.formule << " V=" << c.v; }

class EchecsDEvaluation : public testing::TestWithParam<CasEchec> {};

// Each case fails at evaluation, not at compiling, and gives NaN rather than throwing. Infinite
// results count as failures too, so EXP(1000) fails, and so does 1/EXP(1000), even though its true
// value is finite. An input of NaN or ±infinity fails even where the mathematical limit is finite,
// as with ARCTAN(V) or 1/V.
TEST_P(EchecsDEvaluation, DonnentNaNSansPlanter) {
  const CasEchec& c = GetParam();
  TParser p;
  p.SetExpression(c.formule);
  p.V() = c.v;
  EXPECT_TRUE(std::isnan(p.Value())) << c.formule << " with V=" << c.v;
  // On failure ValeurOu returns the fallback value itself.
  EXPECT_EQ(p.ValeurOu(absente), absente);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, EchecsDEvaluation,
    testing::Values(
        CasEchec{"1/V", 0}, CasEchec{"V/V", 0}, CasEchec{"1/(1/V)", 0}, CasEchec{"2+1/(3+1/V)", 0},
        CasEchec{"LN(V)", 0}, CasEchec{"LN(V)", -1}, CasEchec{"LOG(V)", -1},
        CasEchec{"SQRT(V)", -1}, CasEchec{"EXP(V)", 1000}, CasEchec{"1/EXP(V)", 1000},
        CasEchec{"V*V", 1e200}, CasEchec{"1/(V*V)", 1e200}, CasEchec{"1E300*1E300", 0},
        CasEchec{"VDIV(V-V)", 3}, CasEchec{"VMOD0", 3}, CasEchec{"VDIV2", 1e19},
        CasEchec{"2DIVV", -1e30}, CasEchec{"COTAN(V)", 0}, CasEchec{"LOGN(1,V)", 5},
        CasEchec{"POWER(V,0.5)", -1}, CasEchec{"V^0.5", -4}, CasEchec{"V^-1", 0},
        CasEchec{"INTPOWER(V,-1)", 0}, CasEchec{"INTPOWER(2,V)", 1e19}, CasEchec{"2^V", 5000},
        CasEchec{"HEAV(1/V)", 0}, CasEchec{"ZERO(LN(V))", 0}, CasEchec{"MAX(1/V,1)", 0},
        CasEchec{"HEAV(V)", nan}, CasEchec{"MIN(V,1)", nan},
        CasEchec{"1/V", std::numeric_limits<double>::infinity()},
        CasEchec{"V", std::numeric_limits<double>::infinity()},
        CasEchec{"1+2/V", std::numeric_limits<double>::infinity()},
        CasEchec{"3/(V*2)", std::numeric_limits<double>::infinity()},
        CasEchec{"EXP(V)", -std::numeric_limits<double>::infinity()},
        CasEchec{"ARCTAN(V)", std::numeric_limits<double>::infinity()},
        CasEchec{"V^-2", std::numeric_limits<double>::infinity()},
        CasEchec{"2^V", -std::numeric_limits<double>::infinity()},
        CasEchec{"V*0", std::numeric_limits<double>::infinity()},
        CasEchec{"SIGN(V)+1", nan}));

// −0.0 counts as zero like 0. The samples on either side still give 10/2 = 5, 10/5 = 2 and 10/4 =
// 2.5.
TEST(Evaluation, UnEchecNeToucheQueSonEchantillon) {
  TParser p;
  p.SetExpression("10/V");
  const std::vector<double> entree{2, 0, 5, -0.0, 4};
  std::vector<double> sortie;
  for (const double v : entree) {
    p.V() = v;
    sortie.push_back(p.ValeurOu(absente));
  }
  EXPECT_THAT(sortie, testing::ElementsAre(5, absente, 2, absente, 2.5));
}

// With no formula, Value gives 0 and no error is flagged.
TEST(Evaluation, SansFormuleDonneZero) {
  TParser p;
  EXPECT_EQ(p.Value(), 0.0);
  EXPECT_FALSE(p.ParserError());
}

// RANDOM draws lie in [0, 1). A spread above 0.9 over 2000 calls shows that each Value call draws
// again. NOISE(2) is checked to stay within ±6 and to average near 0.
TEST(Evaluation, AleatoireDansLIntervalle) {
  TParser p;
  p.SetExpression("RANDOM(V)");
  double mini = 1, maxi = 0;
  for (int k = 0; k < 2000; ++k) {
    const double r = p.Value();
    mini = std::min(mini, r);
    maxi = std::max(maxi, r);
  }
  EXPECT_GE(mini, 0.0);
  EXPECT_LT(maxi, 1.0);
  EXPECT_GT(maxi - mini, 0.9);  // draws differ: not folded into a constant

  p.SetExpression("NOISE(V)");
  p.V() = 2;
  double s = 0;
  for (int k = 0; k < 2000; ++k) {
    const double r = p.Value();
    ASSERT_GE(r, -6.0);
    ASSERT_LE(r, 6.0);
    s += r;
  }
  EXPECT_NEAR(s / 2000, 0.0, 0.3);  // centred
}

// ---------------------------------------------------------------------------

TEST(Variables, PredefiniesAZeroPuisModifiables) {
  // The predefined names start at 0 and read in any case. In the second formula, I = 51 gives 51 ×
  // 5 / 255 = 1, and 1 + 1 + 2 + 3 + 4 + 5 + 6 = 22. SetVariable on an existing name returns the
  // same storage that the accessor reaches.
  TParser p;
  p.SetExpression("A+B");
  EXPECT_EQ(p.Value(), 0.0);
  p.A() = 1;
  p.B() = 2;
  EXPECT_EQ(p.Value(), 3.0);
  p.SetExpression("i*5/255+x+y+t+C+D+E");
  p.I() = 51;
  p.X() = 1;
  p.Y() = 2;
  p.T() = 3;
  p.C() = 4;
  p.D() = 5;
  p.E() = 6;
  EXPECT_DOUBLE_EQ(p.Value(), 22.0);
  EXPECT_EQ(p.SetVariable("v", 7), &p.V());
  EXPECT_EQ(p.V(), 7);
  EXPECT_TRUE(p.VariableExists("t"));
  EXPECT_TRUE(p.VariableExists("T"));
}

// Addresses stay valid after a thousand more variables are added, so callers and compiled formulas
// can keep holding them. 3.04 × 10 / 15.2 = 2. SetVar writes an existing variable, whatever the
// case of its name.
TEST(Variables, LAdresseRendueResteValable) {
  TParser p;
  double* v1 = p.SetVariable("V1", 1);
  double* v2 = p.SetVariable("v2", 1);
  for (int k = 0; k < 1000; ++k) p.SetVariable("W" + std::to_string(k), k);
  EXPECT_EQ(p.SetVariable("v1", 3), v1);  // same variable, whatever the case
  EXPECT_EQ(*v1, 3);
  p.SetExpression("V1*V2/15.2");
  *v1 = 3.04;
  *v2 = 10;
  EXPECT_DOUBLE_EQ(p.Value(), 2.0);
  EXPECT_EQ(p.GetVariable("W999"), 999);
  p.SetVar("w999", 5);
  EXPECT_EQ(p.GetVariable("W999"), 5);
}

// Removing a name leaves its storage in place for the formula already compiled: *r = 3 with V = 2
// gives 6. Compiling the same text again fails. ClearVariables also removes the predefined names,
// so even "V" is refused.
TEST(Variables, EffacerUneVariableNeCassePasLaFormuleCompilee) {
  TParser p;
  double* r = p.SetVariable("Ref", 2);
  p.SetExpression("V*REF");
  p.ClearVariable("ref");
  EXPECT_FALSE(p.VariableExists("REF"));
  EXPECT_THROW(p.GetVariable("REF"), EBadName);
  *r = 3;
  p.V() = 2;
  EXPECT_EQ(p.Value(), 6);
  EXPECT_THROW(p.SetExpression("V*REF"), ESyntaxError);
  p.ClearVariables();
  EXPECT_THROW(p.SetExpression("V"), ESyntaxError);
}

// Refused: an empty name, a leading digit, blanks, an operator, the constant PI, DIV or MOD in any
// case, and an apostrophe. Accepted: non-ASCII letters, an underscore, and a name such as MODE
// that only begins with MOD.
TEST(Variables, NomsRefuses) {
  TParser p;
  for (const char* nom : {"", "1X", "A B", "V+1", "PI", "div", "Mod", "U'"})
    EXPECT_THROW(p.SetVariable(nom, 0), EBadName) << nom;
  EXPECT_NO_THROW(p.SetVariable("θ_2", 0));
  EXPECT_NO_THROW(p.SetVariable("MODE", 0));
}

// MODE stays one name, while DIV and MOD right after a name still read as operators: MODEDIV2 is 9
// DIV 2 = 4, V1MODV2 is 7 MOD 4 = 3, and PIDIV1 is π DIV 1 = 3.
TEST(Variables, NomsEtMotsDIVMOD) {
  TParser p;
  p.SetVariable("MODE", 9);
  p.SetVariable("V1", 7);
  p.SetVariable("V2", 4);
  p.SetVariable("θ", 2);
  const std::vector<std::pair<const char*, double>> cas{
      {"MODE*2", 18}, {"2*MODE", 18}, {"MODEDIV2", 4}, {"V1MODV2", 3},
      {"V1DIVV2", 1}, {"V1DIVABS(V2)", 1}, {"PIDIV1", 3}, {"θ*V2", 8}};
  for (const auto& [formule, attendu] : cas) {
    p.SetExpression(formule);
    EXPECT_EQ(p.Value(), attendu) << formule;
  }
}

// ---------------------------------------------------------------------------

double triple(double x) { return 3 * x; }
double ecart(double a, double b) { return a - b; }

// Added functions are found in any case, and adding the same name in another case is refused.
// triple(2) + ECART(10, 4) gives 6 + 6 = 12. ClearFunction leaves the compiled SIN working but
// stops it from compiling again. ClearFunctions removes every built-in, including two-argument
// ARG.
TEST(Fonctions, AjoutEtRetrait) {
  TParser p;
  EXPECT_THROW(p.SetExpression("RND(V)"), ESyntaxError);
  EXPECT_NO_THROW(p.SetExpression("NOISE(V)"));
  EXPECT_NO_THROW(p.SetExpression("RANDOM(V)"));

  p.AddFunctionOneParam("Triple", triple);
  p.AddFunctionTwoParam("ECART", ecart);
  EXPECT_THROW(p.AddFunctionOneParam("TRIPLE", triple), EBadName);
  EXPECT_THROW(p.AddFunctionOneParam("2X", triple), EBadName);
  p.SetExpression("triple(2)+ECART(10,V)");
  p.V() = 4;
  EXPECT_EQ(p.Value(), 12);

  p.SetExpression("SIN(V)");
  p.ClearFunction("sin");
  p.V() = pi / 2;
  EXPECT_DOUBLE_EQ(p.Value(), 1.0);  // compiled before: keeps its function
  EXPECT_THROW(p.SetExpression("SIN(V)"), ESyntaxError);
  p.ClearFunctions();
  EXPECT_THROW(p.SetExpression("COS(V)"), ESyntaxError);
  EXPECT_THROW(p.SetExpression("ARG(1,2)"), ESyntaxError);
}

// The "Syntaxe" window names only what formulas take: every operator and
// function it lists reads in a formula, one or two arguments.
TEST(Fonctions, LaFenetreSyntaxeNeNommeQueCeQuiSeLit) {
  // Collects names from each line, skipping the header line. A "NAME : definition" line keeps only
  // the part before the colon, a line listing operators keeps only the part after it, and a line
  // with no colon is kept whole. A name is any run of capitals and digits that starts with a
  // capital and has at least two characters.
  std::vector<std::string> noms;
  for (const char* ligne : syntaxe::lignes) {
    std::string l = ligne;
    const auto deuxPoints = l.find(':');
    if (l.find("Syntaxe") != std::string::npos) continue;
    // "NAME : definition" lines name one function; others list names.
    if (deuxPoints != std::string::npos && l.find("opérateurs") == std::string::npos) l = l.substr(0, deuxPoints);
    else if (deuxPoints != std::string::npos) l = l.substr(deuxPoints + 1);
    std::string mot;
    for (char c : l + " ") {
      if (std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) {
        mot += c;
      } else {
        if (mot.size() > 1 && std::isupper(static_cast<unsigned char>(mot[0]))) noms.push_back(mot);
        mot.clear();
      }
    }
  }
  // Catches a scan that silently finds nothing, which would let the loop below pass without
  // testing anything.
  ASSERT_GE(noms.size(), 30u);
  TParser p;
  for (const std::string& n : noms) {
    const bool operateur = n == "MOD" || n == "DIV";
    // MOD and DIV are tried as infix operators. Every other name is tried with one argument, then
    // with two, and passes if either form compiles.
    const std::string un = operateur ? "7" + n + "2" : n + "(0.5)";
    const std::string deux = n + "(0.5,2)";
    bool lu = false;
    for (const std::string& f : {un, deux}) {
      try {
        p.SetExpression(f);
        lu = true;
        break;
      } catch (const std::exception&) {
      }
    }
    EXPECT_TRUE(lu) << n;
  }
  // sign(x) is 1 from above 0, as the window says.
  p.SetExpression("SIGN(0.5)");
  EXPECT_EQ(p.Value(), 1);
}

TEST(Fonctions, ParserSansPredefinis) {
  // TCustomParser starts with no variables and no functions, so only what is added can be read:
  // TRIPLE(2) + 1 gives 7.
  TCustomParser p;
  EXPECT_THROW(p.SetExpression("V"), ESyntaxError);
  EXPECT_THROW(p.SetExpression("SIN(1)"), ESyntaxError);
  double* x = p.SetVariable("x", 0);
  p.AddFunctionOneParam("TRIPLE", triple);
  p.SetExpression("TRIPLE(X)+1");
  *x = 2;
  EXPECT_EQ(p.Value(), 7);
}

// Folding constants must give exactly what evaluating would.
TEST(Compilation, ConstantesPlieesCommeALEvaluation) {
  // Each formula is compared with a copy where every "0.3" becomes V, so the folded constant must
  // equal the value evaluated at run time exactly, not just nearly.
  TParser p;
  for (const char* f : {"SIN(0.3)*EXP(1.7)/3.1-LOG(7)", "2^0.3+PH(11)", "(0.3+0.2)*3", "0.3^7"}) {
    std::string avecV = f;
    for (std::size_t k = 0; (k = avecV.find("0.3", k)) != std::string::npos; k += 1)
      avecV.replace(k, 3, "V");
    p.SetExpression(f);
    const double plie = p.Value();
    p.SetExpression(avecV);
    p.V() = 0.3;
    EXPECT_EQ(plie, p.Value()) << f;
  }
}

TEST(Compilation, ExpressionGardeLeTexte) {
  // Expression returns the text as it was given, with its blanks and case.
  TParser p;
  p.SetExpression(" v*2 ");
  EXPECT_EQ(p.Expression(), " v*2 ");
}

}  // namespace
