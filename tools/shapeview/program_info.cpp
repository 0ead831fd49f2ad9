#include "shapeview/program_info.hpp"

namespace shapeview {

// Every text is plain ASCII and fits 80 columns; the options column and the
// status column line up with the standard options that HelpText adds.

const toolkit::ProgramInfo kProgramInfo{
    .name = "shapeview",
    .purpose = "Draws an N1 3DO object as an SVG picture, seen from above and from the side.",
    .usage = "shapeview [-o <svg file>] <3do file> [<3do file>]",
    .description =
        "Reads <3do file>, an N1 object, and writes a picture of it into the current\n"
        "folder, named after it with .svg (tracks/car.3do gives car.svg): its\n"
        "polygons (the F01 and F02 flavors) seen from above (x, y) and from the side\n"
        "(x, z), each view with a scale bar in the file's own units and the bounding\n"
        "box; vertices that no edge reaches are dots. Any web browser shows it.\n"
        "The side view of a flat object (a track) draws z at 2, 5, 10, ... times\n"
        "the scale of x, says so under the view and gives z a scale bar of its own.\n"
        "With two objects both are drawn on the same axes, the first faint and the\n"
        "second strong, to compare a track before and after trackfit, or an object\n"
        "before and after an edit; the picture is named after the second.\n"
        "\"-\" reads an object from standard input; its picture then needs -o.\n"
        "A summary goes to standard output: the record counts by kind, the bounding\n"
        "box of each object and, with two objects, the ratios of their extents in x,\n"
        "y and z. With -o -, the picture goes to standard output instead and the\n"
        "summary to standard error (a file named - is ./-).",
    .options =
        "  -o <svg file>\n"
        "               write the picture to this file instead (- for standard\n"
        "               output)",
    .exit_status =
        "  0            the picture was written\n"
        "  1            a file cannot be read or written, or is not an N1 object\n"
        "  2            wrong command line",
    .files = "  <name>.svg   the picture, in the current folder, for <name>.3do",
    .examples =
        "shapeview car.3do\n"
        "shapeview -o compare.svg old.3do new.3do",
    .own_options = true,
    .value_options = toolkit::kOutputOption,
    .conversion = false,
};

}  // namespace shapeview
