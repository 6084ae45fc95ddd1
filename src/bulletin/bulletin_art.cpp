#include "bulletin/bulletin_art.h"

// The logo: the game's title in block letters, lit from the top left.  The
// strokes facing the light are double lines in the bright colour, those in
// the shade single lines in the plain one: white on row 1, cyan on row 2,
// blue on row 3.  Longer gaps inside a row are cursor-forward sequences; the
// margins of rows 2 and 3 are spaces, since the two spaces that open them
// leave the cursor on the last column of the row above, where a cursor
// forward would not wrap.  Each row ends with a reset colour (black
// background).  As drawn, columns 1 to 78 of each row:
//
// |     ╦       ┬   ╔═══════╕   ╔══════╕    ╔═╗     ┬   ╔═══════╕   ╦    ╔══     |
// |     ╚═╗   ┌─┘   ╠═══════╡   ╠═════╤╛    ║ ╚═╗   │   ║       │   ╠════╩╕      |
// |       ╙───┘     ╩       ┴   ╩     ┴     ╩   ╙───┘   ╙───────┘   ╩     ┴      |
//
constexpr std::string_view kLogoRow1Art =
    "\x1b[5C\x1b[0;1m\xCB\x1b[7C\x1b[0m\xC2   \x1b[1m\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\x1b[0m\xB8   \x1b[1m\xC9\xCD\xCD\xCD\xCD\xCD\xCD\x1b[0m\xB8    "
    "\x1b[1m\xC9\xCD\xBB\x1b[5C\x1b[0m\xC2   \x1b[1m\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\x1b[0m\xB8   \x1b[1m\xCB    \xC9\xCD\xCD\x1b[0m     ";

constexpr std::string_view kLogoRow2 =
    "       \x1b[0;1;36m\xC8\xCD\xBB   \x1b[0;36m\xDA\xC4\xD9   "
    "\x1b[1m\xCC\xCD\xCD\xCD\xCD\xCD\xCD\xCD\x1b[0;36m\xB5   "
    "\x1b[1m\xCC\xCD\xCD\xCD\xCD\xCD\x1b[0;36m\xD1\xBE    \x1b[1m\xBA \xC8\xCD\xBB   "
    "\x1b[0;36m\xB3   \x1b[1m\xBA\x1b[7C\x1b[0;36m\xB3   "
    "\x1b[1m\xCC\xCD\xCD\xCD\xCD\xCA\x1b[0;36m\xB8      ";

constexpr std::string_view kLogoRow3 =
    "         \x1b[0;34m\xD3\xC4\xC4\xC4\xD9\x1b[5C\x1b[1m\xCA\x1b[7C"
    "\x1b[0;34m\xC1   \x1b[1m\xCA\x1b[5C\x1b[0;34m\xC1\x1b[5C\x1b[1m\xCA   "
    "\x1b[0;34m\xD3\xC4\xC4\xC4\xD9   \xD3\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9   "
    "\x1b[1m\xCA\x1b[5C\x1b[0;34m\xC1      ";

// Between the brackets of the caption row, blinking bright red.
constexpr std::string_view kCaptionNotice = " Only the ten best make it onto this board ";

// The credits row, bright blue on grey.
constexpr std::string_view kCredit = "Bulletin Generator by the varnok10 authors - good luck, callers";

namespace {

// The last colour change of `row` begins with a reset.
constexpr bool ends_with_a_reset(std::string_view row) {
  std::size_t last = row.rfind("\x1b[");
  return last != std::string_view::npos && row.substr(last, 3) == "\x1b[0";
}

}  // namespace

static_assert(visible_columns(kLogoRow1Art) == 78);
static_assert(visible_columns(kLogoRow2) == 80 && kLogoRow2.substr(0, 2) == "  ");
static_assert(visible_columns(kLogoRow3) == 80 && kLogoRow3.substr(0, 2) == "  ");
static_assert(ends_with_a_reset(kLogoRow1Art) && ends_with_a_reset(kLogoRow2) &&
              ends_with_a_reset(kLogoRow3));
static_assert(visible_columns(kCaptionNotice) == 43);
static_assert(visible_columns(kCredit) == 63 &&
              kCredit.substr(0, 22) == "Bulletin Generator by ");
