#include "rank/rank_table.h"

// keys (both ends included)   title
constexpr RankRange kRankRanges[kRankRangeCount] = {
    {200, 200, "35 Star General ***********************************"},
    {196, 199, "34 Star General **********************************"},
    {193, 195, "33 Star General *********************************"},
    {188, 192, "32 Star General ********************************"},
    {184, 187, "31 Star General *******************************"},
    {180, 183, "30 Star General ******************************"},
    {176, 179, "29 Star General *****************************"},
    {172, 175, "28 Star General ****************************"},
    {168, 171, "27 Star General ***************************"},
    {164, 167, "26 Star General **************************"},
    {160, 163, "25 Star General *************************"},
    {156, 159, "24 Star General ************************"},
    {152, 155, "23 Star General ***********************"},
    {148, 151, "22 Star General **********************"},
    {144, 147, "21 Star General *********************"},
    {140, 143, "20 Star General ********************"},
    {136, 139, "19 Star General *******************"},
    {132, 135, "18 Star General ******************"},
    {128, 131, "17 Star General *****************"},
    {124, 127, "16 Star General ****************"},
    {120, 123, "15 Star General ***************"},
    {116, 119, "14 Star General **************"},
    {112, 115, "13 Star General *************"},
    {108, 111, "12 Star General ************"},
    {104, 107, "11 Star General ***********"},
    {100, 103, "10 Star General **********"},
    {96, 99, "9 Star General *********"},
    {92, 95, "8 Star General ********"},
    {88, 91, "7 Star General *******"},
    {84, 87, "6 Star General ******"},
    {80, 83, "5 Star General *****"},
    {76, 79, "General ****"},
    {72, 75, "Lieutenant General ***"},
    {68, 71, "Major General **"},
    {64, 67, "Brigadier General *"},
    {60, 63, "Colonel"},
    {56, 59, "Lieutenant Colonel"},
    {52, 55, "Major"},
    {48, 51, "Captain"},
    {44, 47, "First Lieutenant"},
    {40, 43, "Second Lieutenant"},
    {36, 39, "Sergeant Major"},
    {32, 35, "Master Sergeant"},
    {28, 31, "Sergeant First Class"},
    {24, 27, "Staff Sergeant"},
    {20, 23, "Sergeant"},
    {16, 19, "Corporal"},
    {12, 15, "Lance Corporal"},
    {8, 11, "Private First Class"},
    {4, 7, "Private"},
    {0, 3, "Civilian"},
};

namespace {

constexpr int kNoKey = -1;

// The key that `points` is the decimal text of, or kNoKey.  A key's text is
// its value in decimal with no sign, no leading zero, no space and no point,
// so a text is some key's text exactly when it is one to three digits that
// do not start with 0 (but for "0" itself), and then it is the text of its
// value alone: " 50", "050", "+50" and "50.0" are no key's text.
int key_written_as(const Text& points) {
  std::size_t length = points.size();
  if (length == 0 || length > 3 || (points[0] == '0' && length > 1)) return kNoKey;
  int key = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (points[i] < '0' || points[i] > '9') return kNoKey;
    key = key * 10 + (points[i] - '0');
  }
  return key;
}

}  // namespace

// Every line of the table is compared, highest keys first, with no early
// exit; the keys are distinct, so at most one line holds the points' key.
void rank_lookup(const Text& points, Text& current_rank, Where where) {
  int key = key_written_as(points);
  for (const RankRange& range : kRankRanges) {
    if (key >= range.lowest && key <= range.highest) current_rank = text_of(range.title, where);
  }
}
