#pragma once
// Character helpers of the estimates file: UTF-8 in and out, and the single-byte code pages an
// RTF document or an old plain-text file may use. Private to the file reader and writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ocenium::rtf {

inline constexpr char32_t kReplacementChar = 0xFFFD;

/// Appends `cp` as UTF-8; surrogates and values beyond U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

/// Decodes the UTF-8 sequence at `pos`, advancing `pos` past it. An invalid or truncated
/// sequence (overlong form, surrogate, beyond U+10FFFF) yields nullopt and advances by one byte.
std::optional<char32_t> NextUtf8(std::string_view text, std::size_t& pos);

/// True when the whole of `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

/// Appends `text` with every sequence that is not well-formed UTF-8 replaced by U+FFFD.
void AppendSanitized(std::string& out, std::string_view text);

/// Windows code page 1251 (Cyrillic) byte for `cp`, if that code page has the character.
std::optional<unsigned char> EncodeCp1251(char32_t cp);

/// Decodes `bytes` of Windows code page `codePage` and appends them as UTF-8. Code pages 1251
/// and 1252 come from built-in tables, 65001 is UTF-8; any other goes through AppendFromCodePage
/// (code_page.h) and, where that does not know it, falls back to 1252. Undecodable bytes become
/// U+FFFD.
void AppendDecoded(std::string& out, std::string_view bytes, int codePage);

}  // namespace ocenium::rtf
