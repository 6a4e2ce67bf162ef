#pragma once
// Recognition of the sensors plugged into the DB15 connectors: one query
// gives each connector's sensor code and raw value; a new sensor is bound
// to a channel (or sets up the trigger, ultrasound or optical-fork mode it
// stands for) with its potentiometer settings restored, a sensor already
// bound only refreshes its value, and an unplugged one releases its channel.

#include <array>
#include <functional>
#include <string>

class TgrapheVYK;
class TLiaison;
class Tvoie;

class Treconnaissance {
 public:
  Treconnaissance(TgrapheVYK& graphe, TLiaison& liaison);

  // One recognition pass; true when the settings changed (they are then
  // applied again by the caller).
  bool reconnait();
  // A recognised sensor is on the connector of this input.
  bool capteurPresent(int entree) const;

  // "Etalonnez votre capteur" and the like.
  std::function<void(const std::string&)> message;
  // Opens the oxygen probe's calibration on its channel.
  std::function<void(Tvoie&)> etalonneOxymetre;

 private:
  // Returns whether the settings changed.
  bool traiteConnecteur(int entree, int code, int valeur);
  bool libereConnecteur(int entree);
  void installeCapteur(int entree, int code, Tvoie* cible);
  void restaurePotars(int entree, int code, Tvoie* cible);

  TgrapheVYK& graphe_;
  TLiaison& liaison_;
  // By input 8..11.
  std::array<bool, 4> presents_{};
};
