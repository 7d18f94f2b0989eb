#include "core/model/estimates_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/document/document_reader.h"
#include "core/document/file_io.h"
#include "core/document/rtf_text.h"
#include "core/document/rtf_writer.h"
#include "core/model/conversions.h"
#include "core/model/table_commands.h"
#include "tests/core/document_files.h"
#include "tests/core/thrown_error.h"

extern char** environ;

namespace ocenium {
namespace {

using test_support::Join;
using test_support::kHostileTexts;
using test_support::kTooDeep;
using test_support::kTooLarge;
using test_support::kTooLongLine;
using test_support::kTooManyLines;
using test_support::ReadFile;
using test_support::TempDir;
using test_support::Throws;
using test_support::Wide;
using test_support::WriteFile;

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

const std::string kBadCounts =
    "Файл не является таблицей оценок: количество альтернатив и критериев должно лежать в "
    "интервале [2..20].";

// The table of 3 alternatives and 2 criteria that the fixtures hold, as lines.
const Lines kEightLines = {"3", "2", "85", "+70", "$1F", "-0", "Оценка {x} \\ 5", "100"};

// Names parameterised cases after their `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

// A table in the middle of work: 5 x 3 with texts everywhere (also beyond the current size),
// results computed, weights entered, editing on and a current cell away from the corner.
void MakeBusyTable(AnalysisState& state, EstimatesTable& table) {
  state.AlternativeCount = 5;
  state.CriterionCount = 3;
  state.WeightsEntered = true;
  state.EstimatesAccepted = false;
  state.MethodDone.fill(true);
  state.Weights[0] = 0.5;
  state.HurwitzCoefficient = 0.3;
  table.SetColCount(4);
  table.SetRowCount(6);
  table.SetEnabled(true);
  table.SetEditing(true);
  table.SetCurrentCell(2, 2);
  for (int r = 0; r < EstimatesTable::kStoreSize; ++r) {
    for (int c = 0; c < EstimatesTable::kStoreSize; ++c) {
      table.SetCell(c, r, "old " + std::to_string(c) + "," + std::to_string(r));
    }
  }
  table.SetCell(1, 0, "Критерий 1 (0,5)");
}

// An accepted table of n x m whose cell (k, i) holds texts[(i-1)*m + (k-1)].
void MakeAcceptedTable(AnalysisState& state, EstimatesTable& table, int n, int m,
                       const Lines& texts) {
  state = AnalysisState{};
  table = EstimatesTable{};
  state.AlternativeCount = n;
  state.CriterionCount = m;
  state.EstimatesAccepted = true;
  LayOutTable(table, n, m);
  for (int i = 1; i <= n; ++i) {
    for (int k = 1; k <= m; ++k)
      table.SetCell(k, i, texts[static_cast<std::size_t>((i - 1) * m + (k - 1))]);
  }
}

// --- Writing and reading back ------------------------------------------------------------

TEST(EstimatesLines, CountsThenCellsAlternativeByAlternative) {
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 3, 2, {"a1k1", "a1k2", "a2k1", "a2k2", "a3k1", "a3k2"});
  EXPECT_EQ(EstimatesLines(state, table),
            (Lines{"3", "2", "a1k1", "a1k2", "a2k1", "a2k2", "a3k1", "a3k2"}));
}

TEST(SaveGuard, WarnsUntilTheTableIsAccepted) {
  AnalysisState state;
  EXPECT_EQ(SaveGuard(state), messages::kTableNotAccepted);
  state.EstimatesAccepted = true;
  EXPECT_EQ(SaveGuard(state), "");
}

TEST(SaveEstimatesFile, SavedTableOpensAsTheSameAcceptedTable) {
  TempDir dir;
  AnalysisState saved;
  EstimatesTable savedTable;
  Lines texts(kHostileTexts.begin(), kHostileTexts.begin() + 20);
  MakeAcceptedTable(saved, savedTable, 4, 5, texts);
  const AnalysisState stateBefore = saved;
  const EstimatesTable tableBefore = savedTable;
  SaveEstimatesFile(saved, savedTable, dir / "t.ocm");
  EXPECT_EQ(saved, stateBefore);
  EXPECT_EQ(savedTable, tableBefore);

  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  EXPECT_EQ(OpenEstimatesFile(state, table, dir / "t.ocm"), "");
  EXPECT_EQ(state.AlternativeCount, 4);
  EXPECT_EQ(state.CriterionCount, 5);
  for (int i = 1; i <= 4; ++i) {
    for (int k = 1; k <= 5; ++k) {
      EXPECT_EQ(table.Cell(k, i), texts[static_cast<std::size_t>((i - 1) * 5 + (k - 1))]);
    }
  }
  EXPECT_EQ(table.Cell(1, 0), "Критерий 1");
  EXPECT_TRUE(state.EstimatesAccepted);
  EXPECT_FALSE(state.WeightsEntered);
  EXPECT_FALSE(table.Editing());
  EXPECT_EQ(dir.Names(), Lines{"t.ocm"});  // no temporary left behind
}

// --- Plain text ----------------------------------------------------------------------------

struct PlainCase {
  const char* name;
  std::string bytes;
};
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class PlainEightLines : public ::testing::TestWithParam<PlainCase> {};

TEST_P(PlainEightLines, OpensLikeTheRtfFile) {
  AnalysisState fromRtf;
  EstimatesTable rtfTable;
  ASSERT_EQ(OpenEstimatesLines(fromRtf, rtfTable, ReadDocumentLines(WriteRtfDocument(kEightLines))),
            "");
  TempDir dir;
  WriteFile(dir / "plain.ocm", GetParam().bytes);
  AnalysisState fromPlain;
  EstimatesTable plainTable;
  ASSERT_EQ(OpenEstimatesFile(fromPlain, plainTable, dir / "plain.ocm"), "");
  EXPECT_EQ(fromPlain, fromRtf);
  EXPECT_EQ(plainTable, rtfTable);
  EXPECT_EQ(plainTable.Cell(1, 3), "Оценка {x} \\ 5");
}

// "Оценка" in code page 1251.
const std::string kCp1251Word = "\xce\xf6\xe5\xed\xea\xe0";

INSTANTIATE_TEST_SUITE_P(
    LineEnds, PlainEightLines,
    ::testing::Values(PlainCase{"CrLf", Join(kEightLines, "\r\n")},
                      PlainCase{"Lf", Join(kEightLines, "\n")},
                      PlainCase{"Cr", Join(kEightLines, "\r")},
                      PlainCase{
                          "NoFinalLineEnd",
                          Join(kEightLines, "\n").substr(0, Join(kEightLines, "\n").size() - 1)},
                      PlainCase{"Utf8Bom", "\xEF\xBB\xBF" + Join(kEightLines, "\r\n")},
                      PlainCase{"Cp1251", "3\r\n2\r\n85\r\n+70\r\n$1F\r\n-0\r\n" + kCp1251Word +
                                              " {x} \\ 5\r\n100\r\n"},
                      PlainCase{"ExtraLinesIgnored", Join(kEightLines, "\n") + "9\n10\nmore\n"},
                      // What a Windows editor saves as "Unicode", and its relatives.
                      PlainCase{"Utf16Le", Wide(Join(kEightLines, "\r\n"), 2, false)},
                      PlainCase{"Utf16Be", Wide(Join(kEightLines, "\r\n"), 2, true)},
                      PlainCase{"Utf32Le", Wide(Join(kEightLines, "\r\n"), 4, false)},
                      PlainCase{"Utf32Be", Wide(Join(kEightLines, "\r\n"), 4, true)},
                      PlainCase{"Utf16LeRtf", Wide(WriteRtfDocument(kEightLines), 2, false)}),
    CaseName());

// --- Open ----------------------------------------------------------------------------------

TEST(OpenEstimatesLines, LaysOutTheTableAndAcceptsIt) {
  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  EXPECT_EQ(OpenEstimatesLines(state, table, kEightLines), "");

  EXPECT_EQ(state.AlternativeCount, 3);
  EXPECT_EQ(state.CriterionCount, 2);
  EXPECT_TRUE(state.EstimatesAccepted);
  EXPECT_FALSE(state.WeightsEntered);
  for (bool done : state.MethodDone) EXPECT_FALSE(done);
  EXPECT_EQ(state.Weights[0], 0.5);  // nothing else of the state is in the file
  EXPECT_EQ(state.HurwitzCoefficient, 0.3);

  EXPECT_EQ(table.ColCount(), 3);
  EXPECT_EQ(table.RowCount(), 4);
  EXPECT_TRUE(table.Enabled());
  EXPECT_FALSE(table.Editing());
  EXPECT_EQ(table.CurrentCol(), 2);  // the current cell is not moved
  EXPECT_EQ(table.CurrentRow(), 2);
  EXPECT_EQ(table.Cell(1, 0), "Критерий 1");
  EXPECT_EQ(table.Cell(2, 0), "Критерий 2");
  EXPECT_EQ(table.Cell(0, 3), "Альтернатива 3");
  EXPECT_EQ(table.Cell(1, 1), "85");
  EXPECT_EQ(table.Cell(2, 1), "+70");
  EXPECT_EQ(table.Cell(1, 2), "$1F");
  EXPECT_EQ(table.Cell(2, 2), "-0");
  EXPECT_EQ(table.Cell(1, 3), "Оценка {x} \\ 5");
  EXPECT_EQ(table.Cell(2, 3), "100");
  // Rows 1..n are blank beyond m; rows beyond n keep the old table's texts.
  EXPECT_EQ(table.Cell(3, 1), "");
  EXPECT_EQ(table.Cell(1, 4), "old 1,4");
  EXPECT_EQ(table.Cell(2, 5), "old 2,5");
  EXPECT_EQ(table.Cell(0, 0), "old 0,0");
}

TEST(OpenEstimatesLines, MissingLinesGiveEmptyCells) {
  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  EXPECT_EQ(OpenEstimatesLines(state, table, {"3", "2", "10", "20", "30"}), "");
  EXPECT_EQ(table.Cell(1, 1), "10");
  EXPECT_EQ(table.Cell(2, 1), "20");
  EXPECT_EQ(table.Cell(1, 2), "30");
  EXPECT_EQ(table.Cell(2, 2), "");
  EXPECT_EQ(table.Cell(1, 3), "");
  EXPECT_EQ(table.Cell(2, 3), "");
  EXPECT_TRUE(state.EstimatesAccepted);
}

// An RTF document cut off before its closing brace: the window opens what it has (the last
// cell cut short, the missing ones empty); ReadDocument says it was cut for the companion.
TEST(ReadDocument, TellsAnRtfCutOffBeforeItsEnd) {
  const std::string whole = WriteRtfDocument(kEightLines);
  const std::string cut = whole.substr(0, whole.rfind("100") + 1);
  EXPECT_FALSE(ReadDocument(whole).cutOff);
  EXPECT_FALSE(ReadDocument(Join(kEightLines, "\n")).cutOff);  // plain text has no end mark
  EXPECT_FALSE(ReadDocument(whole + "trailing").cutOff);
  EXPECT_FALSE(ReadDocument(Wide(whole, 2, false)).cutOff);
  EXPECT_TRUE(ReadDocument(cut).cutOff);
  EXPECT_TRUE(ReadDocument(Wide(cut, 2, true)).cutOff);
  EXPECT_TRUE(ReadDocument(whole.substr(0, whole.size() / 2)).cutOff);

  AnalysisState state;
  EstimatesTable table;
  EXPECT_EQ(OpenEstimatesLines(state, table, ReadDocumentLines(cut)), "");
  EXPECT_EQ(table.Cell(2, 3), "1");
  EXPECT_TRUE(state.EstimatesAccepted);
  AnalysisState halfState;
  EstimatesTable halfTable;
  EXPECT_EQ(OpenEstimatesLines(halfState, halfTable,
                               ReadDocumentLines(whole.substr(0, whole.find("$1F")))),
            "");
  EXPECT_EQ(halfTable.Cell(1, 2), "");
}

struct RefusedCase {
  const char* name;
  Lines lines;
  std::string warning;  // empty: a ConversionError with `error`
  std::string error;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class OpenRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(OpenRefused, ChangesNothing) {
  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  const AnalysisState stateBefore = state;
  const EstimatesTable tableBefore = table;
  const RefusedCase& c = GetParam();
  if (c.warning.empty()) {
    EXPECT_TRUE(
        Throws<ConversionError>([&] { OpenEstimatesLines(state, table, c.lines); }, c.error));
  } else {
    EXPECT_EQ(OpenEstimatesLines(state, table, c.lines), c.warning);
  }
  EXPECT_EQ(state, stateBefore);
  EXPECT_EQ(table, tableBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, OpenRefused,
    ::testing::Values(
        RefusedCase{"OneAlternative", {"1", "2", "5", "5"}, kBadCounts, ""},
        RefusedCase{"TwentyOneCriteria", {"2", "21"}, kBadCounts, ""},
        RefusedCase{"HexTwentyOne", {"$15", "2"}, kBadCounts, ""},
        RefusedCase{"Zero", {"0", "0"}, kBadCounts, ""},
        RefusedCase{"Negative", {"-3", "3"}, kBadCounts, ""},
        RefusedCase{"Huge", {"2147483647", "3"}, kBadCounts, ""},
        RefusedCase{"NotANumber", {"три", "2"}, "", "'три' is not a valid integer value"},
        RefusedCase{"TrailingBlank", {"3 ", "2"}, "", "'3 ' is not a valid integer value"},
        // Line 2 is converted before the range of line 1 is checked.
        RefusedCase{
            "BadSecondAfterOutOfRangeFirst", {"50", "x"}, "", "'x' is not a valid integer value"},
        RefusedCase{"MissingSecondLine", {"3"}, "", "'' is not a valid integer value"},
        RefusedCase{"EmptyFile", {}, "", "'' is not a valid integer value"}),
    CaseName());

TEST(OpenEstimatesLines, AcceptsCountsInAnyFormStrToIntTakes) {
  AnalysisState state;
  EstimatesTable table;
  EXPECT_EQ(OpenEstimatesLines(state, table, {" 2", "$14"}), "");
  EXPECT_EQ(state.AlternativeCount, 2);
  EXPECT_EQ(state.CriterionCount, 20);
  EXPECT_EQ(table.ColCount(), 21);
}

TEST(OpenEstimatesFile, FileErrorsAndRefusalsChangeNothing) {
  TempDir dir;
  fs::create_directory(dir / "folder");
  // A sparse file one byte over the limit: refused without being read into memory.
  { std::ofstream big(dir / "big.ocm", std::ios::binary); }
  fs::resize_file(dir / "big.ocm", kMaxDocumentBytes + 1);
  WriteFile(dir / "deep.ocm", "{\\rtf1" + std::string(100000, '{'));

  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  const AnalysisState stateBefore = state;
  const EstimatesTable tableBefore = table;

  for (const std::string name : {"missing.ocm", "folder"}) {
    const fs::path path = dir / name;
    EXPECT_TRUE(Throws<FileError>([&] { OpenEstimatesFile(state, table, path); },
                                  "Cannot open file " + path.string()));
  }
  EXPECT_EQ(OpenEstimatesFile(state, table, dir / "big.ocm"), kTooLarge);
  EXPECT_EQ(OpenEstimatesFile(state, table, dir / "deep.ocm"), kTooDeep);
  // A named pipe nobody writes to reads as an empty file instead of blocking forever.
  ASSERT_EQ(::mkfifo((dir / "pipe.ocm").c_str(), 0600), 0);
  EXPECT_THROW(OpenEstimatesFile(state, table, dir / "pipe.ocm"), ConversionError);
  EXPECT_EQ(state, stateBefore);
  EXPECT_EQ(table, tableBefore);
}

// A pipe whose writer stalls half-way and a terminal nobody types on: Open gives up after its
// wait, with the file error and nothing changed, while the writer still holds the pipe open
// (before, it would have waited for the writer as long as it liked). The wait stays well under
// a second, since the window waits with it.
TEST(OpenEstimatesFile, StalledPipeOrDeviceDoesNotBlock) {
  static_assert(kPipeWait <= std::chrono::milliseconds(250));
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  const AnalysisState stateBefore = state;
  const EstimatesTable tableBefore = table;
  for (const std::string kind : {"fifo", "terminal"}) {
    SCOPED_TRACE(kind);
    fs::path path = dir / "pipe.ocm";
    int writer = -1;
    if (kind == "fifo") {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
      // The writer's end, held open; on Linux opening both ends at once does not wait.
      writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
      const std::string half = "{\\rtf1 3\\par 2\\par 85";
      ASSERT_EQ(::write(writer, half.data(), half.size()), static_cast<ssize_t>(half.size()));
    } else {
      writer = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(::grantpt(writer), 0);
      ASSERT_EQ(::unlockpt(writer), 0);
      path = ::ptsname(writer);
    }
    EXPECT_TRUE(Throws<FileError>([&] { OpenEstimatesFile(state, table, path); },
                                  "Cannot open file " + path.string()));
    ::close(writer);
    EXPECT_EQ(state, stateBefore);
    EXPECT_EQ(table, tableBefore);
    ::unlink((dir / "pipe.ocm").c_str());
  }
}

// --- Saving safely -------------------------------------------------------------------------

// Lowers the largest file this process may write, so that writing the temporary file fails
// even for root; the signal it raises is ignored so that write() reports EFBIG instead.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit saved_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(SaveEstimatesFile, FailedSaveLeavesTheOldFileIntact) {
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 20, 20, Lines(400, "Оценка альтернативы"));

