/*
 * Builds and throws the FatalStop behind each kind of stop. The file stops that rely on errno pass
 * through ThrowWithSystemReason, which has ReasonLine put the error into words, and then through
 * ThrowFileStop, which attaches the lines and throws. They must be called straight after the
 * failed call, because errno is shared and a later library call may overwrite it. A stop with a
 * reason of its own skips errno and goes directly to ThrowFileStop.
 */
#include "stop/fatal.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace toolkit {
namespace {

// What the system's error means for a file, in a few plain words.
std::string Reason(int error) {
  // std::errc has the values of the errno macros, so the cast lets the cases be named portably.
  switch (static_cast<std::errc>(error)) {
    case std::errc::no_such_file_or_directory:
      return "no such file";
    case std::errc::permission_denied:
    case std::errc::operation_not_permitted:
      return "permission denied";
    case std::errc::is_a_directory:
      return "a folder, not a file";
    case std::errc::not_a_directory:
      return "a part of its path is not a folder";
    case std::errc::too_many_symbolic_link_levels:
      return "a link that is not followed";
    case std::errc::read_only_file_system:
      return "the file system is read-only";
    case std::errc::no_space_on_device:
      return "no room left on the disk";
    case std::errc::filename_too_long:
      return "the name is too long";
    case std::errc::file_exists:
      return "the name is taken";
    case std::errc::text_file_busy:
    case std::errc::device_or_resource_busy:
      return "the file is busy";
    case std::errc::too_many_files_open:
    case std::errc::too_many_files_open_in_system:
      return "too many files open";
    case std::errc::file_too_large:
      return "larger than the system allows";
    case std::errc::io_error:
      return "the disk could not be read or written";
    default: {
      // Any other reason in the system's own words, as a line goes on.
      std::string text = std::strerror(error);
      // The text follows "<name>: ", so "Invalid argument" becomes "invalid argument". The cast to
      // unsigned char is needed because tolower is undefined for a negative char other than EOF.
      if (!text.empty())
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
      return text;
    }
  }
}

[[noreturn]] void ThrowFileStop(FatalStop::Kind kind, std::string name, std::string reason,
                                std::vector<std::string> lines) {
  FatalStop stop(kind, std::move(name));
  // The reason goes ahead of the caller's lines, and an empty one adds no blank line.
  if (!reason.empty()) stop.add_line(std::move(reason));
  for (auto& line : lines)
    stop.add_line(std::move(line));
  throw stop;
}

// The stop of a failed call, with the reason errno holds right after it.
[[noreturn]] void ThrowWithSystemReason(FatalStop::Kind kind, std::string name,
                                        std::vector<std::string> lines) {
  // errno is copied before any string is built, since an allocation may change it.
  const int error = errno;
  // The reason is made while name still holds its text; the next statement moves it away.
  std::string reason = ReasonLine(name, error);
  ThrowFileStop(kind, std::move(name), std::move(reason), std::move(lines));
}

}  // namespace

std::string ReasonLine(std::string_view name, int error) {
  // An empty name is tested before the error, so it gets its line even when errno is 0.
  if (name.empty()) return "An empty name names no file";
  if (error == 0) return {};
  std::string line(name);
  return line.append(": ").append(Reason(error));
}

void StopRun(std::string message, Location where) {
  throw FatalStop(FatalStop::Kind::Conversion, std::move(message), std::move(where));
}

void StopRun(std::string message, Location where, std::vector<std::string> lines) {
  FatalStop stop(FatalStop::Kind::Conversion, std::move(message), std::move(where));
  for (auto& line : lines)
    stop.add_line(std::move(line));
  throw stop;
}

void StopCantOpen(std::string name) {
  ThrowWithSystemReason(FatalStop::Kind::CantOpen, std::move(name), {});
}

void StopCantOpen(std::string name, std::vector<std::string> lines) {
  ThrowWithSystemReason(FatalStop::Kind::CantOpen, std::move(name), std::move(lines));
}

void StopCantWrite(std::string name) {
  ThrowWithSystemReason(FatalStop::Kind::CantWrite, std::move(name), {});
}

void StopCantOpenBecause(std::string name, std::string_view reason) {
  // The line copies name first, because name itself is moved into the stop below.
  std::string line = name + ": ";
  line.append(reason);
  ThrowFileStop(FatalStop::Kind::CantOpen, std::move(name), std::move(line), {});
}

void StopWithUsage(std::string usage) {
  // The usage line travels as the message, and this kind makes ExitStatus give 2.
  throw FatalStop(FatalStop::Kind::CommandLine, std::move(usage));
}

}  // namespace toolkit
