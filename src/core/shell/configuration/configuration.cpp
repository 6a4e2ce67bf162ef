/*
 * Reads and writes experiment configurations as sectioned key files and applies them to the graph
 * set and the shared settings. Reading runs in stages. lit resolves the path with cheminConfig and
 * loads at most about tailleMaxi bytes. verifieConfig accepts them only if they hold no NUL and
 * have a key in a known section, and only then does litDocument apply the settings, with
 * out-of-range or non-finite values replaced by defaults. Writing goes the other way:
 * ecritDocument fills a document, texte turns it into bytes and EcritConfig hands them to
 * ecritFichierSur. The optional callbacks supply the interface, serial speed, recording reset and
 * pre-trigger permission.
 */
#include "core/shell/configuration/configuration.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "core/acquisition/base_temps/balayage.h"
#include "core/acquisition/base_temps/base_temps.h"
#include "core/acquisition/clavier/entree_clavier.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/vue_voies.h"
#include "core/fichiers/fichier_ini.h"
#include "core/counters/frequence/frequence.h"
#include "core/counters/pivane/pivane.h"
#include "core/exchange/infos_echange.h"
#include "core/fichiers/ecriture_sure.h"
#include "core/formulas/voie_calculee/voie_calculee.h"
#include "core/outputs/pwm/sortie_pwm.h"
#include "core/outputs/sortie_analogique/sortie_analogique.h"
#include "core/shell/demarrage.h"

namespace {

// A configuration is a few kilobytes; anything this large is not one and
// is not read into memory.
constexpr std::uintmax_t tailleMaxi = 16u << 20;

// Every section a configuration may hold: a file with a key in one of them
// is read, whatever else it lacks.
constexpr std::array<const char*, 31> sectionsConfiguration{
    "Constante1", "Constante", "Cardiaque", "Acquisition", "FFT",     "Aide",      "Generation",
    "Affichage",  "Binaire",   "Point",     "PointAuto",   "VoieUtile", "VoieCalc", "Synchro",
    "Balayage",   "Options",   "SAemission", "Pivane",     "PreAcq",  "Filtre",    "Top",
    "COM",        "SA",        "PWM",       "f",           "Clavier", "V1",        "V2",
    "V3",         "V4",        "V5"};

// The five input-channel sections, applied to slots 6 to 10 of voieBrixo in this order.
constexpr std::array<const char*, 5> sectionsEntrees{"V1", "V2", "V3", "V4", "V5"};

// Keeps the value read only inside [mini, maxi]; a missing key or any value outside gives defaut.
// For example, Cardiaque/Moyenne=0 with bounds 1..1000 reads back as 30.
std::int32_t entierDans(const TFichierIni& ini, const char* s, const char* k, std::int32_t defaut,
                        std::int32_t mini, std::int32_t maxi) {
  const std::int32_t v = ini.ReadInteger(s, k, defaut);
  return v >= mini && v <= maxi ? v : defaut;
}

// NaN and infinities fall back to defaut; finite values pass unbounded.
double reelFini(const TFichierIni& ini, const char* s, const char* k, double defaut) {
  const double v = ini.ReadFloat(s, k, defaut);
  return std::isfinite(v) ? v : defaut;
}

// What the fields the file keeps as one character hold as a number.
char chiffre(std::int32_t v, char maxi) {
  // Maps 0..maxi-'0' to the digit characters '0'..maxi and anything else to '0'. With maxi '2',
  // the value 2 gives '2' and 3 gives '0'.
  return v >= 0 && v <= maxi - '0' ? char('0' + v) : '0';
}

}  // namespace

// A forced name that already exists as a regular file wins. Otherwise the folder is scanned for a
// file equal up to its last four characters whose extension matches .VY2 in any letter case, so an
// existing x.vy2 is reused rather than doubled.
std::string cheminConfig(const std::string& nom) {
  const std::string force = forceExtension(nom, ".VY2");
  if (fichierExiste(force)) return force;
  namespace fs = std::filesystem;
  const fs::path p(force);
  const std::string cible = p.filename().string();
  // Guards the unsigned subtraction below.
  if (cible.size() < 4) return force;
  const std::size_t racine = cible.size() - 4;
  // Directory errors are reported through ec, which ends the scan and falls through to the
  // new-name case instead of throwing.
  std::error_code ec;
  const fs::path dossier = p.has_parent_path() ? p.parent_path() : fs::path(".");
  for (fs::directory_iterator it(dossier, ec), fin; !ec && it != fin; it.increment(ec)) {
    const std::string n = it->path().filename().string();
    // The match needs the same length, the same stem byte for byte, an extension equal ignoring
    // case, and a regular file. For x.VY2, the file x.vy2 matches but X.vy2 does not.
    if (n.size() == cible.size() && n.compare(0, racine, cible, 0, racine) == 0 &&
        egalSaufCasse(std::string_view(n).substr(racine), ".VY2") && it->is_regular_file(ec))
      return p.has_parent_path() ? (p.parent_path() / n).string() : n;
  }
  // A new file takes the extension in capitals, whatever was typed.
  return force.substr(0, force.size() - 4) + ".VY2";
}

