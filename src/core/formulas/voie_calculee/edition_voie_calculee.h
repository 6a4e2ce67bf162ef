#pragma once
// What the "Grandeur calculée" dialog does to the computed channel, apart
// from its widgets.

#include <cstdint>
#include <optional>
#include <string>

class TvoieCalculee;

struct TchampsVoieCalculee {
  std::string nom, unite, signif, mini, maxi, expression;
  std::int32_t couleur = 0;
  int motif = 0;
};

// The fields as the dialog shows them (range at 5 digits).
TchampsVoieCalculee champsVoieCalculee(const TvoieCalculee& c);

// Symbol + "=" (the display group's caption is the sensors' legendeAffichage).
std::string libelleFormuleCalcul(const std::string& nom);

// Enter in a range field or leaving the minimum: both read when they can,
// an unreadable one leaves its end as it was.
void appliqueBornesCalcul(TvoieCalculee& c, const std::string& mini, const std::string& maxi);

class TeditionVoieCalculee {
 public:
  explicit TeditionVoieCalculee(TvoieCalculee& c);
  // "&Activer": the channel takes every field. An unreadable range end
  // returns its message and changes nothing.
  std::optional<std::string> active(const TchampsVoieCalculee& f);
  // "&Désactiver".
  void desactive();
  // Leaving the formula field: the formula is set at once.
  void formule(const std::string& texte);
  // The acquisition must restart with the new settings.
  bool modifie() const { return modifie_; }

 private:
  TvoieCalculee& c_;
  bool etaitActive_;
  bool modifie_ = false;
};
