#include "core/formulas/voie_calculee/voie_calculee.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/base/services_bureau.h"
#include "core/numbers/nombres.h"
#include "core/parser/parser.h"

TvoieCalculee::TvoieCalculee() : TvoieNonEA("X", "", "", 11) {
  AvecCapteur = true;
  FnumBrixo = -1;
}

TvoieCalculee::~TvoieCalculee() = default;

std::string TvoieCalculee::GetNomVoieBrixo() const { return "Calcul"; }

std::string TvoieCalculee::calibreVoie() const { return {}; }

void TvoieCalculee::compile(const std::string& t, TParser& p, std::array<double*, 11>& variables,
                            std::array<std::string, 11>& noms) {
  // A formula knows only the channels active when it is set.
  p.ClearVariables();
  variables.fill(nullptr);
  noms.fill({});
  // Only the channels the text can name: the others would cost a copy per
  // sample for nothing. A name found anywhere in the text (even inside
  // another) is declared, so nothing the formula uses is ever left out.
  const std::string texteMaj = majusculesFormule(t);
  for (int i = 1; i <= 10; ++i) {
    Tvoie* v = voie(i);
    if (!v || !v->active || v == this) continue;
    if (v->nom.empty() || texteMaj.find(majusculesFormule(v->nom)) == std::string::npos) continue;
    try {
      variables[i] = p.SetVariable(v->nom, 1);
      noms[i] = v->nom;
    } catch (const EMathParserError&) {
      variables[i] = nullptr;
    }
  }
  p.SetExpression(t);
}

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
  try {
    compile(t, *Parser, VoltEAParser, nomsDeclares_);
  } catch (const EMathParserError&) {
    if (active) {
      const TaideMessage aide(contexteAideCalcul);
      vueVoies().afficheMessage(texte + msgErreurSyntaxeCalcul);
    }
    active = false;
  }
}

double TvoieCalculee::CalcValeur() { return formuleSur(&Tvoie::ValeurCourante); }

double TvoieCalculee::CalcValeurAffichee() { return formuleSur(&Tvoie::valeurAff); }

namespace {

bool caractereDeNom(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c >= 0x80;
}

// The text with each whole name of `renommes` (compared as the parser does,
// without regard to case) replaced by its new name; numbers stay.
std::string renommeDansTexte(const std::string& t, const std::vector<std::pair<std::string, std::string>>& renommes) {
  std::string r;
  std::size_t i = 0;
  while (i < t.size()) {
    if (!caractereDeNom(static_cast<unsigned char>(t[i]))) {
      r += t[i++];
      continue;
    }
    std::size_t j = i;
    while (j < t.size() && caractereDeNom(static_cast<unsigned char>(t[j]))) ++j;
    std::string mot = t.substr(i, j - i);
    if (!(mot[0] >= '0' && mot[0] <= '9')) {
      const std::string maj = majusculesFormule(mot);
      for (const auto& [ancien, nouveau] : renommes)
        if (majusculesFormule(ancien) == maj) {
          mot = nouveau;
          break;
        }
    }
    r += mot;
    i = j;
  }
  return r;
}

}  // namespace

void TvoieCalculee::suitRenommage() {
  std::vector<std::pair<std::string, std::string>> renommes;
  for (int i = 1; i <= 10; ++i)
    if (VoltEAParser[i] && voie(i)->nom != nomsDeclares_[i]) renommes.emplace_back(nomsDeclares_[i], voie(i)->nom);
  const std::string texte = renommeDansTexte(Parser->Expression(), renommes);
  auto nouveau = std::make_unique<TParser>();
  std::array<double*, 11> variables{};
  std::array<std::string, 11> noms{};
  bool ok = false;
  try {
    compile(texte, *nouveau, variables, noms);
    // The channels read before still read, each under a name of its own.
    ok = true;
    for (int i = 1; i <= 10; ++i) {
      if (VoltEAParser[i] && !variables[i]) ok = false;
      for (int k = 1; k < i; ++k)
        if (variables[i] && variables[i] == variables[k]) ok = false;
    }
  } catch (const EMathParserError&) {
  }
  if (ok) {
    Parser = std::move(nouveau);
    VoltEAParser = variables;
    nomsDeclares_ = noms;
    return;
  }
  // A name the formula cannot take (or one two channels share): the
  // formula goes on as it was, fed by slot, and is not looked at again for
  // these names.
  for (int i = 1; i <= 10; ++i)
    if (VoltEAParser[i]) nomsDeclares_[i] = voie(i)->nom;
}

bool TvoieCalculee::reprendSiPerimee() {
  if (!Parser || !Parser->Compiled()) return false;
  bool renomme = false;
  for (int i = 1; i <= 10; ++i) {
    if (!VoltEAParser[i]) continue;
    const Tvoie* v = voie(i);
    if (!v || !v->active) return false;
    renomme = renomme || v->nom != nomsDeclares_[i];
  }
  if (renomme) suitRenommage();
  return true;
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
