// --help, written from the table of options, the table of analyses and the JSON keys; the
// manual page is written from it at build time.

#include <string>
#include <string_view>

#include "cli/cli_app.h"
#include "cli/json_keys.h"
#include "cli/options.h"
#include "cli/text_output.h"

namespace ocenium::cli {
namespace {

constexpr std::size_t kDescriptionColumn = 22;  // where an option's description starts
constexpr std::size_t kSynopsisWidth = 90;      // the usage lines wrap before this
// The widest line, counted from column 0, on which an example may still follow its description;
// OptionHelp puts a longer one on a line of its own.
constexpr std::size_t kInlineExampleWidth = 80;

std::string Spaces(std::size_t count) { return std::string(count, ' '); }

// Pads by Width, not size(): a Cyrillic letter takes two bytes in UTF-8, so a byte count would
// leave Russian columns short. Text already at or over `width` comes back whole with no gap after
// it; the comparison also keeps the unsigned subtraction from wrapping around.
std::string Padded(std::string_view text, std::size_t width) {
  const std::size_t used = Width(text);
  return std::string(text) + Spaces(used < width ? width - used : 0);
}

/// `text`'s lines, the first after `first`, the others indented to `column`.
std::string Indented(std::string_view first, std::string_view text, std::size_t column) {
  // `first` is copied before anything else, so callers may pass a view of the very string they
  // assign the result to.
  std::string result(first);
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    // `start` is 0 just for the first line, even when that line is empty, because each later start
    // is end + 1. The first line therefore gets no indent: the caller has already brought `first`
    // to the column.
    if (start > 0) result += Spaces(column);
    result += text.substr(start, end == std::string_view::npos ? end : end - start);
    result += '\n';
    // A newline has been added after the last line too, so the result ends with one even for empty
    // `text`. OptionHelp and JsonKeysHelp rely on this when they pop the last character to
    // continue a line.
    if (end == std::string_view::npos) return result;
    start = end + 1;
  }
}

std::string Heading(const OptionSpec& option) {
  std::string heading(option.name);
  if (!option.shortName.empty()) heading += ", " + std::string(option.shortName);
  if (!option.argument.empty()) heading += " " + std::string(option.argument);
  return heading;
}

std::string Synopsis() {
  const std::string start = "Использование: " + std::string(kProgram) + " ";
  // Lines up the wrapped lines with the arguments of the commands below: 7 spaces, the 11
  // characters of ocenium-cli and one space make 19. A program name of another length needs
  // another number here.
  const std::size_t indent = 19;
  std::string text = start;
  std::size_t width = Width(start);
  const auto add = [&](const std::string& item) {
    // The 1 is the space before the item. At width 80 an item of 9 columns ends at 90 and stays;
    // one of 10 would reach 91 and moves to a new line. An item too long for any line is still
    // written whole.
    if (width + 1 + Width(item) > kSynopsisWidth) {
      text += "\n" + Spaces(indent);
      width = indent;
    } else if (text != start) {
      // The opening text already ends with a space, so the first item adds none.
      text += ' ';
      ++width;
    }
    text += item;
    width += Width(item);
  };
  for (const OptionSpec& option : kOptions) {
    // Help and Version get the closing line of the synopsis instead, and the teacher's options
    // appear with their commands.
    if (option.id == OptionId::Help || option.id == OptionId::Version ||
        option.id == OptionId::EndOfOptions || IsTeacherOption(option.id)) {
      continue;
    }
    add("[" + Heading(option) + "]" + (option.id == OptionId::Method ? "..." : ""));
  }
  add("ФАЙЛ...");
  // The teacher's commands, each with what refines it.
  const std::string next = "\n       " + std::string(kProgram) + " ";
  const std::string indented = "\n" + Spaces(indent);
  // These lines are laid out by hand, without `add`: nothing wraps them, and a change to the
  // teacher's options in kOptions has to be repeated here.
  return text + next + "--generate N [--alternatives ЧИСЛО] [--criteria ЧИСЛО] [--seed ЗЕРНО]" +
         indented + "--out ПАПКА [--force] [--class СПИСОК_ГРУППЫ] [--weights СПИСОК]" + indented +
         "[--hurwitz ЗНАЧЕНИЕ]" + next + "--check [--json] [--methods СПИСОК] [--weights СПИСОК]" +
         indented + "[--hurwitz ЗНАЧЕНИЕ] ОТЧЕТ ФАЙЛ..." + next +
         "--check-list СПИСОК_ПАР [--json | --csv] [--methods СПИСОК]" + indented +
         "[--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ]" + next +
         "--csv [--method МЕТОД]... [--weights СПИСОК] [--hurwitz ЗНАЧЕНИЕ] ФАЙЛ..." + next +
         "--help | --version\n";
}

std::string OptionHelp(const OptionSpec& option) {
  const std::string heading = "  " + Heading(option);
  std::string text;
  std::string_view help = HelpOf(option).help;
  // At least two spaces must separate heading and description. A heading of 20 columns, its own
  // indent included, just fits before column 22; one of 21 takes a line to itself.
  if (Width(heading) + 2 > kDescriptionColumn) {
    text = heading + "\n" + Spaces(kDescriptionColumn);
  } else {
    text = Padded(heading, kDescriptionColumn);
  }
  if (option.id == OptionId::Method) {
    // The first line, then one line per analysis.
    const std::size_t end = help.find('\n');
    // The list of analyses is inserted between the first line of the help and the rest, so this
    // option's help must have a newline: without one, `end` + 1 wraps to 0 and the whole text
    // would be written again.
    text += std::string(help.substr(0, end)) + "\n";
    for (const AnalysisMethod& method : kAnalysisMethods) {
      text += Spaces(kDescriptionColumn + 2) + Padded(method.name, 18) + std::string(method.title) +
              "\n";
    }
    // Indented leaves its first line alone, so the rest of the help needs its indent here.
    text += Spaces(kDescriptionColumn);
    help = help.substr(end + 1);
  }
  const std::string example =
      "Пример: " + std::string(kProgram) + " " + std::string(HelpOf(option).example);
  text = Indented(text, help, kDescriptionColumn);
  // A one-line description keeps a short example on its line.
  if (help.find('\n') == std::string_view::npos &&
      kDescriptionColumn + Width(help) + 3 + Width(example) <= kInlineExampleWidth) {
    // Takes back the newline from Indented so the example can follow. With the description at
    // column 22 and a gap of 3, help and example together may take 55 columns: 22 + 55 + 3 = 80.
    text.pop_back();
    return text + "   " + example + "\n";
  }
  return text + Spaces(kDescriptionColumn) + example + "\n";
}

std::string JsonKeysHelp() {
  std::string text = "JSON (--json): ключи\n";
  for (const json_keys::KeyHelp& key : json_keys::kKeyHelp) {
    // Must equal what the key takes up below: 2 + 14 = 16 at level 0, 18 + 12 = 30 deeper.
    // Otherwise continuation lines would not stand under the first.
    const std::size_t column = key.level == 0 ? 16 : 30;
    if (key.sameLine) {
      // Joins this key to the previous entry by removing that entry's final newline.
      text.pop_back();
      text += ";  ";
      text += key.key;
      text += "  ";
    } else {
      text += key.level == 0 ? "  " + Padded(key.key, 14) : Spaces(18) + Padded(key.key, 12);
    }
    text = Indented(text, key.help, column);
  }
  return text;
}

}  // namespace

