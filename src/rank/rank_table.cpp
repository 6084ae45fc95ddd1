#include "rank/rank_table.h"

#include <cstdint>
#include <cstring>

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

// A text of up to three bytes as one number that holds its length and its
// bytes, so that two such texts are equal exactly when their numbers are.
// Longer texts equal no key and get a number no key has.
constexpr std::uint32_t kNoKey = 0xFFFFFFFF;

constexpr std::uint32_t packed(const char* bytes, std::size_t length) {
  if (length > 3) return kNoKey;
  std::uint32_t value = static_cast<std::uint32_t>(length) << 24;
  for (std::size_t i = 0; i < length; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) << (16 - 8 * i);
  }
  return value;
}

// A key as the decimal text it is compared as: "0" to "200", no sign, no
// leading zero.
constexpr std::uint32_t key_text(int key) {
  char digits[3]{};
  std::size_t length = key >= 100 ? 3 : key >= 10 ? 2 : 1;
  for (std::size_t i = length; i-- > 0; key /= 10) digits[i] = static_cast<char>('0' + key % 10);
  return packed(digits, length);
}

// The keys in the order they are compared, "200" down to "0", each with the
// line of the table that holds its title.
struct Keys {
  std::uint32_t text[kRankKeyCount];
  std::uint8_t range[kRankKeyCount];
};

constexpr Keys make_keys() {
  Keys keys{};
  std::size_t at = 0;
  for (std::size_t range = 0; range < kRankRangeCount; ++range) {
    for (int key = kRankRanges[range].highest; key >= kRankRanges[range].lowest; --key) {
      keys.text[at] = key_text(key);
      keys.range[at++] = static_cast<std::uint8_t>(range);
    }
  }
  return keys;
}

constexpr Keys kKeys = make_keys();

}  // namespace

void rank_lookup(const Text& points, Text& current_rank, Where where) {
  std::uint32_t text = packed(reinterpret_cast<const char*>(points.data()), points.size());
  // Every key is compared, with no early exit; the keys are distinct, so at
  // most one of them matches.  A match is only noted (with one match at most
  // the marks need only be combined, so the compiler compares several keys
  // at once), and the title is copied after the last comparison.
  std::uint32_t matched = 0;  // 1 + the matching key's place, or 0
  for (std::uint32_t k = 0; k < kRankKeyCount; ++k) {
    matched |= text == kKeys.text[k] ? k + 1 : 0;
  }
  if (matched != 0) current_rank = text_of(kRankRanges[kKeys.range[matched - 1]].title, where);
}