  enum class Fault { kWriteFails, kTargetIsFolder, kParentIsFile };
  for (Fault fault : {Fault::kWriteFails, Fault::kTargetIsFolder, Fault::kParentIsFile}) {
    SCOPED_TRACE(static_cast<int>(fault));
    TempDir dir;
    fs::path target = dir / "t.ocm";
    const std::string old = WriteRtfDocument({"3", "2", "1", "2", "3", "4", "5", "6"});
    switch (fault) {
      case Fault::kWriteFails:
        WriteFile(target, old);
        break;
      case Fault::kTargetIsFolder:
        fs::create_directory(target);
        WriteFile(target / "inside", old);
        break;
      case Fault::kParentIsFile:
        WriteFile(dir / "file", old);
        target = dir / "file" / "t.ocm";
        break;
    }
    const Lines namesBefore = dir.Names();
    EXPECT_TRUE(Throws<FileError>(
        [&] {
          std::optional<FileSizeLimit> limit;
          if (fault == Fault::kWriteFails) limit.emplace(1000);
          SaveEstimatesFile(state, table, target);
        },
        "Cannot create file " + target.string()));
    EXPECT_EQ(dir.Names(), namesBefore);  // the temporary is gone
    switch (fault) {
      case Fault::kWriteFails:
        EXPECT_EQ(ReadFile(target), old);
        break;
      case Fault::kTargetIsFolder:
        EXPECT_EQ(ReadFile(target / "inside"), old);
        break;
      case Fault::kParentIsFile:
        EXPECT_EQ(ReadFile(dir / "file"), old);
        break;
    }
  }
}

TEST(SaveEstimatesFile, KeepsPermissionsAndLinks) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 2, 2, {"1", "2", "3", "4"});
  auto mode = [](const fs::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    return st.st_mode & 07777;
  };

  // A new file: 0644 less the umask.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  SaveEstimatesFile(state, table, dir / "new.ocm");
  EXPECT_EQ(mode(dir / "new.ocm"), 0644u & ~mask);

  // An existing file keeps its bits, also those the umask would take off.
  WriteFile(dir / "private.ocm", "old");
  fs::permissions(dir / "private.ocm", static_cast<fs::perms>(0660));
  SaveEstimatesFile(state, table, dir / "private.ocm");
  EXPECT_EQ(mode(dir / "private.ocm"), 0660u);
  EXPECT_EQ(ReadDocumentLines(ReadFile(dir / "private.ocm")),
            (Lines{"2", "2", "1", "2", "3", "4"}));

  // Saving through a link writes the file it points to.
  fs::create_symlink("new.ocm", dir / "link.ocm");
  table.SetCell(1, 1, "99");
  SaveEstimatesFile(state, table, dir / "link.ocm");
  EXPECT_TRUE(fs::is_symlink(dir / "link.ocm"));
  EXPECT_EQ(ReadDocumentLines(ReadFile(dir / "new.ocm"))[2], "99");
}