std::string HelpText() {
  std::string text = Synopsis();
  text += R"(
Читает файлы таблиц оценок (.ocm, в RTF или простым текстом, также в UTF-16 и UTF-32
с меткой порядка байтов, как их сохраняет «Юникод» в редакторах Windows), проверяет оценки
так же, как команда «Принять оценки», и выводит строки методов анализа в том виде, в каком
программа пишет их в поле вывода. ФАЙЛ «-» читается со стандартного ввода
(файл с именем «-» указывается как ./-).
  Пример: ocenium-cli работа1.ocm работа2.ocm
  Пример: cat работа1.ocm | ocenium-cli - работа2.ocm

Параметры:
)";
  // Both loops walk kOptions with opposite conditions, so each option is described once, in table
  // order within its section. Unlike the synopsis, this includes Help, Version and EndOfOptions.
  for (const OptionSpec& option : kOptions) {
    if (!IsTeacherOption(option.id)) text += OptionHelp(option);
  }
  text += R"(  Значение можно писать и через «=».   Пример: ocenium-cli --hurwitz=0,5 работа1.ocm

Для преподавателя: варианты, проверка отчетов и таблица группы
)";
  for (const OptionSpec& option : kOptions) {
    if (IsTeacherOption(option.id)) text += OptionHelp(option);
  }
  text += R"(

Вывод: по строке на метод. Если лексикографическому упорядочению мешают одинаковые
альтернативы, строка: «В списке находятся дублирующиеся альтернативы: Альт.1 и Альт.2».
Шаги --explain и интервалы --stability идут под строкой своего метода с отступом в два
пробела. При нескольких файлах вывод каждого начинается строкой «==> ФАЙЛ <==», между
ними пустая строка.

)";
  text += JsonKeysHelp();
  // The stages and exit codes in this text are written by hand; a change to the kExit constants or
  // to the failure stages must be made here as well.
  text += R"(Файл, который не прочитан, отвергнут или не прошел проверку, — объект с ключами file,
error (то же сообщение, что в стандартном потоке ошибок) и stage: read (файл не
читается), refused (документ или его размеры отвергнуты; файл оборван: RTF без закрывающей
скобки или оценок меньше, чем нужно таблице), cell (оценка не прошла проверку).
Числа записаны так, что читаются обратно точно в то же значение double.

Ошибки: сообщение о файле (имя файла, для оценки также номер альтернативы и критерия)
идет в стандартный поток ошибок, остальные файлы обрабатываются; без --json такой файл
ничего не выводит на стандартный вывод. Метод, который для файла не выполнен, называется
там же: «ФАЙЛ: weighted-sum, weighted-product: сообщение», а строки остальных методов
выводятся. Управляющие символы (и управляющие символы направления письма) в именах
и сообщениях выводятся как «?»; из параметров в сообщениях приводятся первые 40 символов
и «…».

Код завершения: 0 — все файлы обработаны; 1 — какой-то файл не прочитан или не прошел
проверку, или какой-то метод не выполнен; 2 — ошибка в командной строке (неизвестный
параметр или метод, нет значения, нет файлов) или отвергнуты --weights/--hurwitz; тогда
на стандартный вывод ничего не идет; 3 — вывод не удалось записать (например, нет места
на диске): в стандартный поток ошибок идет «ocenium-cli: cannot write the report: »
и причина, дальнейшие файлы не читаются.
Для --check 0 — в каждом отчете есть строки всех нужных методов и все они верны, 1 — есть
неверная или недостающая строка, метод, который не проверен, или отчет, который не прочитан;
для --csv 1 — у какого-то файла статус не ok; для --generate 2 — еще и невыполнимый запрос,
папка, в которой уже что-то есть (без --force), или другой запуск, который пишет в ту же
папку, 3 — набор не удалось записать (в папке остался прежний набор, целиком).
Если читающая сторона канала закрыла его (… | head -1), программа завершается молча.
)";
  return text;
}

}  // namespace ocenium::cli
