#include "core/formulas/voie_calculee/voie_calculee.h"

#include <algorithm>

#include "core/channels/numbers/nombres.h"
#include "core/formulas/parser/parser.h"

TvoieCalculee::TvoieCalculee() : TvoieNonEA("X", "", "", 11) {
  AvecCapteur = true;
  FnumBrixo = -1;
}

TvoieCalculee::~TvoieCalculee() = default;

std::string TvoieCalculee::GetNomVoieBrixo() const { return "Calcul"; }

std::string TvoieCalculee::calibreVoie() const { return {}; }

void TvoieCalculee::setExpression(const std::string& texte) {
  std::string t = texte;
  enleveBlancs(t);
  if (t.empty()) {
    if (Parser) Parser->SetExpression("");
    VoltEAParser.fill(nullptr);
    nomsDeclares_.fill({});
    return;
  }
  if (!Parser) Parser = std::make_unique<TParser>();
  // A formula knows only the channels active when it is set.
  Parser->ClearVariables();
  VoltEAParser.fill(nullptr);
  nomsDeclares_.fill({});
  // Only the channels the text can name: the others would cost a copy per
  // sample for nothing. A name found anywhere in the text (even inside
  // another) is declared, so nothing the formula uses is ever left out.
  const std::string texteMaj = majusculesFormule(t);
  for (int i = 1; i <= 10; ++i) {
    Tvoie* v = voie(i);
    if (!v || !v->active || v == this) continue;
    if (v->nom.empty() || texteMaj.find(majusculesFormule(v->nom)) == std::string::npos) continue;
    try {
      VoltEAParser[i] = Parser->SetVariable(v->nom, 1);
      nomsDeclares_[i] = v->nom;
    } catch (const EMathParserError&) {
      VoltEAParser[i] = nullptr;
    }
  }
  try {
    Parser->SetExpression(t);
  } catch (const EMathParserError&) {
    if (active) vueVoies().afficheMessage(texte + msgErreurSyntaxeCalcul);
    active = false;
  }
}

double TvoieCalculee::CalcValeur() { return formuleSur(&Tvoie::ValeurCourante); }

double TvoieCalculee::CalcValeurAffichee() { return formuleSur(&Tvoie::valeurAff); }

bool TvoieCalculee::variablesAJour() const {
  for (int i = 1; i <= 10; ++i) {
    if (!VoltEAParser[i]) continue;
    const Tvoie* v = voie(i);
    if (!v || !v->active || v->nom != nomsDeclares_[i]) return false;
  }
  return true;
}

bool TvoieCalculee::reprendSiPerimee() {
  if (!Parser || !Parser->Compiled()) return false;
  if (variablesAJour()) return true;
  setExpression(Parser->Expression());
  return Parser->Compiled();
}

double TvoieCalculee::formuleSur(double Tvoie::*valeur) {
  if (!reprendSiPerimee()) return valeurAbsente;
  for (int i = 1; i <= 10; ++i)
    if (VoltEAParser[i]) *VoltEAParser[i] = voie(i)->*valeur;
  return Parser->ValeurOu(valeurAbsente);
}

void TvoieCalculee::recopieC(std::int32_t N) {
  N = std::clamp<std::int32_t>(N, 0, static_cast<std::int32_t>(tailleVecteur));
  double* sortie = vecteurAff.data();
  if (!reprendSiPerimee()) {
    std::fill_n(sortie, N, valeurAbsente);
    return;
  }
  // Sources gathered once: the slot lookups stay out of the sample loop.
  std::array<double*, 11> cible{};
  std::array<const double*, 11> source{};
  int n = 0;
  for (int i = 1; i <= 10; ++i) {
    Tvoie* v = voie(i);
    if (!VoltEAParser[i]) continue;
    cible[n] = VoltEAParser[i];
    source[n] = v->vecteurAff.data();
    ++n;
  }
  TParser& p = *Parser;
  // The usual one or two channels get a loop without the inner one (the
  // inner loop alone costs 1.6 times the parser on V1*V2/15.2).
  switch (n) {
    case 1:
      for (std::int32_t k = 0; k < N; ++k) {
        *cible[0] = source[0][k];
        sortie[k] = p.ValeurOu(valeurAbsente);
      }
      break;
    case 2:
      for (std::int32_t k = 0; k < N; ++k) {
        *cible[0] = source[0][k];
        *cible[1] = source[1][k];
        sortie[k] = p.ValeurOu(valeurAbsente);
      }
      break;
    default:
      for (std::int32_t k = 0; k < N; ++k) {
        for (int j = 0; j < n; ++j) *cible[j] = source[j][k];
        sortie[k] = p.ValeurOu(valeurAbsente);
      }
  }
}