// The administrator saving a student's file leaves it the student's, with its mode, set-group-ID
// bit included (a change of owner clears it); anybody keeps one of their own groups. A save
// writes a new file, so a hard link of the old one keeps the old content.
TEST(SaveEstimatesFile, KeepsOwnerAndGroupWhereAllowedAndNotHardLinks) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 2, 2, {"1", "2", "3", "4"});
  const fs::path file = dir / "student.ocm";
  WriteFile(file, "old");
  const bool root = ::geteuid() == 0;
  // Root gives the file away; anybody else may only keep their own.
  const uid_t owner = root ? 4321 : ::geteuid();
  const gid_t group = root ? 8765 : ::getegid();
  ASSERT_EQ(::chown(file.c_str(), owner, group), 0);
  ASSERT_EQ(::chmod(file.c_str(), 02664), 0);
  fs::create_hard_link(file, dir / "hard.ocm");

  SaveEstimatesFile(state, table, file);

  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, owner);
  EXPECT_EQ(st.st_gid, group);
  EXPECT_EQ(st.st_mode & 07777, 02664u);
  EXPECT_EQ(ReadDocumentLines(ReadFile(file)), (Lines{"2", "2", "1", "2", "3", "4"}));
  EXPECT_EQ(st.st_nlink, 1u);
  EXPECT_EQ(ReadFile(dir / "hard.ocm"), "old");
}

