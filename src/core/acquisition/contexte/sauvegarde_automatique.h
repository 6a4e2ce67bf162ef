#pragma once
// Where the automatic backup of a long time recording is written (the
// exchange's data file). The control decides when; this writes.

#include <string>

class IsauvegardeAutomatique {
 public:
  virtual ~IsauvegardeAutomatique() = default;
  // The backup of the recording that started at `debutMs` on the program's
  // clock. False when writing failed, with the reason (French) in `erreur`.
  virtual bool sauvegardeAutomatique(double debutMs, std::string& erreur) = 0;
};
