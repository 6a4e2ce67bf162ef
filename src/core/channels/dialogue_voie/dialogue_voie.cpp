/*
 * Holds the channel dialog's logic apart from its window. Free functions build the input and range
 * lists, match a full scale to a range, filter symbol keystrokes and carry a display range across
 * a new linear calibration. TdialogueVoie edits one Tvoie in place, and ouvre must come first: it
 * points voieCourante at the channel, saves a Tcopie, fills champs and primes voieVolt and
 * voieCapteur, the two states the sensor box swaps between. Each handler then updates champs and
 * the channel together. valide checks the fields before changing anything, while annule restores
 * the copy unless modif is set.
 */
#include "core/channels/dialogue_voie/dialogue_voie.h"

#include <algorithm>
#include <cmath>

#include "core/channels/dialogue_voie/panneau_calibre.h"
#include "core/channels/etalonnage/etalonnage.h"
#include "core/numbers/nombres.h"
#include "core/channels/model/valeur_affichable.h"

namespace {

// Full scales in volts, in the same order as the texts of listeCalibres, so a line of the range
// list indexes this table.
constexpr std::array<double, nbreCalibres> pleinesEchelles{10, 5, 2, 1, 0.5, 0.2, 0.1};

// An absent value shows as an empty field rather than as a number.
std::string champNombre(double x) { return x == valeurAbsente ? std::string() : formatNombre(x); }

bool estLettre(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
  // Accented Latin letters (not × and ÷) and the Greek letters symbols use.
  if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) return true;
  // Greek capitals run from 0x391 to 0x3A9 without the unassigned 0x3A2, and small letters run
  // from 0x3B1 to 0x3C9.
  return (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x3B1 && c <= 0x3C9);
}

}  // namespace

std::vector<std::string> listeEntrees(bool pux, int connecteurPux) {
  // Both interfaces give 12 lines, matching nbreEntrees, so champs.entree indexes either list.
  // With pux, the last four lines are the differential inputs EAD0..EAD3.
  if (!pux)
    return {"EA0   prise A", "EA1   prise A", "EA2   prise F", "EA3   prise F",
            "EA4   prise B", "EA5   prise B", "EA6   prise C", "EA7   prise C",
            "EA8   prise G", "EA9   prise H", "EAD0  diff.  prise G", "EAD1  diff.  prise H"};
  std::vector<std::string> l;
  // connecteurPux 1 and 2 label EA4..EA7 with their shared sockets; any other value gives the
  // plain labels.
  switch (connecteurPux) {
    case 1:
      l = {"EA0 prise A", "EA1 prise A", "EA2 prise F", "EA3 prise F",
           "EA4 prise B ou G", "EA5 prise B ou H", "EA6 prise C ou I", "EA7 prise C ou J"};
      break;
    case 2:
      l = {"EA0", "EA1", "EA2", "EA3",
           "EA4 BNC ou prise G", "EA5 BNC ou prise H", "EA6 BNC ou prise I", "EA7 BNC ou prise J"};
      break;
    default:
      l = {"EA0", "EA1", "EA2", "EA3", "EA4 prise G", "EA5 prise H", "EA6 prise I", "EA7 prise J"};
      break;
  }
  for (const char* d : {"EAD0 diff. prise G", "EAD1 diff. prise H", "EAD2 diff. prise I", "EAD3 diff. prise J"})
    l.emplace_back(d);
  return l;
}

std::vector<std::string> listeCalibres(bool positif) {
  static const char* const textes[] = {"10 V", "5 V", "2 V", "1 V", "500 mV", "200 mV", "100 mV"};
  std::vector<std::string> l;
  // e.g. "±500 mV", or "0-500 mV" when positif is set.
  for (const char* t : textes) l.push_back((positif ? std::string("0-") : std::string("\u00b1")) + t);
  return l;
}

double pleineEchelle(int i) { return i >= 0 && i < nbreCalibres ? pleinesEchelles[std::size_t(i)] : 10; }

int indiceCalibre(double maxi) {
  for (int i = 0; i < nbreCalibres; ++i)
    if (std::fabs(pleineEchelle(i) - maxi) <= 0.2 * pleineEchelle(i)) return i;
  return 0;
}

