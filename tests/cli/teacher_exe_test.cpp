// The teacher's commands of the real ocenium-cli executable: the files they write, their output
// and their exit statuses, as a teacher's shell sees them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/document/document_reader.h"
#include "core/model/share_link.h"
#include "tests/cli/cli_process.h"

namespace {

namespace fs = std::filesystem;
using ocenium::test::CliRun;
using ocenium::test::ReadAll;
using ocenium::test::RunCli;

void WriteAll(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// `text` (UTF-8, every character in the Basic Multilingual Plane) as a Windows editor saves it
// as "Unicode": UTF-16 with a byte-order mark, little- or big-endian.
std::string Utf16(const std::string& text, bool bigEndian) {
  std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    unsigned unit = byte;
    std::size_t length = 1;
    if (byte >= 0xE0) {
      unit = byte & 0x0FU;
      length = 3;
    } else if (byte >= 0xC0) {
      unit = byte & 0x1FU;
      length = 2;
    }
    for (std::size_t k = 1; k < length; ++k) {
      unit = (unit << 6U) | (static_cast<unsigned char>(text[i + k]) & 0x3FU);
    }
    i += length;
    const char high = static_cast<char>(unit >> 8U);
    const char low = static_cast<char>(unit & 0xFFU);
    bytes += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return bytes;
}

// A scratch folder of its own for each test, removed at the end.
class Teacher : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("ocenium-teacher-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs ocenium-cli with `args` in folder `cwd`, under LC_ALL=C (its separator is '.').
  CliRun Cli(std::vector<std::string> args, const fs::path& cwd) {
    return RunCli(std::move(args), dir_, cwd);
  }

  // The files of a folder by name, with their bytes.
  static std::map<std::string, std::string> Files(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().string()] = ReadAll(entry.path());
    }
    return files;
  }

  fs::path dir_;
};

TEST_F(Teacher, GenerateWritesTheVariantsAndAKeyEqualToTheCompanionsOwnOutput) {
  const std::vector<std::string> args = {"--generate", "30",  "--alternatives", "4-6",
                                         "--criteria", "3-5", "--seed",         "7",
                                         "--hurwitz",  "0.3", "--out"};
  std::vector<std::string> first = args;
  first.push_back("класс");
  const CliRun made = Cli(first, dir_);
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.err, "");
  EXPECT_NE(made.out.find("Зерно: 7"), std::string::npos) << made.out;
  const auto files = Files(dir_ / "класс");
  ASSERT_EQ(files.size(), 33U);
  ASSERT_TRUE(files.contains("variant-01.ocm"));
  ASSERT_TRUE(files.contains("variant-30.ocm"));
  EXPECT_EQ(files.at("variant-01.ocm").rfind("{\\rtf1", 0), 0U);

  // The same seed elsewhere: the same bytes.
  std::vector<std::string> again = args;
  again.push_back("снова");
  ASSERT_EQ(Cli(again, dir_).status, 0);
  EXPECT_EQ(Files(dir_ / "снова"), files);

  // The key is what the companion prints for the files, run in their folder.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) {
    if (name.starts_with("variant-")) names.push_back(name);
  }
  std::vector<std::string> text = {"--hurwitz", "0.3"};
  text.insert(text.end(), names.begin(), names.end());
  const CliRun plain = Cli(text, dir_ / "класс");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(files.at("answers.txt"), plain.out);
  text.insert(text.begin(), "--json");
  const CliRun json = Cli(text, dir_ / "класс");
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(files.at("answers.jsonl"), json.out);
  // Every line of every method is unambiguous: no Pareto set of one and no duplicates.
  EXPECT_EQ(plain.out.find("Состоит из 1 альтернативы"), std::string::npos);
  EXPECT_EQ(plain.out.find("дублирующиеся"), std::string::npos);
}

