#pragma once
// The messages the commands and the analyses give the user, each written once: the window
// shows them in its warning box, the command-line tool prints the same texts.

#include "core/model/analysis_state.h"
#include "core/numbers/message_text.h"

namespace ocenium::messages {

namespace text {
using message_text::Join;
using message_text::Number;
using message_text::Text;
inline constexpr auto kTooManyCriteria =
    Join(Text("Нельзя больше добавить критериев, т.к. достигнут предел критериев равный "),
         Number<kMaxCount>(), Text("."));
inline constexpr auto kTooManyAlternatives =
    Join(Text("Нельзя больше добавить альтернатив, т.к. достигнут предел альтернатив равный "),
         Number<kMaxCount>(), Text("."));
}  // namespace text

// The estimates table.
inline constexpr const char* kTableNotAccepted =
    "Вначале необходимо ввести в таблицу оценки альтернатив по критериям.";
inline constexpr const char* kBadCellCharacters =
    "Недопустимые символы при вводе оценок альтернатив.";
inline constexpr const char* kCellOutOfRange =
    "Неправильный ввод оценок. Оценки должны лежать в интервале [0..100].";
inline constexpr const char* kEstimatesAccepted =
    "Оценки альтернатив приняты. Теперь доступны методы анализа.";
inline constexpr const char* kTooManyCriteria = text::kTooManyCriteria.data();
inline constexpr const char* kTooManyAlternatives = text::kTooManyAlternatives.data();
inline constexpr const char* kTooFewCriteria =
    "Нельзя удалить критерий, т.к. критериев не может быть меньше двух.";
inline constexpr const char* kTooFewAlternatives =
    "Нельзя удалить альтернативу, т.к. альтернатив не может быть меньше двух.";

// The guards of the analyses besides kTableNotAccepted.
inline constexpr const char* kWeightsMissing =
    "Вначале необходимо ввести коэффициенты важности критериев!";
inline constexpr const char* kHurwitzMissing = "Вначале необходимо ввести коэффициент Гурвица!";
inline constexpr const char* kParetoPlotNeedsTwoCriteria =
    "Количество критериев больше двух! Измените количество критериев до двух.";

/// What precedes the list of identical alternatives that block the lexicographic ordering.
inline constexpr const char* kDuplicatesPrefix = "В списке находятся дублирующиеся альтернативы: ";

// The coefficients and the Hurwitz dialogs.
inline constexpr const char* kBadCoefficient = "Недопустимые символы при вводе коэффициентов.";
inline constexpr const char* kSumNotOne =
    "Коэффициенты введены неправильно. Их сумма не равна единице! Введите коэффициенты "
    "заново.";
inline constexpr const char* kNotPositive =
    "Коэффициенты введены неправильно. Отрицательными они быть не могут! Введите "
    "коэффициенты заново.";
inline constexpr const char* kWeightsAccepted =
    "Коэффициенты важности введены. Теперь возможен анализ альтернатив взвешанными методами!";
inline constexpr const char* kWeightsInterrupted =
    "Ввод коэффициентов важности был прерван. Вы не сможете сделать анализ альтернатив "
    "взвешанными методами!";
inline constexpr const char* kHurwitzOutOfRange =
    "Коэффициент Гурвица должен лежать на интервале [0,1]!";
inline constexpr const char* kHurwitzAccepted =
    "Коэффициент Гурвица введен. Теперь возможен анализ альтернатив методом Гурвица!";

}  // namespace ocenium::messages
