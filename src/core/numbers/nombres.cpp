/*
 * Converts numbers and durations between double values and text, and evaluates small arithmetic
 * expressions typed by the user. Reading accepts the system's decimal separator, which is cached
 * in one atomic and can be overridden, and a final SI prefix letter that tablePrefixes turns into
 * an exponent. Unreadable text gives valeurAbsente. Writing goes through ecritGeneral and
 * formatFixe, which both start from std::to_chars and then put in the separator. TEvaluateur
 * parses +, -, *, /, parentheses and PI recursively and reads each number with lireNombre.
 * Durations, rounding to even, and one-byte coding of strings complete the file.
 */
#include "core/numbers/nombres.h"


#include <langinfo.h>
#include <locale.h>

#include <atomic>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <system_error>

#include "core/numbers/texte.h"

// Rows run from 1e-27 to 1e+27 in steps of a thousand, and row 9 has no prefix. The two end rows
// have no letter, so they can be written as a power of ten but never read.
const std::array<TPrefixe, nbrePrefixes> tablePrefixes = {{
    {"", "E-27", -27},   {"y", "E-24", -24}, {"z", "E-21", -21}, {"a", "E-18", -18},
    {"f", "E-15", -15},  {"p", "E-12", -12}, {"n", "E-9", -9},   {"\u00B5", "E-6", -6},
    {"m", "E-3", -3},    {"", "", 0},        {"k", "E+3", 3},    {"M", "E+6", 6},
    {"G", "E+9", 9},     {"T", "E+12", 12},  {"P", "E+15", 15},  {"E", "E+18", 18},
    {"Z", "E+21", 21},   {"Y", "E+24", 24},  {"", "E+27", 27},
}};

// Gives the row of tablePrefixes for a prefix letter that ends a number, or -1 for any other
// character; 'm' is milli and 'M' is mega.
int indicePrefixeLecture(char32_t c) {
  switch (c) {
    case U'y': return 1;
    case U'z': return 2;
    case U'a': return 3;
    case U'f': return 4;
    case U'p': return 5;
    case U'n': return 6;
    case U'\u00B5': return 7;
    case U'm': return 8;
    case U'k': return 10;
    case U'M': return 11;
    case U'G': return 12;
    case U'T': return 13;
    case U'P': return 14;
    case U'E': return 15;
    default: return -1;
  }
}

// ---------------------------------------------------------------------------
// Decimal separator

namespace {
// 0 until first asked for, then '.' or ','.
std::atomic<char> gSeparateur{0};
}  // namespace

char separateurDecimalDuSysteme() {
  // A private locale object: the process-wide C locale is never touched.
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", locale_t(nullptr));
  if (loc == locale_t(nullptr)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, loc);
  // Any radix string other than ",", including a missing one, counts as '.'.
  const char sep = (radix != nullptr && std::strcmp(radix, ",") == 0) ? ',' : '.';
  freelocale(loc);
  return sep;
}

// Asks the system once and caches the answer. If two threads race, compare_exchange keeps the
// first value stored and both return it. A value already set by fixeSeparateurDecimal is kept and
// never replaced by the system's.
char separateurDecimal() {
  char s = gSeparateur.load(std::memory_order_relaxed);
  if (s == 0) {
    char attendu = 0;
    gSeparateur.compare_exchange_strong(attendu, separateurDecimalDuSysteme());
    s = gSeparateur.load(std::memory_order_relaxed);
  }
  return s;
}

// Any character other than ',' sets '.'. Every later read sees this value instead of the system's.
void fixeSeparateurDecimal(char separateur) {
  gSeparateur.store(separateur == ',' ? ',' : '.', std::memory_order_relaxed);
}

// ---------------------------------------------------------------------------
// Rounding

namespace {
constexpr double deuxPuiss52 = 4503599627370496.0;
constexpr double limiteInt64 = 9223372036854775808.0;  // 2^63

// Converts with saturation instead of undefined behaviour: NaN gives 0, 2^63 and above give the
// maximum, and values below -2^63 give the minimum. The positive test uses >= because 2^63 itself
// does not fit in int64, while -2^63 does.
std::int64_t versInt64Sature(double x) {
  if (std::isnan(x)) return 0;
  if (x >= limiteInt64) return std::numeric_limits<std::int64_t>::max();
  if (x < -limiteInt64) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(x);
}
}  // namespace

// Rounds half to even without depending on the floating-point rounding mode; from 2^52 upward
// every double is already whole. Examples: 2.5 gives 2, 3.5 gives 4, -3.5 gives -4 and 2.6 gives
// 3.
double arrondiPair(double x) {
  if (!(std::fabs(x) < deuxPuiss52)) return x;  // already whole, or NaN/inf
  const double t = std::trunc(x);
  const double f = x - t;  // exact
  const double un = x < 0 ? -1.0 : 1.0;
  if (std::fabs(f) > 0.5) return t + un;
  if (std::fabs(f) == 0.5) return std::fmod(t, 2.0) != 0.0 ? t + un : t;
  return t;
}

std::int64_t arrondiEntier(double x) { return versInt64Sature(arrondiPair(x)); }

