#pragma once
// What the frequency-meter dialog does to the frequency channel, without
// the widgets: limits, labels, the input kind and its stop command, the
// activation rules and the reading of a test count.

#include <cstdint>
#include <string>

class TgrapheVYK;
class Tfrequence;

// When the channel of `slot` (4 or 5) is inactive and was the abscissa,
// the first active analog input becomes the abscissa (slot 6 when none).
void abscisseApresDesactivation(TgrapheVYK& graphe, int slot);

class TreglageFrequencemetre {
 public:
  TreglageFrequencemetre(TgrapheVYK& graphe, bool pux);

  // --- the range group ---
  double mini() const { return mini_; }
  double maxi() const { return maxi_; }
  // Each bound keeps a decade from the other; out-of-range values are
  // brought back within 0.1 .. 100000 Hz.
  void fixeMini(double hz);
  void fixeMaxi(double hz);
  double miniMax() const { return maxi_ / 10; }
  double maxiMin() const { return mini_ * 10; }
  static constexpr double miniMin = 0.1;
  static constexpr double maxiMax = 100000;
  bool log = false;

  // --- the input ---
  bool automatique() const;
  // Sends nothing itself: the returned command stops the measurement of
  // the kind in force, to be sent before anything else.
  std::string changeType(bool automatique);
  int entreeMax() const;
  bool entreeVisible() const;
  std::string libelleEntree(int position) const;
  void fixeEntree(int position);

  // --- the level ---
  bool seuilVisible() const { return automatique(); }
  int seuilMin() const { return pux_ ? 96 : 16; }
  int seuilMax() const { return pux_ ? 4000 : 240; }
  int seuil() const { return seuil_; }
  void fixeSeuil(int code);
  // The middle of the range, 0 V.
  void seuilAZero();
  std::string libelleSeuil() const;

  // --- closing ---
  // The channel active with the dialog's values; slot 5 becomes the
  // abscissa when it was inactive.
  void activer();
  // The channel inactive; returns the stop command to send (empty when it
  // was already inactive).
  std::string desactiver();
  bool change() const { return change_; }

  // --- test ---
  // A test answer: the status text (empty when the signal is usable) and
  // the value text in `valeur`. `seuilUnHertz`: an automatic count below
  // 1 Hz is no signal.
  std::string teste(std::uint32_t n, bool repondu, double dtPivane, std::string& valeur,
                    bool seuilUnHertz = true);

 private:
  TgrapheVYK& graphe_;
  Tfrequence& f_;
  bool pux_;
  double mini_;
  double maxi_;
  int seuil_;
  bool change_ = false;
};
