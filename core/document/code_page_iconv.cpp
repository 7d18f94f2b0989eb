// Code pages without a table of our own, through the C library's iconv (the native builds).

#include <iconv.h>

#include <array>
#include <cerrno>
#include <string>

#include "core/document/code_page.h"
#include "core/document/rtf_text.h"

namespace ocenium::rtf {

namespace {

// iconv's name of a Windows code page number.
std::string IconvName(int codePage) {
  switch (codePage) {
    case 10000:
      return "MACINTOSH";
    case 936:
      return "GBK";
    case 950:
      return "BIG5";
    default:
      return "CP" + std::to_string(codePage);
  }
}

}  // namespace

bool AppendFromCodePage(std::string& out, std::string_view bytes, int codePage) {
  iconv_t cd = iconv_open("UTF-8", IconvName(codePage).c_str());
  // (iconv_t)-1 is how iconv_open reports failure; there is no other way to write it.
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;  // NOLINT(performance-no-int-to-ptr)
  // iconv's interface is not const-correct; it only reads the input.
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::array<char, 256> buffer{};
  std::string decoded;
  while (inLeft > 0) {
    char* outPtr = buffer.data();
    std::size_t outLeft = buffer.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    decoded.append(buffer.data(), buffer.size() - outLeft);
    if (rc != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) continue;
    // An invalid or truncated sequence: one replacement character per bad byte.
    AppendUtf8(decoded, kReplacementChar);
    ++in;
    --inLeft;
  }
  iconv_close(cd);
  // Not every converter of glibc checks what it passes on (its UTF-8 one lets through
  // five- and six-byte forms), so the result is checked once more.
  AppendSanitized(out, decoded);
  return true;
}

}  // namespace ocenium::rtf