// Truncates, but first snaps to a nearby integer. 0.3/0.1 is 2.9999999999999996, which lies within
// 32*DBL_EPSILON of 3, so the result is 3 where plain trunc would give 2. Infinities saturate.
std::int64_t tronqueEntier(double x) {
  if (!std::isfinite(x)) return versInt64Sature(x);
  const double n = arrondiPair(x);
  // Decimal inputs carry a relative error of a few ulps; a value that close
  // to an integer stands for that integer.
  if (std::fabs(x - n) <= 32 * DBL_EPSILON * std::fmax(1.0, std::fabs(n)))
    return versInt64Sature(n);
  return versInt64Sature(std::trunc(x));
}

// b == 0 gives 0 for every a, 0/0 included.
std::int64_t quotientTronque(double a, double b) {
  if (b == 0) return 0;
  return tronqueEntier(a / b);
}

// ---------------------------------------------------------------------------
// Text <-> number

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Strict reader that takes an optional sign, digits, an optional separator with digits, and an
// optional exponent with at least one digit. Nothing else is allowed: no blanks and no prefix
// letters. The text is rebuilt in the form std::from_chars accepts, with '.' and no '+'. valeur is
// written only when the function returns true.
bool essaieTexteVersReel(std::string_view t, double& valeur, char separateur) {
  std::size_t i = 0;
  const std::size_t n = t.size();
  bool negatif = false;
  if (i < n && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';
  const std::size_t debutEntier = i;
  while (i < n && chiffre(t[i])) ++i;
  const std::string_view entier = t.substr(debutEntier, i - debutEntier);
  std::string_view fraction;
  if (i < n && t[i] == separateur) {
    const std::size_t d = ++i;
    while (i < n && chiffre(t[i])) ++i;
    fraction = t.substr(d, i - d);
  }
  // A sign alone, a separator alone or an empty text has no digits and is refused; "5." and ".5"
  // are accepted.
  if (entier.empty() && fraction.empty()) return false;
  bool expNegatif = false;
  std::string_view exposant;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) expNegatif = t[i++] == '-';
    const std::size_t d = i;
    while (i < n && chiffre(t[i])) ++i;
    exposant = t.substr(d, i - d);
    if (exposant.empty()) return false;
  }
  // Anything left after the number, such as a unit or a blank, makes the whole text unreadable.
  if (i != n) return false;

  std::string norme;
  norme.reserve(n + 4);
  if (negatif) norme += '-';
  norme += entier.empty() ? std::string_view("0") : entier;
  if (!fraction.empty()) {
    norme += '.';
    norme += fraction;
  }
  if (!exposant.empty()) {
    norme += 'e';
    if (expNegatif) norme += '-';
    norme += exposant;
  }
  double v = 0;
  const auto [fin, err] = std::from_chars(norme.data(), norme.data() + norme.size(), v);
  if (err == std::errc() && fin == norme.data() + norme.size()) {
    valeur = v;
    return true;
  }
  // Only a range error is examined further; any other failure means the text is unreadable.
  if (err != std::errc::result_out_of_range) return false;
  // Tell an underflow (reads as zero) from an overflow (unreadable) by the
  // decimal order of the first significant digit.
  long long ordre = 0;
  bool trouve = false;
  for (std::size_t k = 0; k < entier.size() && !trouve; ++k)
    if (entier[k] != '0') {
      // ordre is the power of ten of the first nonzero digit before the exponent is applied:
      // "0.004" gives -3 and "250" gives 2.
      ordre = static_cast<long long>(entier.size() - k) - 1;
      trouve = true;
    }
  for (std::size_t k = 0; k < fraction.size() && !trouve; ++k)
    if (fraction[k] != '0') {
      ordre = -static_cast<long long>(k) - 1;
      trouve = true;
    }
  long long e = 0;
  for (char c : exposant) {
    e = e * 10 + (c - '0');
    // Capping the exponent just above a billion keeps the sum from overflowing long long; an
    // exponent that large already decides the outcome.
    if (e > 1000000000LL) break;
  }
  ordre += expNegatif ? -e : e;
  // 1e-400 gives ordre -400 and reads as a zero that keeps its sign, while 1e400 gives ordre 400
  // and is refused.
  if (!trouve || ordre < 0) {
    valeur = negatif ? -0.0 : 0.0;
    return true;
  }
  return false;
}

bool essaieTexteVersReel(std::string_view texte, double& valeur) {
  return essaieTexteVersReel(texte, valeur, separateurDecimal());
}

// Reads an optional sign followed by decimal digits only. Blanks, an empty text or a sign alone
// are refused, and valeur is written only on success.
bool essaieTexteVersEntier(std::string_view t, std::int32_t& valeur) {
  std::size_t i = 0;
  bool negatif = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negatif = t[i++] == '-';
  if (i == t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!chiffre(t[i])) return false;
    v = v * 10 + (t[i] - '0');
    // Stopping just past 2147483648 keeps v small and still lets "-2147483648" through; the
    // positive bound is checked after the sign is applied.
    if (v > 2147483648LL) return false;
  }
  if (negatif) v = -v;
  if (v > std::numeric_limits<std::int32_t>::max()) return false;
  valeur = static_cast<std::int32_t>(v);
  return true;
}

