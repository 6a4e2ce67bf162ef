#pragma once
// What the "Filtre basse fréquence" dialog does, without the widgets: the
// entries of its three input groups, the integer range that keeps a
// decade, and entering or leaving the low-frequency phase mode.

#include <string>
#include <vector>

class TgrapheVYK;

// An input as the groups list it: its name, with its meaning when that is
// at least as long, cut to fit 14 characters.
std::string libelleEntreeFiltre(const std::string& nom, const std::string& signif);

struct TentreeFiltre {
  int slot = 0;
  std::string libelle;
};
// The active analog inputs (slots 6..10) in slot order.
std::vector<TentreeFiltre> entreesFiltre(const TgrapheVYK& graphe);

class TreglageFiltre {
 public:
  explicit TreglageFiltre(TgrapheVYK& graphe);
  int mini() const { return mini_; }
  int maxi() const { return maxi_; }
  // A decade at least between the bounds, from 1 Hz.
  void fixeMini(int hz);
  void fixeMaxi(int hz);
  int miniMax() const;
  int maxiMin() const { return 10 * mini_; }
  bool log = false;
  // The slots chosen in the three groups (kept when a group offers none).
  int entree, sortie, phase;

  // The set enters the phase mode with these settings.
  void activer();
  // Back to the time mode.
  void desactiver();

 private:
  TgrapheVYK& graphe_;
  int mini_;
  int maxi_;
};
