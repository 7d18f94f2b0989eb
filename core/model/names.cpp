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

}  // namespace ocenium
