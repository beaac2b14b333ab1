// The texts of the About and Disclaimer boxes.
#pragma once

#include <QString>

namespace quelda {

inline constexpr const char* kFrameCaption = "Quelda C  (Version 1.1) ";
inline constexpr const char* kAboutCaption = "About Quelda C";
inline constexpr const char* kDisclaimerCaption = "Quelda C Disclaimer";

// Lines separated by a single line feed.
QString AboutText();
// One paragraph of 940 characters.
QString DisclaimerText();

}  // namespace quelda