TEST_F(Teacher, GenerateRefusesImpossibleRequestsAndExistingFilesWritingNothing) {
  // 20 distinct variants of 2 x 2: no Pareto set of 2..n-1 members exists.
  CliRun refused =
      Cli({"--generate", "20", "--alternatives", "2", "--criteria", "2", "--out", "out"}, dir_);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("альтернатив должно быть не меньше 3"), std::string::npos)
      << refused.err;
  EXPECT_EQ(refused.out, "");
  EXPECT_FALSE(fs::exists(dir_ / "out"));

  refused =
      Cli({"--generate", "5", "--weights", "0.5;0.5", "--criteria", "3", "--out", "out"}, dir_);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("коэффициентов важности 2"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(dir_ / "out"));

  // A second run into the same folder replaces nothing without --force.
  ASSERT_EQ(Cli({"--generate", "3", "--seed", "1", "--out", "out"}, dir_).status, 0);
  WriteAll(dir_ / "out" / "variant-02.ocm", "the student's own edit");
  const auto before = Files(dir_ / "out");
  refused = Cli({"--generate", "3", "--seed", "2", "--out", "out"}, dir_);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("--force"), std::string::npos) << refused.err;
  EXPECT_EQ(Files(dir_ / "out"), before);

  const CliRun forced = Cli({"--generate", "3", "--seed", "2", "--out", "out", "--force"}, dir_);
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(Files(dir_ / "out").at("variant-02.ocm"), "the student's own edit");

  // Options that belong to --generate are refused without it.
  refused = Cli({"--seed", "2", "a.ocm"}, dir_);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("относятся к --generate"), std::string::npos) << refused.err;
}

