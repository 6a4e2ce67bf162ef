#pragma once
// The OK / cancel / help row of the sensor and calibration dialogs, named
// for screen readers, help opening the dialog's own page.
#include <QString>
#include <functional>

class QDialog;
class QDialogButtonBox;

struct TboutonsDialogue {
  QString ok = "Valider";                 // what OK does
  QString annuler = "Fermer sans rien changer";  // empty: no cancel button
  QString texteAnnuler = "Annuler";
  int contexteAide = 0;
};

QDialogButtonBox* boutonsDialogue(QDialog* d, const std::function<void(int)>& aide, const TboutonsDialogue& b);