// Every table the program can hold saves as a file Open reads back: 20 x 20 cells of the
// longest text, in the characters that cost the writer most.
TEST(SaveEstimatesFile, LargestTableSavesAndReopens) {
  auto repeat = [](const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::vector<std::pair<const char*, std::string>> cells = {
      {"Cyrillic", repeat("Ж", kMaxLineChars)},
      {"NotInCp1251", repeat("中", kMaxLineChars)},
      {"Supplementary", repeat("😀", kMaxLineChars / 2)},
      {"ControlAndTab", repeat("\x01\t", kMaxLineChars / 2)},
      {"Braces", repeat("\\{", kMaxLineChars / 2)}};
  for (const auto& [name, text] : cells) {
    SCOPED_TRACE(name);
    TempDir dir;
    AnalysisState saved;
    EstimatesTable savedTable;
    MakeAcceptedTable(saved, savedTable, kMaxCount, kMaxCount, Lines(400, text));
    SaveEstimatesFile(saved, savedTable, dir / "big.ocm");
    EXPECT_LE(fs::file_size(dir / "big.ocm"), kMaxDocumentBytes);
    AnalysisState state;
    EstimatesTable table;
    ASSERT_EQ(OpenEstimatesFile(state, table, dir / "big.ocm"), "");
    EXPECT_EQ(EstimatesLines(state, table), EstimatesLines(saved, savedTable));
  }
}

// Where writing in place would fail, the file is not replaced either; the old one stays.
TEST(SaveEstimatesFile, ReadOnlyFileIsNotReplaced) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 2, 2, {"1", "2", "3", "4"});
  WriteFile(dir / "ro.ocm", "old");
  fs::permissions(dir / "ro.ocm", static_cast<fs::perms>(0444));
  fs::create_symlink("ro.ocm", dir / "link.ocm");
  for (const std::string name : {"ro.ocm", "link.ocm"}) {
    EXPECT_TRUE(Throws<FileError>([&] { SaveEstimatesFile(state, table, dir / name); },
                                  "Cannot create file " + (dir / name).string()))
        << name;
  }
  EXPECT_EQ(ReadFile(dir / "ro.ocm"), "old");
  EXPECT_EQ(dir.Names(), (Lines{"link.ocm", "ro.ocm"}));
}