// Each outcome gets a French message naming the file; lue gives an empty string.
std::string messageLectureConfig(TlectureConfig r, const std::string& nom) {
  switch (r) {
    case TlectureConfig::lue:
      return {};
    case TlectureConfig::absente:
      return "Fichier " + nom + " introuvable";
    case TlectureConfig::illisible:
      return "Impossible de lire le fichier " + nom;
    case TlectureConfig::pasConfiguration:
      return "Le fichier " + nom + " n'est pas une configuration VYK2 : configuration inchang\u00e9e";
  }
  // Reached only for a value outside the enumerators, which a cast could produce.
  return {};
}

// Oversize input and any NUL byte are refused before parsing. The bytes are then accepted as soon
// as any one of the 31 known sections holds at least one key.
TlectureConfig verifieConfig(std::string_view octets) {
  if (octets.size() > tailleMaxi || octets.find('\0') != std::string_view::npos)
    return TlectureConfig::pasConfiguration;
  TFichierIni ini;
  ini.SetText(octets);
  // What a file holds is read and the rest takes its defaults, as a text
  // editor or another program may leave out sections or the last line end.
  const bool config = std::any_of(sectionsConfiguration.begin(), sectionsConfiguration.end(),
                                  [&ini](const char* s) { return !ini.ReadSection(s).empty(); });
  return config ? TlectureConfig::lue : TlectureConfig::pasConfiguration;
}

// Only references are kept, so the graph, settings and infos must outlive this object.
Tconfiguration::Tconfiguration(TgrapheVYK& graphe, TreglagesConfig& reglages, TinfosEchange& infos)
    : g_(graphe), r_(reglages), infos_(infos) {}

// The caller's callback, when set, overrides the flag stored in the graph.
bool Tconfiguration::pux() const { return puxActif ? puxActif() : g_.PuxActif; }

// resultat stays lue only when the file exists, is regular, is no larger than tailleMaxi and reads
// without error. On a size error, file_size reports the largest uintmax_t, which exceeds
// tailleMaxi and gives pasConfiguration.
TlectureConfig Tconfiguration::lit(const std::string& nom) {
  const std::string chemin = cheminConfig(nom);
  TlectureConfig resultat = TlectureConfig::lue;
  std::string octets;
  std::error_code ec;
  if (!std::filesystem::exists(chemin, ec)) {
    resultat = TlectureConfig::absente;
  } else if (!std::filesystem::is_regular_file(chemin, ec)) {
    resultat = TlectureConfig::illisible;
  } else if (std::filesystem::file_size(chemin, ec) > tailleMaxi) {
    resultat = TlectureConfig::pasConfiguration;
  } else if (std::FILE* f = std::fopen(chemin.c_str(), "rb")) {
    // The loop stops once more than tailleMaxi bytes are held, so a file grown after the size
    // check overshoots by at most one buffer and verifieConfig then refuses it.
    char tampon[65536];
    std::size_t n;
    while ((n = std::fread(tampon, 1, sizeof tampon, f)) > 0 && octets.size() <= tailleMaxi)
      octets.append(tampon, n);
    // ferror tells a read error apart from a normal end of file.
    if (std::ferror(f)) resultat = TlectureConfig::illisible;
    std::fclose(f);
  } else {
    resultat = TlectureConfig::illisible;
  }
  // Only bytes read in full are validated, and nothing is applied before this check passes.
  if (resultat == TlectureConfig::lue) resultat = verifieConfig(octets);
  if (resultat == TlectureConfig::lue) {
    TFichierIni ini;
    // The bytes are parsed again from the same text for applying.
    ini.SetText(octets);
    // The document takes the resolved path as its file name, which litDocument reads back for the
    // default title and for nomFichierConfig.
    ini.Rename(chemin, false);
    litDocument(ini);
    // The set-up changed: the points recorded under the old one go. A file
    // refused leaves everything as it was, recording included.
    if (effaceAcquisition) effaceAcquisition();
  }
  return resultat;
}

