/*
 * Models one analog input channel, Tvoie. A raw 16-bit code becomes volts (20 V over 65536 codes)
 * and then a value, through a formula in V, through the line UnVolt x volts + Offset, or
 * unchanged. Readings of a recognised sensor are clamped to the display range. Free functions name
 * the inputs and translate input numbers between the numbering used with and without PUX, which
 * contexteVoies().PuxActif selects. Binding a sensor (AffecteCapteur, ChercheCapteur) or loading a
 * channel sets the conversion first and calls setMinMax last, so the range check uses the
 * conversion in force. Readings pass through enregistreLecture's running average, and store and
 * load keep the channel in an INI section.
 */
#include "core/channels/model/voie.h"
#include "core/channels/model/valeur_affichable.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "core/fichiers/fichier_ini.h"
#include "core/numbers/nombres.h"
#include "core/parser/parser.h"

namespace {

constexpr double voltsParCode = 20.0 / 65536.0;

}  // namespace

// Examples: without PUX, 3 gives EA3 and 11 gives EAD1; with PUX, 9 gives EAD-H and, on connector
// 1, 4 gives EA4-B. Numbers outside a case's range give an empty name.
std::string nomEntreeBrixo(int n, bool pux, int connecteurPux) {
  static const char* const lettres[] = {"G", "H", "I", "J"};
  if (!pux) {
    if (n >= 0 && n <= 9) return "EA" + std::to_string(n);
    if (n == 10 || n == 11) return "EAD" + std::to_string(n - 10);
    return "";
  }
  if (n >= 8 && n <= 11) return std::string("EAD-") + lettres[n - 8];
  switch (connecteurPux) {
    case 1: {
      static const char* const prises[] = {"-A", "-A", "-F", "-F", "-B", "-B", "-C", "-C"};
      if (n >= 0 && n <= 7) return "EA" + std::to_string(n) + prises[n];
      return "";
    }
    case 2:
      if (n >= 0 && n <= 7) return "EA" + std::to_string(n);
      return "";
    default:
      if (n >= 0 && n <= 3) return "EA" + std::to_string(n);
      if (n >= 4 && n <= 7) return std::string("EA-") + lettres[n - 4];
      return "";
  }
}

char caractereEntree(int n, bool pux) {
  // Character arithmetic: with PUX, inputs 8..11 give '0'..'3'; without it, 10 and 11 give '0' and
  // '1'. Every other input gives a blank.
  if (pux) return n >= 8 && n <= 11 ? char(n + 40) : ' ';
  return n >= 10 && n <= 11 ? char(n + 38) : ' ';
}

double seuilEnVolts(int code, bool pux) {
  // Example: code 2048 on the 12-bit PUX scale and code 128 on the 8-bit scale are both 0 V.
  return pux ? code * 20.0 / 4096.0 - 10 : code * 20.0 / 256.0 - 10;
}

int traduitNumeroBrixo(int n, bool versPux) {
  // The two switches are inverses between 8, 9, 10, 11 and 4, 5, 8, 9: 10 becomes 8 towards PUX,
  // and 8 becomes 10 on the way back.
  if (versPux) {
    switch (n) {
      case 8: return 4;
      case 9: return 5;
      case 10: return 8;
      case 11: return 9;
      default: return n;
    }
  }
  switch (n) {
    case 4: return 8;
    case 5: return 9;
    case 8: return 10;
    case 9: return 11;
    default: return n;
  }
}

std::int32_t couleurVoie(int i) {
  // 0x00BBGGRR. Inputs get strong, well separated hues; the special
  // channels darker ones.
  static constexpr std::int32_t table[] = {
      0x000000,  // 0
      0x000000,  // 1 time
      0x808000,  // 2 analog output (teal)
      0x800000,  // 3 keyboard (navy)
      0x800080,  // 4 optical fork (purple)
      0x008080,  // 5 frequency (olive)
      0x0000FF,  // 6 first input (red)
      0xFF0000,  // 7 blue
      0x008000,  // 8 green
      0xFF00FF,  // 9 fuchsia
      0x0080FF,  // 10 orange
      0x404040,  // 11 computed channel (dark grey)
      0x000080,  // 12 ultrasound (maroon)
  };
  // Indices outside the table give black.
  if (i < 0 || i >= int(std::size(table))) return 0;
  return table[i];
}

