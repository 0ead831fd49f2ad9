#include "toolkit/fatal.hpp"
#include "unshape/conversion.hpp"

namespace unshape {

// Not converted yet: N2 objects are recognised and refused.
void ProcessN2File(Conversion&) {
  toolkit::QuickEnd(0, 0, "N2 3DO files are not supported yet");
}

}  // namespace unshape
