// The document layer: the RTF writer and reader, plain text in any encoding, the reader's
// limits, and the whole-file write that a killed save cannot half-do.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "core/document/document_limits.h"
#include "core/document/document_reader.h"
#include "core/document/file_io.h"
#include "core/document/rtf_writer.h"
#include "tests/core/document_files.h"
#include "tests/core/thrown_error.h"

namespace ocenium {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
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

// Names parameterised cases after their `name` field.
struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& param) const {
    return param.param.name;
  }
};

TEST(WriteRtfDocument, TextsComeBackExactly) {
  const std::string rtf = WriteRtfDocument(kHostileTexts);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
  // Everything beyond ASCII is escaped, so the file means the same in any code page.
  for (char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80u) << rtf;
  EXPECT_EQ(ReadDocumentLines(rtf), kHostileTexts);
}

TEST(WriteRtfDocument, OneParagraphMarkPerLine) {
  EXPECT_EQ(ReadDocumentLines(WriteRtfDocument({})), Lines{});
  // Empty lines at the end are lines too: each has its own mark.
  const Lines trailingEmpty = {"3", "", ""};
  EXPECT_EQ(ReadDocumentLines(WriteRtfDocument(trailingEmpty)), trailingEmpty);
  const std::string rtf = WriteRtfDocument({"a", "b"});
  std::size_t marks = 0;
  for (std::size_t pos = rtf.find("\\par"); pos != std::string::npos;
       pos = rtf.find("\\par", pos + 1)) {
    if (rtf.compare(pos, 5, "\\pard") != 0) ++marks;
  }
  EXPECT_EQ(marks, 2u);
}

TEST(WriteRtfDocument, Cp1251FallbackForCyrillic) {
  // Readers without \u see the Cyrillic byte; others skip it (\uc1).
  const std::string rtf = WriteRtfDocument({"Ж€😀"});
  EXPECT_NE(rtf.find("\\u1046\\'c6"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u8364\\'88"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\u-10179?\\u-8704?"), std::string::npos) << rtf;
}

struct SplitCase {
  const char* name;
  std::string bytes;
  Lines lines;
};
void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class PlainSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(PlainSplit, Lines) { EXPECT_EQ(ReadDocumentLines(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, PlainSplit,
    ::testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"OnlyLf", "\n", {""}},
        SplitCase{"OnlyBom", "\xEF\xBB\xBF", {}},
        SplitCase{"BlankLinesKept", "a\r\n\r\nb\n\nc\r\rd", {"a", "", "b", "", "c", "", "d"}},
        SplitCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
        SplitCase{"BlanksAndTabsKept", " 7 \t\r\n", {" 7 \t"}},
        SplitCase{"RtfNotAtStartIsText", "x{\\rtf1 a\\par}", {"x{\\rtf1 a\\par}"}},
        SplitCase{"NulKept", std::string("a\0b", 3), {std::string("a\0b", 3)}},
        // One byte that is not UTF-8 makes the whole file code page 1251.
        SplitCase{"MixedIsCp1251", "\xd0\x96\n\xc6", {"Р–", "Ж"}}),
    CaseName());

// Bytes a wide text cannot decode become U+FFFD; nothing is dropped or read past.
TEST(ReadDocumentLines, WideTextDecodesWhatItCan) {
  const std::string bom16le = "\xFF\xFE";
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    const char* name;
    std::string bytes;
    Lines lines;
  } cases[] = {
      {"OnlyTheMark", bom16le, {}},
      {"BeyondTheBasicPlane", Wide("a\U0001F600b", 2, false), {"a\U0001F600b"}},
      {"LoneHighSurrogate",
       bom16le + std::string("a\0\x00\xD8"
                             "b\0",
                             6),
       {"a" + replacement + "b"}},
      {"LoneLowSurrogate",
       bom16le + std::string("\x00\xDC"
                             "b\0",
                             4),
       {replacement + "b"}},
      {"OddFinalByte", bom16le + std::string("a\0b", 3), {"a" + replacement}},
      {"Utf32BeyondUnicode", std::string("\xFF\xFE\0\0\0\0\x11\0", 8), {replacement}},
      {"Utf32CutUnit",
       std::string("\xFF\xFE\0\0"
                   "a\0\0\0"
                   "b\0",
                   10),
       {"a" + replacement}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadDocumentLines(c.bytes), c.lines) << c.name;
  }
}

// Where the folder's file system has unnamed temporary files (tmpfs, ext4 and most others).
bool HasUnnamedTemporaries(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

testing::WriteStep gKillAt = testing::WriteStep::kRenamed;
void KillAtStep(testing::WriteStep step) {
  if (step == gKillAt) ::raise(SIGKILL);
}

// Killed between each two steps of a write, with and without unnamed temporaries: the old file
// stays whole, and nothing a user sees is left; a hidden temporary stays only where the save
// dies with one named, and the next save removes it. Both writers (estimates, bitmap) share it.
TEST(WriteFileAtomically, KilledBetweenItsSteps) {
  using testing::WriteStep;
  struct Case {
    bool unnamed;
    WriteStep killedAt;
    bool leavesHiddenTemporary;
  };
  const Case cases[] = {
      {true, WriteStep::kTemporaryCreated, false}, {true, WriteStep::kTemporaryWritten, false},
      {true, WriteStep::kTemporaryNamed, true},    {true, WriteStep::kRenamed, false},
      {false, WriteStep::kTemporaryCreated, true}, {false, WriteStep::kTemporaryWritten, true},
      {false, WriteStep::kRenamed, false},
  };
  const std::string old(409 * 1024, 'o');
  const std::string next(409 * 1024, 'n');
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.unnamed ? "unnamed, " : "fallback, ") + "killed at step " +
                 std::to_string(static_cast<int>(c.killedAt)));
    TempDir dir;
    if (c.unnamed && !HasUnnamedTemporaries(dir.path())) {
      GTEST_SKIP() << "no unnamed temporary files in " << dir.path();
    }
    const fs::path target = dir / "c.bmp";
    WriteFile(target, old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      gKillAt = c.killedAt;
      testing::SetWriteHooks({!c.unnamed, KillAtStep});
      WriteFileAtomically(target, next);
      ::_exit(0);  // not killed: a step was never reached
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(ReadFile(target), c.killedAt == WriteStep::kRenamed ? next : old);
    Lines expected{"c.bmp"};
    const Lines names = dir.Names();
    for (const std::string& name : names) {
      if (name == "c.bmp") continue;
      EXPECT_TRUE(c.leavesHiddenTemporary && name.starts_with(".c.bmp.ocenium-")) << name;
    }
    EXPECT_EQ(names.size(), c.leavesHiddenTemporary ? 2u : 1u);

    WriteFileAtomically(target, old);
    EXPECT_EQ(dir.Names(), expected);
    EXPECT_EQ(ReadFile(target), old);
  }
}

