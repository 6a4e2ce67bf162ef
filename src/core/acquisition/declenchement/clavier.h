/*
 * Declares the keyboard trigger, whose overrides answer true to the user-start, start-available,
 * delay-from-launch, end-without-value and let-finish-short queries.
 */
#pragma once
// The user starts each sweep with " Acquisition " or the space bar.

#include "core/acquisition/declenchement/declenchement.h"

class TdeclenchementClavier : public Tdeclenchement {
 public:
  TdeclenchementClavier() : Tdeclenchement(S_clavier) {}
  bool arme(TcontexteAcq& c) override;
  TordresLancement ordres(const TparametresLancement& p) const override;
  bool utilisateur() const override { return true; }
  bool demarrageDisponible() const override { return true; }
  bool delaiDesLeLancement() const override { return true; }
  bool finSansValeur() const override { return true; }
  bool laisseFinirCourt() const override { return true; }
};
