/*
 * Builds the Russian display names from one-based numbers, with the longer forms made from the
 * shorter ones so that the wording stays the same everywhere.
 */
#include "core/model/names.h"

#include "core/model/conversions.h"

namespace ocenium {

std::string AlternativeName(int alternative) {
  return std::string(kAlternativePrefix) + IntToStr(alternative);
}

std::string CriterionHeading(int criterion) { return "Критерий " + IntToStr(criterion); }

std::string CriterionHeading(int criterion, double weight, char separator) {
  return CriterionHeading(criterion) + " (" + FloatToStr(weight, separator) + ")";
}

std::string AlternativeLabel(int alternative) { return "Альтернатива " + IntToStr(alternative); }

std::string NameList(const std::vector<int>& alternatives) {
  std::string text;
  for (std::size_t i = 0; i < alternatives.size(); ++i) {
    // The last of several names gets " и " and the others a comma; an empty list gives empty text.
    if (i > 0) text += i + 1 == alternatives.size() ? " и " : ", ";
    text += AlternativeName(alternatives[i]);
  }
  return text;
}

}  // namespace ocenium
