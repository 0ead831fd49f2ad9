#include "compare/diff_output.hpp"

#include <algorithm>
#include <map>

#include "fields/number_format.hpp"

namespace compare {
namespace {

// Lines fetched from each object per pass over it: the text of a pass
// stays a few megabytes however much differs.
constexpr std::size_t kLinesPerPass = 8192;
// The text is handed on in pieces of about this size, not a pass at once.
constexpr std::size_t kWriteFrom = std::size_t{1} << 16;

constexpr std::string_view kBold = "\x1b[1m";
constexpr std::string_view kCyan = "\x1b[36m";
constexpr std::string_view kRed = "\x1b[31m";
constexpr std::string_view kGreen = "\x1b[32m";
constexpr std::string_view kReset = "\x1b[m";

// A line of the output: a hunk's heading, or a record's line with its mark.
struct Shown {
  char mark;  // '@', ' ', '-', '+'
  bool from_new;
  std::uint32_t index;  // the record, or for '@' the section
};

// The steps that differ and the context around them, hunk by hunk, each
// line handed to `show`.
template <typename Show>
void ShownLines(const std::vector<Step>& steps, std::uint32_t section, int context, Show&& show) {
  const auto n = static_cast<std::int64_t>(steps.size());
  const std::int64_t u = std::max(0, context);
  std::int64_t k = 0;
  while (k < n) {
    while (k < n && steps[k].kind == Step::Kind::Same)
      ++k;
    if (k == n) return;
    // A hunk from u steps before this change to u steps after the last
    // change that is no more than 2u steps of context after the one before.
    const std::int64_t begin = std::max<std::int64_t>(0, k - u);
    std::int64_t last = k;
    for (std::int64_t same = 0, m = k + 1; m < n; ++m) {
      if (steps[m].kind != Step::Kind::Same) {
        last = m;
        same = 0;
      } else if (++same > 2 * u) {
        break;
      }
    }
    const std::int64_t end = std::min(n, last + u + 1);
    show({'@', false, section});
    for (std::int64_t m = begin; m < end;) {
      if (steps[m].kind == Step::Kind::Same) {
        show({' ', true, steps[m].new_index});
        ++m;
        continue;
      }
      // A stretch of differing steps: its old lines, then its new ones.
      std::int64_t stop = m;
      while (stop < end && steps[stop].kind != Step::Kind::Same)
        ++stop;
      for (std::int64_t x = m; x < stop; ++x) {
        if (steps[x].kind != Step::Kind::New) show({'-', false, steps[x].old_index});
      }
      for (std::int64_t x = m; x < stop; ++x) {
        if (steps[x].kind != Step::Kind::Old) show({'+', true, steps[x].new_index});
      }
      m = stop;
    }
    k = end;
  }
}

// The lines of one side's records among `shown`, fetched in one pass.
class Fetched {
 public:
  Fetched(const Side& side, std::span<const Shown> shown, bool from_new) {
    for (const Shown& s : shown) {
      if (s.mark != '@' && s.from_new == from_new) wanted_.push_back(s.index);
    }
    std::sort(wanted_.begin(), wanted_.end());
    wanted_.erase(std::unique(wanted_.begin(), wanted_.end()), wanted_.end());
    if (!wanted_.empty()) lines_ = RecordLines(side.bytes, side.name, *side.records, wanted_);
  }
  const std::string& Line(std::uint32_t index) const {
    return lines_[static_cast<std::size_t>(std::lower_bound(wanted_.begin(), wanted_.end(), index) -
                                           wanted_.begin())];
  }

 private:
  std::vector<std::uint32_t> wanted_;
  std::vector<std::string> lines_;
};

void Colored(std::string& out, bool color, std::string_view code, std::string_view text) {
  if (color) out.append(code);
  out.append(text);
  if (color) out.append(kReset);
  out.push_back('\n');
}

}  // namespace

void WriteComparison(const Side& old_side, const Side& new_side, const ObjectMatch& match,
                     const DiffOptions& options, const Write& write) {
  if (!match.Differ()) return;
  // Counted first, so that the list is made to its size once.
  std::size_t count = 0;
  for (std::uint32_t s = 0; s < match.sections.size(); ++s)
    ShownLines(match.sections[s], s, options.context, [&](const Shown&) { ++count; });
  std::vector<Shown> shown;
  shown.reserve(count);
  for (std::uint32_t s = 0; s < match.sections.size(); ++s)
    ShownLines(match.sections[s], s, options.context,
               [&](const Shown& line) { shown.push_back(line); });
  const auto sections = Sections(new_side.records->variant);
  std::string out;
  Colored(out, options.color, kBold, "--- " + old_side.label);
  Colored(out, options.color, kBold, "+++ " + new_side.label);
  for (std::size_t at = 0; at < shown.size(); at += kLinesPerPass) {
    const auto part = std::span(shown).subspan(at, std::min(kLinesPerPass, shown.size() - at));
    const Fetched old_lines(old_side, part, false);
    const Fetched new_lines(new_side, part, true);
    for (const Shown& s : part) {
      if (s.mark == '@') {
        Colored(out, options.color, kCyan, "@@ " + std::string(sections[s.index].name) + " @@");
        continue;
      }
      const std::string& line = (s.from_new ? new_lines : old_lines).Line(s.index);
      if (s.mark == ' ') {
        out.push_back(' ');
        out.append(line);
        out.push_back('\n');
        continue;
      }
      if (options.color) out.append(s.mark == '-' ? kRed : kGreen);
      out.push_back(s.mark);
      out.append(line);
      if (options.color) out.append(kReset);
      out.push_back('\n');
      if (out.size() >= kWriteFrom) {
        write(out);
        out.clear();
      }
    }
    // A pass is out before the next one reads the objects again.
    write(out);
    out.clear();
  }
}

std::string StatText(const ObjectRecords& old_object, const ObjectRecords& new_object,
                     const ObjectMatch& match) {
  struct Counts {
    std::int64_t changed = 0, moved = 0, added = 0, removed = 0;
  };
  std::map<std::string, Counts> by_kind;
  Counts total;
  for (const auto& steps : match.sections) {
    for (const Step& step : steps) {
      const bool old_side = step.kind != Step::Kind::New;
      const ObjectRecords& o = old_side ? old_object : new_object;
      const Record& r = o.records[old_side ? step.old_index : step.new_index];
      Counts& c = by_kind[o.keywords[r.kind]];
      std::int64_t Counts::*what = nullptr;
      switch (step.kind) {
        case Step::Kind::Same:
          break;
        case Step::Kind::Changed:
          what = &Counts::changed;
          break;
        case Step::Kind::Old:
          // A pair is counted once, from its old record.
          what = !step.paired ? &Counts::removed : step.moved ? &Counts::moved : &Counts::changed;
          break;
        case Step::Kind::New:
          if (!step.paired) what = &Counts::added;
          break;
      }
      if (what == nullptr) continue;
      ++(c.*what);
      ++(total.*what);
    }
  }
  std::string text;
  auto row = [&](std::string_view name, const Counts& c) {
    text.append(name);
    text.append(name.size() < 6 ? 6 - name.size() : 1, ' ');
    for (const std::int64_t v : {c.changed, c.moved, c.added, c.removed})
      toolkit::AppendNumber(text, v, 9);
    text.push_back('\n');
  };
  text.append("kind    changed    moved    added  removed\n");
  for (const auto& [kind, c] : by_kind) {
    if (c.changed + c.moved + c.added + c.removed != 0) row(kind, c);
  }
  row("total", total);
  return text;
}

}  // namespace compare