bool toucheSymbole(char32_t c, std::size_t longueur) {
  // Backspace is accepted before the length test, so a full field can still be shortened.
  if (c == U'\b') return true;
  if (longueur >= std::size_t(maxSymbole)) return false;
  return estLettre(c) || (c >= '0' && c <= '9') || c == '#' || c == '$' || c == '%' || c == '\'';
}

std::string texteLecture(const Tvoie& v, int code, const std::string& unite) {
  // The input reading for code is turned into the displayed quantity by ValeurReal and
  // valeurAffichable, then formatted with one space before the unit.
  return formatNombre(valeurAffichable(v, v.ValeurReal(code))) + " " + unite;
}

TcalibrationAvant calibrationDe(const Tvoie& v) { return {v.AvecCapteur, v.UnVolt, v.Offset}; }

bool plageSuitEtalonnage(Tvoie& v, const TcalibrationAvant& avant) {
  // Nothing moves for a non-linear sensor, for a recognised sensor, or when the new slope is zero
  // or not finite.
  if (v.CapteurNonLin() || v.indexCapteurAuto > 0 || !std::isfinite(v.UnVolt) || v.UnVolt == 0) return false;
  // Turns a bound of the old range back into volts. A plain input's bound is used as it stands, a
  // sensor's goes through the old offset and slope, and an old slope of zero gives NaN, which
  // stops the move below.
  const auto volts = [&](double f) {
    if (!avant.avecCapteur) return f;
    return avant.UnVolt != 0 ? (f - avant.Offset) / avant.UnVolt : std::nan("");
  };
  // Bounds are held within the voltage of code 32767. If that is 10 V, a plain range of -10..10
  // with a new slope of 2 and offset of 1 becomes -19..21. With slope -2, y1 = 21 and y2 = -19,
  // which min and max put back in order.
  const double pleine = std::fabs(v.ValeurVolt(32767));
  const double v1 = std::clamp(volts(v.Fmini), -pleine, pleine);
  const double v2 = std::clamp(volts(v.Fmaxi), -pleine, pleine);
  // If both bounds clamp to the same voltage, the range is left as it was.
  if (!std::isfinite(v1) || !std::isfinite(v2) || v1 == v2) return false;
  const double y1 = v.UnVolt * v1 + v.Offset, y2 = v.UnVolt * v2 + v.Offset;
  v.Fmini = std::min(y1, y2);
  v.Fmaxi = std::max(y1, y2);
  v.setMinMax();
  return true;
}

// --- the dialog ---

// The channel as the dialog found it.
struct TdialogueVoie::Tcopie {
  std::string nom, unite, signif, aide, expression;
  double Fmini = 0, Fmaxi = 0, Offset = 0, UnVolt = 1, TensionRef = 0.1;
  bool AvecCapteur = false, isChromavel = false, isGlowmetra = false, isGlowmetraDB15 = false;
  bool active = false;
  std::int32_t FnumBrixo = 0, couleur = 0, NbreMoyenne = 1;
  Tmotif Motif = mCroix;
  int codeUniteC = -1;  // of the recognised sensor, -1 without one
};

TdialogueVoie::TdialogueVoie() : voieVolt(6), voieCapteur(6) {}
TdialogueVoie::~TdialogueVoie() = default;

TCapteurAuto* TdialogueVoie::capteurReconnu() const {
  // Only a channel with a positive indexCapteurAuto has a recognised sensor; the result is also
  // null when no channel is open.
  return voieCourante && voieCourante->indexCapteurAuto > 0 ? capteurAuto(voieCourante->indexCapteurAuto)
                                                            : nullptr;
}

// A channel counts as a sensor channel when the box is ticked or when a sensor is recognised, even
// with the box unticked.
bool TdialogueVoie::sensorChannel() const { return champs.avecCapteur || capteurReconnu(); }

