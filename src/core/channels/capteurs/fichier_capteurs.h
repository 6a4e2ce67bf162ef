#pragma once
// The sensor file (.CPT): the user's list of sensors in sections "1" to
// "Nombre" and the 22 recognised sensors in sections "Auto1" to "Auto22".
// Texts that may hold Greek letters or accents go through the one-byte code
// of ecritChaineIni/litChaineIni. A file of the Windows program (Windows-1252,
// CR LF, decimal comma or point) reads as it stands; whatever a damaged file
// holds, reading keeps to the sections that exist and to values a dialog
// could have set.

#include <string>
#include <string_view>
#include <vector>

#include "core/channels/model/capteur.h"
#include "core/fichiers/fichier_ini.h"
#include "core/fichiers/ecriture_sure.h"

// One sensor of the user's list; missing keys give the file's defaults.
void litCapteur(TCapteur& c, const TFichierIni& ini, const std::string& section);
void ecritCapteur(const TCapteur& c, TFichierIni& ini, const std::string& section);

// One recognised sensor from its section "Auto" + code; missing keys of
// unit 0 and of the potentiometers keep the sensor's current values.
void litCapteurAuto(TCapteurAuto& c, const TFichierIni& ini);
void ecritCapteurAuto(const TCapteurAuto& c, TFichierIni& ini);

// The user's list, sorted by title; one default sensor when the file has none.
void litListeCapteurs(TlisteCapteur& liste, const TFichierIni& ini);

// The whole file into the shared list and the 22 recognised sensors, which
// are made new first.
void litFichierCapteurs(const TFichierIni& ini);
// The shared list and the recognised sensors as the file's bytes, over the
// file as it was (`avant`), whose other sections are kept.
std::string texteFichierCapteurs(std::string_view avant = {});
// Saves them to `chemin`, whole or not at all, creating its folder.
TresultatEcriture enregistreFichierCapteurs(const std::string& chemin);

// The file to read: the first of `candidats` (the user's, the machine's,
// the one installed with the program) that is a readable regular file;
// empty when none is.
std::string fichierCapteursALire(const std::vector<std::string>& candidats);

// The last file read describes recognised sensors (an "Auto" section with a
// meaning); without them the link asks the user to bring the file up to date.
bool fichierDecritCapteursAuto();
