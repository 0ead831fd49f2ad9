/*
 * Handles a run of fields that carries no count: ChainGoesOn reads one word and decides whether
 * the chain continues, and ChainField then converts and writes that same stored word, so each
 * ChainField call needs a ChainGoesOn that has just returned true.
 */
#include "reshape/record_writer.hpp"

#include "formats/n1_records.hpp"

namespace reshape {

void RecordWriter::StopChain() const {
  toolkit::QuickEnd(text.status_column(), text.status_row(), "Unexpected error in Flavor 13",
                    text.Where());
}

bool RecordWriter::ChainGoesOn(const formats::FieldAt& next) {
  chain_word = text.ReadWord();
  if (next.field.role == formats::Field::Ref) {
    if (chain_word.empty()) StopChain();
    return true;
  }
  if (chain_word.empty()) StopChain();
  if (chain_word == "REM") {
    text.SkipLine();
    closed_by = {};
    return false;
  }
  if (formats::n1::kVariant.FindByKeyword(chain_word) != nullptr) {
    // The keyword is already consumed from the text, so it is kept here.
    closed_by = chain_word;
    return false;
  }
  return true;
}

std::int32_t RecordWriter::ChainField(const formats::FieldAt& at) {
  const std::int32_t v = text.ToLong(chain_word);
  out.WriteLong(at.field.role == formats::Field::Ref ? table.Translate(v, text) : v);
  return v;
}

}  // namespace reshape
