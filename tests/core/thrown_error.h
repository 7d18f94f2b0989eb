#pragma once
// Checks that an action throws an error of a given type with a given message, in one line:
//   EXPECT_TRUE(Throws<ConversionError>([&] { StrToInt("x"); }, "'x' is not a valid ..."));
// A failure says what happened instead: nothing thrown, another type, another message.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <typeinfo>

namespace ocenium::test_support {

template <typename Error, typename Action>
::testing::AssertionResult Throws(Action&& action, const std::string& message) {
  try {
    action();
  } catch (const Error& e) {
    if (e.what() == message) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "threw \"" << e.what() << "\"\n   expected \"" << message << "\"";
  } catch (const std::exception& e) {
    return ::testing::AssertionFailure()
           << "threw " << typeid(e).name() << " \"" << e.what() << "\", not the expected type";
  } catch (...) {
    return ::testing::AssertionFailure() << "threw something that is not a std::exception";
  }
  return ::testing::AssertionFailure() << "threw nothing; expected \"" << message << "\"";
}

}  // namespace ocenium::test_support