// Without unnamed temporaries, a save colliding with another to the same name while its
// temporary is not yet locked loses that temporary to the other's cleaning, and makes another
// instead of failing (#36: 56 of 8,000 colliding saves failed).
TEST(WriteFileAtomically, CollidingSaveWithoutUnnamedTemporaries) {
  static fs::path target;
  TempDir dir;
  target = dir / "t.ocm";
  WriteFile(target, "old");
  testing::SetWriteHooks({true, [](testing::WriteStep step) {
                            if (step != testing::WriteStep::kTemporaryCreated) return;
                            testing::SetWriteHooks({true, nullptr});
                            WriteFileAtomically(target, "theirs");
                          }});
  EXPECT_NO_THROW(WriteFileAtomically(target, "ours"));
  testing::SetWriteHooks({});
  EXPECT_EQ(ReadFile(target), "ours");
  EXPECT_EQ(dir.Names(), Lines{"t.ocm"});
}

// --- The RTF reader ------------------------------------------------------------------------

struct RtfCase {
  const char* name;
  std::string rtf;
  Lines lines;
};
void PrintTo(const RtfCase& c, std::ostream* os) { *os << c.name; }

class RtfReader : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfReader, Lines) { EXPECT_EQ(ReadDocumentLines(GetParam().rtf), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReader,
    ::testing::Values(
        // Code pages
        RtfCase{"HexInCp1251",
                R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8\'e2\'e5\'f2, \'b9\par})",
                {"Привет, №"}},
        RtfCase{"HexDefaultsToCp1252", R"({\rtf1\ansi \'e9\'80\'cf\par})", {"é€Ï"}},
        RtfCase{"HexInCp1253ThroughIconv", R"({\rtf1\ansi\ansicpg1253 \'e1\'e2\par})", {"αβ"}},
        RtfCase{
            "FontCharsetWinsOverDocument",
            R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fnil\fcharset0 A;}{\f1\fnil\fcharset204 B;}}\'e0{\f1\'e0}\'e0\par})",
            {"àаà"}},
        // glibc's UTF-8 decoder passed the old six-byte forms through (found by fuzzing).
        RtfCase{"Utf8CodePageChecked",
                "{\\rtf1\\ansicpg65001 \xd0\x96\xf6\xa0\xa0\xa0\\par}",
                {"Ж\uFFFD\uFFFD\uFFFD\uFFFD"}},
        RtfCase{"RawHighBytesInCodePage", "{\\rtf1\\ansicpg1251 \xc6\\par}", {"Ж"}},
        // \uN and its fallback characters
        RtfCase{"UnicodeUc1Default", R"({\rtf1 \u1046?x\par})", {"Жx"}},
        RtfCase{"UnicodeUc0", R"({\rtf1\uc0 \u1046 x\par})", {"Жx"}},
        RtfCase{"UnicodeUc2", R"({\rtf1\uc2 \u1046\'c6\'c6x\u1047??y\par})", {"ЖxЗy"}},
        RtfCase{"UcCountsControlWords", R"({\rtf1\uc1 \u1046\emdash x\par})", {"Жx"}},
        RtfCase{"UcSkipStopsAtGroupEnd", R"({\rtf1\uc3{\u1046}x\par})", {"Жx"}},
        RtfCase{"UcIsScopedToItsGroup", R"({\rtf1{\uc0\u1046}\u1047?\par})", {"ЖЗ"}},
        RtfCase{"UnicodeNegative", R"({\rtf1 \u-3913?\u-257?\par})", {"\uF0B7\uFEFF"}},
        RtfCase{"SurrogatePair", R"({\rtf1 \u-10179?\u-8704?\par})", {"😀"}},
        RtfCase{"LoneSurrogates", R"({\rtf1 \u-10179?x\u-8704?\par})", {"\uFFFDx\uFFFD"}},
        RtfCase{"UnicodeWithoutNumberIgnored", R"({\rtf1 \u x\par})", {"x"}},
        // Destinations that hold no text
        RtfCase{
            "HeaderDestinationsSkipped",
            R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;}{\stylesheet{\s0 Normal;}})"
            R"({\info{\title T}{\author A}}{\pict\pngblip 89504e47}{\*\generator G;}x\par})",
            {"x"}},
        RtfCase{
            "UnknownStarDestinationSkipped", R"({\rtf1 a{\*\unknownthing b{c}d}e\par})", {"ae"}},
        RtfCase{"ParInsideSkippedDestination",
                R"({\rtf1{\info{\title a\par b}}{\*\x c\par}x\par})",
                {"x"}},
        RtfCase{"FieldResultKeptInstructionSkipped",
                R"({\rtf1{\field{\*\fldinst HYPERLINK "u"}{\fldrslt link}}\par})",
                {"link"}},
        RtfCase{"BinaryDataSkipped", "{\\rtf1{\\pict\\bin4 }}\\{}x\\par}", {"x"}},
        // Groups
        RtfCase{"NestedGroups", R"({\rtf1 a{\b b{\i c{\ul d}}e}f\par})", {"abcdef"}},
        RtfCase{"PandocParagraphGroups", "{\\rtf1{\\pard a\\par}\n{\\pard b\\par}\n}", {"a", "b"}},
        RtfCase{"UnclosedGroups", R"({\rtf1 a\par{b\par{c)", {"a", "b", "c"}},
        RtfCase{"TextAfterTheDocumentIgnored", R"({\rtf1 a\par}}x\par{y\par})", {"a"}},
        // Escapes, special characters and line ends
        RtfCase{"EscapedSymbols", R"({\rtf1 \\\{\}\~\-\_\par})", {"\\{}\u00A0\u2011"}},
        RtfCase{"NamedCharacters",
                R"({\rtf1\emdash\endash\lquote\rquote\ldblquote\rdblquote\bullet\tab|\par})",
                {"—–‘’“”•\t|"}},
        RtfCase{"DelimitingSpaceEaten", R"({\rtf1\b0 x\b0  y\par})", {"x y"}},
        RtfCase{"ParameterEndsAtNonDigit", R"({\rtf1\fs20x\par})", {"x"}},
        RtfCase{"SourceLineBreaksIgnored", "{\\rtf1 a\r\nb\rc\nd\\par}", {"abcd"}},
        RtfCase{"BackslashNewlineIsParagraph", "{\\rtf1 a\\\nb\\par}", {"a", "b"}},
        RtfCase{"LineEndsALine", R"({\rtf1 a\line b\par})", {"a", "b"}},
        RtfCase{"TextAfterLastPar", R"({\rtf1 a\par b})", {"a", "b"}},
        RtfCase{"EmptyParagraphs", R"({\rtf1\par\par a\par\par})", {"", "", "a", ""}},
        RtfCase{"NoParagraphs", R"({\rtf1\ansi{\fonttbl{\f0 A;}}})", {}},
        RtfCase{"BomAndBlanksBeforeRtf", "\xEF\xBB\xBF \r\n{\\rtf1 a\\par}", {"a"}},
        RtfCase{"TruncatedEscapes", "{\\rtf1 a\\'4", {"a4"}},
        RtfCase{"HugeParameter",
                R"({\rtf1\u99999999999999999999?\fs-99999999999999 x\par})",
                {"\uFFFDx"}}),
    CaseName());