// Writes valeur in the style of printf %G but with the given separator. Output has precision
// significant digits (clamped to 1..17), no trailing zeros, an 'E' exponent with no '+' padded to
// chiffresExposant digits (clamped to 0..4), and '-' only for negatives. Returns the byte count
// and writes no terminator; callers in this file pass a buffer of tailleTexteGeneral bytes.
std::size_t ecritGeneral(char* sortie, double valeur, int precision, int chiffresExposant,
                        char separateur) {
  char* r = sortie;
  auto ecrit = [&r](std::string_view t) {
    std::memcpy(r, t.data(), t.size());
    r += t.size();
  };
  if (std::isnan(valeur)) {
    ecrit("NAN");
    return 3;
  }
  if (std::isinf(valeur)) {
    ecrit(valeur < 0 ? "-INF" : "INF");
    return std::size_t(r - sortie);
  }
  // Zero of either sign is written as a bare "0".
  if (valeur == 0) {
    *r = '0';
    return 1;
  }
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;
  if (chiffresExposant < 0) chiffresExposant = 0;
  if (chiffresExposant > 4) chiffresExposant = 4;

  char buf[64];
  // to_chars in scientific form with precision-1 decimals does all the rounding; the code below
  // only rearranges its digits.
  const auto res =
      std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::scientific, precision - 1);
  const std::string_view sci(buf, static_cast<std::size_t>(res.ptr - buf));
  // sci is "[-]d[.ddd]e(+|-)xx"
  std::size_t i = 0;
  const bool negatif = sci[0] == '-';
  if (negatif) ++i;
  char chiffresTampon[24];
  std::size_t n = 0;
  for (; i < sci.size() && sci[i] != 'e'; ++i)
    if (sci[i] != '.') chiffresTampon[n++] = sci[i];
  int e = 0;
  // The exponent follows the 'e'; a '+' is skipped because from_chars does not accept one.
  std::from_chars(sci.data() + i + 1 + (sci[i + 1] == '+' ? 1 : 0), sci.data() + sci.size(), e);
  while (n > 1 && chiffresTampon[n - 1] == '0') --n;
  const std::string_view chiffres(chiffresTampon, n);

  if (negatif) *r++ = '-';
  // Scientific form is used below 1e-4 or once the exponent reaches the precision. With
  // chiffresExposant 2, 1.5e-7 gives "1.5E-07". With precision 7 and chiffresExposant 1, 12345678
  // gives "1.234568E7".
  if (e < -4 || e >= precision) {
    *r++ = chiffres[0];
    if (n > 1) {
      *r++ = separateur;
      ecrit(chiffres.substr(1));
    }
    *r++ = 'E';
    if (e < 0) *r++ = '-';
    char ex[8];
    const auto fin = std::to_chars(ex, ex + sizeof ex, e < 0 ? -e : e).ptr;
    for (auto k = fin - ex; k < chiffresExposant; ++k) *r++ = '0';
    ecrit(std::string_view(ex, std::size_t(fin - ex)));
  } else if (e >= 0) {
    // avant is the number of digits before the separator. 1234.5 gives digits 12345 and e = 3, so
    // "1234" and then "5"; 1200 gives digits 12 and two zeros of padding.
    const auto avant = static_cast<std::size_t>(e) + 1;
    if (n <= avant) {
      ecrit(chiffres);
      for (std::size_t k = n; k < avant; ++k) *r++ = '0';
    } else {
      ecrit(chiffres.substr(0, avant));
      *r++ = separateur;
      ecrit(chiffres.substr(avant));
    }
  } else {
    *r++ = '0';
    *r++ = separateur;
    // -e-1 zeros follow "0.": 0.00123 has e = -3, so two zeros come before "123".
    for (int k = 0; k < -e - 1; ++k) *r++ = '0';
    ecrit(chiffres);
  }
  return std::size_t(r - sortie);
}

std::string formatGeneral(double valeur, int precision, int chiffresExposant, char separateur) {
  char buf[tailleTexteGeneral];
  return std::string(buf, ecritGeneral(buf, valeur, precision, chiffresExposant, separateur));
}

std::string formatGeneral(double valeur, int precision, int chiffresExposant) {
  return formatGeneral(valeur, precision, chiffresExposant, separateurDecimal());
}

// Fixed notation with decimales digits after the separator, clamped to 0..30. The 400-byte buffer
// holds the 309 integer digits of the largest double plus the sign, the separator and 30 decimals.
// "-0.001" with two decimals gives "0.00", not "-0.00".
std::string formatFixe(double valeur, int decimales, char separateur) {
  if (std::isnan(valeur)) return "NAN";
  if (std::isinf(valeur)) return valeur < 0 ? "-INF" : "INF";
  if (decimales < 0) decimales = 0;
  if (decimales > 30) decimales = 30;
  char buf[400];
  const auto res =
      std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::fixed, decimales);
  std::string r(buf, res.ptr);
  bool nul = true;
  for (char& c : r) {
    if (c == '.') c = separateur;
    else if (c >= '1' && c <= '9') nul = false;
  }
  // A value that rounds to zero is written without a sign.
  if (nul && !r.empty() && r[0] == '-') r.erase(0, 1);
  return r;
}

std::string formatFixe(double valeur, int decimales) {
  return formatFixe(valeur, decimales, separateurDecimal());
}

// ---------------------------------------------------------------------------

void enleveBlancs(std::string& texte) {
  // Removes every byte up to the space code, inside the text as well, so "1 000" reads as 1000;
  // the bytes of multi-byte UTF-8 characters are above 127 and stay.
  std::erase_if(texte, [](char c) { return static_cast<unsigned char>(c) <= 32; });
}