// A link whose file does not exist yet gets that file, and stays a link; so does a chain of
// links, relative or absolute. A loop of links is refused.
TEST(SaveEstimatesFile, DanglingLinkGetsItsFile) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 2, 2, {"1", "2", "3", "4"});
  fs::create_directory(dir / "sub");
  fs::create_symlink("sub/new.ocm", dir / "dangling.ocm");
  fs::create_symlink(dir / "dangling.ocm", dir / "sub" / "chain.ocm");
  fs::create_symlink("loop2.ocm", dir / "loop1.ocm");
  fs::create_symlink("loop1.ocm", dir / "loop2.ocm");
  SaveEstimatesFile(state, table, dir / "sub" / "chain.ocm");
  EXPECT_TRUE(fs::is_symlink(dir / "sub" / "chain.ocm"));
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.ocm"));
  EXPECT_EQ(ReadDocumentLines(ReadFile(dir / "sub" / "new.ocm")),
            (Lines{"2", "2", "1", "2", "3", "4"}));
  EXPECT_THROW(SaveEstimatesFile(state, table, dir / "loop1.ocm"), FileError);
  EXPECT_EQ(dir.Names(), (Lines{"dangling.ocm", "loop1.ocm", "loop2.ocm", "sub"}));
}

// Temporaries of killed saves go with the next save to that name; one a running save holds
// (locked), other files that look alike, and temporaries of other names stay.
TEST(SaveEstimatesFile, RemovesStaleTemporaries) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 2, 2, {"1", "2", "3", "4"});
  for (const char* name : {".t.ocm.ocenium-Ab3dE9", ".t.ocm.ocenium-zzzzzz", ".t.ocm.ocenium-x",
                           "t.ocm.backup", ".u.ocm.ocenium-Ab3dE9"}) {
    WriteFile(dir / name, "stale");
  }
  const int held = ::open((dir / ".t.ocm.ocenium-zzzzzz").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  SaveEstimatesFile(state, table, dir / "t.ocm");
  ::close(held);
  EXPECT_EQ(dir.Names(), (Lines{".t.ocm.ocenium-x", ".t.ocm.ocenium-zzzzzz",
                                ".u.ocm.ocenium-Ab3dE9", "t.ocm", "t.ocm.backup"}));
}