TEST_F(Teacher, CheckSaysRightWrongAndMissingAndSetsTheStatus) {
  // 3 alternatives, 3 criteria: the lines are in the comments of report_check_test.cpp.
  WriteAll(dir_ / "t.ocm", "3\n3\n90\n10\n50\n20\n70\n30\n30\n5\n6\n");
  WriteAll(dir_ / "right.txt",
           "Петров, вариант 3\r\n"
           "Азартный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)\r\n"
           "Обобщ. критерий:  Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)\r\n");
  WriteAll(dir_ / "wrong.txt",
           "Альт.1 -> Альт.2 -> Альт.3\n"
           "Осторожный игрок: Альт.2(20) -> Альт.1(10) -> Альт.3(5)\n");

  // Every method is asked for: a missing line fails the report, and the methods whose
  // coefficients are not given leave it unchecked, not passed.
  CliRun run = Cli({"--check", "right.txt", "t.ocm"}, dir_);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_EQ(run.out,
            "Лексикографический анализ: нет строки\n"
            "Множество Парето: нет строки\n"
            "Обобщенный критерий: верно\n"
            "Взвешанная сумма: не проверена — метод не выполнялся: нужен --weights\n"
            "Взвешанное произведение: не проверена — метод не выполнялся: нужен --weights\n"
            "Азартный игрок: верно\n"
            "Осторожный игрок: нет строки\n"
            "Критерий Гурвица: не проверена — метод не выполнялся: нужен --hurwitz\n"
            "Итог: есть ошибки (верно 2, неверно 0, нет строки 3, не проверено 3)\n");
  // --methods narrows what the report must hold.
  const std::vector<std::string> narrowed = {"--check", "--methods", "generalized,gambler",
                                             "right.txt", "t.ocm"};
  run = Cli(narrowed, dir_);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Обобщенный критерий: верно\n"
            "Азартный игрок: верно\n"
            "Итог: все строки отчета верны (верно 2, неверно 0, нет строки 0)\n");

  // The same report saved by a Windows editor as "Unicode" is read as text, not as bytes.
  for (const bool bigEndian : {false, true}) {
    WriteAll(dir_ / "utf16.txt", Utf16(ReadAll(dir_ / "right.txt"), bigEndian));
    std::vector<std::string> args = narrowed;
    args[3] = "utf16.txt";
    const CliRun unicode = Cli(args, dir_);
    EXPECT_EQ(unicode.status, 0) << unicode.err;
    EXPECT_EQ(unicode.out, run.out) << (bigEndian ? "UTF-16BE" : "UTF-16LE");
  }

  run = Cli({"--check", "wrong.txt", "t.ocm"}, dir_);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Лексикографический анализ: неверно (строка 1 отчета) — позиция 2: "
                         "«Альт.2» вместо «Альт.3»\n"
                         "  в отчете:  Альт.1 -> Альт.2 -> Альт.3\n"
                         "  правильно: Альт.1 -> Альт.3 -> Альт.2\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("Осторожный игрок: верно"), std::string::npos);

  // A class: pairs from a list, one JSON line each; a missing report fails its own pair only.
  WriteAll(dir_ / "class.txt",
           "# отчет\tфайл\nright.txt\tt.ocm\n\nwrong.txt t.ocm\nnone.txt\tt.ocm\n");
  run = Cli({"--json", "--methods", "generalized,gambler", "--check-list", "class.txt"}, dir_);
  EXPECT_EQ(run.status, 1);
  std::istringstream lines(run.out);
  std::vector<std::string> objects;
  for (std::string line; std::getline(lines, line);) objects.push_back(line);
  ASSERT_EQ(objects.size(), 3U) << run.out;
  EXPECT_NE(objects[0].find("\"passed\":true"), std::string::npos) << objects[0];
  EXPECT_NE(objects[1].find("\"generalized\":{\"verdict\":\"missing\""), std::string::npos)
      << objects[1];
  EXPECT_NE(objects[2].find("\"error\":\"отчет: Cannot open file"), std::string::npos)
      << objects[2];
  EXPECT_NE(run.err.find("none.txt, t.ocm: отчет: Cannot open file"), std::string::npos) << run.err;

  // An odd number of names is no list of pairs; a bad list line names its line.
  EXPECT_EQ(Cli({"--check", "right.txt"}, dir_).status, 2);
  WriteAll(dir_ / "bad.txt", "right.txt\tt.ocm\nonly-one-name\n");
  run = Cli({"--check-list", "bad.txt"}, dir_);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("строка 2"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(Teacher, NoReportStopsTheClass) {
  WriteAll(dir_ / "t.ocm", "3\n3\n90\n10\n50\n20\n70\n30\n30\n5\n6\n");
  WriteAll(dir_ / "right.txt", "Альт.1 -> Альт.3 -> Альт.2\n");
  WriteAll(dir_ / "typo.txt", "Альт.11111111111 -> Альт.3 -> Альт.2\n");
  WriteAll(dir_ / "class.txt", "right.txt\tt.ocm\ntypo.txt\tt.ocm\nright.txt\tt.ocm\n");
  const CliRun json = Cli({"--json", "--check-list", "class.txt"}, dir_);
  EXPECT_EQ(json.status, 1);
  EXPECT_EQ(std::count(json.out.begin(), json.out.end(), '\n'), 3) << json.out;
  EXPECT_NE(json.out.find("«Альт.11111111111» вместо «Альт.1»"), std::string::npos) << json.out;
  const CliRun text = Cli({"--check-list", "class.txt"}, dir_);
  EXPECT_EQ(text.status, 1);
  EXPECT_NE(text.out.find("\nОтчетов: 3,"), std::string::npos) << text.out;
}

TEST_F(Teacher, AReportOfAnotherKindIsRefusedWithItsKindNamed) {
  WriteAll(dir_ / "t.ocm", "3\n3\n90\n10\n50\n20\n70\n30\n30\n5\n6\n");
  const std::string zip = std::string("PK\x03\x04", 4) + std::string(26, '\0');
  struct Case {
    const char* file;
    std::string bytes;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"r.docx", zip + "[Content_Types].xml word/document.xml", "документ Word (DOCX)"},
      {"r.odt", zip + "mimetypeapplication/vnd.oasis.opendocument.text", "OpenDocument (ODT)"},
      {"r.pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", "документ PDF"},
      {"r.doc", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'),
       "(DOC)"},
      {"r.png", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), "рисунок PNG"},
      {"r.bin", std::string("\x01\x02\0\0\x03", 5), "не текстовый файл"},
      {"swapped.txt", "3\n3\n90\n10\n50\n20\n70\n30\n30\n5\n6\n",
       "первым указан файл оценок, а не отчет"},
  };
  for (const Case& c : cases) {
    WriteAll(dir_ / c.file, c.bytes);
    const CliRun run = Cli({"--check", c.file, "t.ocm"}, dir_);
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.file << ": " << run.out;
    if (std::string(c.file) != "swapped.txt") {
      EXPECT_NE(run.out.find("сохраните отчет как текст (TXT) или RTF"), std::string::npos)
          << run.out;
    }
  }
  // A paragraph far longer than any line of an estimates file is an ordinary report, as text
  // and as RTF.
  std::string paragraph;
  while (paragraph.size() < 2500) paragraph += "альтернативы сравнены по всем критериям ";
  WriteAll(dir_ / "long.txt", paragraph + "\nАльт.1 -> Альт.3 -> Альт.2\n");
  // As a word processor saves it: every Cyrillic letter as \uN?.
  std::string rtf = "{\\rtf1\\ansi ";
  const std::string body = Utf16(paragraph + "\n" + "Альт.1 -> Альт.3 -> Альт.2", false);
  for (std::size_t i = 2; i + 1 < body.size(); i += 2) {
    const unsigned unit = static_cast<unsigned char>(body[i]) |
                          (static_cast<unsigned>(static_cast<unsigned char>(body[i + 1])) << 8U);
    if (unit == '\n') {
      rtf += "\\par ";
    } else if (unit < 0x80) {
      rtf += static_cast<char>(unit);
    } else {
      rtf += "\\u" + std::to_string(unit) + "?";
    }
  }
  WriteAll(dir_ / "long.rtf", rtf + "}");
  for (const char* file : {"long.txt", "long.rtf"}) {
    const CliRun run = Cli({"--check", "--methods", "lex", file, "t.ocm"}, dir_);
    EXPECT_EQ(run.status, 0) << file << ": " << run.out << run.err;
  }
}