void TdialogueVoie::gardeCopie() {
  Tvoie& v = *voieCourante;
  copie_ = std::make_unique<Tcopie>();
  Tcopie& c = *copie_;
  c.nom = v.nom;
  c.unite = v.nomUnite();
  c.signif = v.signif;
  c.aide = v.aide;
  c.expression = v.expression();
  c.Fmini = v.Fmini;
  c.Fmaxi = v.Fmaxi;
  c.Offset = v.Offset;
  c.UnVolt = v.UnVolt;
  c.TensionRef = v.TensionRef;
  c.AvecCapteur = v.AvecCapteur;
  c.isChromavel = v.isChromavel;
  c.isGlowmetra = v.isGlowmetra;
  c.isGlowmetraDB15 = v.isGlowmetraDB15;
  c.active = v.active;
  c.FnumBrixo = v.FnumBrixo;
  c.couleur = v.couleur;
  c.NbreMoyenne = v.NbreMoyenne;
  c.Motif = v.Motif;
  // codeUniteC stays -1 when no sensor is recognised, which tells annule to leave the sensor's
  // unit alone.
  if (const TCapteurAuto* s = capteurReconnu()) c.codeUniteC = s->codeUniteC;
}

void TdialogueVoie::ouvre(Tvoie& voie, const TcontexteDialogueVoie& contexte) {
  voieCourante = &voie;
  contexte_ = contexte;
  // valide compares oldNum and oldActive with the final state to decide whether the channel
  // changed.
  oldNum = voie.FnumBrixo;
  oldActive = voie.active;
  modif = false;
  edite_ = false;
  gardeCopie();

  champs = TchampsVoie{};
  champs.nom = voie.nom;
  champs.unite = voie.nomUnite();
  champs.signif = voie.signif;
  champs.aide = voie.aide;
  // Stored values outside the input list or the averaging bounds are clamped, e.g. an input of 15
  // shows as 11.
  champs.entree = std::clamp(int(voie.FnumBrixo), 0, nbreEntrees - 1);
  champs.couleur = voie.couleur;
  champs.motif = voie.Motif;
  champs.moyenne = std::clamp(int(voie.NbreMoyenne), 1, maxMoyenne);
  champs.avecCapteur = voie.AvecCapteur;
  champs.expression = voie.expression();
  champs.parExpression = !champs.expression.empty();
  // The V>0 box and the range line are inferred from the current range: Fmini 0 and Fmaxi 5.2 give
  // V>0 and the "0-5 V" line.
  champs.positif = voie.Fmini >= 0;
  champs.calibre = indiceCalibre(voie.Fmaxi);
  champsZeroPente();
  champsMiniMaxi();
  if (const TCapteurAuto* s = capteurReconnu()) champs.uniteBis = s->codeUniteC;

  // The other state of "Avec capteurs ou étalonnage" starts from this one:
  // a plain input goes back to ±10 V, a sensor keeps what it shows.
  voieCapteur.nom = voie.nom;
  voieCapteur.setNomUnite(voie.AvecCapteur ? voie.nomUnite() : std::string("V"));
  voieCapteur.signif = voie.signif;
  voieCapteur.aide = voie.aide;
  voieCapteur.Fmini = voie.Fmini;
  voieCapteur.Fmaxi = voie.Fmaxi;
  voieVolt.signif = voie.AvecCapteur ? std::string() : voie.signif;
  voieVolt.Fmini = voie.AvecCapteur ? -10 : voie.Fmini;
  voieVolt.Fmaxi = voie.AvecCapteur ? 10 : voie.Fmaxi;
}

