#pragma once
// Names on the user's session bus. The program serves its commands under
// its own name; the companion program Tavelmor is reached under its name;
// both with the same object and method, which take one command line.
namespace bus {
inline constexpr char nomVYK2[] = "fr.vyk2.VYK2";
inline constexpr char nomTavelmor[] = "fr.vyk2.Tavelmor";
inline constexpr char objet[] = "/ServeurDDE";
inline constexpr char interfaceServeur[] = "fr.vyk2.ServeurDDE";
inline constexpr char methode[] = "Execute";
// Errors of Execute: the command was not carried out (nothing changed), or
// was dropped because too many were waiting.
inline constexpr char erreurRefusee[] = "fr.vyk2.Erreur.Refusee";
inline constexpr char erreurAbandonnee[] = "fr.vyk2.Erreur.Abandonnee";
}  // namespace bus
