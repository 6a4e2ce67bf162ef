/*
 * Runs the movement trigger as a step machine driven by the watch timer. arme picks the watched
 * input and builds its poll byte. On each tick, surveille reads any answer, feeds it to the
 * detector and sends the next poll. arrete stops the timer and tells the link how many answer
 * bytes are still owed. Without the interface present, arming only sets the waiting state and
 * shows the status text.
 */
#include "core/acquisition/declenchement/bouge.h"

#include <cstdlib>

#include "core/acquisition/contexte/textes_acquisition.h"
#include "core/acquisition/declenchement/synchro.h"
#include "core/acquisition/ensemble/ensemble.h"
#include "core/channels/model/voie.h"
#include "core/link/liaison.h"

bool TdetecteurMouvement::lecture(std::int16_t v) {
  // A zero reading never becomes the reference, so nothing counts as movement until the first
  // non-zero reading has set it.
  if (!reference_) {
    if (v != 0) reference_ = v;
    return false;
  }
  // Example with reference 100 and ecart 2: a reading of 103 differs by 3 and is a movement, while
  // 102 is not.
  return std::abs(int(v) - *reference_) > ecart_;
}

namespace {

// The watched slot: the chosen one when it is an active analog input, else
// the first active one (kept), else the chosen one as it is.
Tvoie* voieSurveillee(TgrapheVYK& g) {
  using namespace bornesSynchro;
  if (Tvoie* v = g.voie(g.voieBouge); v && v->active && g.voieBouge >= premiereEntree &&
                                      g.voieBouge <= derniereEntree)
    return v;
  for (int s = premiereEntree; s <= derniereEntree; ++s) {
    if (Tvoie* v = g.voie(s); v && v->active) {
      // The first active input found is stored back into voieBouge, so texteArme and later arms
      // name and poll that input.
      g.voieBouge = s;
      return v;
    }
  }
  return g.voie(g.voieBouge);
}

}  // namespace

bool TdeclenchementBouge::arme(TcontexteAcq& c) {
  if (actif_) return true;  // the watch already runs
  c.etat.etatAcq = eaAttenteSynchro;
  const Tvoie* v = voieSurveillee(c.graphe);
  c.statut(0, texteArme(c.graphe));
  if (!c.liaison.BrixoPresent) return true;
  // The poll byte is 64 plus the input's number clamped to 0..63, or 64 itself when there is no
  // such slot.
  octet_ = std::uint8_t(64 + (v ? std::clamp(v->FnumBrixo, 0, 63) : 0));
  detecteur_ = TdetecteurMouvement(c.graphe.deltaBouge);
  actif_ = true;
  attenteReponse_ = false;
  c.boutons.stopVisible = true;
  c.montreBoutons();
  c.vue.minuterieSurveillance(periodeSondageMs);
  return true;
}

TordresLancement TdeclenchementBouge::ordres(const TparametresLancement& p) const {
  return ordresImmediat(p);
}

void TdeclenchementBouge::envoieSondage(TcontexteAcq& c) {
  recus_ = 0;
  cycles_ = 0;
  attenteReponse_ = true;
  c.liaison.sonde(octet_);
}

void TdeclenchementBouge::surveille(TcontexteAcq& c) {
  if (!actif_) return;
  if (!c.liaison.BrixoPresent) {
    // Unplugged: the link shows the absent interface; the watch ends.
    arrete(c);
    return;
  }
  if (attenteReponse_) {
    recus_ += c.liaison.litSondage(reponse_.data() + recus_, reponse_.size() - recus_);
    if (recus_ < reponse_.size()) {
      // No answer within its wait: poll again.
      if (++cycles_ < cyclesAttenteReponse) return;
    } else {
      attenteReponse_ = false;
      // The two answer bytes form a signed 16-bit value, low byte first.
      const auto v = std::int16_t(std::uint16_t(reponse_[0] | (reponse_[1] << 8)));
      if (detecteur_.lecture(v)) {
        // The watch stops before the sweep launches, so no further poll or tick reaches the link
        // during the sweep.
        arrete(c);
        c.etapes.lanceBalayage();
        return;
      }
    }
  }
  envoieSondage(c);
}

void TdeclenchementBouge::arrete(TcontexteAcq& c) {
  if (!actif_) return;
  actif_ = false;
  c.vue.minuterieSurveillance(0);
  // finSondage receives the number of answer bytes not yet read, or zero when no answer is
  // awaited.
  c.liaison.finSondage(attenteReponse_ ? int(reponse_.size() - recus_) : 0);
  attenteReponse_ = false;
}

std::string TdeclenchementBouge::texteArme(const TgrapheVYK& g) const {
  const Tvoie* v = g.voie(g.voieBouge);
  return std::string(texteAcq::attenteModification) + " " + (v ? v->nom : "");
}
