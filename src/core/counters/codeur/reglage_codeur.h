#pragma once
// What the "Codeur incrémental" dialog does to the optical-fork channel
// (slot 4) read as an incremental encoder, without the widgets: the lines
// it sends, the live position text and the activation rules.

#include <cstdint>
#include <string>
#include <vector>

class TgrapheVYK;
class Tpivane;

// The dialog's fields as typed.
struct TchampsCodeur {
  std::string nom;
  std::string increment;
  std::string unite;
  std::string signif;
  std::string mini;
  std::string maxi;
  std::int32_t couleur = 0;
  int motif = 0;
  int entree = 0;  // EF0 or EF1
};

class TreglageCodeur {
 public:
  static constexpr std::size_t nomMax = 8;
  static constexpr std::size_t signifMax = 20;

  explicit TreglageCodeur(TgrapheVYK& graphe);

  // The fields as the channel holds them.
  TchampsCodeur champs() const;
  // Opening: the encoder mode set, the count started from its origin; the
  // lines to send, in order.
  std::vector<std::string> ouvre();
  // Another edge input: the count starts again on it.
  std::vector<std::string> choisitEntree(int entree);
  // "RàZ": the position back to 0.
  std::string raz();
  // A "WLPOSITION" answer as the position label shows it.
  std::string libellePosition(std::uint16_t brut);
  // "Activer": false, with the reading error in `erreur` and the channel
  // unchanged, when the increment does not read.
  bool activer(const TchampsCodeur& c, std::string& erreur);
  void desactiver();
  // Closing, whatever the button: the line that stops the count.
  std::string ferme();
  bool change() const { return change_; }

 private:
  TgrapheVYK& graphe_;
  Tpivane& p_;
  bool change_ = false;
};