TEST(RtfReader, NestingDepthLimit) {
  auto nested = [](int depth) {
    return "{\\rtf1" + std::string(static_cast<std::size_t>(depth - 1), '{') + "x" +
           std::string(static_cast<std::size_t>(depth), '}');
  };
  EXPECT_EQ(ReadDocumentLines(nested(kMaxRtfDepth)), Lines{"x"});
  for (int depth : {kMaxRtfDepth + 1, 1'000'000}) {
    EXPECT_TRUE(Throws<DocumentRefused>([&] { ReadDocumentLines(nested(depth)); }, kTooDeep))
        << "depth " << depth;
  }
}

TEST(ReadDocumentLines, SizeAndLineLimits) {
  std::string line(kMaxLineChars, 'a');
  line.back() = '\n';
  std::string atLimit;
  while (atLimit.size() < kMaxDocumentBytes) atLimit += line;
  atLimit.resize(kMaxDocumentBytes);
  EXPECT_EQ(ReadDocumentLines(atLimit).size(), kMaxDocumentBytes / kMaxLineChars + 1);
  atLimit += 'a';
  EXPECT_TRUE(Throws<DocumentRefused>([&] { ReadDocumentLines(atLimit); }, kTooLarge));
  // A file of nothing but line ends would cost far more memory as lines than as bytes.
  EXPECT_EQ(ReadDocumentLines(std::string(100'000, '\n')).size(), 100'000u);
  std::string manyPars = "{\\rtf1";
  for (int i = 0; i < 100'001; ++i) manyPars += "\\par";
  manyPars += "}";
  for (const std::string& doc : {std::string(100'001, '\n'), manyPars}) {
    EXPECT_TRUE(Throws<DocumentRefused>([&] { ReadDocumentLines(doc); }, kTooManyLines));
  }
}

// An estimates file's lines are short: a long one is refused before it reaches a cell or a
// message, whether it is RTF or plain text, first or last, bytes or characters.
TEST(ReadDocumentLines, LongLinesAreRefused) {
  const std::string longest(kMaxLineChars, '7');
  std::string longestCyrillic;
  for (std::size_t i = 0; i < kMaxLineChars; ++i) longestCyrillic += "Ж";
  EXPECT_EQ(ReadDocumentLines("3\n" + longest + "\n" + longestCyrillic),
            (Lines{"3", longest, longestCyrillic}));
  EXPECT_EQ(ReadDocumentLines(WriteRtfDocument({longestCyrillic, longest})),
            (Lines{longestCyrillic, longest}));
  const std::string tooLong = longest + "7";
  const std::vector<std::string> documents = {
      tooLong,
      "3\r\n2\r\n" + tooLong + "\r\n5",
      "3\n2\n" + longestCyrillic + "Ж",
      "3\n2\n" + std::string(kMaxLineChars - 1, '7') + "😀",
      std::string(1 << 20, 'x'),
      "{\\rtf1 " + tooLong + "}",
      "{\\rtf1 3\\par 2\\par " + std::string(1 << 20, 'x') + "\\par}",
      WriteRtfDocument({"3", "2", longestCyrillic + "Ж"}),
  };
  for (const std::string& doc : documents) {
    EXPECT_TRUE(Throws<DocumentRefused>([&] { ReadDocumentLines(doc); }, kTooLongLine))
        << "a line of " << doc.size() << " bytes";
  }
}

}  // namespace
}  // namespace ocenium
