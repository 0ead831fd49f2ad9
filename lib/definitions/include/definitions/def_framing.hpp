#pragma once
// What every pair of definition files shares: the comment banners, the type
// line of vertex.def (1 N1, 2 N2, 3 GP), and the record loop's keyword
// reading, all as the grammar (formats/definition_grammar.hpp) gives them.
#include <string_view>

#include "text/text_reader.hpp"
#include "text/text_writer.hpp"

namespace toolkit {

// The banners (four REM lines each) and the type line "TYP n".
void InitFiles(TextWriter& flavor, TextWriter& vertex, int type);

// Reads the banner and the type line at the start of vertex.def and returns
// the type. A type line of 0 does not count; any word but REM and TYP, or the
// end of the file first, stops with "Type of file not defined" at the cursor.
int GetFileType(TextReader& vertex);

// One step of a record loop: reads the next keyword, skipping comment lines
// (REM and the rest of its line). False when only white space is left.
bool NextKeyword(TextReader& reader, std::string_view& keyword);

}  // namespace toolkit
