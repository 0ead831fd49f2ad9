/*
 * Compares two objects and turns the result into printed text and an exit status. Run has the
 * words parsed into Options, tells a call by hand from one by git by the number of names, and
 * passes two Object values to Compare, which reads the files, settles the variant, reads and
 * matches the records and prints one of three forms. An Object is filled in a fixed order: name
 * and absent in Run, then file, then records in Compare. A toolkit::FatalStop thrown on the way is
 * caught here, reported on standard error and turned into status 2.
 */
#include "shapediff/driver.hpp"

#include <charconv>
#include <cstdlib>
#include <optional>

#include "compare/diff_output.hpp"
#include "compare/object_match.hpp"
#include "compare/object_records.hpp"
#include "console/stop_report.hpp"
#include "files/files.hpp"
#include "platform/terminal.hpp"
#include "stop/fatal.hpp"

namespace shapediff {
namespace {

constexpr std::string_view kNoFile = "/dev/null";  // git's name for the side of an added file

// The whole text must be a number that fits an int and is not negative. "3" gives 3; "3x" fails
// because end stops at the x, "-1" because v is below 0, and "99999999999" because from_chars
// reports it out of range. from_chars skips no leading space and takes no plus sign, so "+3" fails
// too.
int Number(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 0) {
    toolkit::StopWithUsage("The context must be a number of records: " + std::string(text) + "\n" +
                           std::string(kUsage));
  }
  return v;
}

// There is no return after the last call, so this relies on StopWithUsage never coming back.
Options::Color ColorWhen(std::string_view when) {
  if (when == "auto") return Options::Color::Auto;
  if (when == "always") return Options::Color::Always;
  if (when == "never") return Options::Color::Never;
  toolkit::StopWithUsage("--color takes auto, always or never: " + std::string(when) + "\n" +
                         std::string(kUsage));
}

void Complain(std::string_view text) {
  std::string line = "shapediff: ";
  line.append(text);
  line.push_back('\n');
  toolkit::platform::WriteText(stderr, line);
}

// The report of a stop on standard error: the message as unshape gives it,
// with the file it came from and where in it.
void ReportTrouble(const toolkit::FatalStop& stop, const std::string& name) {
  std::string text;
  switch (stop.kind()) {
    case toolkit::FatalStop::Kind::CantOpen:
      text = "Can't open file: " + stop.message();
      break;
    case toolkit::FatalStop::Kind::CantWrite:
      text = "Can't write file: " + stop.message();
      break;
    case toolkit::FatalStop::Kind::CommandLine:
      // Printed without the "shapediff: " prefix that Complain adds, and the return leaves out the
      // position and the extra lines appended below.
      toolkit::platform::WriteText(
          stderr, "Syntax error:\n" + stop.message() + "\n" + toolkit::TryHelpLine("shapediff"));
      return;
    // With the name car.3do, the message "car.3do is short" stays as it is and "bad record"
    // becomes "car.3do: bad record". The space in the test keeps a message about car.3do2 from
    // passing as one about car.3do.
    case toolkit::FatalStop::Kind::Conversion:
      // A message that begins with the file's name names it already.
      text = name.empty() || stop.message().starts_with(name + " ") ? stop.message()
                                                                    : name + ": " + stop.message();
      break;
  }
  if (!stop.where().empty()) text += "\n" + stop.where().Text();
  for (const auto& line : stop.lines())
    text += "\n" + line;
  Complain(text);
}

// One object: its bytes and its records.
struct Object {
  std::string name;
  std::optional<toolkit::FileText> file;
  std::optional<compare::ObjectRecords> records;
  bool absent = false;  // git's /dev/null

