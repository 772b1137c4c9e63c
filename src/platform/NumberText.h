#pragma once
// NumberText: numbers written the way the game's log lines and labels show them: the shortest
// decimal that reads back as the same value ("1.05", "1", "223.5", "0.30000000000000004"), a
// minus sign, no grouping, no exponent for everyday magnitudes. Locale-independent.

#include <string>

namespace lettrail {

std::string formatFloat(float value);
std::string formatDouble(double value);

/// Rounds to the nearest integer, halves to the even neighbour (12.5 -> 12, 13.5 -> 14).
long long roundHalfEven(double value);

}  // namespace lettrail
