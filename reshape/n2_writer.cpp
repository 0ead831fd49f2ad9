#include "reshape/n2_writer.hpp"

#include "toolkit/fatal.hpp"

namespace reshape {

// Not built yet: N2 definition files are recognised and refused.
void ProcessN2File(toolkit::Screen&, toolkit::BinaryWriter&, toolkit::TextReader&,
                   toolkit::TextReader&, IdTable&) {
  toolkit::QuickEnd(0, 0, "N2 3DO files are not supported yet");
}

}  // namespace reshape
