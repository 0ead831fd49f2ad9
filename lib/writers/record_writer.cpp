#include "writers/record_writer.hpp"

#include "formats/definition_grammar.hpp"
#include "formats/n1_records.hpp"

namespace writers {

void RecordWriter::StopChain() const {
  toolkit::StopRun("Unexpected error in Flavor 13", text.Where());
}

bool RecordWriter::ChainGoesOn(const formats::FieldAt& next) {
  chain_word = text.ReadWord();
  if (next.field.role == formats::Field::Ref) {
    if (chain_word.empty()) StopChain();
    return true;
  }
  // The end of the text closes the chain after a reference: unshape reads
  // an F13 at the end of an object up to the end of the file, so a last F13
  // comes back as it was. Where a reference is due it stops.
  if (chain_word.empty()) {
    closed_by = {};
    return false;
  }
  if (formats::grammar::IsComment(chain_word)) {
    text.SkipLine();
    closed_by = {};
    return false;
  }
  if (formats::n1::kVariant.FindByKeyword(chain_word) != nullptr) {
    closed_by = chain_word;
    return false;
  }
  return true;
}

std::int32_t RecordWriter::ChainField(const formats::FieldAt& at) {
  const std::int32_t v = text.ToLong(chain_word);
  if (at.field.role == formats::Field::Ref) {
    out.WriteLong(NewOffset(table, v, text));
  } else {
    if (read_back != nullptr) read_back->ChainValue(v);
    out.WriteLong(v);
  }
  return v;
}

}  // namespace writers
