/*
 * Converts sensor records to the texts their dialogs show, and back. Numbers go out through
 * formatNombre. On the way in, a user sensor reads them with evalueNombre, which can stop the
 * taking, while a recognised sensor reads them with lireNombre and stores missing values. For a
 * recognised sensor, appliqueTextes also recompiles unit 1's formula and recounts the units the
 * sensor offers.
 */
#include "core/channels/capteurs/edition_capteurs.h"

#include <algorithm>

#include "core/numbers/nombres.h"

TtextesCapteur textesCapteur(const TCapteur& c) {
  TtextesCapteur t;
  t.signif = c.signifC;
  t.titre = c.titreC;
  t.aide = c.aideC;
  t.nom = c.nomC;
  t.unite = c.nomUniteC;
  t.potar = c.AvecPotarC;
  t.ampli = c.AvecAmpliC;
  t.zero = formatNombre(c.OffsetC);
  t.pente = formatNombre(c.UnVoltC);
  // Inputs are held to 0..11.
  t.entree = std::clamp<int>(c.numeroC, 0, 11);
  t.parExpression = !c.LinearC;
  t.expression = c.ExpressionC;
  t.mini = formatNombre(c.MiniAff);
  t.maxi = formatNombre(c.MaxiAff);
  return t;
}

std::string appliqueTextes(TCapteur& c, const TtextesCapteur& t) {
  c.signifC = t.signif;
  c.titreC = t.titre;
  c.aideC = t.aide;
  c.nomC = t.nom;
  c.nomUniteC = t.unite;
  c.AvecPotarC = t.potar;
  c.AvecAmpliC = t.ampli;
  // Zero is read before the slope, so an unreadable zero leaves the slope, input, formula and
  // range untouched, while the texts above are already taken.
  try {
    c.OffsetC = evalueNombre(t.zero);
    c.UnVoltC = evalueNombre(t.pente);
  } catch (const EGetFloatError& e) {
    return e.what();
  }
  c.numeroC = std::clamp(t.entree, 0, 11);
  c.ExpressionC = t.expression;
  c.LinearC = !t.parExpression;
  // An unreadable minimum or maximum keeps what was there.
  litNombreSiPossible(t.mini, c.MiniAff);
  litNombreSiPossible(t.maxi, c.MaxiAff);
  return {};
}

std::string libellePente(const std::string& nom, const std::string& unite) {
  return "\u0394" + nom + "/\u0394V (" + unite + "/V)";
}

std::string legendeAffichage(const std::string& unite) { return "Affichage de " + unite + ")"; }

std::string ligneCapteurAuto(const TCapteurAuto& c) {
  std::string code = std::to_string(c.CodeAuto);
  // Padded to three characters: code 7 gives "7  ", and code 1234 stays four characters.
  code.resize(std::max<std::size_t>(code.size(), 3), ' ');
  return code + " : " + c.titreC[0];
}

TtextesCapteurAuto textesCapteurAuto(const TCapteurAuto& c) {
  TtextesCapteurAuto t;
  for (std::size_t k = 0; k < nbrePotars; ++k) {
    t.potars[k].actif = c.PotarActif[k];
    t.potars[k].aide = c.AidePotar[k];
    t.potars[k].valeur = formatNombre(c.ValeurAttendue[k]);
    t.potars[k].reglage = c.ValeurPotar[k];
  }
  t.potarFige = c.PotarFige;
  for (std::size_t u = 0; u < 2; ++u) {
    TtextesUniteAuto& x = t.unites[u];
    x.nom = c.nomC[u];
    x.unite = c.nomUniteC[u];
    x.signif = c.signifC[u];
    x.titre = c.titreC[u];
    x.zero = formatNombre(c.OffsetC[u]);
    x.pente = formatNombre(c.UnVoltC[u]);
    x.mini = formatNombre(c.MiniAff[u]);
    x.maxi = formatNombre(c.MaxiAff[u]);
    x.expression = c.expressionC[u];
    // Unit 0 is always linear; unit 1 is linear when it has no formula.
    x.lineaire = u == 0 || c.expressionC[u].empty();
  }
  t.synchro = c.capteurSynchro;
  t.modeAcq = c.modeAcq;
  return t;
}

void appliqueTextes(TCapteurAuto& c, const TtextesCapteurAuto& t) {
  for (std::size_t k = 0; k < nbrePotars; ++k) {
    // A potentiometer made active has never been calibrated.
    if (t.potars[k].actif && !c.PotarActif[k]) c.EtalonnageFait = false;
    c.PotarActif[k] = t.potars[k].actif;
    c.AidePotar[k] = t.potars[k].aide;
    c.ValeurAttendue[k] = lireNombre(t.potars[k].valeur);
    // Settings outside 0..1024 are clamped: -5 becomes 0 and 2000 becomes 1024.
    c.ValeurPotar[k] = std::uint16_t(std::clamp(t.potars[k].reglage, 0, 1024));
  }
  c.PotarFige = t.potarFige;
  for (std::size_t u = 0; u < 2; ++u) {
    const TtextesUniteAuto& x = t.unites[u];
    c.nomC[u] = x.nom;
    c.nomUniteC[u] = x.unite;
    c.signifC[u] = x.signif;
    c.titreC[u] = x.titre;
    c.MiniAff[u] = lireNombre(x.mini);
    c.MaxiAff[u] = lireNombre(x.maxi);
    // A unit 1 given by formula keeps its former zero and slope.
    if (u == 0 || x.lineaire) {
      c.OffsetC[u] = lireNombre(x.zero);
      c.UnVoltC[u] = lireNombre(x.pente);
    }
  }
  c.capteurSynchro = t.synchro;
  // An out-of-range ordinal is held between the keyboard and filter modes.
  c.modeAcq = TModeAcq(std::clamp<int>(t.modeAcq, AcqClavier, AcqFiltre));
  // Unit 1 is a formula when not linear; the formula compiles for the
  // sensor's readings (a text that does not compile stays for the dialog).
  const std::string formule = t.unites[1].lineaire ? std::string() : t.unites[1].expression;
  c.expressionC[1] = formule;
  c.setExpression(formule);
  // The units the sensor offers follow what was typed, as when it is read.
  c.nbreUniteBis = 0;
  for (std::size_t u = 1; u < nbreUnitesAuto; ++u)
    if (!c.nomC[u].empty() && (c.UnVoltC[u] != 0 || !c.expressionC[u].empty())) ++c.nbreUniteBis;
  if (c.codeUniteC > c.nbreUniteBis) c.codeUniteC = 0;
}