// Applies a parsed document in numbered stages. Step 7 re-bounds limits that depend on the
// channels loaded before it, then reapplies the sweep.
void Tconfiguration::litDocument(const TFichierIni& ini) {
  // Cleared first, so remarques hold only notes from this read.
  remarques.clear();
  TgrapheVYK& g = g_;
  TreglagesConfig& r = r_;
  // The interface is asked once, so every section below uses the same answer.
  const bool p = pux();
  // The channels and the sweep settings ask which interface is in use.
  g.PuxActif = p;
  g.balayage().PuxActif = p;
  contexteVoies().PuxActif = p;

  // 1. Constants, protocol, cardiac count, start-up choice, spectrum.
  infos_.nomConstante = ini.ReadString("Constante1", "Nom", "");
  infos_.uniteConstante = ini.ReadString("Constante1", "Unite", "");
  {
    const std::filesystem::path f(ini.FileName());
    // Without an Aide/Titre key, the title is the file name without folder and extension; for
    // example, /tmp/essai.VY2 gives essai.
    r.titreProtocole = ini.ReadString("Aide", "Titre", f.stem().string());
  }
  r.commProtocole = ini.ReadString("Aide", "Comm", "");
  r.NbreMoyCardiaque = entierDans(ini, "Cardiaque", "Moyenne", 30, 1, 1000);
  // A missing key keeps the current value rather than a fixed default, as does Affichage/Drag
  // below.
  r.SauverConfig = ini.ReadBool("Acquisition", "Defaut", r.SauverConfig);
  r.NbreHarmoniqueAff = entierDans(ini, "FFT", "NbreAff", 64, 1, 65536);
  r.NbreFreqAff = entierDans(ini, "FFT", "NbreFreq", 1024, 1, 65536);

  // 2. Display and features.
  const std::int32_t abscisse = ini.ReadInteger("Affichage", "Abscisse", 1);
  // An abscissa outside slotPremier..slotDernier falls back to 1.
  g.voieAbscisse = abscisse >= slotPremier && abscisse <= slotDernier ? abscisse : 1;
  sTrace trace;
  if (ini.ReadBool("Affichage", "Ligne", true)) trace.inclut(trLigne);
  if (ini.ReadBool("Affichage", "Points", false)) trace.inclut(trPoint);
  // A curve drawn neither way would not show at all.
  if (trace.vide()) trace.inclut(trLigne);
  g.Trace = trace;
  g.loupeAuto = ini.ReadBool("Affichage", "Loupe", false);
  r.dragPermis = ini.ReadBool("Affichage", "Drag", r.dragPermis);
  // Reset before reading, so channels this file does not flag are off. The Affichage and VoieCalc
  // flags below can switch vRelais, vCodeur and vCalculee on, never off.
  r.voiesUtiles = 0;
  for (int b = vCalculee; b <= vGBF; ++b)
    if (ini.ReadBool("VoieUtile", std::to_string(b), false)) r.fixeVoieUtile(TvoieUtile(b), true);
  if (ini.ReadBool("Affichage", "Relais", false)) r.fixeVoieUtile(vRelais, true);
  if (ini.ReadBool("Affichage", "Codeur", false)) r.fixeVoieUtile(vCodeur, true);
  if (ini.ReadBool("VoieCalc", "Permis", false)) r.fixeVoieUtile(vCalculee, true);
  g.avecGrille = ini.ReadBool("Affichage", "Grille", true);
  g.courbesSeparees = ini.ReadBool("Affichage", "AnalLog", false);
  g.avecAxeVertical = ini.ReadBool("Affichage", "AxeY", true);
  r.relais1 = ini.ReadBool("Binaire", "1", true);
  r.relais0 = ini.ReadBool("Binaire", "0", true);
  r.sauveNum = ini.ReadBool("Point", "Ordre", true);

  // 3. Mode, 1 MHz factor, remanence, start time, analog-output emission.
  g.ModeAcq = TModeAcq(entierDans(ini, "Acquisition", "Mode", AcqTemps, AcqClavier, AcqFiltre));
  g.FreqMega = entierDans(ini, "Balayage", "FreqMega", 1, 1, 2);
  g.remanence = ini.ReadBool("Options", "Remanence", false);
  // A missing DebutAcq gives the current time, and derniereSauvegarde starts from the same value.
  r.DebutAcquisition = ini.ReadDateTime("Balayage", "DebutAcq", std::chrono::system_clock::now());
  r.derniereSauvegarde = r.DebutAcquisition;
  r.numEmission = entierDans(ini, "SAemission", "Num", 0, 0, 1);
  r.emissionActive = ini.ReadBool("SAemission", "Active", false);

  // 4. Duration and point count, the interval they give.
  const double duree = reelFini(ini, "Balayage", "Dur\u00e9e", 0.01);
  // The count is bounded by maxPointsBalayage.
  const std::int32_t nombre =
      entierDans(ini, "Balayage", "Nombre", 256, 1, static_cast<std::int32_t>(maxPointsBalayage));
  g.balayage().appliqueConfiguration(duree, nombre);

  // 5. Trigger, point mode, drawing, optical fork, pre-trigger, filter, tops.
  g.deltaBouge = entierDans(ini, "Synchro", "Bouge", 16, bornesSynchro::deltaBouge.mini,
                            bornesSynchro::deltaBouge.maxi);
  g.montant = ini.ReadBool("Synchro", "Montant", true);
  g.monocoup = ini.ReadBool("Synchro", "Monocoup", true);
  r.pointAuto = ini.ReadBool("Point", "Auto", true);
  r.pointPoincare = ini.ReadBool("Point", "Poincare", false);
  r.unSurN = entierDans(ini, "Point", "UnSurN", 1, 1, 1000000);
  r.pourCentAuto = entierDans(ini, "PointAuto", "PourCent", 1, 1, 100);
  // The default is the middle threshold for the interface in use; the raw value read is passed
  // with p to seuilLu.
  g.seuilSynchro =
      bornesSynchro::seuilLu(ini.ReadInteger("Synchro", "Seuil", bornesSynchro::seuilMilieu(p)), p);
  g.modeSeuilSynchroVYK2 = entierDans(ini, "Synchro", "ModeSeuil", 0, 0, 2);
  // FrontSynchro is held as a digit character '0'..'2'; ecritDocument writes it back as a number
  // by subtracting '0'.
  g.FrontSynchro = chiffre(ini.ReadInteger("Synchro", "Front", 0), '2');
  g.ModeSynchro = modeSynchroDe(ini.ReadInteger("Synchro", "Mode", S_clavier));
  // The current dot size and pen width serve as defaults, each bounded 1..20.
  g.dimPoint = entierDans(ini, "Affichage", "DimPoint", g.dimPoint, 1, 20);
  g.largeurLigne = entierDans(ini, "Affichage", "PenWidth", g.largeurLigne, 1, 20);
  g.pivane->active = ini.ReadBool("Pivane", "Active", false);
  // The permission is updated before fixePreAcq100 receives the file's percentage.
  if (preAcqPermis) g.baseDeTemps->PreAcqPermis = preAcqPermis();
  g.baseDeTemps->fixePreAcq100(entierDans(ini, "PreAcq", "PourCent", 0, 0, 100));
  g.deltatFiltre = entierDans(ini, "Filtre", "Deltat", 20, 1, 1000000);
  // Filter channels must be slots 6..10; an index outside keeps the channel currently chosen.
  const auto entree = [&ini](const char* k, indiceVoie actuelle) {
    return entierDans(ini, "Filtre", k, actuelle, 6, 10);
  };
  g.voieFiltreEntree = entree("Entree", g.voieFiltreEntree);
  g.voieFiltreSortie = entree("Sortie", g.voieFiltreSortie);
  g.voieFiltrePhase = entree("Phase", g.voieFiltrePhase);
  r.DeltatTop = entierDans(ini, "Top", "Deltat", 1, 1, 86400);
  r.TopPermis = ini.ReadBool("Top", "Permis", false);

  // 6. Objects.
  TsortieAnalogique& sa = *g.sortieAnalogique;
  // The object's own load runs first, and the keys read after it override what it set.
  sa.load("SA", ini);
  const auto niveau = [&ini](const std::string& k, std::int32_t defaut) {
    return static_cast<std::int16_t>(entierDans(ini, "SA", k.c_str(), defaut, 0, 255));
  };
  // The unnumbered Debut and Fin set ramp 1 first, and a Debut1 or Fin1 key then overrides it.
  // Every other ramp keeps its current level when its key is missing. Levels are bounded 0..255,
  // so Debut=300 gives 50.
  sa.DebutSortie[0] = niveau("Debut", 50);
  sa.FinSortie[0] = niveau("Fin", 250);
  for (std::size_t i = 0; i < sa.DebutSortie.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    sa.DebutSortie[i] = niveau("Debut" + n, sa.DebutSortie[i]);
    sa.FinSortie[i] = niveau("Fin" + n, sa.FinSortie[i]);
  }
  sa.NbreRampes = entierDans(ini, "SA", "Nrampes", 1, 1, 6);
  // SAi ends up as '0' or '1'.
  sa.SAi = chiffre(ini.ReadInteger("SA", "Code", 0), '1');
  sa.DeltatSA = entierDans(ini, "SA", "Deltat", sa.DeltatSA, 1, 86400000);
  sa.nbrePulse = ini.ReadInteger("SA", "NbrePulse", 2);
  sa.largeurPulse = ini.ReadInteger("SA", "LargPulse", 2);
  sa.distancePulse = ini.ReadInteger("SA", "DistPulse", 10);
  sa.debutPulse = ini.ReadInteger("SA", "DebutPulse", 2);
  sa.expressionFiltre = ini.ReadString("SA", "ExpressionFiltre", "");

  TsortiePWM& pwm = *g.sortiePWM;
  pwm.load("PWM", ini);
  pwm.Ffrequence = entierDans(ini, "PWM", "Frequence", 1000, 1, 10000000);
  pwm.Fduty100 = entierDans(ini, "PWM", "Duty", 50, 0, 100);
  pwm.PWMi = chiffre(ini.ReadInteger("PWM", "Code", 0), '1');

  Tfrequence& f = *g.frequence;
  f.load("f", ini);
  // The bounds depend on the interface: 130..4000 with default 2048 when p is set, 16..240 with
  // default 128 otherwise.
  f.seuil = p ? entierDans(ini, "f", "Seuil", 2048, 130, 4000) : entierDans(ini, "f", "Seuil", 128, 16, 240);
  f.axeLog = ini.ReadBool("f", "Log", false);
  // fabs makes both limits nonnegative; for example, miniF=-100 gives 100.
  f.miniF = std::fabs(reelFini(ini, "f", "miniF", 100));
  f.maxiF = std::fabs(reelFini(ini, "f", "maxiF", 10000));
  f.FreqEA11 = ini.ReadBool("f", "EA", true);
  // EF0..EF2 on the VYK II; the PUX II has EF3 too.
  f.numVoie = entierDans(ini, "f", "Voie", 0, 0, p ? 3 : 2);

  g.entreeClavier->load("Clavier", ini);

  Tpivane& pv = *g.pivane;
  pv.load("Pivane", ini);
  pv.FmodeAngulaire = ini.ReadBool("Pivane", "angle", false);
  pv.FmodeRadian = ini.ReadBool("Pivane", "radian", false);
  pv.PasEntier = ini.ReadBool("Pivane", "pasEntier", false);
  pv.ArretAuto = ini.ReadBool("Pivane", "arret", false);
  pv.isCodeurInc = ini.ReadBool("Pivane", "codinc", false);
  pv.Fchute = ini.ReadBool("Pivane", "Chute", false);
  pv.Negatif = ini.ReadBool("Pivane", "Negatif", true);
  pv.Montant = ini.ReadBool("Pivane", "Montant", false);
  pv.Synchro = ini.ReadBool("Pivane", "Synchro", false);
  pv.increment = reelFini(ini, "Pivane", "increment", 0.0018);
  pv.TraitPivaneE = reelFini(ini, "Pivane", "taille", 0.0018);
  pv.OscilMin = entierDans(ini, "Pivane", "OscilMin", pv.OscilMin, 1, 1000000);
  pv.DureeOscillation = reelFini(ini, "Pivane", "DureeOscil", pv.DureeOscillation);
  pv.EFi = static_cast<std::uint8_t>(entierDans(ini, "Pivane", "Front", 0, 0, 2));
  pv.EBi = static_cast<std::uint8_t>(entierDans(ini, "Pivane", "EBi", 5, 0, 7));
  // Runs after every Pivane key has been read.
  pv.accordeUnite();

  for (std::size_t i = 0; i < sectionsEntrees.size(); ++i) {
    // Section V1 goes to slot 6, V2 to slot 7, and so on.
    Tvoie& v = *g.voieBrixo[6 + i];
    v.load(sectionsEntrees[i], ini);
    // The DB15 sensors are recognised again on the interface in use; till
    // then the range is the input's own, as the file written now reads.
    if (v.indexCapteurAuto > 0) {
      // The index is reset before setMinMax, so the range is recomputed without the sensor.
      v.indexCapteurAuto = 0;
      v.setMinMax();
    }
    // An input the interface does not have would make it refuse the whole
    // sweep, or record a flat line for what does not exist: the channel
    // takes its slot's own input and is not recorded; the user is told.
    if (nomEntreeBrixo(v.FnumBrixo, p, contexteVoies().connecteurPux).empty()) {
      if (v.active)
        remarques.push_back(std::string(sectionsEntrees[i]) + " : l'interface n'a pas d'entr\u00e9e " +
                            std::to_string(v.FnumBrixo) + ", voie inactive");
      // The slot's own input is its index i, so V1 falls back to input 0.
      v.FnumBrixo = int(i);
      v.active = false;
    }
  }
  // Only the analog inputs take DB15 sensors: an index elsewhere is noise
  // (it would make the channel be written inactive). Without it the channel
  // is read as its own file will be read again: a scale of its own makes it
  // one with a sensor.
  for (Tvoie* v : std::initializer_list<Tvoie*>{&sa, &pwm, &f, g.entreeClavier, &pv}) {
    if (v->indexCapteurAuto <= 0) continue;
    v->indexCapteurAuto = 0;
    // A nonzero Offset or a UnVolt other than 1 marks the channel as one with a sensor before its
    // range is recomputed.
    if (v->Offset != 0 || v->UnVolt != 1) v->AvecCapteur = true;
    v->setMinMax();
  }

  TvoieCalculee& c = *g.voieCalculee;
  // The name and unit default to the current ones.
  c.nom = ini.ReadString("VoieCalc", "Nom", c.nom);
  c.setNomUnite(ini.ReadString("VoieCalc", "Unite", c.nomUnite()));
  c.signif = ini.ReadString("VoieCalc", "Signif", "");
  c.Fmini = reelFini(ini, "VoieCalc", "Mini", -5);
  c.Fmaxi = reelFini(ini, "VoieCalc", "Maxi", 5);
  c.couleur = ini.ReadInteger("VoieCalc", "Couleur", c.couleur);
  const std::int32_t motif = ini.ReadInteger("VoieCalc", "Motif", 0);
  // A pattern outside 0..nbreMotifs-1 gives mCroix.
  c.Motif = motif >= 0 && motif < nbreMotifs ? Tmotif(motif) : mCroix;
  c.active = ini.ReadBool("VoieCalc", "Active", false);
  // The expression is set before the check, so an empty one leaves the channel inactive whatever
  // Active said.
  c.setExpression(ini.ReadString("VoieCalc", "Expression", ""));
  if (c.expression().empty()) c.active = false;
  c.setMinMax();

  // 7. Every limit that depends on the channels now loaded, then the
  // interval the interface can produce.
  borneReglagesSynchro(g, p);
  g.balayage().appliqueConfiguration(duree, nombre);
  // Recorded last, once everything has been applied.
  r.nomFichierConfig = ini.FileName();
}

