#include "shapeobj/program_info.hpp"

namespace shapeobj {

// Plain ASCII lines that fit 80 columns; the options column and the status
// column line up with the standard options that toolkit::HelpText adds.
const toolkit::ProgramInfo kProgramInfo{
    .name = "shapeobj",
    .purpose = "Takes an N1 3DO object into a 3D editor as Wavefront OBJ, and back.",
    .usage =
        "shapeobj [-o <obj file>] <3do file>\n"
        "shapeobj --apply [-d <folder>] <obj file>",
    .description =
        "Reads <3do file>, an N1 object, and writes it as an OBJ file in the current\n"
        "folder, named after it with .obj (tracks/car.3do gives car.obj): one v line\n"
        "per vertex in the order of vertex.def, one face per F01 and F02 polygon,\n"
        "grouped as F01 and F02, and comments that name each vertex and flavor by its\n"
        "ID. OBJ is y up: OBJ x = x, OBJ y = z (the height), OBJ z = -y, so the\n"
        "object stands upright in the editor.\n"
        "With --apply, in a folder where \"unshape <3do file>\" wrote vertex.def and\n"
        "flavor.def, the coordinates of the OBJ's vertices are written into the V01\n"
        "and V02 lines of vertex.def, rounded to whole numbers; every other byte of\n"
        "vertex.def stays. The OBJ must keep the number and order of the vertices\n"
        "and every face as it was written: otherwise nothing is changed and the\n"
        "message names the flavor and the line. Then \"reshape <3do file>\" builds the\n"
        "object.\n"
        "With -o -, the OBJ text goes to standard output and the summary line to\n"
        "standard error (a file named - is ./-).",
    .options =
        "  -o <obj file>\n"
        "               write the OBJ file to this file instead (- for standard\n"
        "               output)\n"
        "  --apply      take the vertices of <obj file> back into vertex.def\n"
        "  -d <folder>  with --apply: read flavor.def and vertex.def from <folder>,\n"
        "               and write vertex.def there, instead of the current folder, as\n"
        "               unshape -d and reshape -d take it",
    .exit_status =
        "  0            the OBJ file (or vertex.def) was written\n"
        "  1            a file cannot be read or written, is not an N1 object, or the\n"
        "               OBJ does not match the definition files\n"
        "  2            wrong command line",
    .files =
        "  <name>.obj   the OBJ file, in the current folder, for <name>.3do\n"
        "  vertex.def   --apply: the V01 and V02 lines take the OBJ's coordinates\n"
        "  flavor.def   --apply: read, to check the OBJ's faces",
    .examples =
        "shapeobj car.3do\n"
        "shapeobj --apply car.obj",
    .own_options = true,
    .flags = kShapeobjFlags,
    .value_options = kShapeobjValueOptions,
};

}  // namespace shapeobj
