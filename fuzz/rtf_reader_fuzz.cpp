// Feeds arbitrary bytes to the estimates file reader: RTF or plain text, it must return lines
// or refuse the document, never crash, hang or read out of bounds. Whatever it returns must be
// UTF-8, and must come back unchanged through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/estimates_file.h"
#include "core/rtf_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto lines = ocenium::ReadDocumentLines(bytes);
    for (const auto& line : lines) {
      if (!ocenium::rtf::IsValidUtf8(line)) std::abort();
    }
    if (ocenium::ReadDocumentLines(ocenium::WriteRtfDocument(lines)) != lines) std::abort();
  } catch (const ocenium::DocumentRefused&) {
    // A refusal is a valid answer.
  }
  return 0;
}
