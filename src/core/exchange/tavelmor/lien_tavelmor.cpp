#include "core/exchange/tavelmor/lien_tavelmor.h"

#include <algorithm>

std::string commandeTavelmor(int genre, const std::string& nomFichier) {
  switch (genre) {
    case geClipAdd: return "CLIP|ADD";
    case geClipLoad: return "CLIP|LOAD";
    case geClipPlus: return "CLIP|PLUS";
    case geClipAddCol: return "CLIP|ADDCOL";
    case geFichier: return "FILE|LOAD(" + nomFichier + ")";
    default: return {};
  }
}

std::string MajTavelmor(const TsourcesTavelmor& s) {
  if (!s.repertoireTavelmor.empty()) {
    std::string r = s.repertoireTavelmor;
    if (r.back() != '/') r += '/';
    return r + programmeTavelmor;
  }
  if (s.reglageCompagnon) {
    for (const char* section : {"", "Tavelmor"})
      if (const auto p = s.reglageCompagnon(section, "Path"); p && !p->empty()) return *p;
  }
  std::string trouve;
  for (const std::string& m : s.supportsAmovibles) {
    const std::string p = m + (m.empty() || m.back() != '/' ? "/" : "") + "Tavelmor";
    if (s.executable && s.executable(p)) trouve = p;
  }
  if (!trouve.empty()) return trouve;
  return programmeTavelmor;
}

TlienTavelmor::TlienTavelmor(ItransportTavelmor& transport,
                             std::function<void(const std::string&)> message)
    : transport_(transport), message_(std::move(message)) {
  transport_.refusTardif([this] { message_(texteTransfertNonExecute); });
}

TlienTavelmor::~TlienTavelmor() { transport_.refusTardif(nullptr); }

bool TlienTavelmor::EnvoieTavelmor(int genre, const std::string& nomFichier) {
  const std::string commande = commandeTavelmor(genre, nomFichier);
  if (commande.empty()) return false;
  if (!transport_.enMarche() && transport_.lance(cheminTavelmor)) {
    // Its name comes when it is ready, which a loaded or old computer takes
    // its time over: a fixed wait would report a companion still starting
    // as one that cannot start, and a second click would start it twice.
    constexpr int pas = 250;
    for (int attendu = 0; attendu < attenteLancementMaxi; attendu += pas) {
      if (transport_.attends(std::min(pas, attenteLancementMaxi - attendu))) break;
      if (attendu + pas >= attenteLancement && !transport_.lanceEnCours()) break;
    }
  }
  // Reached now, or once more after a moment.
  if (!transport_.enMarche() && !transport_.attends(attenteReprise)) {
    message_(texteImpossibleLancer);
    return false;
  }
  if (transport_.execute(commande) != ItransportTavelmor::Issue::fait) {
    message_(texteTransfertNonExecute);
    return false;
  }
  return true;
}
