#pragma once
// Writing a workbook (.xlsx) is the platform's job: the core says what it
// holds, a writer behind this interface makes the file.

#include <functional>
#include <string>

#include "core/fichiers/ecriture_sure.h"
#include "core/tableur/table_tableur.h"

class IecrivainClasseur {
 public:
  virtual ~IecrivainClasseur() = default;
  // The workbook to `chemin`, whole or not at all. `progression` hears
  // the fraction done (0..1) now and then.
  virtual TresultatEcriture ecrit(const TclasseurTableur& classeur, const std::string& chemin,
                                  const std::function<void(double)>& progression = {}) = 0;
};