double valeurAffichable(const Tvoie& v, double x) {
  // Zero and the absent marker pass through unchanged. Any value also passes unchanged when
  // converting codes 0 and 1 gives no usable step.
  if (x == 0 || x == valeurAbsente) return x;
  const double a = v.ValeurReal(1), b = v.ValeurReal(0);
  if (a == valeurAbsente || b == valeurAbsente) return x;
  const double pas = std::fabs(a - b);
  if (!std::isfinite(pas) || pas <= 0) return x;
  // Example: at 10 per volt one code is about 0.00305, so 0.001 shows as 0 while 0.002 stays.
  return std::fabs(x) < pas / 2 ? 0.0 : x;
}

std::string titreBoiteVoie(const Tvoie& v) {
  return v.active ? v.nom + "(" + v.NomVoieBrixo() + ")" + v.calibreVoie() : v.nom + " inactif";
}

void rendEntreeTension(Tvoie& v, int slot) {
  v.indexCapteurAuto = 0;
  v.AvecCapteur = false;
  v.setNomUnite("V");
  v.signif.clear();
  v.aide.clear();
  v.Fmini = -10;
  v.Fmaxi = 10;
  // Slot 6 becomes V0.
  v.nom = "V" + std::to_string(slot - 6);
  v.setExpression("");
}

// --- Tvoie -------------------------------------------------------------------

Tvoie::Tvoie(int num) {
  setNomUnite("V");
  nom = "V" + std::to_string(num);
  // Channel slot 6 is input 0, while the name keeps the slot number.
  FnumBrixo = num - 6;
  couleur = couleurVoie(num);
  oldValeurs.fill(valeurAbsente);
}

Tvoie::Tvoie(const std::string& Anom, const std::string& Aunite, const std::string& Asignif,
             int num)
    : Tvoie(num) {
  active = false;
  NbreMoyenne = 1;
  Fmini = -10;
  Fmaxi = 10;
  nom = Anom;
  setNomUnite(Aunite);
  signif = Asignif;
}

Tvoie::~Tvoie() = default;

bool Tvoie::CapteurNonLin() const {
  // A formula counts only on a channel with a sensor. An emptied formula leaves the parser in
  // place with an empty expression, which counts as linear.
  return !sansCapteur() && Parser && !Parser->Expression().empty();
}

std::string Tvoie::expression() const { return Parser ? Parser->Expression() : std::string(); }

void Tvoie::setExpression(const std::string& texte) {
  std::string t = texte;
  enleveBlancs(t);
  if (t.empty()) {
    // The parser object is kept; only its text is cleared.
    if (Parser) Parser->SetExpression("");
    return;
  }
  if (!Parser) {
    Parser = std::make_unique<TParser>();
    // V0 is registered once per parser, and the kept pointer lets each evaluation load TensionRef
    // into it.
    VoltRefParser = Parser->SetVariable("V0", 0.1);
  }
  const std::string ancienne = Parser->Compiled() ? Parser->Expression() : std::string();
  try {
    Parser->SetExpression(t);
  } catch (const EMathParserError&) {
    vueVoies().afficheMessage(msgErreurFormuleVoie);
    // The previous text compiled with the same variables, so it compiles again.
    try {
      Parser->SetExpression(ancienne);
    } catch (const EMathParserError&) {
      Parser->SetExpression("");
    }
  }
}

double Tvoie::ValeurVolt(int V) const { return V * voltsParCode; }

double Tvoie::VoltToReal(double volts) const {
  return sansCapteur() ? volts : volts * UnVolt + Offset;
}

double Tvoie::evalueFormule(double v) const {
  // Callers must have checked that Parser exists; ValeurReal does so through CapteurNonLin.
  if (!Parser->Compiled()) return valeurAbsente;
  Parser->V() = v;
  if (VoltRefParser) *VoltRefParser = TensionRef;
  return Parser->ValeurOu(valeurAbsente);
}

bool Tvoie::mesureUtilisable() const {
  if (indexCapteurAuto <= 0) return true;
  const TCapteurAuto* s = capteurAuto(indexCapteurAuto);
  // An index with no recognised sensor behind it is treated as usable.
  return !s || s->mesureUtilisable();
}