// Reads a number written with ',' or '.' and an optional final SI prefix letter, and returns
// valeurAbsente when the text is unreadable. Only the first separator found is swapped to the
// system one, so "1,5" and "1.5" both read as 1.5 under either setting.
double lireNombre(std::string_view texte) {
  std::string s(texte);
  enleveBlancs(s);
  const char sep = separateurDecimal();
  if (sep != ',') {
    const auto p = s.find(',');
    if (p != std::string::npos) s[p] = sep;
  } else {
    const auto p = s.find('.');
    if (p != std::string::npos) s[p] = ',';
  }
  if (!s.empty()) {
    // Start of the last character.
    std::size_t debut = s.size() - 1;
    // Steps back over at most three UTF-8 continuation bytes (10xxxxxx) to find where the last
    // character starts, so the two-byte µ is taken as one prefix.
    while (debut > 0 && s.size() - debut < 4 && (static_cast<unsigned char>(s[debut]) & 0xC0) == 0x80)
      --debut;
    std::size_t fin = debut;
    const char32_t c = lisCaractere(s, fin);
    if (fin == s.size()) {
      const int ip = indicePrefixeLecture(c);
      // "2.5k" becomes "2.5E+3" and reads as 2500, and "3m" becomes "3E-3". A final 'E' is the exa
      // prefix, so "1E" reads as 1e18.
      if (ip >= 0) s.replace(debut, std::string::npos, tablePrefixes[static_cast<std::size_t>(ip)].exposant);
    }
  }
  double v;
  return essaieTexteVersReel(s, v, sep) ? v : valeurAbsente;
}

// ---------------------------------------------------------------------------
// Numeric evaluator

namespace {

// Room for ten pending operands; nesting that needs more is refused as too complex.
constexpr int taillePile = 10;
// Deep enough for any sensible expression, shallow enough for the call stack.
constexpr int profondeurMax = 64;
constexpr double valeurPi = 3.141592653589793;

// Recursive-descent evaluator over UTF-32 text. expression handles + and - between terms, terme
// handles * and / between factors, and facteur handles numbers, PI, parentheses and a unary sign.
// Each rule leaves its result on a small value stack. Every error throws EGetFloatError carrying
// one of the message constants.
class TEvaluateur {
 public:
  explicit TEvaluateur(std::u32string t) : Ftexte(std::move(t)) {}

  // The whole text must be consumed, so "2)" fails here after the number 2 has been read.
  double evalue() {
    expression();
    if (Fpos != Ftexte.size()) throw EGetFloatError(msgErreurNombre);
    return depile();
  }

 private:
  // Scope guard that counts recursion depth in Fprofondeur. Constructing it throws past
  // profondeurMax, and destroying it, also during unwinding, gives the level back.
  struct Niveau {
    explicit Niveau(int& p) : Fp(p) {
      if (++Fp > profondeurMax) throw EGetFloatError(msgTropComplexe);
    }
    ~Niveau() { --Fp; }
    Niveau(const Niveau&) = delete;
    Niveau& operator=(const Niveau&) = delete;
    int& Fp;
  };

  // Returns 0 past the end, and the parser treats 0 as the end of the text.
  char32_t car() const { return Fpos < Ftexte.size() ? Ftexte[Fpos] : 0; }
  void avance() { ++Fpos; }

  // Throws once taillePile values are pending. depile on an empty stack also throws; every pop
  // follows a push in the grammar, so that error is internal.
  void empile(double v) {
    if (Fn >= taillePile) throw EGetFloatError(msgTropComplexe);
    Fpile[Fn++] = v;
  }
  double depile() {
    if (Fn == 0) throw EGetFloatError(msgErreurInterne);
    return Fpile[--Fn];
  }
  // An infinite or NaN result, such as 1e200*1e200, is refused as an overflow.
  static double verifie(double r) {
    if (!std::isfinite(r)) throw EGetFloatError(msgDepassementCapacite);
    return r;
  }
  // An unreadable number (1E+, 1e400) stays missing through the arithmetic
  // instead of turning into a tiny or huge value that looks real.
  static bool absent(double a, double b) { return a == valeurAbsente || b == valeurAbsente; }
  // The missing marker is pushed back as it is, so negating it does not produce a real value.
  void empileOppose() {
    const double v = depile();
    empile(v == valeurAbsente ? v : -v);
  }

  // A leading sign applies to the first term only: "-2*3+1" negates 6 and then adds 1, giving -5.
  void expression() {
    Niveau niveau(Fprofondeur);
    bool negatif = false;
    if (car() == U'+') {
      avance();
    } else if (car() == U'-') {
      negatif = true;
      avance();
    }
    terme();
    if (negatif) empileOppose();
    while (car() == U'+' || car() == U'-') {
      const char32_t op = car();
      avance();
      terme();
      const double b = depile();
      const double a = depile();
      // A missing operand makes the result missing before any overflow check, so "1e400+1"
      // evaluates to valeurAbsente instead of throwing.
      if (absent(a, b)) empile(valeurAbsente);
      else empile(verifie(op == U'+' ? a + b : a - b));
    }
  }

  void terme() {
    facteur();
    while (car() == U'*' || car() == U'/') {
      const char32_t op = car();
      avance();
      facteur();
      const double b = depile();
      const double a = depile();
      // Division by zero is checked only when both operands are present; a missing operand takes
      // precedence.
      if (absent(a, b)) empile(valeurAbsente);
      else if (op == U'/' && b == 0) throw EGetFloatError(msgDivisionParZero);
      else empile(verifie(op == U'*' ? a * b : a / b));
    }
  }

