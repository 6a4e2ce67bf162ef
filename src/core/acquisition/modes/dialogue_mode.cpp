/*
 * Carries values between the acquisition set and the mode dialog. ouvre copies the set's mode,
 * abscissa and drawing options into the controls' values and remembers the mode in force.
 * abscisses and indexSelection build the abscissa list and its selection for a mode choice, and
 * applique writes the values back into the set. ouvre must run before the others, since
 * indexSelection and applique compare the choice with the mode it remembered. Active flags
 * switched off for the optical fork are kept in the dialog object between applique calls, so only
 * the same object can give them back.
 */
#include "core/acquisition/modes/dialogue_mode.h"

#include <algorithm>

#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"

namespace {

// Characters, not bytes: names carry Greek letters and accents.
std::size_t longueur(const std::string& s) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so an accented letter
  // counts as one character.
  return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string debut(const std::string& s, std::size_t n) {
  std::size_t i = 0;
  // The loop stops on the first byte of character n+1, so the cut never splits a character; a
  // string with n characters or fewer comes back whole.
  for (std::size_t vus = 0; i < s.size(); ++i) {
    if ((s[i] & 0xC0) == 0x80) continue;
    if (vus++ == n) break;
  }
  return s.substr(0, i);
}

}  // namespace

const std::array<const char*, nbreModesDialogue>& libellesModes() {
  // The seventh and eighth items name the modes they select: the cardiac
  // belt, and the low-frequency phase mode under its dialog's name.
  static const std::array<const char*, nbreModesDialogue> l{
      "&Clavier",          "&Temporel", "&Point par point",    "&Fourche optique",
      "&Sortie analogique", "&Rapide",   "C&einture cardiaque", "Filtre &basse fr\u00e9quence"};
  return l;
}

std::string texteAbscisse(const std::string& nom, const std::string& signif) {
  const std::size_t n = longueur(nom), s = longueur(signif);
  // Example: name "U6" (2 characters) and meaning "tension de sortie" (17) pass the first test but
  // not the sum of 14, so the result is "U6 : tension de..." with 12 - 2 = 10 characters of the
  // meaning.
  if (s < n || s == 0) return nom;
  if (n + s <= 14) return nom + " : " + signif;
  return nom + " : " + debut(signif, n < 12 ? 12 - n : 0) + "...";
}

TvaleursMode TdialogueMode::ouvre() {
  TvaleursMode v;
  ancien_ = g_.ModeAcq;
  clavier_ = false;
  v.mode = g_.ModeAcq;
  v.abscisse = g_.voieAbscisse;
  v.remanence = g_.remanence;
  v.sinc = g_.Trace.contient(trSinc);
  v.motifs = g_.Trace.contient(trPoint);
  v.ligne = g_.Trace.contient(trLigne);
  v.palier = g_.Trace.contient(trPalier);
  v.dimPoint = g_.dimPoint;
  v.largeurLigne = g_.largeurLigne;
  v.courbesSeparees = g_.courbesSeparees;
  v.grille = g_.avecGrille;
  v.loupeAuto = g_.loupeAuto;
  v.axeVertical = g_.avecAxeVertical;
  return v;
}

std::vector<TentreeAbscisse> TdialogueMode::abscisses(TModeAcq choisi) const {
  std::vector<TentreeAbscisse> l;
  // Time mode puts slot 1 first and point mode puts slot 5 first; after that comes each active
  // slot in this order.
  if (!abscisseVisible(choisi) || choisi == AcqPivane) return l;
  if (choisi == AcqTemps) l.push_back({1, "Temps"});
  if (choisi == AcqPoint) l.push_back({5, "Fr\u00e9quence"});
  for (int s : {4, 6, 7, 8, 9, 10, 11, 12}) {
    const Tvoie* v = g_.voie(s);
    if (v && v->active) l.push_back({s, texteAbscisse(v->nom, v->signif)});
  }
  return l;
}