TdispositionVoie TdialogueVoie::disposition() const {
  TdispositionVoie d;
  const TCapteurAuto* s = capteurReconnu();
  const Tvoie* v = voieCourante;
  d.reconnu = s != nullptr;
  const bool couleur = v && (v->isChromavel || v->isGlowmetra || v->isGlowmetraDB15);
  if (s) {
    // The legend uses the meaning of the chosen unit, with the index kept inside the unit arrays.
    d.legende = prefixeLegendeCapteur + s->signifC[std::min<std::size_t>(s->codeUniteC, nbreUnitesAuto - 1)];
    d.ok = texteOK;
    d.uniteBis = s->nbreUniteBis > 0;
    d.entreeActive = false;
    d.uniteActive = false;
    d.avecCapteurVisible = false;
    d.capteursVisible = false;
    d.desactiverVisible = false;
  } else {
    d.legende = legendeEntreeAnalogique;
    d.ok = texteActiver;
  }
  // AcqUnMega locks the input, and in that mode "&Désactiver" stays usable only on input 10.
  if (contexte_.mode == AcqUnMega) d.entreeActive = false;
  d.desactiverActif = !(contexte_.mode == AcqUnMega && champs.entree != 10);
  // Only a sensor ticked by hand and not recognised gets the calibration group; within it,
  // parExpression shows either the formula part or the zero/slope part, never both.
  const bool capteur = champs.avecCapteur && !s;
  d.panneau = s || (capteur && !champs.parExpression);
  d.miniMaxi = d.panneau || (capteur && champs.parExpression);
  d.etalonnage = capteur;
  d.zeroPente = d.etalonnage && !champs.parExpression;
  d.formule = d.etalonnage && champs.parExpression;
  d.etatCourant = d.zeroPente;
  d.aidePotar = d.etalonnage && v && v->AvecPotar;
  d.calibre = !s && !champs.avecCapteur;
  d.moyenne = contexte_.mode == AcqClavier || contexte_.mode == AcqPoint;
  d.boutonEtalonnage = s || couleur;
  d.aFaire = s && !s->EtalonnageFait;
  d.troisFiches = !s && (champs.entree == 10 || champs.entree == 11);
  d.moduleRaccord = champs.entree >= 0 && champs.entree <= 3;
  // e.g. a plain input outside keyboard and point modes hides both groups, giving 490 − 32 − 150 =
  // 308.
  d.hauteur = hauteurFenetreVoie - (d.moyenne ? 0 : hauteurMoyenne) - (d.etalonnage ? 0 : hauteurEtalonnage);
  return d;
}

std::vector<std::string> TdialogueVoie::unitesBis() const {
  std::vector<std::string> l;
  // Gives nbreUniteBis + 1 lines (unit 0 and the extra units), capped at nbreUnitesAuto.
  if (const TCapteurAuto* s = capteurReconnu())
    for (int u = 0; u <= std::min<int>(s->nbreUniteBis, nbreUnitesAuto - 1); ++u)
      l.push_back(s->nomC[std::size_t(u)] + " " + s->nomUniteC[std::size_t(u)]);
  return l;
}

void TdialogueVoie::champsZeroPente() {
  champs.zero = champNombre(voieCourante->Offset);
  champs.pente = champNombre(voieCourante->UnVolt);
}

void TdialogueVoie::champsMiniMaxi() {
  champs.mini = champNombre(voieCourante->Fmini);
  champs.maxi = champNombre(voieCourante->Fmaxi);
}

void TdialogueVoie::champsDuCalibre() {
  Tvoie& v = *voieCourante;
  v.Fmaxi = pleineEchelle(champs.calibre);
  v.Fmini = champs.positif ? 0 : -v.Fmaxi;
  champsMiniMaxi();
}

void TdialogueVoie::basculeCapteur(bool coche) {
  Tvoie& v = *voieCourante;
  edite_ = true;
  champs.avecCapteur = coche;
  v.AvecCapteur = coche;
  // Ticking saves the plain range and meaning into voieVolt and brings back the sensor's. The zero
  // and slope fields are applied at once, with their message unused, and then shown again.
  if (coche) {
    voieVolt.Fmini = v.Fmini;
    voieVolt.Fmaxi = v.Fmaxi;
    voieVolt.signif = champs.signif;
    champs.unite = voieCapteur.nomUnite();
    champs.signif = voieCapteur.signif;
    v.Fmini = voieCapteur.Fmini;
    v.Fmaxi = voieCapteur.Fmaxi;
    appliqueZeroPente();
    champsZeroPente();
  } else {
    // Unticking saves the sensor state into voieCapteur, clears the colour-sensor flags and
    // restores the plain range; V>0 and the range line are then recomputed from that range.
    voieCapteur.setNomUnite(champs.unite);
    voieCapteur.signif = champs.signif;
    voieCapteur.aide = champs.aide;
    voieCapteur.Fmini = v.Fmini;
    voieCapteur.Fmaxi = v.Fmaxi;
    champs.unite = "V";
    v.isChromavel = v.isGlowmetra = v.isGlowmetraDB15 = false;
    v.Fmini = voieVolt.Fmini;
    v.Fmaxi = voieVolt.Fmaxi;
    champs.signif = voieVolt.signif;
    champs.positif = v.Fmini >= 0;
    champs.calibre = indiceCalibre(v.Fmaxi);
  }
  champsMiniMaxi();
}

