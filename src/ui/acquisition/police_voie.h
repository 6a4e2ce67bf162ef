#pragma once
// The font of a channel box's value label.
class QLabel;

// The font the panel's layout gives a value label (a property of the
// label): the largest its value may take.
inline constexpr char proprietePoliceVoie[] = "policeVoie";
// A value too wide for its box takes a smaller font rather than lose its
// first characters; a shorter one gets the layout's font back.
void ajustePolice(QLabel* lab);
