/*
 * Keeps the keyboard-entry grid in step with the recording. prepare picks the columns and texte
 * reads recorded rows; valide checks a typed number against slot 3's range, then stores it as a
 * point through enregistrePoint.
 */
#include "core/acquisition/saisie/saisie_clavier.h"

#include "core/acquisition/clavier/entree_clavier.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/numbers/nombres.h"

char32_t filtreToucheClavier(char32_t c, char32_t separateur) {
  if (c == U',' || c == U'.') return separateur;
  if (c == 8 || c == 12) return c;
  if (c >= U'0' && c <= U'9') return c;
  switch (c) {
    case U'#': case U'$': case U'%': case U'\'': case U'+': case U'-': case U'E': case U'e':
      return c;
    default:
      return 0;
  }
}

void TsaisieClavier::prepare() {
  Tvoie& x = *g_.voie(3);
  x.ValeurCourante = x.Fmini;
  x.valeurAff = x.Fmini;
  colonnes_ = {3};
  // Slot 3 always comes first, then active slots 6..10 in order, then slot 12, while fewer than
  // four columns are taken.
  for (int s = 6; s <= 10 && colonnes_.size() < 4; ++s)
    if (g_.voie(s) && g_.voie(s)->active) colonnes_.push_back(s);
  if (colonnes_.size() < 4 && g_.voie(12) && g_.voie(12)->active) colonnes_.push_back(12);
}

// Example: NbreAff 3 gives five rows, the edit row being row 4.
std::int32_t TsaisieClavier::nombreLignes() const { return g_.NbreAff + 2; }
std::int32_t TsaisieClavier::ligneEdition() const { return g_.NbreAff + 1; }

std::string TsaisieClavier::texte(std::int32_t ligne, int colonne) const {
  if (colonne < 0 || std::size_t(colonne) >= colonnes_.size()) return {};
  const Tvoie* v = g_.voie(colonnes_[std::size_t(colonne)]);
  if (!v) return {};
  if (ligne == 0) return v->nom;
  if (ligne >= 1 && ligne - 1 < g_.NbreAff) return v->AffValeur(std::size_t(ligne - 1));
  return {};
}

std::string TsaisieClavier::messageBornes() const {
  const Tvoie& x = *g_.voie(3);
  return formatNombre(x.Fmini) + "< " + x.nom + " <" + formatNombre(x.Fmaxi);
}

TresultatSaisie TsaisieClavier::valide(std::int32_t ligne, const std::string& texte) {
  TresultatSaisie r;
  Tvoie& x = *g_.voie(3);
  const double v = lireNombre(texte);
  if (v == valeurAbsente) {
    // A malformed entry in the edit row also clears slot 3's current value; in an earlier row, the
    // recorded point is kept.
    if (ligne == ligneEdition()) x.ValeurCourante = valeurAbsente;
    r.issue = TissueSaisie::malEcrit;
    r.message = texteNombreMalEcrit;
    return r;
  }
  if (v > x.Fmaxi || v < x.Fmini) {
    r.issue = TissueSaisie::horsBornes;
    r.message = messageBornes();
    return r;
  }
  // Row 0 or a row past the edit row yields ignore; the edit row maps to index NbreAff, so
  // enregistrePoint appends.
  if (ligne < 1 || ligne > ligneEdition()) return r;
  x.ValeurCourante = v;
  x.valeurAff = v;
  r.issue = TissueSaisie::point;
  r.point = enregistrePoint(g_, ligne - 1);
  return r;
}
