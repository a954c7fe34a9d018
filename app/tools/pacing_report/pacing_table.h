#pragma once

#include <string>
#include <vector>

#include "pacing_figures.h"

namespace vandrell {

// Play time it should take at most to earn the second city; the answer to "can it be earned by
// play" is measured against it.
inline constexpr double kSecondCityThresholdSeconds = 2 * 3600;

// "12.5 min" below an hour, "3.4 h" above.
std::string DurationText(double seconds);
// The second city's time one way: "~3.4 h (projected; measured in 1 of 8)", or how it is out of reach.
std::string SecondCityText(const SecondCityWay& way);

// pacing.md: a table and the first hour's answers per map and skill, then the economy check.
// plotsNote says what became of the plots (drawn, or why not).
std::string PacingMarkdown(const std::vector<PacingFigures>& figures, const std::vector<std::string>& skipped,
                           const std::string& plotsNote);

}  // namespace vandrell