  // For an object that is not absent, file must be filled before this is called, since an empty
  // optional may not be dereferenced. The span points into the text that file owns, so it is valid
  // only as long as the Object keeps it.
  std::span<const std::uint8_t> bytes() const {
    return absent ? std::span<const std::uint8_t>() : file->bytes();
  }
};

int Compare(toolkit::Screen& screen, const Options& options, Object& old_object, Object& new_object,
            const std::string& old_label, const std::string& new_label, bool for_git) {
  for (Object* o : {&old_object, &new_object}) {
    if (!o->absent) o->file.emplace(toolkit::ReadInputFileText(o->name));
  }
  // Beyond this point at least one object has bytes, which the choice of the variant below depends
  // on.
  if (old_object.absent && new_object.absent) return 0;
  // The old object decides the variant unless it is absent; then the new one does, and the test
  // for two variants is skipped because there is only one to go by.
  const compare::Variant variant =
      compare::DetectVariant((old_object.absent ? new_object : old_object).bytes());
  if (!old_object.absent && !new_object.absent &&
      compare::DetectVariant(new_object.bytes()) != variant) {
    Complain(old_object.name + " is an " + std::string(compare::VariantName(variant)) +
             " object and " + new_object.name + " an " +
             std::string(compare::VariantName(compare::DetectVariant(new_object.bytes()))) +
             " object: only objects of one variant can be compared");
    return 2;
  }
  for (Object* o : {&old_object, &new_object}) {
    // Caught for each object separately so that the report can name the file; the handler in Run
    // no longer knows which one was being read. An absent side gets an empty set of records of the
    // other side's variant, so the matching below needs no special case.
    try {
      o->records =
          o->absent ? compare::NoRecords(variant) : compare::ReadRecords(o->bytes(), o->name);
    } catch (const toolkit::FatalStop& stop) {
      ReportTrouble(stop, o->name);
      return 2;
    }
  }
  const compare::ObjectMatch match =
      compare::MatchObjects(*old_object.records, *new_object.records);
  const bool differ = match.Differ();
  // By default git takes a nonzero status from an external diff command as a failure and stops, so
  // a difference counts as 0 for it. Trouble still returns 2 in both kinds of call.
  const int status = for_git ? 0 : differ ? 1 : 0;
  if (!differ) return status;
  if (options.brief) {
    screen.Print("Objects " + old_object.name + " and " + new_object.name + " differ\n");
    return status;
  }
  if (options.stat) {
    screen.Print(compare::StatText(*old_object.records, *new_object.records, match));
    return status;
  }
  compare::DiffOptions diff;
  diff.context = options.context;
  diff.color = UsesColor(options.color, screen.IsTerminal(), std::getenv("NO_COLOR"));
  const compare::Side old_side{old_label, old_object.bytes(), old_object.name,
                               &*old_object.records};
  const compare::Side new_side{new_label, new_object.bytes(), new_object.name,
                               &*new_object.records};
  try {
    // Each piece is flushed as soon as it is printed, so if a stop comes partway, the output so
    // far is out before the report goes to standard error.
    compare::WriteComparison(old_side, new_side, match, diff, [&](std::string_view text) {
      screen.Print(text);
      screen.Flush();
    });
  } catch (const toolkit::FatalStop& stop) {
    ReportTrouble(stop, "");
    return 2;
  }
  return status;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& names, const toolkit::GivenOptions& given) {
  Options options;
  options.brief = given.Has("-q") || given.Has("--brief");
  options.stat = given.Has("--stat");
  // The later name overwrites the earlier: "-U 0 --unified=3" gives 3 records. Both values are
  // still checked, so "-U x --unified=3" stops.
  for (const std::string_view context : {"-U", "--unified"}) {
    const std::string value = given.Value(context, "");
    if (!value.empty()) options.context = Number(value);
  }
  const std::string when = given.Value("--color", "");
  if (!when.empty()) options.color = ColorWhen(when);
  options.names = names;
  const std::size_t n = options.names.size();
  if (n != 2 && n != 7 && n != 9) toolkit::StopWithUsage(std::string(kUsage));
  return options;
}

bool UsesColor(Options::Color color, bool terminal, const char* no_color) {
  switch (color) {
    case Options::Color::Always:
      return true;
    case Options::Color::Never:
      return false;
    case Options::Color::Auto:
      break;
  }
  return terminal && (no_color == nullptr || *no_color == '\0');
}

int Run(toolkit::Screen& screen, const std::vector<std::string>& names,
        const toolkit::GivenOptions& given) {
  Object old_object, new_object;
  try {
    const Options options = ParseOptions(names, given);
    // Hides the parameter of the same name. It refers into options, which lives until the end of
    // the try block and so outlasts both calls of Compare.
    const auto& names = options.names;
    if (names.size() != 2) {
      // git's external diff: path, old file, old hash, old mode, new file,
      // new hash, new mode (and, for a rename, the new path and a message).
      const std::string& path = names[0];
      // Seven words end at names[6], so names[7] may be read only when there are nine. A rename
      // from car.3do to van.3do is then labelled a/car.3do and b/van.3do, while the bytes come
      // from the files in names[1] and names[4].
      const std::string& new_path = names.size() == 9 ? names[7] : path;
      old_object.name = names[1];
      new_object.name = names[4];
      old_object.absent = old_object.name == kNoFile;
      new_object.absent = new_object.name == kNoFile;
      return Compare(screen, options, old_object, new_object,
                     old_object.absent ? std::string(kNoFile) : "a/" + path,
                     new_object.absent ? std::string(kNoFile) : "b/" + new_path, true);
    }
    old_object.name = names[0];
    new_object.name = names[1];
    // Compare reads the two inputs one after the other, and the first read would leave nothing for
    // the second.
    if (old_object.name == toolkit::kStandardInput && new_object.name == toolkit::kStandardInput) {
      Complain("standard input (-) can be read only once");
      return 2;
    }
    // One file by two names holds the same records, whatever it holds.
    if (toolkit::SameFile(old_object.name, new_object.name)) return 0;
    return Compare(screen, options, old_object, new_object, old_object.name, new_object.name,
                   false);
  } catch (const toolkit::FatalStop& stop) {
    // A file that cannot be read: not yet known which one when the message
    // names it.
    ReportTrouble(stop, "");
    return 2;
  }
}

}  // namespace shapediff