// A save killed at any moment leaves the old file or the new one, whole; a temporary it may
// leave (only between naming it and renaming it) goes with the next save.
TEST(SaveEstimatesFile, KilledSaveLeavesNoTemporary) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 20, 20, Lines(400, std::string(200, '7')));
  const fs::path target = dir / "t.ocm";
  SaveEstimatesFile(state, table, target);
  const std::string whole = ReadFile(target);
  for (int run = 0; run < 20; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) SaveEstimatesFile(state, table, target);
    }
    ::usleep(static_cast<useconds_t>(1000 + run * 700));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(ReadFile(target), whole);
    for (const std::string& name : dir.Names()) {
      EXPECT_TRUE(name == "t.ocm" || name.starts_with(".t.ocm.ocenium-")) << name;
    }
  }
  SaveEstimatesFile(state, table, target);
  EXPECT_EQ(dir.Names(), Lines{"t.ocm"});
}

// The file-size limit makes a save fail, not end the program.
TEST(SaveEstimatesFile, FileSizeLimitIsAnErrorNotASignal) {
  TempDir dir;
  AnalysisState state;
  EstimatesTable table;
  MakeAcceptedTable(state, table, 20, 20, Lines(400, "Оценка"));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      SaveEstimatesFile(state, table, dir / "t.ocm");
    } catch (const FileError&) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  EXPECT_EQ(dir.Names(), Lines{});
}

