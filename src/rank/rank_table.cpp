#include "rank/rank_table.h"

#include <cstdint>
#include <cstring>

// keys (both ends included)   title
constinit const RankRange kRankRanges[kRankRangeCount] = {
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
    { 96,  99, "9 Star General *********"},
    { 92,  95, "8 Star General ********"},
    { 88,  91, "7 Star General *******"},
    { 84,  87, "6 Star General ******"},
    { 80,  83, "5 Star General *****"},
    { 76,  79, "General ****"},
    { 72,  75, "Lieutenant General ***"},
    { 68,  71, "Major General **"},
    { 64,  67, "Brigadier General *"},
    { 60,  63, "Colonel"},
    { 56,  59, "Lieutenant Colonel"},
    { 52,  55, "Major"},
    { 48,  51, "Captain"},
    { 44,  47, "First Lieutenant"},
    { 40,  43, "Second Lieutenant"},
    { 36,  39, "Sergeant Major"},
    { 32,  35, "Master Sergeant"},
    { 28,  31, "Sergeant First Class"},
    { 24,  27, "Staff Sergeant"},
    { 20,  23, "Sergeant"},
    { 16,  19, "Corporal"},
    { 12,  15, "Lance Corporal"},
    {  8,  11, "Private First Class"},
    {  4,   7, "Private"},
    {  0,   3, "Civilian"},
};

namespace {

// A key as the decimal text it is compared as: "0" to "200", no sign, no
// leading zero.
struct KeyText {
  char bytes[3];
  std::uint8_t length;
};

constexpr KeyText key_text(int key) {
  KeyText text{};
  char reversed[3]{};
  do {
    reversed[text.length++] = static_cast<char>('0' + key % 10);
    key /= 10;
  } while (key != 0);
  for (std::uint8_t i = 0; i < text.length; ++i) text.bytes[i] = reversed[text.length - 1 - i];
  return text;
}

struct KeyTexts {
  KeyText key[kRankKeyCount];
};

constexpr KeyTexts make_key_texts() {
  KeyTexts texts{};
  for (int key = 0; key < static_cast<int>(kRankKeyCount); ++key) texts.key[key] = key_text(key);
  return texts;
}

constexpr KeyTexts kKeyTexts = make_key_texts();

bool equals_key(const Text& points, int key) {
  const KeyText& text = kKeyTexts.key[key];
  return points.size() == text.length && std::memcmp(points.data(), text.bytes, text.length) == 0;
}

// The one key that the points text can equal: the number that its one to
// three decimal digits spell; -1 when it spells none of 0 to 200.
int candidate_key(const Text& points) {
  if (points.empty() || points.size() > 3) return -1;
  int value = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i] < '0' || points[i] > '9') return -1;
    value = value * 10 + (points[i] - '0');
  }
  return value < static_cast<int>(kRankKeyCount) ? value : -1;
}

}  // namespace

void rank_lookup(const Text& points, Text& current_rank, Where where) {
  // The keys are distinct decimal texts, so only the key whose number the
  // text spells can equal it: comparing that one key gives what comparing
  // every key from "200" down to "0" gives ("050" spells 50, but is not "50").
  int key = candidate_key(points);
  if (key < 0 || !equals_key(points, key)) return;
  for (const RankRange& range : kRankRanges) {
    if (key >= range.lowest && key <= range.highest) {
      current_rank = text_of(range.title, where);
      return;
    }
  }
}