int TdialogueMode::indexSelection(TModeAcq choisi, const std::vector<TentreeAbscisse>& liste) const {
  if (liste.empty()) return -1;
  // A newly chosen mode selects its first entry only in time mode, when slot 1 leads, and in point
  // mode. The mode in force selects the current abscissa.
  if (choisi != ancien_) {
    if (choisi == AcqTemps && liste.front().slot == 1) return 0;
    // Point mode newly chosen: its first entry.
    return choisi == AcqPoint ? 0 : -1;
  }
  for (std::size_t i = 0; i < liste.size(); ++i)
    if (liste[i].slot == g_.voieAbscisse) return int(i);
  return -1;
}

bool modeOffertSurPux(TModeAcq m) { return m != AcqUnMega && m != AcqCardiaque; }

bool TdialogueMode::applique(const TvaleursMode& v) {
  TgrapheVYK& g = g_;
  bool modif = v.mode != ancien_;
  // The optical fork records alone: the other channels wait for its end.
  if (v.mode == AcqPivane && ancien_ != AcqPivane) {
    // Slot 1 is outside this loop, so its flag is not saved; it is switched on for the fork and
    // stays on afterwards.
    for (int s = 2; s <= slotDernier; ++s) {
      actifsAvantPivane_[std::size_t(s)] = g.voie(s) && g.voie(s)->active;
      if (g.voie(s)) g.voie(s)->active = false;
    }
    pivaneSauve_ = true;
    if (g.voie(4)) g.voie(4)->active = true;
    if (g.voie(1)) g.voie(1)->active = true;
  } else if (v.mode != AcqPivane && ancien_ == AcqPivane) {
    if (pivaneSauve_)
      for (int s = 2; s <= slotDernier; ++s)
        if (g.voie(s)) g.voie(s)->active = actifsAvantPivane_[std::size_t(s)];
    pivaneSauve_ = false;
    // Slot 4 ends off even if it was active before the fork.
    if (g.voie(4)) g.voie(4)->active = false;
  }
  g.ModeAcq = v.mode;
  int abscisse = v.abscisse;
  // These modes fix their abscissa whatever entry was selected.
  switch (v.mode) {
    case AcqClavier: abscisse = 3; break;
    case AcqPivane:
    case AcqUnMega: abscisse = 1; break;
    case AcqSortieAna: abscisse = 2; break;
    default: break;
  }
  // No entry chosen: applying the settings takes the first active slot.
  if (Tvoie* a = g.voie(abscisse)) {
    g.voieAbscisse = abscisse;
    if (!a->active) {
      a->active = true;
      modif = true;
    }
  }
  g.remanence = v.remanence;
  g.Trace.exclut(trSinc);
  g.Trace.exclut(trPoint);
  g.Trace.exclut(trLigne);
  g.Trace.exclut(trPalier);
  if (v.sinc) g.Trace.inclut(trSinc);
  if (v.motifs) g.Trace.inclut(trPoint);
  if (v.ligne) g.Trace.inclut(trLigne);
  if (v.palier) g.Trace.inclut(trPalier);
  // A curve drawn neither way would not show at all.
  if (!v.sinc && !v.motifs && !v.ligne && !v.palier) g.Trace.inclut(trLigne);
  g.avecGrille = v.grille;
  g.avecAxeVertical = v.axeVertical;
  g.courbesSeparees = v.courbesSeparees;
  // Sizes outside 0..5 go to the nearest bound, so 8 becomes 5.
  g.dimPoint = std::clamp(v.dimPoint, 0, 5);
  g.largeurLigne = std::clamp(v.largeurLigne, 0, 5);
  g.loupeAuto = v.loupeAuto;
  // The keyboard-entry dialog is asked for only when the keyboard mode comes with a change that
  // clears the recording.
  clavier_ = modif && v.mode == AcqClavier;
  return modif;
}
