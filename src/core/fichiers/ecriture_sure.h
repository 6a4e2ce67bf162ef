#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in
// the same folder, reach the disk, and only then take the file's name. A
// crash, a full disk or a refused write leaves any existing file as it was
// and no temporary file behind.

#include <functional>
#include <string>
#include <string_view>

struct TresultatEcriture {
  bool ok = false;
  int erreur = 0;       // errno of the failure
  std::string message;  // French, for the user ("" when ok)
  // Where the bytes went (the name asked for, or the one made unique).
  std::string chemin;
};

// Where a file's bytes go as they are produced.
class TflotOctets {
 public:
  virtual ~TflotOctets() = default;
  virtual void ecrit(std::string_view octets) = 0;
};
using TproducteurOctets = std::function<void(TflotOctets&)>;

// Writes `octets` to `chemin`, replacing a file of that name.
TresultatEcriture ecritFichierSur(const std::string& chemin, std::string_view octets);
// The same with the bytes given piece by piece (a large file never held
// whole in memory).
TresultatEcriture ecritFichierSur(const std::string& chemin, const TproducteurOctets& producteur);

// Writes to `chemin` without ever replacing a file: when the name is taken,
// to "NAME (2).EXT", "NAME (3).EXT" ... as file managers name copies.
TresultatEcriture ecritNouveauFichier(const std::string& chemin, std::string_view octets);

// The French message for an errno of a file write.
std::string messageErreurFichier(int erreur);
