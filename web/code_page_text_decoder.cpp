// Code pages without a table of our own, through the browser's TextDecoder: the web edition
// needs no iconv tables (they would be most of its size), and every current browser decodes
// the code pages a Windows editor writes.

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "core/document/code_page.h"
#include "core/document/rtf_text.h"

namespace {

// TextDecoder's label of a Windows code page number; the browser knows these names, not the
// numbers. Empty: none.
std::string Label(int codePage) {
  switch (codePage) {
    case 866:
      return "ibm866";
    case 874:
      return "windows-874";
    case 932:
      return "shift_jis";
    case 936:
      return "gbk";
    case 949:
      return "euc-kr";
    case 950:
      return "big5";
    case 10000:
      return "macintosh";
    case 10007:
      return "x-mac-cyrillic";
    case 20866:
      return "koi8-r";
    case 21866:
      return "koi8-u";
    case 54936:
      return "gb18030";
    default:
      break;
  }
  if (codePage >= 1250 && codePage <= 1258) return "windows-" + std::to_string(codePage);
  if (codePage >= 28591 && codePage <= 28606) return "iso-8859-" + std::to_string(codePage - 28590);
  return {};
}

}  // namespace

// The decoded text as UTF-8 in memory the caller frees, its length in `length` (a decoded NUL
// stays in the text), or null when the label is unknown.
EM_JS(char*, DecodeInBrowser, (const char* label, const char* bytes, int size, int* length), {
  let decoder;
  try {
    decoder = new TextDecoder(UTF8ToString(label));
  } catch (e) {
    return 0;
  }
  const text = decoder.decode(HEAPU8.subarray(bytes, bytes + size));
  const utf8Length = lengthBytesUTF8(text);
  const out = _malloc(utf8Length + 1);
  stringToUTF8(text, out, utf8Length + 1);
  HEAP32[length >> 2] = utf8Length;
  return out;
});

namespace ocenium::rtf {

bool AppendFromCodePage(std::string& out, std::string_view bytes, int codePage) {
  const std::string label = Label(codePage);
  if (label.empty()) return false;
  int length = 0;
  char* decoded =
      DecodeInBrowser(label.c_str(), bytes.data(), static_cast<int>(bytes.size()), &length);
  if (decoded == nullptr) return false;
  AppendSanitized(out, std::string_view(decoded, static_cast<std::size_t>(length)));
  std::free(decoded);
  return true;
}

}  // namespace ocenium::rtf