void TdialogueVoie::basculeExpression(bool coche) {
  edite_ = true;
  champs.parExpression = coche;
}

void TdialogueVoie::choisitCalibre(int i) {
  edite_ = true;
  champs.calibre = std::clamp(i, 0, nbreCalibres - 1);
  champsDuCalibre();
}

void TdialogueVoie::basculePositif(bool coche) {
  edite_ = true;
  champs.positif = coche;
  Tvoie& v = *voieCourante;
  v.Fmini = coche ? 0 : -v.Fmaxi;
  champsMiniMaxi();
}

void TdialogueVoie::choisitUniteBis(int u) {
  TCapteurAuto* s = capteurReconnu();
  // u must name unit 0 or a counted extra unit; any other value is ignored.
  if (!s || u < 0 || u > std::min<int>(s->nbreUniteBis, nbreUnitesAuto - 1)) return;
  edite_ = true;
  Tvoie& v = *voieCourante;
  const auto i = std::size_t(u);
  // The recognised sensor itself takes the new unit; annule puts back the unit saved when the
  // dialog opened.
  s->codeUniteC = std::uint8_t(u);
  champs.uniteBis = u;
  champs.nom = s->nomC[i];
  champs.unite = s->nomUniteC[i];
  champs.signif = s->signifC[i];
  v.nom = s->nomC[i];
  v.setNomUnite(s->nomUniteC[i]);
  v.signif = s->signifC[i];
  v.UnVolt = s->UnVoltC[i];
  v.Offset = s->OffsetC[i];
  v.Fmini = s->MiniAff[i];
  v.Fmaxi = s->MaxiAff[i];
  // Only extra units carry an expression; unit 0 is always linear, as in the sensor file.
  v.setExpression(u != 0 ? s->expressionC[i] : std::string());
  v.setMinMax();
  champs.expression = v.expression();
  champsZeroPente();
  champsMiniMaxi();
}

void TdialogueVoie::appliqueMiniMaxi() {
  Tvoie& v = *voieCourante;
  litNombreSiPossible(champs.mini, v.Fmini);
  litNombreSiPossible(champs.maxi, v.Fmaxi);
  edite_ = true;
}

std::string TdialogueVoie::appliqueZeroPente() {
  Tvoie& v = *voieCourante;
  // Both fields are attempted even when the first one fails, so a readable field still takes
  // effect; the message only reports that one field did not read.
  const bool zeroLu = litNombreSiPossible(champs.zero, v.Offset);
  const bool penteLu = litNombreSiPossible(champs.pente, v.UnVolt);
  edite_ = true;
  return zeroLu && penteLu ? "" : msgNombreMalEcrit;
}

void TdialogueVoie::appliqueExpression() {
  voieCourante->setExpression(champs.expression);
  edite_ = true;
}

void TdialogueVoie::separateurMaxi(int position, int hauteur) {
  Tvoie& v = *voieCourante;
  v.Fmaxi = maxiDuSeparateur(v.CalibreMini(), v.CalibreMaxi(), position, hauteur);
  champs.maxi = champNombre(v.Fmaxi);
  edite_ = true;
}

void TdialogueVoie::separateurMini(int position, int hauteur) {
  Tvoie& v = *voieCourante;
  v.Fmini = miniDuSeparateur(v.CalibreMini(), v.CalibreMaxi(), position, hauteur);
  champs.mini = champNombre(v.Fmini);
  edite_ = true;
}