// A pipe's writer may be slow to start: its data are waited for, within a bound.
TEST(OpenEstimatesFile, WaitsForAPipeWithinABound) {
  const std::string doc = Join(kEightLines, "\n");
  for (const bool writes : {true, false}) {
    SCOPED_TRACE(writes);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    std::thread writer([&] {
      if (writes) {
        ::usleep(300'000);
        ASSERT_EQ(::write(fds[1], doc.data(), doc.size()), static_cast<ssize_t>(doc.size()));
        ::close(fds[1]);
      }
    });
    AnalysisState state;
    EstimatesTable table;
    const fs::path path = "/proc/self/fd/" + std::to_string(fds[0]);
    if (writes) {
      EXPECT_EQ(OpenEstimatesFile(state, table, path, std::chrono::seconds(10)), "");
      EXPECT_EQ(EstimatesLines(state, table), kEightLines);
    } else {
      EXPECT_THROW(OpenEstimatesFile(state, table, path, std::chrono::milliseconds(200)),
                   FileError);
      ::close(fds[1]);
    }
    writer.join();
    ::close(fds[0]);
  }
}

TEST(OpenEstimatesFile, HostileFilesChangeNothingAndQuoteLittle) {
  TempDir dir;
  WriteFile(dir / "junk.ocm", std::string(16 << 20, 'j'));
  WriteFile(dir / "nul.ocm", std::string("3\0\n2\n1\n2\n3\n4\n5\n6\n\0", 18));
  WriteFile(dir / "zip.ocm", std::string("PK\3\4\x14\0\6\0\x08\0", 10) + "\n2\n");
  AnalysisState state;
  EstimatesTable table;
  MakeBusyTable(state, table);
  const AnalysisState stateBefore = state;
  const EstimatesTable tableBefore = table;
  EXPECT_EQ(OpenEstimatesFile(state, table, dir / "junk.ocm"), kTooLongLine);
  // The whole line is in the message, control characters shown as '?'.
  const std::map<std::string, std::string> messages = {
      {"nul.ocm", "'3?' is not a valid integer value"},
      {"zip.ocm", "'PK" + std::string(8, '?') + "' is not a valid integer value"}};
  for (const auto& [fileName, message] : messages) {
    const std::filesystem::path path = dir / fileName;  // clang 14 cannot capture a binding
    EXPECT_TRUE(Throws<ConversionError>([&] { OpenEstimatesFile(state, table, path); }, message))
        << fileName;
  }
  EXPECT_EQ(state, stateBefore);
  EXPECT_EQ(table, tableBefore);
}

// --- Other programs' RTF ---------------------------------------------------------------------

// Made by `pandoc -s -f html -t rtf` from the eight lines: each paragraph is its own
// {\pard ... \par} group and Cyrillic comes as \uN?.
TEST(Interop, ReadsPandocsRtf) {
  const std::string rtf = ReadFile(fs::path(OCENIUM_FIXTURES) / "pandoc_table.rtf");
  ASSERT_FALSE(rtf.empty());
  EXPECT_EQ(ReadDocumentLines(rtf), kEightLines);
}

// Runs `argv` with stdout into `out`; false when the program is not installed.
bool RunTool(const std::vector<std::string>& argv, const fs::path& out, int& status) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  waitpid(pid, &status, 0);
  return true;
}

