/*
 * Turns an object's bytes into a model whose fields are already scaled, then writes that model
 * back out as bytes. Scaling happens during the read, through the scaler handed to the reader, so
 * the build step takes the finished model and uses the shrink factor only to work out its write
 * options. The model also answers for its written size and for what is kept without rescaling.
 */
#include "rescale/scaled_object.hpp"

#include "binary/binary_reader.hpp"
#include "readers/n1_header_check.hpp"
#include "readers/n1_object_reader.hpp"
#include "readers/record_printer.hpp"
#include "scaling/scaling.hpp"
#include "writers/n1_writer.hpp"

namespace rescale {

n1object::N1Object ReadScaledObject(toolkit::StepEvents& steps,
                                    std::span<const std::uint8_t> object, const std::string& name,
                                    Factors factors) {
  // The header check comes first, so the object reader starts only once this check has returned.
  readers::CheckN1HeaderReadable(toolkit::BinaryReader(object), name);
  const readers::FieldScaler scaler{toolkit::ExactFactor(factors.shrink),
                                    toolkit::ExactFactor(factors.elevation), name};
  // A name must read back from the text as the word it is, an empty one
  // too, as trackfit's text would be read.
  return readers::ReadN1ObjectModel(steps, object,
                                    {&scaler, readers::FileNames::MustReadBackWhole});
}

std::vector<std::uint8_t> BuildScaledObject(toolkit::StepEvents& steps,
                                            const n1object::N1Object& model,
                                            const BuildInput& input, ids::IdTable& table,
                                            toolkit::BinaryWriter out) {
  writers::N1WriteOptions options;
  options.lengthened = Lengthened(input.marked, input.factors.shrink);
  const writers::DefinitionNames names{"flavor.def of " + input.name,
                                       "vertex.def of " + input.name};
  writers::WriteN1Object(steps, out, model, names, table, options);
  return std::move(out.Bytes());
}

std::size_t BuildRoom(const n1object::N1Object& model) {
  return writers::N1ObjectSize(model);
}

std::string KeptWithoutRescaling(const n1object::N1Object& model) {
  const auto kinds = formats::n1::kVariant.kinds;
  std::vector<std::int64_t> counts(kinds.size());
  for (const n1object::Record& record : model.flavors.records) {
    // The index is the distance of the record's kind from the start of the kind table: the table's
    // fourth entry gives 3. An index outside the table is not counted.
    const auto i = static_cast<std::size_t>(record.kind - kinds.data());
    if (i < counts.size()) ++counts[i];
  }
  return KeptWithoutRescaling(counts);
}

}  // namespace rescale
