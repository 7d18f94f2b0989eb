# Writes the manual page of ocenium-cli from what `ocenium-cli --help` prints, so the two never
# drift apart. Run as: cmake -DCLI=<ocenium-cli> -DVERSION=<x.y> -DOUT=<file.1> -P cli-manpage.cmake
# (writes <file.1> and <file.1>.gz).
# The first paragraph (the usage lines) becomes the synopsis; every other paragraph goes into the
# description, indented lines (option and key tables) kept as they are printed.
foreach(var CLI VERSION OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "cli-manpage.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${CLI}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${CLI} --help failed (${rc})")
endif()

# roff: backslashes first, then ASCII hyphens as minus signs (options must be typed with them).
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A line that starts with a dot or an apostrophe would be read as a request.
function(roff_line text out)
  roff_escape("${text}" text)
  if(text MATCHES "^[.']")
    set(text "\\&${text}")
  endif()
  set(${out} "${text}\n" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REGEX REPLACE "\n\n+" "\n\n" help "${help}")
string(REGEX REPLACE "\n+$" "" help "${help}")
# One list element per line; an empty element separates paragraphs.
string(REPLACE "\n" ";" lines "${help}")

string(TIMESTAMP date "%Y-%m-%d" UTC)
set(page ".\\\" Generated from `ocenium-cli --help` at build time; edit the help text, not this.\n")
string(APPEND page ".TH OCENIUM\\-CLI 1 \"${date}\" \"ocenium-cli ${VERSION}\" \"Команды пользователя\"\n")
string(APPEND page ".SH ИМЯ\nocenium\\-cli \\- анализы Оцениума над файлами таблиц оценок\n")
string(APPEND page ".SH ОБЗОР\n.nf\n")

set(section synopsis)
set(preformatted FALSE)
foreach(line IN LISTS lines)
  if(section STREQUAL "synopsis")
    if(line STREQUAL "")
      string(APPEND page ".fi\n.SH ОПИСАНИЕ\n")
      set(section description)
      set(start_paragraph TRUE)
      continue()
    endif()
    # "Использование: ocenium-cli ..." and further forms start at the margin, continuations
    # are indented.
    string(REGEX REPLACE "^[^ :]+: " "" line "${line}")
    string(REGEX REPLACE "^ +(ocenium-cli )" "\\1" line "${line}")
    string(REGEX REPLACE "^ +" "    " line "${line}")
    roff_line("${line}" text)
    string(APPEND page "${text}")
    continue()
  endif()
  if(line STREQUAL "")
    if(preformatted)
      string(APPEND page ".fi\n")
      set(preformatted FALSE)
    endif()
    set(start_paragraph TRUE)
    continue()
  endif()
  if(start_paragraph)
    string(APPEND page ".PP\n")
    set(start_paragraph FALSE)
  endif()
  if(line MATCHES "^ " AND NOT preformatted)
    string(APPEND page ".nf\n")
    set(preformatted TRUE)
  elseif(NOT line MATCHES "^ " AND preformatted)
    string(APPEND page ".fi\n")
    set(preformatted FALSE)
  endif()
  roff_line("${line}" text)
  string(APPEND page "${text}")
endforeach()
if(preformatted)
  string(APPEND page ".fi\n")
endif()

file(WRITE "${OUT}.tmp" "${page}")
file(RENAME "${OUT}.tmp" "${OUT}")
# Manual pages are installed compressed.
file(ARCHIVE_CREATE OUTPUT "${OUT}.gz" PATHS "${OUT}" FORMAT raw COMPRESSION GZip)
