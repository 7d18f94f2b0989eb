/*
 * Turns the outcome for one estimates file into one line of JSON, without the newline, which
 * RunCli adds. JsonLine writes the file's general keys, then an object with an entry per method,
 * then the comparison if asked for; FailedJsonLine writes the short object for a file that gave no
 * report. The helpers above them each turn one explanation or stability structure into a value
 * that is moved into its parent. Both lines leave through Dump, which settles layout and encoding.
 * Keys appear in the order they are assigned, so moving an assignment changes the output.
 */
#include "cli/json_output.h"

#include <nlohmann/json.hpp>

#include "cli/json_keys.h"

namespace ocenium::cli {
namespace {

// Keeps keys in insertion order, so every object reads in the order of the methods.
using Json = nlohmann::ordered_json;

namespace key = json_keys;

// Writes only the first `count` values, one per alternative of the file, and not the rest of the
// array. `count` must not exceed the array's size or be negative: the cast would turn -1 into a
// huge bound.
template <typename Array>
Json FirstEntries(const Array& values, int count) {
  Json list = Json::array();
  for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) list.push_back(values[i]);
  return list;
}

// Gives a list of objects, so alternative 2 with the value 7.5 becomes
// {"alternative":2,"value":7.5}. The library reads a braced list as an object only when each
// element is a pair that starts with a string.
Json AlternativeValues(const std::vector<AlternativeValue>& values) {
  Json list = Json::array();
  for (const AlternativeValue& v : values)
    list.push_back({{"alternative", v.alternative}, {"value", v.value}});
  return list;
}

Json LexJson(const LexExplanation& explanation) {
  Json places = Json::array();
  for (const LexPlaceStep& step : explanation.places) {
    Json comparisons = Json::array();
    for (const LexComparison& pass : step.comparisons) {
      comparisons.push_back({{"criterion", pass.criterion},
                             {"estimates", AlternativeValues(pass.estimates)},
                             {"maximum", pass.maximum},
                             {"leaders", pass.leaders}});
    }
    Json entry = {
        {"place", step.place}, {"alternatives", step.alternatives}, {"blocked", step.blocked}};
    // The last alternative left is placed without a deciding criterion, hence null. Both branches
    // are wrapped in Json because nullptr and a number have no common type.
    entry["criterion"] = step.lastLeft ? Json(nullptr) : Json(step.decidingCriterion);
    entry["comparisons"] = std::move(comparisons);
    entry["text"] = step.text;
    places.push_back(std::move(entry));
  }
  return {{"places", std::move(places)}, {"unplaced", explanation.unplaced}};
}

Json ParetoJson(const ParetoExplanation& explanation) {
  Json alternatives = Json::array();
  for (const ParetoStep& step : explanation.steps) {
    Json reasons = Json::array();
    // `other` and `otherValue` go out under names that depend on the kind: lower and lowerValue
    // for Holds, by and maximum for Beaten, neither for Constant. A new kind needs its own case,
    // or its reason would carry the criterion alone.
    for (const ParetoReason& why : step.reasons) {
      Json reason = {{"criterion", why.criterion}};
      switch (why.kind) {
        case ParetoReason::Kind::Holds:
          reason["kind"] = "holds";
          reason["value"] = why.value;
          reason["lower"] = why.other;
          reason["lowerValue"] = why.otherValue;
          break;
        case ParetoReason::Kind::Beaten:
          reason["kind"] = "beaten";
          reason["value"] = why.value;
          reason["by"] = why.other;
          reason["maximum"] = why.otherValue;
          break;
        case ParetoReason::Kind::Constant:
          reason["kind"] = "constant";
          reason["value"] = why.value;
          break;
      }
      reasons.push_back(std::move(reason));
    }
    alternatives.push_back({{"alternative", step.alternative},
                            {"member", step.member},
                            {"reasons", std::move(reasons)},
                            {"text", step.text}});
  }
  return {{"alternatives", std::move(alternatives)}};
}

Json ScoresJson(const ScoreExplanation& explanation) {
  Json steps = Json::array();
  for (const ScoreStep& step : explanation.steps) {
    steps.push_back({{"alternative", step.alternative},
                     {"estimates", step.estimates},
                     {"score", step.score},
                     {"text", step.text}});
  }
  Json ties = Json::array();
  for (const ScoreTie& tie : explanation.ties) {
    ties.push_back({{"alternatives", tie.alternatives},
                    {"score", tie.score},
                    {"equal", tie.equal},
                    {"text", tie.text}});
  }
  return {{"steps", std::move(steps)}, {"ties", std::move(ties)}};
}

Json EndJson(const StabilityEnd& end) {
  Json json = {{"value", end.value}, {"closed", end.closed}};
  // An empty fraction means there is none to show; null tells the reader so more plainly than an
  // empty text.
  json["fraction"] = end.fraction.empty() ? Json(nullptr) : Json(end.fraction);
  json["shown"] = end.shown;
  json["shownExact"] = end.shownExact;
  return json;
}

Json IntervalJson(const StabilityInterval& interval, bool withTying) {
  Json low = EndJson(interval.low);
  Json high = EndJson(interval.high);
  if (withTying) {
    low["tying"] = interval.low.tying;
    high["tying"] = interval.high.tying;
  }
  return {{"low", std::move(low)}, {"high", std::move(high)}, {"text", interval.text}};
}

Json StabilityJson(const StabilityReport& stability) {
  Json criteria = Json::array();
  for (const CriterionStability& item : stability.criteria) {
    Json first = IntervalJson(item.first, true);
    // Every criterion repeats the same alternative, the head of the current order. `order` must
    // not be empty once there is a criterion, as front() on an empty vector is undefined.
    first["alternative"] = stability.order.front();
    criteria.push_back({{"criterion", item.criterion},
                        {"weight", item.weight},
                        {"first", std::move(first)},
                        {"order", IntervalJson(item.order, false)},
                        {"text", item.text}});
  }
  return {{"order", stability.order}, {"criteria", std::move(criteria)}};
}

Json CompareJson(const FileReport& report) {
  const std::vector<PlaceColumn> columns = PlaceColumns(report);
  const std::vector<int> first = FirstPlaces(columns, report.alternatives);
  Json names = Json::array();
  for (const PlaceColumn& column : columns) names.push_back(MethodOf(column.method).name);
  Json rows = Json::array();
  // Index i stands for alternative i + 1 in all the lists read here, so each column's places and
  // tied, and paretoMembers unless empty, must be at least as long as `first`.
  for (std::size_t i = 0; i < first.size(); ++i) {
    Json places = Json::object();
    Json tied = Json::array();
    for (const PlaceColumn& column : columns) {
      const std::string name(MethodOf(column.method).name);
      // A place of 2 is written as 2; zero or a negative number means no place and becomes null.
      places[name] = column.places[i] > 0 ? Json(column.places[i]) : Json(nullptr);
      if (column.tied[i]) tied.push_back(name);
    }
    Json row = {{"alternative", static_cast<int>(i) + 1},
                {"places", std::move(places)},
                {"tied", std::move(tied)}};
    // Without Pareto members in the report the key is absent, not false, so a reader can tell "not
    // computed" from "not a member".
    if (!report.paretoMembers.empty()) row["pareto"] = report.paretoMembers[i] != 0;
    row["first"] = first[i];
    rows.push_back(std::move(row));
  }
  return {{"methods", std::move(names)}, {"rows", std::move(rows)}};
}

// A file name need not be UTF-8; replace what is not rather than throw.
std::string Dump(const Json& doc) {
  return doc.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string JsonLine(const std::string& file, const RunSettings& settings,
                     const FileReport& report) {
  Json doc;
  doc[key::kFile] = file;
  doc[key::kAlternatives] = report.alternatives;
  doc[key::kCriteria] = report.criteria;
  // Made a string because the library would write a bare char as its number.
  doc[key::kSeparator] = std::string(1, settings.separator);
  if (!settings.weights.empty()) doc[key::kWeights] = settings.weights;
  // Tests whether a coefficient was given, not its value, so a given 0 is written too.
  if (settings.hurwitz) doc[key::kHurwitz] = *settings.hurwitz;
  Json methods = Json::object();
  for (const MethodReport& result : report.methods) {
    Json entry = Json::object();
    // A failed method keeps its place among the others but carries only error and stage; its line,
    // scores and explanation are not read.
    if (result.failure) {
      entry[key::kError] = result.failure->message;
      entry[key::kStage] = StageName(result.failure->stage);
      methods[std::string(MethodOf(result.method).name)] = std::move(entry);
      continue;
    }
    if (result.duplicates.empty()) {
      entry[key::kLine] = result.line;
    } else {
      entry[key::kDuplicates] = result.duplicates;
    }
    if (result.method == Analysis::Lexicographic) {
      // Written beside duplicates as well as beside a line. A method that is not lexicographic and
      // for which ScoresOf returns null gets neither rank nor scores.
      entry[key::kRank] = FirstEntries(report.state.LexRank, report.alternatives);
    } else if (const auto* scores = ScoresOf(result.method, report.state)) {
      entry[key::kScores] = FirstEntries(*scores, report.alternatives);
    }
    if (settings.explain) {
      switch (result.method) {
        case Analysis::Lexicographic:
          entry[key::kExplain] = LexJson(result.lex);
          break;
        case Analysis::Pareto:
          entry[key::kExplain] = ParetoJson(result.pareto);
          break;
        // Takes every analysis without a case above, so a new one with its own kind of explanation
        // needs a case here.
        default:
          entry[key::kExplain] = ScoresJson(result.scores);
          break;
      }
    }
    if (result.stability) entry[key::kStability] = StabilityJson(*result.stability);
    methods[std::string(MethodOf(result.method).name)] = std::move(entry);
  }
  doc[key::kMethods] = std::move(methods);
  if (settings.compare) doc[key::kCompare] = CompareJson(report);
  return Dump(doc);
}

// `file` is the name as given, not passed through VisibleText as on stderr, so it matches the
// command line except where Dump replaces bytes that are not UTF-8.
std::string FailedJsonLine(const std::string& file, const Failure& failure) {
  Json doc;
  doc[key::kFile] = file;
  doc[key::kError] = failure.message;
  doc[key::kStage] = StageName(failure.stage);
  return Dump(doc);
}

}  // namespace ocenium::cli
