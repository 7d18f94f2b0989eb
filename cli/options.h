#pragma once
// The companion's options, declared once: the parser, --help (and so the manual page) and the
// tests all read kOptions, and --help its texts in kOptionHelp. Then the checks that settle
// them into what every file is run with.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/analyses/analyses.h"

namespace ocenium::cli {

inline constexpr const char* kProgram = "ocenium-cli";

using MethodSet = std::array<bool, kAnalysisCount>;

constexpr std::size_t Index(Analysis analysis) { return static_cast<std::size_t>(analysis); }

enum class OptionId {
  Method,
  Methods,
  Weights,
  Hurwitz,
  Separator,
  Explain,
  Compare,
  Stability,
  Json,
  Help,
  Version,
  EndOfOptions,
  // The teacher's commands and what refines them.
  Generate,
  Alternatives,
  Criteria,
  Seed,
  Out,
  Force,
  Class,
  Check,
  CheckList,
  Csv,
  Links,
};

/// Whether `id` belongs to the teacher's commands (--help lists them in their own section).
constexpr bool IsTeacherOption(OptionId id) { return id >= OptionId::Generate; }

/// One option as the parser and --help see it.
struct OptionSpec {
  OptionId id;
  std::string_view name;       ///< "--weights"
  std::string_view shortName;  ///< "-h", or empty
  std::string_view argument;   ///< the value's name in the help ("СПИСОК"); empty: a flag
};

// clang-format off
inline constexpr auto kOptions = std::to_array<OptionSpec>({
    {OptionId::Method, "--method", "", "МЕТОД"},
    {OptionId::Methods, "--methods", "", "СПИСОК"},
    {OptionId::Weights, "--weights", "", "СПИСОК"},
    {OptionId::Hurwitz, "--hurwitz", "", "ЗНАЧЕНИЕ"},
    {OptionId::Separator, "--decimal-separator", "", "РАЗДЕЛИТЕЛЬ"},
    {OptionId::Explain, "--explain", "", ""},
    {OptionId::Compare, "--compare", "", ""},
    {OptionId::Stability, "--stability", "", ""},
    {OptionId::Json, "--json", "", ""},
    {OptionId::Help, "--help", "-h", ""},
    {OptionId::Version, "--version", "", ""},
    {OptionId::EndOfOptions, "--", "", ""},
    {OptionId::Generate, "--generate", "", "N"},
    {OptionId::Alternatives, "--alternatives", "", "ЧИСЛО"},
    {OptionId::Criteria, "--criteria", "", "ЧИСЛО"},
    {OptionId::Seed, "--seed", "", "ЗЕРНО"},
    {OptionId::Out, "--out", "", "ПАПКА"},
    {OptionId::Force, "--force", "", ""},
    {OptionId::Class, "--class", "", "СПИСОК_ГРУППЫ"},
    {OptionId::Check, "--check", "", ""},
    {OptionId::CheckList, "--check-list", "", "СПИСОК_ПАР"},
    {OptionId::Csv, "--csv", "", ""},
    {OptionId::Links, "--links", "", "АДРЕС"},
});
// clang-format on

/// What --help says of an option: a table apart from the parser's, so that a build that parses
/// options but prints no help (the web edition's teaching views) carries none of these texts.
struct OptionHelpText {
  OptionId id;
  /// The description, lines separated by '\n'. For --method the list of methods follows its
  /// first line.
  std::string_view help;
  std::string_view example;  ///< the arguments after the program's name in its example
};

// clang-format off
inline constexpr auto kOptionHelp = std::to_array<OptionHelpText>({
    {OptionId::Method,
     "метод анализа; можно указать несколько раз. Методы:\n"
     "Без --method выполняются все методы, кроме взвешанных (если нет\n"
     "--weights) и критерия Гурвица (если нет --hurwitz). Строки выводятся\n"
     "в порядке этого списка, каждый метод один раз.",
     "--method lex --method pareto работа1.ocm"},
    {OptionId::Methods,
     "то же, что --method, списком через запятую. С --check и --check-list —\n"
     "методы, строки которых должны быть в отчете (например, только\n"
     "лабораторная работа №1).",
     "--check-list отчеты.txt --methods lex,pareto"},
    {OptionId::Weights,
     "коэффициенты важности критериев через «;». Проверяются как кнопкой\n"
     "«ОК» окна коэффициентов: сумма ровно 1, каждый больше 0. Если их\n"
     "число не совпадает с числом критериев файла, взвешанные методы этого\n"
     "файла не выполняются (о них сообщение в стандартный поток ошибок),\n"
     "остальные выполняются. Кавычки нужны, потому что «;» разделяет команды.",
     "--weights \"0,25;0,75\" работа1.ocm"},
    {OptionId::Hurwitz, "коэффициент Гурвица от 0 до 1.", "--hurwitz 0,5 работа1.ocm"},
    {OptionId::Separator,
     "«,» или «.»: для СПИСКА, ЗНАЧЕНИЯ и чисел в выводе. По умолчанию\n"
     "разделитель текущей локали (LC_NUMERIC), иначе «,»; под LANG=C это «.».\n"
     "Число, записанное с другим разделителем, отвергается с подсказкой,\n"
     "как его записать.",
     "--decimal-separator . --weights \"0.25;0.75\" работа1.ocm"},
    {OptionId::Explain,
     "после строки каждого метода — шаги, которые студент пишет вручную:\n"
     "какой критерий решил каждое место (лексикографический анализ), почему\n"
     "альтернатива входит или не входит в множество Парето, формула каждой\n"
     "оценки с числами альтернативы и правило ничьей, где оно решило порядок.",
     "--explain --method generalized работа1.ocm"},
    {OptionId::Compare,
     "после строк — таблица мест: альтернативы в строках, выполненные методы\n"
     "в столбцах (для множества Парето — входит ли), и сколько раз каждая\n"
     "альтернатива первая.",
     "--compare --weights \"0,25;0,75\" работа1.ocm"},
    {OptionId::Stability,
     "нужен --weights; для взвешанной суммы и взвешанного произведения: для\n"
     "каждого критерия — интервал его коэффициента (остальные меняются\n"
     "пропорционально, сумма остается 1), в котором первое место остается тем\n"
     "же, и интервал, в котором не меняется весь порядок. Границы — точки\n"
     "пересечения оценок, найденные точно; показаны с 4 знаками, округлены\n"
     "наружу. «[» или «]» — граница входит в интервал (при равенстве оценок\n"
     "выше стоит меньший номер), «(» или «)» — не входит или округлена.",
     "--stability --weights \"0,25;0,75\" работа1.ocm"},
    {OptionId::Json,
     "вместо строк: по одному объекту JSON на файл, каждый в одной строке.",
     "--json работа*.ocm | jq .methods.lex.line"},
    {OptionId::Help, "эта справка.", "--help"},
    {OptionId::Version, "версия программы.", "--version"},
    {OptionId::EndOfOptions,
     "конец параметров: дальше только файлы (имя может начинаться с «-»).",
     "-- -работа.ocm"},
    {OptionId::Generate,
     "записать N разных вариантов, N от 1 до 999 (файлы variant-01.ocm,\n"
     "variant-02.ocm… в формате программы), ключ ответов: answers.txt —\n"
     "строки методов каждого варианта так, как их выводит ocenium-cli,\n"
     "answers.jsonl — то же в виде --json, и course.json — коэффициенты,\n"
     "методы и зерно, с которыми --check-list проверяет отчеты группы.\n"
     "В каждом варианте нет одинаковых альтернатив,\n"
     "ни в одном методе оценок нет равных оценок (взвешанные методы —\n"
     "при --weights, критерий Гурвица — при --hurwitz), множество Парето\n"
     "содержит не меньше 2 и не больше n − 1 альтернатив. Невыполнимый\n"
     "запрос (например, 2 альтернативы) отклоняется до записи файлов.",
     "--generate 30 --out группа"},
    {OptionId::Alternatives,
     "альтернатив в варианте: число от 3 до 20 или диапазон вроде 4-6\n"
     "(число выбирается для каждого варианта). По умолчанию 5.",
     "--generate 30 --alternatives 5-7 --out группа"},
    {OptionId::Criteria,
     "критериев: число от 2 до 20 или диапазон. По умолчанию 4, а\n"
     "с --weights — столько, сколько коэффициентов: диапазон, в котором\n"
     "есть их число, сужается до него (программа говорит об этом), другой\n"
     "отвергается.",
     "--generate 30 --criteria 4-6 --out группа"},
    {OptionId::Seed,
     "целое число: с тем же зерном и теми же параметрами получаются те же\n"
     "файлы байт в байт. Без --seed зерно случайное; оно выводится в конце.",
     "--generate 30 --seed 2026 --out группа"},
    {OptionId::Out,
     "куда записать набор (папка создается). Набор составляется во временной\n"
     "папке рядом и ставится на место переименованием — целиком или никак,\n"
     "поэтому это не может быть текущая папка. Два запуска в одну папку\n"
     "сразу не пишут: второй отказывается.",
     "--generate 25 --out группа-2"},
    {OptionId::Force,
     "заменить набор, который уже есть в папке, целиком: уходят и варианты,\n"
     "ключи, отчеты.txt и варианты.csv, которых в новом наборе нет;\n"
     "остальные файлы и папки остаются.\n"
     "Без него программа ничего не пишет в папку, где уже что-то есть.",
     "--generate 30 --seed 2026 --out группа --force"},
    {OptionId::Class,
     "раздать варианты студентам: в файле по имени на строку (пустые строки\n"
     "и строки с «#» пропускаются), имен не больше N. Первый получает\n"
     "variant-01.ocm и так далее. Кроме набора пишутся отчеты.txt — список\n"
     "пар для --check-list с заголовком и столбцами отчет, вариант, студент\n"
     "(отчет каждого ждется в подпапке «отчеты» под его именем) — и\n"
     "варианты.csv: студент и его вариант.",
     "--generate 30 --class студенты.txt --out группа"},
    {OptionId::Check,
     "проверить отчеты студентов: ФАЙЛы идут парами ОТЧЕТ ФАЙЛ_ОЦЕНОК.\n"
     "ОТЧЕТ — текст (или RTF; также UTF-16 и UTF-32 с меткой порядка байтов)\n"
     "со строками методов, переписанными студентом, в любом порядке,\n"
     "с любыми пробелами, с десятичной запятой или точкой; метод можно\n"
     "назвать как в окне, в меню или сокращенно, строку — пронумеровать,\n"
     "ответ — написать под заголовком; перенесенная строка читается целиком;\n"
     "прочие строки (фамилия, заголовки, выводы) пропускаются. В отчете\n"
     "должны быть строки всех методов (или тех, что заданы --method,\n"
     "--methods). Для каждого: «верно», «неверно» — с правильной строкой и\n"
     "отличием — или «нет строки»; метод, который не выполнялся (нет\n"
     "--weights или --hurwitz), — «не проверена», и отчет тогда «проверен\n"
     "не полностью». С --json — объект на пару: report, file, passed,\n"
     "outcome (passed, failed, incomplete, error), methods (verdict: right,\n"
     "wrong, missing, unchecked; line, line_number, expected, difference),\n"
     "error. Числа сравниваются с числами программы по значению (15\n"
     "значащих цифр, как в ее строке): округленное число — отличие.\n"
     "Множество Парето — набор: порядок альтернатив в нем не важен.",
     "--check --hurwitz 0,5 отчет.txt variant-07.ocm"},
    {OptionId::CheckList,
     "то же для группы: в файле СПИСОК_ПАР по паре на строку, ОТЧЕТ и\n"
     "ФАЙЛ_ОЦЕНОК через табуляцию (или через пробел, если в именах нет\n"
     "пробелов); пустые строки и строки с «#» в начале пропускаются. Имена —\n"
     "относительно папки списка. Если рядом со списком лежит course.json,\n"
     "записанный --generate, коэффициенты и методы берутся из него (другие\n"
     "--weights или --hurwitz отвергаются). В конце — сколько отчетов верны\n"
     "целиком, с ошибками, проверены не полностью и не проверены.",
     "--check-list группа/отчеты.txt"},
    {OptionId::Csv,
     "вместо строк: таблица группы в формате CSV (UTF-8, поля через\n"
     "запятую, по RFC 4180) для электронной таблицы: строка заголовков,\n"
     "затем по строке на файл — file, alternatives, criteria, status (ok;\n"
     "read, refused, cell — на каком шаге файл не прошел; method — не\n"
     "выполнился один из методов), error (сообщение), и для каждого метода\n"
     "порядок альтернатив (номера через пробел, лучшая первой) и номер\n"
     "первой (для множества Парето — его альтернативы и их число).",
     "--csv работы/*.ocm > группа.csv"},
    {OptionId::Links,
     "с --generate: записать еще ссылки.txt — для каждого варианта его имя\n"
     "и ссылку на веб-версию программы по АДРЕСУ (где преподаватель ее\n"
     "опубликовал) с таблицей варианта в адресе: открыв ссылку, студент\n"
     "видит таблицу, готовую к принятию. Таблица никуда не отправляется.",
     "--generate 30 --links https://kafedra.example/ocenium/ --out группа"},
});
// clang-format on

/// The help of the option `option` of kOptions; both tables list the options in one order.
constexpr const OptionHelpText& HelpOf(const OptionSpec& option) {
  return kOptionHelp[static_cast<std::size_t>(option.id)];
}
constexpr bool HelpInOptionsOrder() {
  for (std::size_t i = 0; i < kOptions.size(); ++i) {
    if (kOptions[i].id != static_cast<OptionId>(i) || kOptionHelp[i].id != kOptions[i].id ||
        kOptionHelp[i].help.empty()) {
      return false;
    }
  }
  return kOptionHelp.size() == kOptions.size();
}
static_assert(HelpInOptionsOrder(),
              "kOptions and kOptionHelp list every option in OptionId's order");

/// The option of `name` ("--json", "-h"), or nullptr.
const OptionSpec* FindOption(std::string_view name);

/// The teacher's options as given on the command line.
struct TeacherOptions {
  std::optional<int> generate;  ///< --generate N
  std::optional<std::string> alternatives;
  std::optional<std::string> criteria;
  std::optional<std::uint64_t> seed;
  std::optional<std::string> out;
  bool force = false;
  std::optional<std::string> classList;  ///< --class NAMES
  bool check = false;                    ///< --check: the files are REPORT FILE pairs
  std::optional<std::string> checkList;  ///< --check-list LIST
  bool csv = false;
  std::optional<std::string> links;  ///< --links BASE_URL
};

/// What the command line asked for, before any value is checked.
struct Options {
  MethodSet requested{};
  bool anyRequested = false;
  std::optional<std::string> weights;
  std::optional<std::string> hurwitz;
  std::optional<char> separator;
  bool json = false;
  bool explain = false;
  bool compare = false;
  bool stability = false;
  bool help = false;
  bool version = false;
  TeacherOptions teacher;
  std::vector<std::string> files;
};

struct UsageError {
  std::string message;
};

std::variant<Options, UsageError> ParseArguments(const std::vector<std::string>& args);

/// What every file is run with, checked once before any file is read.
struct RunSettings {
  MethodSet selected{};
  std::vector<double> weights;           // empty unless --weights was given
  std::vector<std::string> weightTexts;  // as typed: the stability works on these decimals
  std::optional<double> hurwitz;
  char separator = ',';
  bool json = false;
  bool explain = false;
  bool compare = false;
  bool stability = false;
};

/// Whether a selected analysis is one of the weighted methods.
bool NeedsWeights(const MethodSet& selected);

/// Checks the values of `options` as the window's dialogs would; `localeSeparator` is the
/// separator when --decimal-separator is absent.
std::variant<RunSettings, UsageError> Settle(const Options& options, char localeSeparator);

}  // namespace ocenium::cli
