// Feeds arbitrary bytes to the estimates file reader: RTF or plain text, it must return lines
// or refuse the document, never crash, hang or read out of bounds. Whatever it returns must be
// UTF-8, must come back unchanged through the writer, and must open (or be refused) safely.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/document/document_reader.h"
#include "core/document/rtf_text.h"
#include "core/document/rtf_writer.h"
#include "core/model/conversions.h"
#include "core/model/estimates_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto lines = ocenium::ReadDocumentLines(bytes);
    for (const auto& line : lines) {
      if (!ocenium::rtf::IsValidUtf8(line)) std::abort();
    }
    if (ocenium::ReadDocumentLines(ocenium::WriteRtfDocument(lines)) != lines) std::abort();
    ocenium::AnalysisState state;
    ocenium::EstimatesTable table;
    try {
      if (ocenium::OpenEstimatesLines(state, table, lines).empty() &&
          ocenium::EstimatesLines(state, table).size() !=
              2 + static_cast<std::size_t>(state.AlternativeCount * state.CriterionCount)) {
        std::abort();
      }
    } catch (const ocenium::ConversionError&) {
      // Counts that are not numbers: Open's own error.
    }
  } catch (const ocenium::DocumentRefused&) {
    // A refusal is a valid answer.
  }
  return 0;
}
