#include "core/model/share_link.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/model/conversions.h"
#include "core/model/estimates_file.h"
#include "core/model/table_commands.h"

namespace ocenium {
namespace {

using Lines = std::vector<std::string>;

// Every byte a cell may hold comes back: Cyrillic, separators of the fragment's own syntax,
// a line feed's neighbours, a percent sign and an empty cell.
TEST(ShareLink, LinesComeBackFromTheirFragment) {
  const std::vector<Lines> tables = {
      {"2", "2", "10", "20", "30", "40"},
      {"2", "2", "", "сто", "1,5", "a b"},
      {"3", "2", "%41", "#", "&t=9", "+", "\r", "\t", "?/="},
  };
  for (const Lines& lines : tables) {
    const std::string fragment = ShareFragment(lines);
    EXPECT_EQ(fragment.find_first_of(" #&\n\r"), std::string::npos) << fragment;
    EXPECT_EQ(SharedLines(fragment), lines) << fragment;
    EXPECT_EQ(SharedLines("#" + fragment), lines) << fragment;
  }
}

TEST(ShareLink, FragmentsWithoutATableAreNotOpened) {
  for (const char* fragment : {"", "#", "#top", "x=2%0A2", "t=2%0", "t=2%G1", "t=%"}) {
    EXPECT_EQ(SharedLines(fragment), std::nullopt) << fragment;
  }
}

TEST(ShareLink, LinkReplacesTheAddressFragment) {
  const Lines lines = {"2", "2", "1", "2", "3", "4"};
  const std::string fragment = ShareFragment(lines);
  EXPECT_EQ(ShareLink("https://kafedra.example/ocenium/", lines),
            "https://kafedra.example/ocenium/#" + fragment);
  EXPECT_EQ(ShareLink("https://kafedra.example/ocenium/index.html#t=old", lines),
            "https://kafedra.example/ocenium/index.html#" + fragment);
}

// A shared table opens as Open lays it out, but waits for Accept: the checks of the cells are
// the student's step, and the analyses refuse until then.
TEST(ShareLink, OpenedTableWaitsForAccept) {
  AnalysisState state;
  EstimatesTable table;
  state.WeightsEntered = true;
  state.MethodDone.fill(true);
  ASSERT_EQ(OpenSharedTable(state, table, {"2", "3", "1", "2", "3", "4", "5", "x"}), "");
  EXPECT_EQ(state.AlternativeCount, 2);
  EXPECT_EQ(state.CriterionCount, 3);
  EXPECT_FALSE(state.EstimatesAccepted);
  EXPECT_FALSE(state.WeightsEntered);
  EXPECT_EQ(state.MethodDone, decltype(state.MethodDone){});
  EXPECT_TRUE(table.Editing());
  EXPECT_EQ(table.Cell(3, 2), "x");
  EXPECT_EQ(table.CurrentCol(), 1);
  EXPECT_EQ(table.CurrentRow(), 1);
  EXPECT_EQ(AcceptEstimates(state, table).warning, messages::kBadCellCharacters);
}

TEST(ShareLink, BadCountsChangeNothing) {
  AnalysisState state;
  EstimatesTable table;
  ASSERT_EQ(OpenSharedTable(state, table, {"2", "2", "1", "2", "3", "4"}), "");
  const AnalysisState stateBefore = state;
  const EstimatesTable tableBefore = table;
  EXPECT_NE(OpenSharedTable(state, table, {"21", "2"}), "");
  EXPECT_THROW(OpenSharedTable(state, table, {"два", "2"}), ConversionError);
  EXPECT_EQ(state, stateBefore);
  EXPECT_EQ(table, tableBefore);
}

}  // namespace
}  // namespace ocenium