  // The first character picks the rule. Anything else, such as an operator with nothing before it,
  // ends in the opening-parenthesis error.
  void facteur() {
    const char32_t c = car();
    if (c == U'P' || c == U'p') {
      nom();
    } else if (c == U'+' || c == U'-') {
      // A sign inside a term (2*-3) applies to the factor that follows.
      Niveau niveau(Fprofondeur);
      avance();
      facteur();
      if (c == U'-') empileOppose();
    } else if (c == U'.' || (c >= U'0' && c <= U'9')) {
      nombre();
    } else if (c == U'(') {
      avance();
      expression();
      // An unclosed parenthesis at the end is accepted, so "(1+2" gives 3; any other character in
      // that place is an error.
      if (car() == U')') avance();
      else if (car() != 0) throw EGetFloatError(msgErreurParentheseFermante);
    } else {
      throw EGetFloatError(msgErreurParentheseOuvrante);
    }
  }

  // Collects up to eight letters among P and I, in either case. Only a two-letter "pi", in any
  // case, is accepted, so "PIP" or a lone "P" fails.
  void nom() {
    std::u32string n;
    for (char32_t c = car(); c == U'I' || c == U'P' || c == U'i' || c == U'p'; c = car()) {
      if (n.size() >= 8) throw EGetFloatError(msgIdentificateurTropLong);
      n += c;
      avance();
    }
    if (n.size() == 2 && (n[0] == U'P' || n[0] == U'p') && (n[1] == U'I' || n[1] == U'i'))
      empile(valeurPi);
    else
      throw EGetFloatError(msgErreurNombre);
  }

  static bool estChiffre(char32_t c) { return c >= U'0' && c <= U'9'; }

  // Only finds where one number ends; lireNombre then does the reading, prefix letters included,
  // so "2k" gives 2000.
  void nombre() {
    const std::size_t debut = Fpos;
    while (estChiffre(car())) avance();
    if (car() == U'.' || car() == U',') {
      avance();
      while (estChiffre(car())) avance();
    }
    // An 'E' starts an exponent. With no digits after it, as in "2E", lireNombre still reads the
    // final letter as the exa prefix and gives 2e18, while "2E5" gives 2e5.
    if (car() == U'E' || car() == U'e') {
      avance();
      if (car() == U'+' || car() == U'-') avance();
      while (estChiffre(car())) avance();
    } else if (indicePrefixeLecture(car()) >= 0) {
      avance();
    }
    std::u32string lu = Ftexte.substr(debut, Fpos - debut);
    if (!lu.empty() && (lu[0] == U'E' || lu[0] == U'e')) lu.insert(0, 1, U'1');
    if (!lu.empty() && (lu[0] == U'.' || lu[0] == U',')) lu.insert(0, 1, U'0');
    // A number that cannot be read, such as 1e400, pushes valeurAbsente instead of throwing.
    empile(lireNombre(versUtf8(lu)));
  }

  // Fpile holds Fn pending values with the top at Fn-1; Fprofondeur is the nesting count that
  // Niveau raises and lowers.
  std::u32string Ftexte;
  std::size_t Fpos = 0;
  std::array<double, taillePile> Fpile{};
  int Fn = 0;
  int Fprofondeur = 0;
};

}  // namespace

// Every evaluation error becomes valeurAbsente, so callers cannot tell a syntax error from an
// empty text.
double evalueNombreOuAbsent(std::string_view texte) {
  try {
    return evalueNombre(texte);
  } catch (const EGetFloatError&) {
    return valeurAbsente;
  }
}

// Writes champ only for a present, finite result and otherwise leaves its old value; returns
// whether champ was written.
bool litNombreSiPossible(std::string_view texte, double& champ) {
  const double v = evalueNombreOuAbsent(texte);
  if (v == valeurAbsente || !std::isfinite(v)) return false;
  champ = v;
  return true;
}

// Throws EGetFloatError on a malformed expression and returns valeurAbsente for an empty or blank
// text.
double evalueNombre(std::string_view texte) {
  std::string s(texte);
  enleveBlancs(s);
  // Every ',' becomes '.', so a comma can only be a decimal separator here; lireNombre then swaps
  // in the system separator for each number.
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return valeurAbsente;
  TEvaluateur e(versUtf32(s));
  return e.evalue();
}

// ---------------------------------------------------------------------------
// Formatting

std::string formatNombre(double valeur, int n) {
  // A missing value is written as one blank. The exponent gets two digits only for magnitudes
  // below 1e-10 or from 1e10 up.
  if (valeur == valeurAbsente) return " ";
  const double a = std::fabs(valeur);
  return formatGeneral(valeur, n, (a < 1e-10 || a >= 1e10) ? 2 : 1);
}

std::string formatEchange(double valeur) {
  char buf[tailleTexteGeneral];
  return std::string(buf, ecritEchange(buf, valeur));
}

// Form that ignores the system separator: seven significant digits, '.' and a two-digit exponent,
// so 1.5e-7 gives "1.5E-07".
std::size_t ecritEchange(char* sortie, double valeur) {
  return ecritGeneral(sortie, valeur, 7, 2, '.');
}

void ajouteEchange(std::string& texte, double valeur) {
  char buf[tailleTexteGeneral];
  texte.append(buf, ecritEchange(buf, valeur));
}

// ---------------------------------------------------------------------------
// Durations

