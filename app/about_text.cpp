/*
 * Builds the two long texts that the frame shows in its About and Disclaimer boxes. Both wordings
 * are UTF-8 literals local to this file, and a new QString is made from them at each call.
 * AboutText sets title lines, indented with blanks, above its own disclaimer, while DisclaimerText
 * returns the other wording unchanged. The two disclaimers are separate texts, so an edit to one
 * does not reach the other.
 */
#include "app/about_text.h"

#include <QStringList>

namespace quelda {

namespace {

// The compiler joins the pieces with nothing between them, so a piece may end inside a word: "pr"
// and "oduces" give "produces". A blank added or lost at a seam shows in the text.
const char* const kAboutDisclaimer =
      "Disclaimer - As with any engineering software, using this program or the information it pr"
      "oduces is no replacement for a professional engineering evaluation of the situation. The s"
      "oftware is intended for planning and design and is no replacement for a thorough engineeri"
      "ng review. A professional engineer licensed in the appropriate field should always conduct"
      " the final evaluation, and that individual, not the developing agency, is responsible for "
      "the final design and performance. The software is supplied \"as is\". The agency excludes "
      "warranties as to the accuracy of the generated data and assumes no liability for losses or"
      " damage from the use of the program. It makes no representation as to the accuracy, validi"
      "ty, completeness, applicability or compliance with regulatory codes and laws of the result"
      "s. The entire risk of the results and performance of the program is the user's responsibil"
      "ity and liability.";

// The header states this text's length in characters, so a change of wording has to change that
// figure too.
const char* const kDisclaimer =
      "This software is provided as is, without any expressed and implied warranty. The Tarvelon "
      "Basin Conservation Service (TBCS), the Quelda Hydraulics Research Unit (QHRU) and the Marl"
      "o Institute of Earthen Structures (MIES) are not responsible for any damages or losses res"
      "ulting from the use of this software or of its results. No warranty, expressed or implied,"
      " is made by these agencies and institutions as to the accuracy of the data or of the resul"
      "ts, and the distribution of this software constitutes no such warranty. No responsibility "
      "is assumed by these agencies and institutions, or by the government, in connection with th"
      "e use of this software or of its results. This software should be used only by individuals"
      " with proper knowledge of and training in spillway erosion analysis, and the results shoul"
      "d always be reviewed by such individuals before they are used. Users should also fully und"
      "erstand the limits of all these methods.";

}  // namespace

QString AboutText() {
  QStringList lines;
  lines << " ";
  lines << QString(17, ' ') + "Quelda C Integrated Development Environment";
  lines << QString(43, ' ') + "( Version 1.1.13 )";
  lines << "";
  lines << QString(17, ' ') +
               "Developed by the Tarvelon Basin Conservation Service and the Quelda Hydraulics "
               "Research Unit in cooperation with";
  lines << QString(36, ' ') + "the Marlo Institute of Earthen Structures (MIES)";
  // Four empty entries give four blank lines, as join puts a line feed only between entries and
  // none after the last.
  lines << "";
  lines << "";
  lines << "";
  lines << "";
  lines << QString::fromUtf8(kAboutDisclaimer);
  return lines.join('\n');
}

QString DisclaimerText() { return QString::fromUtf8(kDisclaimer); }

}  // namespace quelda