// Writes settings under the keys litDocument reads. The protocol comment goes to both
// Constante/Comm and Aide/Comm.
void Tconfiguration::ecritDocument(TFichierIni& ini) {
  TgrapheVYK& g = g_;
  const TreglagesConfig& r = r_;
  ini.WriteString("Constante1", "Nom", infos_.nomConstante);
  ini.WriteString("Constante1", "Unite", infos_.uniteConstante);
  ini.WriteString("Constante", "Comm", r.commProtocole);
  ini.WriteString("Aide", "Titre", r.titreProtocole);
  ini.WriteString("Aide", "Comm", r.commProtocole);
  ini.WriteInteger("Cardiaque", "Moyenne", r.NbreMoyCardiaque);
  ini.WriteBool("Acquisition", "Defaut", r.SauverConfig);
  ini.WriteInteger("Acquisition", "Mode", g.ModeAcq);
  // Generation is one of the sections verifieConfig looks for. litDocument takes the interface
  // from pux(), not from this key.
  ini.WriteBool("Generation", "PUX2", pux());

  ini.WriteInteger("Affichage", "Abscisse", g.voieAbscisse);
  ini.WriteBool("Affichage", "Ligne", g.Trace.contient(trLigne));
  ini.WriteBool("Affichage", "Points", g.Trace.contient(trPoint));
  ini.WriteBool("Affichage", "Loupe", g.loupeAuto);
  ini.WriteBool("Affichage", "Drag", r.dragPermis);
  ini.WriteBool("Affichage", "Relais", r.voieUtile(vRelais));
  ini.WriteBool("Affichage", "Codeur", r.voieUtile(vCodeur));
  ini.WriteBool("Affichage", "Grille", g.avecGrille);
  ini.WriteBool("Affichage", "AnalLog", g.courbesSeparees);
  ini.WriteBool("Affichage", "AxeY", g.avecAxeVertical);
  ini.WriteInteger("Affichage", "DimPoint", g.dimPoint);
  ini.WriteInteger("Affichage", "PenWidth", g.largeurLigne);
  ini.WriteBool("Binaire", "1", r.relais1);
  ini.WriteBool("Binaire", "0", r.relais0);
  ini.WriteBool("Point", "Ordre", r.sauveNum);
  ini.WriteBool("Point", "Auto", r.pointAuto);
  ini.WriteBool("Point", "Poincare", r.pointPoincare);
  ini.WriteInteger("Point", "UnSurN", r.unSurN);
  ini.WriteInteger("PointAuto", "PourCent", r.pourCentAuto);
  for (int b = vCalculee; b <= vGBF; ++b)
    ini.WriteBool("VoieUtile", std::to_string(b), r.voieUtile(TvoieUtile(b)));
  ini.WriteBool("VoieCalc", "Permis", r.voieUtile(vCalculee));

  ini.WriteInteger("Synchro", "Bouge", g.deltaBouge);
  ini.WriteBool("Synchro", "Montant", g.montant);
  ini.WriteBool("Synchro", "Monocoup", g.monocoup);
  ini.WriteInteger("Synchro", "Seuil", g.seuilSynchro);
  ini.WriteInteger("Synchro", "ModeSeuil", g.modeSeuilSynchroVYK2);
  // The digit character goes back to its number, the inverse of chiffre.
  ini.WriteInteger("Synchro", "Front", g.FrontSynchro - '0');
  ini.WriteInteger("Synchro", "Mode", g.ModeSynchro);

  ini.WriteInteger("Balayage", "FreqMega", g.FreqMega);
  ini.WriteDateTime("Balayage", "DebutAcq", r.DebutAcquisition);
  // Duration and count are written as the time base and graph now hold them, not as last read.
  ini.WriteFloat("Balayage", "Dur\u00e9e", g.baseDeTemps->DureeBalayage());
  ini.WriteInteger("Balayage", "Nombre", g.nbreInter());
  ini.WriteBool("Options", "Remanence", g.remanence);
  ini.WriteInteger("SAemission", "Num", r.numEmission);
  ini.WriteBool("SAemission", "Active", r.emissionActive);
  ini.WriteBool("Pivane", "Active", g.pivane->active);
  ini.WriteInteger("PreAcq", "PourCent", g.baseDeTemps->PreAcq100());
  ini.WriteInteger("Filtre", "Deltat", g.deltatFiltre);
  ini.WriteInteger("Filtre", "Entree", g.voieFiltreEntree);
  ini.WriteInteger("Filtre", "Sortie", g.voieFiltreSortie);
  ini.WriteInteger("Filtre", "Phase", g.voieFiltrePhase);
  ini.WriteInteger("Top", "Deltat", r.DeltatTop);
  ini.WriteBool("Top", "Permis", r.TopPermis);
  // Index 1 is written when no callback is set.
  ini.WriteInteger("COM", "Vitesse", indexVitesse ? indexVitesse() : 1);

  TsortieAnalogique& sa = *g.sortieAnalogique;
  sa.store("SA", ini);
  // The unnumbered keys repeat ramp 1 next to Debut1 and Fin1; on reading, the numbered ones win.
  ini.WriteInteger("SA", "Debut", sa.DebutSortie[0]);
  ini.WriteInteger("SA", "Fin", sa.FinSortie[0]);
  for (std::size_t i = 0; i < sa.DebutSortie.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    ini.WriteInteger("SA", "Debut" + n, sa.DebutSortie[i]);
    ini.WriteInteger("SA", "Fin" + n, sa.FinSortie[i]);
  }
  ini.WriteInteger("SA", "Nrampes", sa.NbreRampes);
  // The character '0' or '1' goes back to the number 0 or 1.
  ini.WriteInteger("SA", "Code", sa.SAi - '0');
  ini.WriteInteger("SA", "Deltat", sa.DeltatSA);
  ini.WriteInteger("SA", "NbrePulse", sa.nbrePulse);
  ini.WriteInteger("SA", "LargPulse", sa.largeurPulse);
  ini.WriteInteger("SA", "DistPulse", sa.distancePulse);
  ini.WriteInteger("SA", "DebutPulse", sa.debutPulse);
  ini.WriteString("SA", "ExpressionFiltre", sa.expressionFiltre);

  TsortiePWM& pwm = *g.sortiePWM;
  pwm.store("PWM", ini);
  ini.WriteInteger("PWM", "Frequence", pwm.Ffrequence);
  ini.WriteInteger("PWM", "Duty", pwm.Fduty100);
  // The code character is written as a one-character text, for example '1' as 1.
  ini.WriteString("PWM", "Code", std::string(1, pwm.PWMi));

  Tfrequence& f = *g.frequence;
  f.store("f", ini);
  ini.WriteInteger("f", "Seuil", f.seuil);
  ini.WriteBool("f", "Log", f.axeLog);
  ini.WriteFloat("f", "miniF", f.miniF);
  ini.WriteFloat("f", "maxiF", f.maxiF);
  ini.WriteBool("f", "EA", f.FreqEA11);
  ini.WriteInteger("f", "Voie", f.numVoie);

  g.entreeClavier->store("Clavier", ini);

  Tpivane& pv = *g.pivane;
  // The detailed Pivane keys are written only for an active sensor; otherwise reading takes their
  // defaults. Pivane/Active itself is always written above.
  if (pv.active) {
    pv.store("Pivane", ini);
    ini.WriteBool("Pivane", "angle", pv.FmodeAngulaire);
    ini.WriteBool("Pivane", "radian", pv.FmodeRadian);
    ini.WriteBool("Pivane", "pasEntier", pv.PasEntier);
    ini.WriteBool("Pivane", "arret", pv.ArretAuto);
    ini.WriteBool("Pivane", "codinc", pv.isCodeurInc);
    ini.WriteBool("Pivane", "Chute", pv.Fchute);
    ini.WriteBool("Pivane", "Negatif", pv.Negatif);
    ini.WriteBool("Pivane", "Montant", pv.Montant);
    ini.WriteBool("Pivane", "Synchro", pv.Synchro);
    ini.WriteFloat("Pivane", "Increment", pv.increment);
    ini.WriteFloat("Pivane", "Taille", pv.TraitPivaneE);
    ini.WriteInteger("Pivane", "OscilMin", pv.OscilMin);
    ini.WriteFloat("Pivane", "DureeOscil", pv.DureeOscillation);
    ini.WriteInteger("Pivane", "Front", pv.EFi);
    ini.WriteInteger("Pivane", "EBi", pv.EBi);
  }

  // Slots 6 to 10 go back to sections V1 to V5, the order litDocument reads them in.
  for (std::size_t i = 0; i < sectionsEntrees.size(); ++i)
    g.voieBrixo[6 + i]->store(sectionsEntrees[i], ini);

  const TvoieCalculee& c = *g.voieCalculee;
  ini.WriteString("VoieCalc", "Nom", c.nom);
  ini.WriteString("VoieCalc", "Unite", c.nomUnite());
  ini.WriteString("VoieCalc", "Signif", c.signif);
  ini.WriteString("VoieCalc", "Expression", c.expression());
  ini.WriteFloat("VoieCalc", "Mini", c.Fmini);
  ini.WriteFloat("VoieCalc", "Maxi", c.Fmaxi);
  ini.WriteBool("VoieCalc", "Active", c.active);
  ini.WriteInteger("VoieCalc", "Couleur", c.couleur);
  ini.WriteInteger("VoieCalc", "Motif", c.Motif);
}

// A fresh document holds only the keys ecritDocument writes.
std::string Tconfiguration::texte() {
  TFichierIni ini;
  ecritDocument(ini);
  return ini.GetText();
}

// The path is resolved as for reading, so an existing x.vy2 is rewritten under its own name. The
// writer's message is preferred, else one is built from the error code, and nomFichierConfig
// changes only on success.
std::string Tconfiguration::EcritConfig(const std::string& nom) {
  const std::string chemin = cheminConfig(nom);
  const TresultatEcriture e = ecritFichierSur(chemin, texte());
  if (!e.ok) return e.message.empty() ? messageErreurFichier(e.erreur) : e.message;
  r_.nomFichierConfig = chemin;
  return {};
}