double Tvoie::ValeurReal(int V) const {
  // The cases are checked in order: unusable probe, formula, no sensor, line. Example: code 32767
  // without a sensor gives about 9.9997 V.
  if (!mesureUtilisable()) return valeurAbsente;
  const double v = ValeurVolt(V);
  if (CapteurNonLin()) return evalueFormule(v);
  if (sansCapteur()) return v;
  const double r = UnVolt * v + Offset;
  if (indexCapteurAuto > 0) return std::min(std::max(r, Fmini), Fmaxi);
  return r;
}

void Tvoie::ValeurRealBloc(const std::int16_t* codes, double* valeurs, std::size_t n) const {
  // Only an object of exactly type Tvoie takes the block path; a derived type converts each code
  // through ValeurReal.
  if (typeid(*this) == typeid(Tvoie)) {
    ValeurRealBlocDeBase(codes, valeurs, n);
    return;
  }
  for (std::size_t k = 0; k < n; ++k) valeurs[k] = ValeurReal(codes[k]);
}

void Tvoie::ValeurRealBlocDeBase(const std::int16_t* codes, double* valeurs,
                                 std::size_t n) const {
  // Same arithmetic as ValeurReal, with the branches taken once per block.
  if (!mesureUtilisable()) {
    std::fill_n(valeurs, n, valeurAbsente);
    return;
  }
  if (CapteurNonLin()) {
    if (!Parser->Compiled()) {
      std::fill_n(valeurs, n, valeurAbsente);
      return;
    }
    if (VoltRefParser) *VoltRefParser = TensionRef;
    // Writing through this reference sets each sample's V without calling V() per code; V0 is
    // loaded once for the whole block.
    double& v = Parser->V();
    for (std::size_t k = 0; k < n; ++k) {
      v = codes[k] * voltsParCode;
      valeurs[k] = Parser->ValeurOu(valeurAbsente);
    }
    return;
  }
  if (sansCapteur()) {
    for (std::size_t k = 0; k < n; ++k) valeurs[k] = codes[k] * voltsParCode;
    return;
  }
  const double a = UnVolt;
  const double b = Offset;
  if (indexCapteurAuto > 0) {
    const double bas = Fmini;
    const double haut = Fmaxi;
    for (std::size_t k = 0; k < n; ++k)
      valeurs[k] = std::min(std::max(a * (codes[k] * voltsParCode) + b, bas), haut);
    return;
  }
  for (std::size_t k = 0; k < n; ++k) valeurs[k] = a * (codes[k] * voltsParCode) + b;
}

void Tvoie::convertitVecteur(std::size_t debut, std::size_t fin) {
  // fin is cut to tailleVecteur, and an empty or reversed span does nothing.
  fin = std::min(fin, tailleVecteur);
  if (debut >= fin) return;
  double* sortie = vecteurAff.data();
  const std::int16_t* entree = vecteurCourant.donnees();
  // Without stored codes, every point gets the value of code 0.
  if (!entree) {
    static const std::int16_t zeros[1] = {0};
    const double zero = ValeurReal(zeros[0]);
    std::fill(sortie + debut, sortie + fin, zero);
    return;
  }
  ValeurRealBloc(entree + debut, sortie + debut, fin - debut);
}

// With a formula, the range ends are the display range itself; otherwise codes ±32767 go through
// the conversion.
double Tvoie::CalibreMaxi() const { return CapteurNonLin() ? Fmaxi : ValeurReal(32767); }

double Tvoie::CalibreMini() const { return CapteurNonLin() ? Fmini : ValeurReal(-32767); }

std::string Tvoie::CodeVoie() const { return std::to_string(FnumBrixo); }

std::string Tvoie::GetNomVoieBrixo() const {
  const TcontexteVoies& c = contexteVoies();
  return nomEntreeBrixo(FnumBrixo, c.PuxActif, c.connecteurPux);
}

std::string Tvoie::calibreVoie() const {
  // Ends of the same sign show one value, Fmaxi when positive, and a range nearly symmetric about
  // zero shows ±Fmaxi. Example: -10..10 gives ±10 since 2 > 0, while -5..10 shows both ends since
  // 1.5 < 5.
  if (Fmini * Fmaxi >= 0) return formatUnite(Fmaxi > 0 ? Fmaxi : Fmini);
  if ((Fmaxi - Fmini) / 10 > std::fabs(Fmaxi + Fmini)) return "\u00b1" + formatUnite(Fmaxi);
  return formatUniteDouble(Fmini, Fmaxi);
}

