#include "bulletin/bulletin_art.h"

// The logo: the game's title in block letters of double lines, lit from the
// top left: the strokes facing the light in the bright colour, those in the
// shade in the plain one, white on row 1, cyan on row 2 and blue on row 3.
// Gaps are spaces, never cursor-forward sequences, so the rows paint the same
// on terminals that wrap at once and on those that wrap at the next
// printable byte.  Each row ends with a reset colour (black background).  As
// drawn, columns 1 to 78 of each row:
//
// |    ║       ║   ╔═══════╗   ╔═══════╗   ╔═╗     ║   ╔═══════╗   ║    ╔══╝     |
// |    ╚══╗ ╔══╝   ╠═══════╣   ╠═════╦═╝   ║ ╚══╗  ║   ║       ║   ╠════╣        |
// |       ╚═╝      ║       ║   ║     ╚═╗   ║    ╚══╝   ╚═══════╝   ║    ╚══╗     |
//
constexpr std::string_view kLogoRow1Art =
    "    \x1b[0;1m\xBA       \x1b[0m\xBA   \x1b[1m\xC9\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\x1b[0m\xBB   \x1b[1m\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\x1b[0m\xBB"
    "   \x1b[1m\xC9\xCD\x1b[0m\xBB     \xBA   \x1b[1m\xC9\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\x1b[0m\xBB   \x1b[1m\xBA    \x1b[0m\xC9\xCD\xCD\xBC     ";

constexpr std::string_view kLogoRow2 =
    "  "
    "    \x1b[0;1;36m\xC8\xCD\xCD\xBB \x1b[0;36m\xC9\xCD\xCD\xBC   \x1b[1m"
    "\xCC\x1b[0;36m\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xB9   \x1b[1m\xCC\x1b[0;36m"
    "\xCD\xCD\xCD\xCD\xCD\xCB\xCD\xBC   \x1b[1m\xBA \x1b[0;36m\xC8\xCD\xCD"
    "\xBB  \xBA   \x1b[1m\xBA       \x1b[0;36m\xBA   \x1b[1m\xCC\xCD\xCD\xCD"
    "\xCD\x1b[0;36m\xB9        ";

constexpr std::string_view kLogoRow3 =
    "  "
    "       \x1b[0;1;34m\xC8\x1b[0;34m\xCD\xBC      \x1b[1m\xBA       \x1b[0;"
    "34m\xBA   \x1b[1m\xBA     \x1b[0;34m\xC8\xCD\xBB   \x1b[1m\xBA    \x1b[0"
    ";34m\xC8\xCD\xCD\xBC   \x1b[1m\xC8\x1b[0;34m\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xBC   \x1b[1m\xBA    \x1b[0;34m\xC8\xCD\xCD\xBB     ";

// Between the brackets of the caption row, blinking bright red.
constexpr std::string_view kCaptionNotice = " Only the ten best make it onto this board ";

// The credits row, bright blue on grey.
constexpr std::string_view kCredit =
    "Bulletin Generator by the varnok10 authors - good luck, callers";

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
static_assert(visible_columns(kCredit) == 63 && kCredit.substr(0, 22) == "Bulletin Generator by ");
