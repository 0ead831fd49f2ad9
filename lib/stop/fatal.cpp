#include "stop/fatal.hpp"

namespace toolkit {

void QuickEnd(std::string message, Location where) {
  throw FatalStop(FatalStop::Kind::QuickEnd, std::move(message), std::move(where));
}

void QuickEnd(std::string message, Location where, std::vector<std::string> lines) {
  FatalStop stop(FatalStop::Kind::QuickEnd, std::move(message), std::move(where));
  for (auto& line : lines)
    stop.add_line(std::move(line));
  throw stop;
}

void FileError(std::string name) {
  throw FatalStop(FatalStop::Kind::FileError, std::move(name));
}

void FileError(std::string name, std::vector<std::string> lines) {
  FatalStop stop(FatalStop::Kind::FileError, std::move(name));
  for (auto& line : lines)
    stop.add_line(std::move(line));
  throw stop;
}

void WriteError(std::string name) {
  throw FatalStop(FatalStop::Kind::WriteError, std::move(name));
}

void SyntaxError(std::string usage) {
  throw FatalStop(FatalStop::Kind::Syntax, std::move(usage));
}

}  // namespace toolkit