std::string Tvoie::AffVoltmetre() const { return FormatUniteExp(valeurAff, true); }

std::string Tvoie::AffValeur(std::size_t i) const {
  return FormatUniteExp(i < tailleVecteur ? vecteurAff[i] : valeurAbsente, false);
}

void Tvoie::setMinMax() {
  if (sansCapteur()) {
    // Both ends within the input's range, so that a range read again from
    // a file stays as it was written. A range wholly outside it (a sensor's
    // units) says nothing in volts: the input's whole range.
    if ((Fmini > 10 && Fmaxi > 10) || (Fmini < -10 && Fmaxi < -10)) {
      Fmini = -10;
      Fmaxi = 10;
    }
    Fmini = std::min(std::max(Fmini, -10.0), 10.0);
    Fmaxi = std::min(std::max(Fmaxi, -10.0), 10.0);
  }
  if (Fmaxi < Fmini) std::swap(Fmini, Fmaxi);
  if (!CapteurNonLin()) {
    // The range spans at least the value of 64 codes; without a sensor that is 64 x 20 / 65536,
    // about 0.0195 V.
    const double ecart = std::fabs(ValeurReal(64) - ValeurReal(0));
    if (Fmaxi - Fmini < ecart) Fmaxi = Fmini + ecart;
  }
  const double m = std::max(std::fabs(Fmini), std::fabs(Fmaxi));
  // A zero or non-finite range has no magnitude to show; keep units.
  if (m > 0 && std::isfinite(m)) {
    const int b = int(std::floor(std::log10(m)));
    // This is b / 3 rounded down: 2500 gives b = 3 and expo 1, 0.004 gives b = -3 and expo -1, and
    // 0.05 gives b = -2 and expo -1.
    const int expo = b >= 0 ? b / 3 : -((-b + 2) / 3);
    setExposant(m, expo);
  } else {
    setExposant(1, 0);
  }
}

void Tvoie::RazVecteur() {
  vecteurAff.remplit(0);
  vecteurCourant.remplit(0);
}

void Tvoie::AffecteCapteur(const TCapteur& c) {
  const bool pux = contexteVoies().PuxActif;
  nom = c.nomC;
  setNomUnite(c.nomUniteC);
  signif = c.signifC;
  aide = c.aideC;
  // The sensor's number is taken as the non-PUX numbering and translated when PUX is active.
  FnumBrixo = pux ? traduitNumeroBrixo(c.numeroC, true) : c.numeroC;
  Fmini = c.MiniAff;
  Fmaxi = c.MaxiAff;
  AvecAmpli = c.AvecAmpliC;
  if (AvecAmpli) {
    // An amplified sensor is put on input 2 whatever its own number, and the user is told.
    FnumBrixo = 2;
    vueVoies().afficheMessage(msgAmpliPhysique);
  }
  AvecPotar = c.AvecPotarC;
  AvecCapteur = true;
  Offset = c.OffsetC;
  UnVolt = c.UnVoltC;
  // The formula and the end of any recognised-sensor binding come before the
  // range is checked, so that the check uses the new sensor's conversion and
  // not what the channel held before.
  indexCapteurAuto = 0;
  setExpression(c.LinearC ? std::string() : c.ExpressionC);
  setMinMax();
  isChromavel = c.Genre == gChromavel;
  isGlowmetra = c.Genre == gGlowmetra;
  isGlowmetraDB15 = c.Genre == gGlowmetraDB15;
  // Other genres keep whatever TensionRef the channel held.
  if (isChromavel) TensionRef = 1.0;
  if (isGlowmetra) TensionRef = 4.3;
  if (isGlowmetraDB15) TensionRef = 1.9;
}

void Tvoie::ChercheCapteur(TGenreCapteur genre) { ChercheCapteur(genre, listeCapteurs()); }