namespace {

// Seconds written with an SI prefix, as values with the unit "s" are.
std::string formatSecondes(double x) {
  if (x == valeurAbsente) return "";
  double a = std::fabs(x);
  if (a < 1e-12) return "0 s";
  if (!(a <= 1e12)) return "???";
  // Divides or multiplies by 1000 until the mantissa lies in [0.999, 999), moving one prefix row
  // each time; 0.0015 s becomes 1.5 one row lower.
  int i = indicePrefixeUnite;
  while (a >= 999 && i < nbrePrefixes - 1) {
    a /= 1000;
    ++i;
  }
  while (a < 0.999 && i > 0) {
    a *= 1000;
    --i;
  }
  // Decimals shrink as the mantissa grows: 1.5 gives "1.50", 42.3 gives "42.3", and 420 gives
  // "420".
  std::string r = formatFixe(a, a < 10 ? 2 : (a < 100 ? 1 : 0));
  if (x < 0) r.insert(0, 1, '-');
  r += ' ';
  const int p = tablePrefixes[static_cast<std::size_t>(i)].puissance;
  if (p >= -18 && p <= 18) {
    r += tablePrefixes[static_cast<std::size_t>(i)].lettre;
    r += 's';
  } else {
    r += "10" + std::to_string(p) + " s";
  }
  return r;
}

// Pads to at least two digits, so 5 gives "05"; larger values are left as they are.
std::string deuxChiffres(std::int64_t v) {
  std::string s = std::to_string(v);
  if (s.size() < 2) s.insert(0, 1, '0');
  return s;
}

// Time of day "h:m[:s[.f]]" in seconds.
bool lisHeure(std::string_view t, double& secondes) {
  // Accepts "h:m", "h:m:s" or "h:m:s.f" with the fraction after '.' or ','. h may go up to 23, m
  // and s up to 59, and nothing may follow.
  std::size_t i = 0;
  auto champ = [&](std::int64_t& v) {
    const std::size_t d = i;
    v = 0;
    while (i < t.size() && chiffre(t[i]) && i - d < 9) v = v * 10 + (t[i++] - '0');
    return i > d && !(i < t.size() && chiffre(t[i]));
  };
  std::int64_t h = 0, m = 0, s = 0;
  if (!champ(h) || i >= t.size() || t[i] != ':') return false;
  ++i;
  if (!champ(m)) return false;
  double fraction = 0;
  if (i < t.size() && t[i] == ':') {
    ++i;
    if (!champ(s)) return false;
    if (i < t.size() && (t[i] == '.' || t[i] == ',')) {
      const std::size_t d = ++i;
      while (i < t.size() && chiffre(t[i])) ++i;
      if (i == d) return false;
      std::string f = "0.";
      f.append(t.substr(d, i - d));
      if (!essaieTexteVersReel(f, fraction, '.')) return false;
    }
  }
  if (i != t.size() || h > 23 || m > 59 || s > 59) return false;
  // "1:02:03.5" gives 3600 + 120 + 3 + 0.5 = 3723.5.
  secondes = static_cast<double>(h * 3600 + m * 60 + s) + fraction;
  return true;
}

}  // namespace

// Reads a duration in seconds, written either as parts marked by units ("1j2h30min", "1.5ms",
// "20µs", "12s" or a bare number) or as a time of day with an optional day count ("2j3:15").
double lireDuree(std::string_view texte) {
  std::string s(texte);
  enleveBlancs(s);
  if (s.find(':') == std::string::npos) {
    double total = 0;
    bool illisible = false;
    // Each part finds its marker, reads what precedes it and erases up to and past the marker. An
    // unreadable day or hour count adds nothing.
    auto partieEntiere = [&](std::string_view marque, double facteur) {
      const auto p = s.find(marque);
      if (p == std::string::npos) return;
      std::int32_t v;
      if (essaieTexteVersEntier(std::string_view(s).substr(0, p), v)) total += v * facteur;
      s.erase(0, p + marque.size());
    };
    // diviseur rather than a factor below one: 1.5/1000 is the nearest double
    // to 0.0015, 1.5*0.001 need not be.
    auto partieReelle = [&](std::string_view marque, double facteur, double diviseur) {
      const auto p = s.find(marque);
      if (p == std::string::npos) return;
      const double v = lireNombre(std::string_view(s).substr(0, p));
      if (v == valeurAbsente) illisible = true;
      else total += v * facteur / diviseur;
      s.erase(0, p + marque.size());
    };
    // min is taken before m so that its 'm' is not read as milli: "1h30min" gives 3600 + 1800 =
    // 5400.
    partieEntiere("j", 86400);
    partieEntiere("h", 3600);
    partieReelle("min", 60, 1);
    partieReelle("m", 1, 1000);
    partieReelle("\u00B5", 1, 1e6);
    // Only the first 's' is removed; the rest is seconds, read by lireNombre with its prefix
    // letters.
    const auto ps = s.find('s');
    if (ps != std::string::npos) s.erase(ps, 1);
    if (!s.empty()) {
      const double v = lireNombre(s);
      if (v == valeurAbsente) illisible = true;
      else total += v;
    }
    // An unreadable part alone leaves the missing-value marker, as the
    // marker itself would have been added.
    if (total == 0) return illisible ? valeurAbsente : 0.1;
    return total;
  }
  std::int32_t jours = 0;
  const auto pj = s.find('j');
  if (pj != std::string::npos) {
    if (!essaieTexteVersEntier(std::string_view(s).substr(0, pj), jours)) jours = 0;
    s.erase(0, pj + 1);
  } else if (s.find(':', octetDuCaractere(s, 2)) == std::string::npos) {
    s.insert(0, "0:");
  }
  double heure = 0;
  // An unreadable time counts as zero, so only the day part, if any, is left.
  if (!lisHeure(s, heure)) heure = 0;
  return jours * 86400.0 + heure;
}

