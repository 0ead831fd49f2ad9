/*
 * Runs shapeobj from its command line: ParseOptions turns the arguments into an Options, and Run
 * picks the action from it. Writing loads a 3DO file, builds the whole OBJ text, writes it and
 * prints a summary. Applying works the other way: under a lock it streams an OBJ file through
 * ObjApply and replaces vertex.def only if a vertex moved. In both directions the checks come
 * before the write, and the note of what an interrupted run leaves behind is changed together with
 * the write.
 */
#include "shapeobj/driver.hpp"

#include <algorithm>

#include "binary/binary_reader.hpp"
#include "console/own_options.hpp"
#include "console/run_start.hpp"
#include "fields/number_format.hpp"
#include "files/files.hpp"
#include "files/made_folder.hpp"
#include "model/object_loader.hpp"
#include "platform/cleanup.hpp"
#include "readers/variant.hpp"
#include "shapeobj/apply.hpp"
#include "shapeobj/obj_faces.hpp"
#include "shapeobj/obj_writer.hpp"
#include "shapeobj/program_info.hpp"
#include "stop/fatal.hpp"

namespace shapeobj {
namespace {

// A view without a copy: `text` must outlive it.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Count(1, "vertex", "vertices") gives "1 vertex"; 0 takes the plural, "0 vertices".
std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  std::string s;
  toolkit::AppendNumber(s, static_cast<std::int64_t>(n), 0);
  return s.append(" ").append(n == 1 ? one : many);
}

// Only N1 vertex records carry coordinates that an OBJ file can hold.
void CheckVariant(std::span<const std::uint8_t> bytes, const std::string& name) {
  readers::StopUnlessN1(bytes, name, "written as OBJ");
}

int WriteObjFile(toolkit::Screen& screen, const Options& options) {
  const std::string output = options.output.empty() ? ObjName(options.input) : options.output;
  const bool to_standard_output = output == toolkit::kStandardOutput;
  // The OBJ text alone goes to standard output; the summary and any stop go
  // to standard error then.
  if (to_standard_output) screen.KeepOffStandardOutput();
  toolkit::SayWhatIsLeft(output, false);
  // Compared before the input is read, so the run stops with nothing written. Standard output is
  // no file that could be replaced.
  if (!to_standard_output &&
      (options.input == output || toolkit::SameFile(options.input, output))) {
    toolkit::StopRun("The OBJ file " + output + " would replace its own 3DO file");
  }
  const auto bytes = toolkit::ReadInput(options.input);
  // Ahead of LoadObject, so that an unsuitable variant is refused with the message for OBJ output.
  CheckVariant(bytes, options.input);
  const auto model = model::LoadObject(bytes, options.input);
  // The text is complete before the output is written: a stop while loading or building comes
  // before that.
  const std::string obj = WriteObj(model, options.input);
  {
    // Lives to the end of the block, so that the write and the changed note go together. Without
    // it an interruption between the two could report the wrong state of the output.
    const toolkit::platform::SignalsHeld held;
    toolkit::WriteNamedOutput(output, Bytes(obj));
    toolkit::SayWhatIsLeft(output, true);
  }
  // The faces of each kind, and the polygons that got none.
  const auto faces = FacePolygons(model);
  std::string summary = toolkit::NameOfOutput(output) + ": " +
                        Count(model.vertices.size(), "vertex", "vertices") + ", " +
                        Count(faces.size(), "face", "faces") + " (";
  for (const auto keyword : kGroups) {
    // Counts faces, not polygons: one without usable corners is missing from both numbers.
    const auto n = std::count_if(faces.begin(), faces.end(), [&](std::size_t i) {
      return model.polygon_flavors[i].keyword == keyword;
    });
    // An open bracket at the end means that this is the first group, which takes no comma. Six
    // faces may read "6 faces (F01 4, F02 2)".
    if (summary.back() != '(') summary += ", ";
    summary.append(keyword).append(" ");
    toolkit::AppendNumber(summary, n, 0);
  }
  summary += ")";
  // The faces are a selection of the polygons, so the difference cannot be negative: 10 polygons
  // with 9 faces add "1 polygon without a corner that has coordinates".
  if (faces.size() < model.PolygonCount()) {
    summary += ", " + Count(model.PolygonCount() - faces.size(), "polygon", "polygons") +
               " without a corner that has coordinates";
  }
  screen.Print(summary + "\n");
  return 0;
}

int ApplyObjFile(toolkit::Screen& screen, const Options& options) {
  // vertex.def is read, checked and replaced as one step: no other run of
  // the folder changes the definition files in between.
  const auto lock = toolkit::BeginRun(screen, options.input, {}, {options.folder},
                                      toolkit::DefinitionFiles::Read);
  const std::string vertex_path = toolkit::InFolder(options.folder, "vertex.def");
  // Asked before the OBJ is read, so that a file that cannot be replaced does not cost the whole
  // check first.
  toolkit::CheckCanBeReplaced(vertex_path);
  toolkit::platform::SayWhenInterrupted(vertex_path + " was left as it was");
  // The OBJ is opened first, so that a name that cannot be read stops the
  // run before the definition files are looked at; then it is read and
  // checked piece by piece.
  toolkit::InputPieces obj(options.input);
  std::string vertex = toolkit::ReadOwnText(vertex_path);
  std::string flavor = toolkit::ReadOwnText(toolkit::InFolder(options.folder, "flavor.def"));
  // Both texts are moved into the apply object and must not be used here afterwards.
  ObjApply apply(options.input, std::move(flavor), std::move(vertex), options.folder);
  obj.ReadEach([&](std::string_view piece) { apply.Read(piece); });
  // A mismatch stops the run inside this call, before anything is written.
  const Applied applied = apply.Finish();
  // The rewritten text is dropped and vertex.def is not touched.
  if (applied.moved == 0) {
    screen.Print(vertex_path + ": no vertex moved, the file is as it was\n");
    return 0;
  }
  {
    // Covers the replacement and the new message, so that an interruption does not say "left as it
    // was" about a file already replaced.
    const toolkit::platform::SignalsHeld held;
    toolkit::WriteOutput(vertex_path, Bytes(applied.vertex_text));
    toolkit::platform::SayWhenInterrupted(vertex_path + " was already in place");
  }
  // Ends as, for example, "3 of 120 vertices moved"; the noun follows the total, not the number
  // moved.
  std::string summary = vertex_path + ": ";
  toolkit::AppendNumber(summary, static_cast<std::int64_t>(applied.moved), 0);
  screen.Print(summary + " of " + Count(applied.vertices, "vertex", "vertices") + " moved\n");
  return 0;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  const auto given = toolkit::ReadOwnOptions(
      args, {.flags = kShapeobjFlags, .value_options = kShapeobjValueOptions}, kUsage);
  Options options;
  // Returns before the other checks, so that help and version need no file name.
  if (given.ask != toolkit::OwnOptions::Ask::Run) {
    options.action = given.ask == toolkit::OwnOptions::Ask::Help ? Options::Action::Help
                                                                 : Options::Action::Version;
    return options;
  }
  if (given.Has("--apply")) options.action = Options::Action::Apply;
  // Kept apart from options.output, where an absent -o and an empty name look the same.
  const bool output_given = given.output.has_value();
  options.output = given.output.value_or("");
  if (given.names.size() != 1) toolkit::StopWithUsage(std::string(kUsage));
  options.input = given.names[0];
  if (options.action == Options::Action::Apply && output_given) {
    toolkit::StopWithUsage("--apply writes vertex.def: it takes no -o\n" + std::string(kUsage));
  }
  options.folder = given.folder.value_or(".");
  // Asks given.folder, because options.folder has already been filled with ".".
  if (options.action == Options::Action::Write && given.folder) {
    toolkit::StopWithUsage(
        "-d names the folder of the definition files, which only --apply reads\n" +
        std::string(kUsage));
  }
  // Standard input has no name to give the OBJ file.
  if (options.action == Options::Action::Write && !output_given &&
      options.input == toolkit::kStandardInput) {
    toolkit::StopWithUsage("An OBJ file of standard input (-) needs a name: -o <obj file>\n" +
                           std::string(kUsage));
  }
  return options;
}

std::string ObjName(const std::string& object) {
  return toolkit::NameInCurrentFolder(object, ".obj");
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& args) {
  // Misuse stops the run here, before any file is opened.
  const Options options = ParseOptions(args);
  switch (options.action) {
    case Options::Action::Help:
      screen.Print(toolkit::HelpText(kProgramInfo));
      return 0;
    case Options::Action::Version:
      screen.Print(toolkit::VersionText(kProgramInfo));
      return 0;
    case Options::Action::Apply:
      return ApplyObjFile(screen, options);
    case Options::Action::Write:
      break;
  }
  return WriteObjFile(screen, options);
}

}  // namespace shapeobj