void Tvoie::ChercheCapteur(TGenreCapteur genre, TlisteCapteur& liste) {
  // The first sensor of that genre, in list order, is used.
  for (std::size_t i = 0; i < liste.Count(); ++i) {
    const TCapteur* c = liste.Get(i);
    if (c && c->Genre == genre) {
      AffecteCapteur(*c);
      return;
    }
  }
  // When none is found, a default sensor of that genre is added to the list, which owns it, so the
  // next search finds it. Genres other than input, output and phase keep TCapteur's defaults.
  auto c = std::make_unique<TCapteur>();
  c->Genre = genre;
  switch (genre) {
    case gEntree:
    case gSortie:
      c->nomC = genre == gEntree ? "Ve" : "Vs";
      c->nomUniteC = "V";
      c->signifC = genre == gEntree ? "Tension efficace d'entr\u00e9e" : "Tension efficace de sortie";
      c->numeroC = genre == gEntree ? 8 : 11;
      c->aideC = genre == gEntree ? "fil vert prise H" : "fil jaune prise H";
      c->OffsetC = 0;
      c->UnVoltC = 1;
      c->MiniAff = 0;
      c->MaxiAff = 10;
      break;
    case gPhase:
      c->nomC = "\u2014";
      c->nomUniteC = "\u00b0";
      c->signifC = "Phase";
      c->numeroC = 9;
      c->aideC = "Phase de \"jaune\" / \"vert\"";
      c->OffsetC = 0;
      c->UnVoltC = 36;
      c->MiniAff = -180;
      c->MaxiAff = 180;
      break;
    default:
      break;
  }
  // Reading back through the returned index binds the object the list now owns.
  const TCapteur& ajoute = *liste.Get(liste.Add(std::move(c)));
  AffecteCapteur(ajoute);
}

void Tvoie::nouvelleLecture(int code) { enregistreLecture(ValeurReal(code)); }

void Tvoie::lectureManquee() { enregistreLecture(valeurAbsente); }

void Tvoie::enregistreLecture(double r) {
  ValeurCourante = r;
  // NbreMoyenne is clamped to 1..maxMoyenne; at 1, no history is kept.
  const int n = std::clamp(int(NbreMoyenne), 1, maxMoyenne);
  if (n <= 1) return;
  // An index left out of range by a smaller count restarts at 0.
  if (indiceMoyenne < 0 || indiceMoyenne >= n) indiceMoyenne = 0;
  oldValeurs[std::size_t(indiceMoyenne)] = r;
  indiceMoyenne = (indiceMoyenne + 1) % n;
  // A failed reading is shown as such rather than averaged as a number.
  if (r == valeurAbsente) return;
  double somme = 0;
  for (int k = 0; k < n; ++k) {
    const double x = oldValeurs[std::size_t(k)];
    // Empty slots count as the new reading. Example with n = 3 after RazMoyenne: 2 gives (2+2+2)/3
    // = 2, then 4 gives (2+4+4)/3, about 3.33.
    somme += x == valeurAbsente ? r : x;
  }
  ValeurCourante = somme / n;
}

void Tvoie::RazMoyenne() {
  // Filling with the absent marker makes the next average start from the new reading alone.
  oldValeurs.fill(valeurAbsente);
  indiceMoyenne = 0;
}

// --- persistence -------------------------------------------------------------

void Tvoie::store(const std::string& Avoie, TFichierIni& ini) {
  ecritChaineIni(ini, Avoie, "Nom", nom);
  ecritChaineIni(ini, Avoie, "Unite", nomUnite());
  ecritChaineIni(ini, Avoie, "Signif", signif);
  ini.WriteFloat(Avoie, "Mini", Fmini);
  ini.WriteFloat(Avoie, "Maxi", Fmaxi);
  // Storing changes the channel: an input without a sensor is reset to 1 per volt, no offset and
  // no formula before its coefficients are written.
  if (sansCapteur() && FnumBrixo >= 0) {
    Offset = 0;
    UnVolt = 1;
    setExpression("");
  }
  ini.WriteFloat(Avoie, "Offset", Offset);
  ini.WriteFloat(Avoie, "UnVolt", UnVolt);
  ini.WriteInteger(Avoie, "NumeroBrixo", FnumBrixo);
  ini.WriteInteger(Avoie, "Moyenne", NbreMoyenne);
  // A channel bound to a recognised sensor is saved as inactive.
  ini.WriteBool(Avoie, "Active", active && indexCapteurAuto <= 0);
  ini.WriteInteger(Avoie, "Couleur", couleur);
  ini.WriteInteger(Avoie, "CapteurAuto", indexCapteurAuto);
  const TCapteurAuto* ca = capteurAuto(indexCapteurAuto);
  // The unit is saved only for a sensor with extra units; every other channel stores 0.
  ini.WriteInteger(Avoie, "UniteCapteurAuto", ca && ca->nbreUniteBis > 0 ? ca->codeUniteC : 0);
  ini.WriteInteger(Avoie, "Motif", Motif);
  ecritChaineIni(ini, Avoie, "Expression", expression());
  ini.WriteBool(Avoie, "Capteur", AvecCapteur);
  ini.WriteBool(Avoie, "Etalonnage", AvecPotar);
  ini.WriteBool(Avoie, "Chromavel", isChromavel);
  ini.WriteBool(Avoie, "Glowmetra", isGlowmetra);
  ini.WriteBool(Avoie, "GlowmetraDB15", isGlowmetraDB15);
}