bool TdialogueVoie::suitLecture(double valeur) {
  // Absent or non-finite readings are ignored.
  if (!voieCourante || valeur == valeurAbsente || !std::isfinite(valeur)) return false;
  Tvoie& v = *voieCourante;
  const double haut = std::max(v.CalibreMini(), v.CalibreMaxi());
  const double bas = std::min(v.CalibreMini(), v.CalibreMaxi());
  // The reading is held within the calibrated span and can only widen the range. With a span of
  // -10..10 and a range of 0..5, a reading of 7 makes Fmaxi 7, and a reading of 12 makes it 10.
  const double x = std::clamp(valeur, bas, haut);
  bool bouge = false;
  if (x > v.Fmaxi) {
    v.Fmaxi = x;
    bouge = true;
  }
  if (x < v.Fmini) {
    v.Fmini = x;
    bouge = true;
  }
  if (!bouge) return false;
  champsMiniMaxi();
  edite_ = true;
  return true;
}

TseparateursCalibre TdialogueVoie::separateurs(int hauteur) {
  Tvoie& v = *voieCourante;
  const TseparateursCalibre s = placeSeparateurs(v.CalibreMini(), v.CalibreMaxi(), v.Fmini, v.Fmaxi, hauteur);
  // When the range did not fit the panel, the channel takes the range the splitters were placed
  // for.
  if (s.deplaces) {
    v.Fmaxi = s.maxi;
    v.Fmini = s.mini;
    champsMiniMaxi();
  }
  return s;
}

void TdialogueVoie::definitEtatCourant(int code) {
  Tvoie& v = *voieCourante;
  // offsetPourZero chooses the offset from the reference typed, the current slope and the voltage
  // of this reading; the slope itself is not changed.
  const double r = evalueNombreOuAbsent(champs.reference);
  v.Offset = offsetPourZero(r, v.UnVolt, v.ValeurVolt(code));
  champs.zero = champNombre(v.Offset);
  edite_ = true;
}

void TdialogueVoie::etalonnageFait(int entreeAvant, bool plage) {
  if (plage) champsMiniMaxi();
  if (voieCourante->FnumBrixo != entreeAvant) champs.entree = voieCourante->FnumBrixo;
  // A calibration can tick the sensor box but never untick it.
  champs.avecCapteur = voieCourante->AvecCapteur || champs.avecCapteur;
  voieCourante->AvecCapteur = champs.avecCapteur;
  champsZeroPente();
  // Once modif is set here, annule no longer undoes the calibration.
  modif = true;
  edite_ = true;
}

void TdialogueVoie::capteurChoisi() {
  const bool active = oldActive;
  const int num = oldNum;
  // ouvre would replace these with values from the channel as the sensor choice left it, so they
  // are held across the call.
  auto copie = std::move(copie_);
  ouvre(*voieCourante, contexte_);
  // Still the dialog opened on the channel as it was.
  oldActive = active;
  oldNum = num;
  copie_ = std::move(copie);
  modif = true;
  edite_ = true;
}

void TdialogueVoie::appliqueNomUnite() {
  Tvoie& v = *voieCourante;
  v.nom = champs.nom;
  // The unit is only taken for a sensor channel; a plain input gets "V" in valide.
  if (sensorChannel()) v.setNomUnite(champs.unite);
}

