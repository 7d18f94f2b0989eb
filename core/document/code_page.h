#pragma once
// The code pages the estimates file reader has no table of its own for. The native builds
// decode them through the C library's iconv (code_page_iconv.cpp); the web edition through the
// browser's TextDecoder (web/code_page_text_decoder.cpp), which spares it iconv's tables.

#include <string>
#include <string_view>

namespace ocenium::rtf {

/// Decodes `bytes` of Windows code page `codePage` and appends them as UTF-8, undecodable bytes
/// as U+FFFD. False, with nothing appended, when the decoder does not know the code page.
bool AppendFromCodePage(std::string& out, std::string_view bytes, int codePage);

}  // namespace ocenium::rtf