// Durations below 300 s go to formatSecondes. Longer ones are written "H:MM:SS" below an hour,
// "HHhMM" below a day and "Nj HHh" from a day on: 400 gives "0:06:40", 5400 gives "01h30", and
// 90000 gives "1j 01h".
std::string formatDuree(double secondes) {
  if (std::isnan(secondes)) return "???";
  if (secondes < 300) return formatSecondes(secondes);
  if (secondes > 1e12) return "???";
  double x = secondes;
  // Above 12 h the value is rounded to the nearest minute and above 2 h to the nearest 15 s, ties
  // to even.
  if (x > 43200) x = arrondiPair(x / 60) * 60;
  else if (x > 7200) x = arrondiPair(x / 15) * 15;
  // Whole seconds of the time of day, from the value to the millisecond.
  const std::int64_t s = arrondiEntier(x * 1000) / 1000;
  const std::int64_t jours = s / 86400;
  const std::int64_t reste = s % 86400;
  const std::int64_t h = reste / 3600;
  const std::int64_t m = (reste / 60) % 60;
  if (jours > 0) return std::to_string(jours) + "j " + deuxChiffres(h) + "h";
  if (s >= 3600) return deuxChiffres(h) + "h" + deuxChiffres(m);
  return std::to_string(h) + ":" + deuxChiffres(m) + ":" + deuxChiffres(reste % 60);
}

// Rounds to the nearest second, ties to even, and writes [-]HH:MM:SS with the hours unbounded.
// 3725.5 rounds to 3726 and gives "01:02:06".
std::string formatHMS(double secondes) {
  if (!std::isfinite(secondes)) return "???";
  double r = arrondiPair(secondes);
  std::string signe;
  if (r < 0) {
    signe = "-";
    r = -r;
  }
  // The limit keeps the seconds well inside int64 before the cast.
  if (r > 3.6e15) return "???";
  const auto s = static_cast<std::int64_t>(r);
  return signe + deuxChiffres(s / 3600) + ":" + deuxChiffres((s / 60) % 60) + ":" +
         deuxChiffres(s % 60);
}

// Rounds |x| to 1, 2, 5 or 10 times its power of ten and keeps the sign. 0.0037 has k = -3 and d =
// 3.7, which rounds to 4 and then becomes 5, giving 0.005. Magnitudes below 1e-6 give 0, and
// non-finite values pass through.
double arrondi125(double x) {
  if (!std::isfinite(x)) return x;
  const double a = std::fabs(x);
  if (a < 1e-6) return 0;
  const int k = static_cast<int>(std::floor(std::log10(a)));
  // Powers of ten up to 1e22 are exact; dividing by them keeps decimal
  // results the nearest doubles (0.005 rather than 5 * 0.001).
  double d = k < 0 ? a * std::pow(10.0, -k) : a / std::pow(10.0, k);
  d = arrondiPair(d);
  if (d >= 3 && d <= 5) d = 5;
  else if (d > 5) d = 10;
  const double r = k < 0 ? d / std::pow(10.0, -k) : d * std::pow(10.0, k);
  return x < 0 ? -r : r;
}

// Milliseconds from t to maintenant, reduced modulo one day and returned in seconds. The result is
// negative when maintenant is earlier, because % keeps the sign of the dividend.
double secondesDepuis(TDateHeure t, TDateHeure maintenant) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(maintenant - t).count();
  return static_cast<double>(ms % 86400000) / 1000.0;
}

double secondesDepuis(TDateHeure t) { return secondesDepuis(t, std::chrono::system_clock::now()); }

// Value of an ASCII or superscript digit. The superscripts 1 to 3 sit apart from the U+2070 block,
// hence the switch. Any other character gives 0.
int valeurChiffre(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  switch (c) {
    case U'\u2070': return 0;
    case U'\u00B9': return 1;
    case U'\u00B2': return 2;
    case U'\u00B3': return 3;
    default: break;
  }
  if (c >= U'\u2074' && c <= U'\u2079') return static_cast<int>(c - U'\u2070');
  return 0;
}

// 1-based character position of the first occurrence at or after character k (0-based; a negative
// k counts as 0). Gives 0 when the substring is absent or empty. Positions count characters, not
// bytes, so "µm" in "1 µm" is at 3.
int posDepuis(std::string_view sousChaine, std::string_view chaine, int k) {
  if (sousChaine.empty()) return 0;
  if (k < 0) k = 0;
  const std::size_t debut = octetDuCaractere(chaine, static_cast<std::size_t>(k));
  const std::size_t p = chaine.find(sousChaine, debut);
  if (p == std::string_view::npos) return 0;
  return static_cast<int>(nbreCaracteres(chaine.substr(0, p))) + 1;
}

