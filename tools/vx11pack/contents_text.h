// The table of contents as authors write it: UTF-8 text, one row a line, with lines for the
// issue's name, the logos, where Esc leads and the pictures of a series.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/contents_entry.h"
#include "diagnostics.h"
#include "manifest.h"
#include "pack_format.h"

namespace vx11pack {

// The manifest's entries by name, so that the table's targets can be checked against them.
using EntryKinds = std::map<Bytes, EntryKind, BytesLess>;

// The table in `text` (read from `file`), checked on its own and against the manifest's
// entries; every problem is reported with its line and column. Nothing is returned when there
// was an error.
std::optional<archive::IssueContents> CompileContents(std::string_view text,
                                                      const std::string& file,
                                                      const EntryKinds& entries,
                                                      Diagnostics& diagnostics);

// The text that CompileContents reads back into the same table.
std::string ContentsText(const archive::IssueContents& contents);

// What a picture-series row shows after its own picture when no 'series' line names others.
const std::vector<std::string>& DefaultSeriesPictures();

// The row kinds' names in the text, by kind 1..14.
std::string_view KindName(std::uint8_t kind);

// The text form's own description, for the help text.
extern const char* const kContentsHelp;

}  // namespace vx11pack
