#pragma once
// The workbook written with libxlsxwriter: the data sheet (one header row,
// the meanings as the headers' comments, number cells, widths that fit,
// the header row kept in view) with a scatter chart of the curves beside
// the values, and the information sheet. libxlsxwriter writes its file
// itself, so it writes into a private temporary folder and the finished
// bytes then reach their name through the safe writer.

#include "core/tableur/classeur.h"

class TclasseurXlsx : public IecrivainClasseur {
 public:
  // Temporary files go under `dossierTemporaire` ("": TMPDIR, else /tmp).
  explicit TclasseurXlsx(std::string dossierTemporaire = {});
  TresultatEcriture ecrit(const TclasseurTableur& classeur, const std::string& chemin,
                          const std::function<void(double)>& progression = {}) override;

 private:
  std::string dossier_;
};
