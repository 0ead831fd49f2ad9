/*
 * Cuts text that arrives in blocks into lines and hands them to on_line_, except comment and type
 * lines. A line split between blocks gathers in carry_ until its newline comes.
 */
#include "compare/definition_lines.hpp"

#include "formats/definition_grammar.hpp"

namespace compare {

void DefinitionLines::Line(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  namespace grammar = formats::grammar;
  if (line.starts_with(grammar::kComment) || line.starts_with(grammar::kTypeKeyword)) return;
  on_line_(line);
}

void DefinitionLines::Take(std::string_view block) {
  while (!block.empty()) {
    const std::size_t end = block.find('\n');
    if (end == std::string_view::npos) {
      carry_.append(block);
      return;
    }
    if (carry_.empty()) {
      Line(block.substr(0, end));
    } else {
      carry_.append(block.substr(0, end));
      Line(carry_);
      carry_.clear();
    }
    block.remove_prefix(end + 1);
  }
}

void DefinitionLines::Finish() {
  // A last line without a newline is still waiting here.
  if (!carry_.empty()) Line(carry_);
  carry_.clear();
}

}  // namespace compare