TissueVoie TdialogueVoie::valide() {
  Tvoie& v = *voieCourante;
  const TdispositionVoie d = disposition();
  const bool capteur = sensorChannel();
  // Everything that can stop the closing is read before anything is taken.
  if (d.zeroPente && (evalueNombreOuAbsent(champs.zero) == valeurAbsente || evalueNombreOuAbsent(champs.pente) == valeurAbsente))
    return {false, msgPointsNonDefinis};
  double maxi = v.Fmaxi, mini = v.Fmini;
  if (capteur) {
    try {
      // Empty fields give 10 and -10. A field that fails to evaluate returns its exception
      // message, and the dialog stays open.
      maxi = champs.maxi.empty() ? 10 : evalueNombre(champs.maxi);
      mini = champs.mini.empty() ? -10 : evalueNombre(champs.mini);
    } catch (const EGetFloatError& e) {
      return {false, e.what()};
    }
    if (maxi == valeurAbsente || mini == valeurAbsente) return {false, msgErreurNombre};
  }

  // The channel counts as changed if anything was edited, if it was inactive, or if its input
  // moved.
  modif = modif || edite_ || !oldActive || champs.entree != oldNum;
  // The sensor box is cleared on the channel whenever a sensor is recognised, whatever champs
  // holds.
  v.AvecCapteur = champs.avecCapteur && !capteurReconnu();
  v.nom = champs.nom;
  v.setNomUnite(capteur ? champs.unite : std::string("V"));
  v.FnumBrixo = champs.entree;
  if (d.zeroPente) appliqueZeroPente();
  // With unit "T" the offset is set after the zero/slope fields were applied, so it overrides
  // them: -0.2 on inputs 0..9, and 0 on inputs 10 and 11.
  if (capteur && champs.unite == "T") v.Offset = champs.entree <= 9 ? -0.2 : 0;
  v.signif = champs.signif;
  v.active = true;
  // A plain input's range is held within ±10 V, e.g. -12..4 becomes -10..4.
  if (!capteur) {
    maxi = std::min(maxi, 10.0);
    mini = std::max(mini, -10.0);
  }
  v.Fmaxi = maxi;
  v.Fmini = mini;
  v.setMinMax();
  v.couleur = champs.couleur;
  v.Motif = champs.motif;
  const TCapteurAuto* s = capteurReconnu();
  // The expression is cleared for a plain input or a recognised sensor on unit 0, and taken from
  // the field when the formula part shows. A recognised sensor on an extra unit falls through
  // every branch and keeps its expression.
  if (!capteur || (s && s->codeUniteC == 0)) v.setExpression("");
  else if (d.formule) v.setExpression(champs.expression);
  // A linear calibration chosen in place of a formula takes over from it.
  else if (d.zeroPente) v.setExpression("");
  if (modif) {
    // Readings taken under the old settings mean nothing under the new ones.
    v.RazMoyenne();
    v.ValeurCourante = 0;
    v.valeurAff = 0;
  }
  // The averaging count is clamped to 1..maxMoyenne whether or not anything changed.
  v.NbreMoyenne = std::clamp(champs.moyenne, 1, maxMoyenne);
  return {true, {}};
}

void TdialogueVoie::desactive() {
  // modif records whether the channel was active, so deactivating an inactive channel leaves modif
  // false.
  modif = voieCourante->active;
  voieCourante->active = false;
}

void TdialogueVoie::annule() {
  // After a sensor choice, a calibration or the deactivation of an active channel has set modif,
  // cancelling leaves the channel as it is.
  if (modif || !copie_) return;
  Tvoie& v = *voieCourante;
  const Tcopie& c = *copie_;
  v.nom = c.nom;
  v.setNomUnite(c.unite);
  v.signif = c.signif;
  v.aide = c.aide;
  v.Fmini = c.Fmini;
  v.Fmaxi = c.Fmaxi;
  v.Offset = c.Offset;
  v.UnVolt = c.UnVolt;
  v.TensionRef = c.TensionRef;
  v.AvecCapteur = c.AvecCapteur;
  v.isChromavel = c.isChromavel;
  v.isGlowmetra = c.isGlowmetra;
  v.isGlowmetraDB15 = c.isGlowmetraDB15;
  v.active = c.active;
  v.FnumBrixo = c.FnumBrixo;
  v.couleur = c.couleur;
  v.NbreMoyenne = c.NbreMoyenne;
  v.Motif = c.Motif;
  // The sensor's unit is restored only when the copy recorded one (codeUniteC of 0 or more).
  if (TCapteurAuto* s = capteurReconnu(); s && c.codeUniteC >= 0) s->codeUniteC = std::uint8_t(c.codeUniteC);
  // The expression is set again only when it differs, so an unchanged expression is left alone.
  if (v.expression() != c.expression) v.setExpression(c.expression);
  v.setMinMax();
}