TEST_F(Teacher, ListsAreReadAsASpreadsheetSavesThemAndGiveAGradeSheet) {
  WriteAll(dir_ / "t.ocm", "3\n3\n90\n10\n50\n20\n70\n30\n30\n5\n6\n");
  WriteAll(dir_ / "right.txt",
           "Азартный игрок: Альт.1(90) -> Альт.2(70) -> Альт.3(30)\n"
           "Обобщ. критерий:  Альт.1(50) -> Альт.2(40) -> Альт.3(13,6666666666667)\n");
  struct Case {
    const char* name;
    const char* list;
    const char* student;  // the grade sheet's first field
  };
  const std::vector<Case> cases = {
      {"TabsAndAName", "right.txt\tt.ocm\tИванов И. И.\n", "Иванов И. И."},
      {"SemicolonsWithAHeader", "Отчет;Вариант\nright.txt;t.ocm\n", "right.txt"},
      {"CommasQuotedAndReordered", "Студент,Файл оценок,Отчет\n\"Петров, П.\",t.ocm,right.txt\r\n",
       "\"Петров, П.\""},
      {"BlanksAsBefore", "right.txt t.ocm\n", "right.txt"},
  };
  for (const Case& c : cases) {
    WriteAll(dir_ / "list.txt", c.list);
    const CliRun run =
        Cli({"--check-list", "list.txt", "--csv", "--methods", "generalized,gambler"}, dir_);
    EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
    EXPECT_EQ(run.out,
              "student,report,variant,generalized,gambler,right,methods,passed,outcome,error\r\n" +
                  std::string(c.student) + ",right.txt,t.ocm,right,right,2,2,yes,passed,\r\n")
        << c.name;
  }
}

// A link of ссылки.txt holds its variant's table: the web edition opens from it exactly the
// lines the variant's file holds. An address the link could not carry is refused.
TEST_F(Teacher, GenerateWithLinksWritesEachVariantsTable) {
  const std::string base = "https://kafedra.example/ocenium/";
  const CliRun made =
      Cli({"--generate", "3", "--seed", "9", "--links", base, "--out", "группа"}, dir_);
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_NE(made.out.find("ссылки.txt"), std::string::npos) << made.out;
  const auto files = Files(dir_ / "группа");
  ASSERT_TRUE(files.contains("ссылки.txt"));
  std::istringstream links(files.at("ссылки.txt"));
  std::string line;
  int count = 0;
  while (std::getline(links, line)) {
    ++count;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string name = line.substr(0, tab);
    const std::string link = line.substr(tab + 1);
    ASSERT_TRUE(files.contains(name)) << name;
    ASSERT_TRUE(link.starts_with(base + "#")) << link;
    EXPECT_EQ(ocenium::SharedLines(link.substr(base.size())),
              ocenium::ReadDocumentLines(files.at(name)))
        << name;
  }
  EXPECT_EQ(count, 3);

  for (const char* bad : {"ftp://kafedra.example/", "https://kafedra.example/#top", "kafedra"}) {
    const CliRun refused = Cli({"--generate", "1", "--links", bad, "--out", "нет"}, dir_);
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_NE(refused.err.find("--links"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(dir_ / "нет")) << bad;
  }
}

}  // namespace
