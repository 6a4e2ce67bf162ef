#include "core/acquisition/declenchement/sur_interface.h"

bool TdeclenchementInterface::arme(TcontexteAcq& c) {
  c.etapes.mesureCourante();
  c.etapes.lanceBalayage();
  return true;
}

TordresLancement TdeclenchementFront::ordres(const TparametresLancement& p) const {
  return ordresFront(p);
}

TordresLancement TdeclenchementSeuil::ordres(const TparametresLancement& p) const {
  return ordresSeuil(p);
}

TordresLancement TdeclenchementRelaxe::ordres(const TparametresLancement& p) const {
  return ordresImmediat(p);
}