// Cuts or pads with blanks to exactly w characters; w <= 0 gives an empty string.
std::string ajusteLongueur(std::string_view texte, int w) {
  if (w <= 0) return {};
  const auto largeur = static_cast<std::size_t>(w);
  const std::size_t n = nbreCaracteres(texte);
  if (n >= largeur) return std::string(sousTexte(texte, 0, largeur));
  std::string r(texte);
  r.append(largeur - n, ' ');
  return r;
}

// An empty folder stays empty rather than becoming "/".
std::string avecBarre(std::string_view dossier) {
  std::string r(dossier);
  if (!r.empty() && r.back() != '/') r += '/';
  return r;
}

// ---------------------------------------------------------------------------
// One-byte codes

namespace {

// Pairs a character with its one-byte code.
struct TCode {
  char32_t car;
  unsigned char octet;
};

// Greek rows shared by both codes (kappa is the plain letter k).
constexpr TCode codesGrecs[] = {
    {U'α', 128}, {U'β', 129}, {U'γ', 134}, {U'δ', 131}, {U'ε', 132}, {U'ζ', 149},
    {U'η', 135}, {U'θ', 140}, {U'κ', 107}, {U'λ', 136}, {U'μ', 181}, {U'ν', 138},
    {U'ξ', 147}, {U'π', 139}, {U'ρ', 141}, {U'σ', 142}, {U'τ', 143}, {U'φ', 133},
    {U'χ', 130}, {U'ψ', 148}, {U'ω', 144}, {U'Γ', 152}, {U'Δ', 150}, {U'Θ', 155},
    {U'Λ', 153}, {U'Ξ', 158}, {U'Π', 154}, {U'Σ', 156}, {U'Φ', 151}, {U'Ψ', 159},
    {U'Ω', 157}};

constexpr TCode codesExposants[] = {
    {U'⁰', 186}, {U'¹', 185}, {U'²', 178}, {U'³', 179}, {U'⁴', 165}, {U'⁵', 169},
    {U'⁶', 172}, {U'⁷', 173}, {U'⁸', 174}, {U'⁹', 188}, {U'⁻', 170}, {U'⁺', 184}};

// The other bytes of 128..188 when reading.
constexpr TCode autresOctets[] = {
    {U'‰', 137}, {U'‘', 145}, {U'’', 146}, {U'\u00A0', 160}, {U'¡', 161}, {U'¢', 162},
    {U'£', 163}, {U'³', 164}, {U'¦', 166}, {U'§', 167},      {U'¨', 168}, {U'«', 171},
    {U'¯', 175}, {U'°', 176}, {U'±', 177}, {U'´', 180},      {U'¶', 182}, {U'·', 183},
    {U'»', 187}};

// Linear search of codesGrecs; gives -1 when c is not listed.
int codeGrec(char32_t c) {
  for (const auto& g : codesGrecs)
    if (g.car == c) return g.octet;
  return -1;
}

// Inverse table of the bytes 128..188.
struct TTableLecture {
  // Index is the byte minus 128, covering bytes 128 to 188. Built at compile time from the three
  // tables; κ, whose code is below 128, is skipped.
  std::array<char32_t, 61> car{};
  constexpr TTableLecture() {
    for (const auto& g : codesGrecs)
      if (g.octet >= 128) car[g.octet - 128] = g.car;
    for (const auto& g : codesExposants) car[g.octet - 128] = g.car;
    for (const auto& g : autresOctets) car[g.octet - 128] = g.car;
  }
};
constexpr TTableLecture tableLecture;

}  // namespace

// Replaces each Greek letter with the code point equal to its one-byte code and copies every other
// character unchanged; κ becomes a plain 'k'.
std::string versSymbole(std::string_view texte) {
  std::string r;
  r.reserve(texte.size());
  for (std::size_t i = 0; i < texte.size();) {
    const char32_t c = lisCaractere(texte, i);
    const int code = codeGrec(c);
    ajouteCaractere(r, code >= 0 ? static_cast<char32_t>(code) : c);
  }
  return r;
}

// Writes one byte per character, up to 255 bytes, searching codesGrecs, then codesExposants, then
// autresOctets. Bytes 164 and 179 both read as ³, but ³ is found in codesExposants first and so is
// written as 179.
std::string codeChaineIni(std::string_view texte) {
  std::string r;
  for (std::size_t i = 0; i < texte.size() && r.size() < 255;) {
    const char32_t c = lisCaractere(texte, i);
    int code = codeGrec(c);
    if (code < 0)
      for (const auto& e : codesExposants)
        if (e.car == c) code = e.octet;
    // What reading gives for the other bytes of 128..188 ("d’onde" from a
    // file of the Windows program) is written back to that byte, not to its
    // low byte, which would be a control character.
    if (code < 0)
      for (const auto& e : autresOctets)
        if (e.car == c) code = e.octet;
    // A character missing from all three tables keeps only its low eight bits, so characters above
    // U+00FF share bytes with others.
    if (code < 0) code = static_cast<int>(c & 0xFF);
    r += static_cast<char>(code);
  }
  return r;
}

// Reverses codeChaineIni byte by byte: bytes 128 to 188 go through tableLecture, and every other
// byte becomes the code point of the same value, appended by ajouteCaractere.
std::string decodeChaineIni(std::string_view octets) {
  std::string r;
  r.reserve(octets.size() * 2);
  for (char o : octets) {
    const auto b = static_cast<unsigned char>(o);
    ajouteCaractere(r, (b >= 128 && b <= 188) ? tableLecture.car[b - 128] : char32_t(b));
  }
  return r;
}

