#include "toolkit/fatal.hpp"
#include "unshape/conversion.hpp"

namespace unshape {

// Not converted yet: GP objects are recognised and refused.
void ProcessGPFile(Conversion&) {
  toolkit::QuickEnd(0, 0, "GP 3DO files are not supported yet");
}

}  // namespace unshape