void Tvoie::load(const std::string& Avoie, const TFichierIni& ini) {
  AvecPotar = ini.ReadBool(Avoie, "Etalonnage", false);
  AvecCapteur = ini.ReadBool(Avoie, "Capteur", false);
  nom = litChaineIni(ini, Avoie, "Nom", nom);
  setNomUnite(litChaineIni(ini, Avoie, "Unite", nomUnite()));
  signif = litChaineIni(ini, Avoie, "Signif", "");
  // Non-finite numbers read from the file fall back to the default.
  const auto reel = [&](const char* cle, double defaut) {
    const double v = ini.ReadFloat(Avoie, cle, defaut);
    return std::isfinite(v) ? v : defaut;
  };
  Fmini = reel("Mini", -5);
  Fmaxi = reel("Maxi", 5);
  Offset = reel("Offset", 0);
  UnVolt = reel("UnVolt", 1);
  active = ini.ReadBool(Avoie, "Active", false);
  isChromavel = ini.ReadBool(Avoie, "Chromavel", false);
  isGlowmetra = ini.ReadBool(Avoie, "Glowmetra", false);
  isGlowmetraDB15 = ini.ReadBool(Avoie, "GlowmetraDB15", false);
  // Values no dialog could have produced fall back to the defaults.
  NbreMoyenne = ini.ReadInteger(Avoie, "Moyenne", 1);
  if (NbreMoyenne < 1 || NbreMoyenne > maxMoyenne) NbreMoyenne = 1;
  FnumBrixo = ini.ReadInteger(Avoie, "NumeroBrixo", 0);
  couleur = ini.ReadInteger(Avoie, "Couleur", couleur);
  const std::int32_t motif = ini.ReadInteger(Avoie, "Motif", 0);
  Motif = motif >= 0 && motif < nbreMotifs ? Tmotif(motif) : mCroix;
  indexCapteurAuto = ini.ReadInteger(Avoie, "CapteurAuto", 0);
  if (indexCapteurAuto < 0 || indexCapteurAuto > nbreCapteursAuto) indexCapteurAuto = 0;
  const std::int32_t unite = ini.ReadInteger(Avoie, "UniteCapteurAuto", 0);
  // The unit is set on the shared recognised sensor, not on this channel, and a unit above
  // nbreUniteBis reverts to 0.
  if (TCapteurAuto* ca = capteurAuto(indexCapteurAuto); ca && ca->nbreUniteBis > 0)
    ca->codeUniteC = unite >= 0 && unite <= ca->nbreUniteBis ? std::uint8_t(unite) : 0;
  setExpression(litChaineIni(ini, Avoie, "Expression", ""));

  // A channel that sansCapteur() reports but whose coefficients are not 1 per volt and 0 is marked
  // as having a sensor.
  if (sansCapteur() && (Offset != 0 || UnVolt != 1)) AvecCapteur = true;
  if (!AvecCapteur) {
    isChromavel = false;
    isGlowmetra = false;
    isGlowmetraDB15 = false;
  }
  const bool fichierPux = ini.ReadBool("Generation", "PUX2", false);
  const bool pux = contexteVoies().PuxActif;
  // Input numbers written under the other numbering are translated to the current one.
  if (fichierPux != pux) FnumBrixo = traduitNumeroBrixo(FnumBrixo, pux);
  // Runs last, once the expression and sensor flags are final, so the range check uses this
  // channel's conversion.
  setMinMax();
}