// The non-empty lines of another program's text output, without surrounding blanks (both
// programs lay out paragraphs in their own way).
Lines TextLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    const auto first = line.find_first_not_of(" \r");
    if (first == std::string::npos) continue;
    lines.push_back(line.substr(first, line.find_last_not_of(" \r") - first + 1));
  }
  return lines;
}

// unrtf's text output is 8-bit only; its HTML has every character, as entities.
std::string HtmlBodyText(const std::string& html) {
  const std::size_t body = html.find("<body>");
  std::string text;
  for (std::size_t pos = body == std::string::npos ? 0 : body; pos < html.size();) {
    if (html[pos] == '<') {
      const std::size_t end = html.find('>', pos);
      if (html.compare(pos, 4, "<br>") == 0) text += '\n';
      pos = end == std::string::npos ? html.size() : end + 1;
    } else if (html[pos] == '&') {
      const std::size_t end = html.find(';', pos);
      const std::string entity = html.substr(pos + 1, end - pos - 1);
      static const std::map<std::string, std::string> kNamed = {
          {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"laquo", "«"}, {"raquo", "»"}};
      if (entity.starts_with("#")) {
        rtf::AppendUtf8(text, static_cast<char32_t>(std::stoul(entity.substr(1))));
      } else {
        text += kNamed.count(entity) > 0 ? kNamed.at(entity) : "&" + entity + ";";
      }
      pos = end + 1;
    } else {
      text += html[pos++];
    }
  }
  return text;
}

struct ToolCase {
  const char* name;
  std::vector<std::string> argv;  // the file name is appended
  bool html;                      // the output is HTML
};
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

class OtherReaders : public ::testing::TestWithParam<ToolCase> {};

TEST_P(OtherReaders, ReadOurFile) {
  const Lines lines = {
      "3", "2", "85", "+70", "$1F", "-0", "Оценка {x} \\ 5", "Ёж № «100» <&> \"q\""};
  TempDir dir;
  WriteFile(dir / "t.ocm", WriteRtfDocument(lines));
  std::vector<std::string> argv = GetParam().argv;
  argv.push_back((dir / "t.ocm").string());
  int status = 0;
  if (!RunTool(argv, dir / "out.txt", status)) GTEST_SKIP() << argv[0] << " is not installed";
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::string output = ReadFile(dir / "out.txt");
  if (GetParam().html) output = HtmlBodyText(output);
  Lines got = TextLines(output);
  const auto start = std::find(got.begin(), got.end(), "3");
  ASSERT_NE(start, got.end()) << output;
  EXPECT_EQ(Lines(start, got.end()), lines) << output;
}

INSTANTIATE_TEST_SUITE_P(Tools, OtherReaders,
                         ::testing::Values(ToolCase{"pandoc",
                                                    {"pandoc", "-f", "rtf", "-t", "plain",
                                                     "--wrap=none"},
                                                    false},
                                           ToolCase{"unrtf", {"unrtf", "--html"}, true}),
                         CaseName());

}  // namespace
}  // namespace ocenium
