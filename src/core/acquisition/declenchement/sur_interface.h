#pragma once
// Triggers that the interface itself waits for: arming polls the live
// values once and launches the sweep at once.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementInterface : public Tdeclenchement {
 public:
  using Tdeclenchement::Tdeclenchement;
  bool arme(TcontexteAcq& c) override;
  bool demarrageDisponible() const override { return true; }
};

// On an edge of the edge input.
class TdeclenchementFront : public TdeclenchementInterface {
 public:
  TdeclenchementFront() : TdeclenchementInterface(S_front) {}
  TordresLancement ordres(const TparametresLancement& p) const override;
  // The edge and its input in the summary; the interface is told the edge.
  void prepare(TcontexteAcq& c, TresumeDeclenchement& r) override;
  bool instantAuxPremieresValeurs() const override { return true; }
  bool monocoupPropose(bool) const override { return true; }
};

// On a threshold of the trigger input.
class TdeclenchementSeuil : public TdeclenchementInterface {
 public:
  TdeclenchementSeuil() : TdeclenchementInterface(S_seuil) {}
  TordresLancement ordres(const TparametresLancement& p) const override;
  // The trigger channel, the slope and the threshold in its unit, and the
  // signal type where the firmware takes one.
  void prepare(TcontexteAcq& c, TresumeDeclenchement& r) override;
  bool instantAuxPremieresValeurs() const override { return true; }
  bool origineAuSeuil() const override { return true; }
  bool monocoupPropose(bool permis) const override { return permis; }
};

// At once, the sweeps following each other.
class TdeclenchementRelaxe : public TdeclenchementInterface {
 public:
  TdeclenchementRelaxe() : TdeclenchementInterface(S_relaxe) {}
  TordresLancement ordres(const TparametresLancement& p) const override;
  bool delaiDesLeLancement() const override { return true; }
  bool finSansValeur() const override { return true; }
  bool monocoupPropose(bool) const override { return true; }
};
