#pragma once
// Windows speaks UTF-16 in its wide API; the programs keep every name and
// text in UTF-8. These two conversions are the only crossing point, used by
// the Windows branches of the platform layer.
#ifdef _WIN32
#include <string>
#include <string_view>

namespace toolkit::platform {

std::wstring ToUtf16(std::string_view utf8);
std::string ToUtf8(std::wstring_view utf16);

}  // namespace toolkit::platform
#endif
