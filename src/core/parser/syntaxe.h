#pragma once
// The text of the "Syntaxe" window: the operators and functions formulas
// take, line by line.
#include <array>

namespace syntaxe {
inline constexpr std::array<const char*, 17> lignes = {
    "Syntaxe",
    "    opérateurs : + , - , * , / , ^ , MOD, DIV",
    "",
    "    COS, SIN, SINH, COSH, TAN, COTAN, ARCTAN, ARG,",
    "",
    "    EXP, LN, LOG, LOG10, LOG2, LOGN,",
    "",
    "    SQRT, SQR, POWER, INTPOWER,",
    "",
    "    MIN, MAX, ABS, TRUNC, INT, CEIL, FLOOR, ",
    "",
    "    HEAV : heav(x) =1 si x=>0 et =0 sinon",
    "    SIGN  : sign(x) = 1 pour x>0, 0 pour x=0, -1 pour x<0",
    "    ZERO : zero(x) = 0 for pour x=0, 1 sinon",
    "    PH : ph(x) = x - 2*pi*round(x/2/pi)",
    "    NOISE : noise(x) = bruit aléatoire centré, d'écart type x",
    "    RANDOM : random(X) = valeur aléatoire entre 0 et 1",
};
}  // namespace syntaxe
