// DOS names resolved and tested before anything is opened.
#include "files/file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "support/exit_status.h"

namespace {

// The reset before each test lets ResolvingAsksTheHostNothing compare the call counts with zero.
class FileNameTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }
};

struct Resolved {
  char drive;  // 0: the name names no drive
  bool from_root;
  // What stands behind "X:", a leading separator included: "C:\BBS\X" gives "\BBS\X", "C:" alone
  // gives an empty path.
  std::string path;
};

TEST_F(FileNameTest, DrivesSeparatorsAndRelativeNames) {
  struct Case {
    std::string name;
    Resolved resolved;
  };
  // A drive does not imply the root: "C:X" has drive C but from_root false, while "C:\BBS\X" has
  // both. The literal with \x81 is split because a hex escape takes in every hex digit behind it,
  // and the b of "ber" is one.
  const Case kCases[] = {
      {"VARNOK10.CFG", {0, false, "VARNOK10.CFG"}},
      {"winners.zrv", {0, false, "winners.zrv"}},  // letters kept as written
      {"C:\\BBS\\X", {'C', true, "\\BBS\\X"}},
      {"c:\\bbs\\x", {'C', true, "\\bbs\\x"}},
      {"\\BBS\\X", {0, true, "\\BBS\\X"}},
      {"/bbs/x", {0, true, "/bbs/x"}},
      {"C:/bbs\\Text/", {'C', true, "/bbs\\Text/"}},
      {"C:X", {'C', false, "X"}},
      {"c:out\\NEWS.ANS", {'C', false, "out\\NEWS.ANS"}},
      {"C:", {'C', false, ""}},
      {"..\\up.txt", {0, false, "..\\up.txt"}},
      {"a b\\\x81"
       "ber.txt",
       {0, false,
        "a b\\\x81"
        "ber.txt"}},                 // spaces, bytes above 0x7F
      {"*\\x", {0, false, "*\\x"}},  // a wildcard before the last part
      {"d?r/name", {0, false, "d?r/name"}},
  };
  for (const Case& c : kCases) {
    platform::DosName name = resolve_file_name(text_of(c.name));
    // As int, a mismatch prints the drive as a number, so that 0 stays readable.
    EXPECT_EQ(int{name.drive}, int{c.resolved.drive}) << c.name;
    EXPECT_EQ(name.from_root, c.resolved.from_root) << c.name;
    EXPECT_EQ(std::string(name.view()), c.resolved.path) << c.name;
    // The path must also end in a NUL at its length, which the comparison through view() cannot
    // show.
    EXPECT_EQ(name.path[name.length], '\0') << c.name;
  }
}

TEST_F(FileNameTest, RefusedNames) {
  struct Case {
    std::string name;
    int error;
  };
  // The name with a NUL inside is built with its length, 3, since a plain literal would end at the
  // NUL. "1:X" has its colon in second place, so it passes the name rules and fails only as a
  // drive, with 68.
  const Case kCases[] = {
      {"", 52},
      {"A\x01"
       "B",
       64},
      {std::string("A\0B", 3), 64},
      {"A\x1f", 64},
      {"\t", 64},
      {"A\"B", 64},
      {"A+B", 64},
      {"A,B", 64},
      {"A;B", 64},
      {"A<B", 64},
      {"A=B", 64},
      {"A>B", 64},
      {"A[B", 64},
      {"A]B", 64},
      {"A|B", 64},
      {"AB:", 64},  // a colon elsewhere than second
      {":X", 64},
      {"C::X", 64},
      {"LPT1:", 64},       // a device name with its colon
      {"DIR\\*.CFG", 64},  // wildcards in the last part
      {"DIR/WIN?.ZRV", 64},
      {"*", 64},
      {"C:?", 64},
      {std::string(platform::kMaxNameLength + 1, 'n'), 64},
      {"D:X", 68},  // only drive C exists
      {"a:\\X", 68},
      {"Z:", 68},
      {"1:X", 68},
      {"D:X+", 64},  // the name rules come before the drive
  };
  for (const Case& c : kCases) {
    fault::reset();
    EXPECT_EQ(exit_status_of([&] { resolve_file_name(text_of(c.name)); }), c.error) << c.name;
  }
}

// The upper limit from inside: exactly kMaxNameLength bytes pass, and one more is error 64 in
// RefusedNames.
TEST_F(FileNameTest, TheLongestNameIsAccepted) {
  std::string longest(platform::kMaxNameLength, 'n');
  platform::DosName name = resolve_file_name(text_of(longest));
  EXPECT_EQ(name.length, platform::kMaxNameLength);
  // "C:" counts towards the limit but is not part of the resolved path, so the length is two less.
  longest = "C:" + std::string(platform::kMaxNameLength - 2, 'm');
  EXPECT_EQ(resolve_file_name(text_of(longest)).length, platform::kMaxNameLength - 2);
}

TEST_F(FileNameTest, ResolvingAsksTheHostNothing) {
  resolve_file_name(text_of("C:\\BBS\\X"));
  for (fault::Op op : {fault::Op::open, fault::Op::stat, fault::Op::dir}) {
    EXPECT_EQ(fault::calls(op), 0);
  }
}

}  // namespace
