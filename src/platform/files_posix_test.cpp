// DOS names onto the host's file system: exact first, then ignoring case.
#include "platform/posix_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>

#include "support/fault_host_calls.h"
#include "support/scratch_dir.h"

namespace {

using platform::Failure;

// The separator stays in `rest`, and `from_root` is not derived from it, so a name with a leading
// separator needs true passed as well. Nothing checks the size: `path` has room for 1023 bytes and
// the NUL. The drive stays 0.
platform::DosName dos_name(const std::string& rest, bool from_root = false) {
  platform::DosName name;
  name.from_root = from_root;
  name.length = static_cast<std::uint16_t>(rest.size());
  std::memcpy(name.path, rest.data(), rest.size());
  name.path[rest.size()] = '\0';
  return name;
}

class PosixFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fault::reset();
    // Several names differ only in case, so the scratch directory must lie on a file system that
    // tells upper from lower case; elsewhere they would fall together into one file.
    for (const char* file : {"lower.txt", "Mixed.Txt", "case.txt", "CASE.txt", "Case.TXT",
                             "Both.txt", "BOTH.TXT", "sub/inner.txt", "Texts/a.ans"}) {
      // The range up to the first slash gives the directory, "sub" for "sub/inner.txt", so one
      // level is made and it exists before the file is written.
      if (std::strchr(file, '/') != nullptr)
        dir_.make_dir(std::string(file, std::strchr(file, '/')));
      dir_.write(file, "x\r\n");
    }
  }

  scratch::Dir dir_;
};

TEST_F(PosixFilesTest, LiteralSpellingForTheHost) {
  struct Case {
    platform::DosName name;
    std::string host;
  };
  // Spelling only: none of these names has to exist. Separators become slashes, letters keep their
  // case, and an empty name becomes the current directory.
  const Case kCases[] = {
      {dos_name("\\BBS\\X", true), "/BBS/X"},
      {dos_name("/bbs/x", true), "/bbs/x"},
      {dos_name("out\\News.ans"), "out/News.ans"},
      {dos_name("X"), "X"},
      {dos_name(""), "."},
      // Code page 437 in UTF-8: ü, ß, a box corner.
      {dos_name("\\\x81"
                "ber\\\xe1\xc9",
                true),
       "/\xc3\xbc"
       "ber/\xc3\x9f\xe2\x95\x94"},
  };
  for (const Case& c : kCases) {
    platform::posix::HostPath host;
    platform::posix::literal_host_path(c.name, &host);
    EXPECT_EQ(std::string(host.path), c.host);
    // The length counts UTF-8 bytes without the NUL and can exceed that of the DOS name: the last
    // case goes from 8 bytes to 12, as two characters take two bytes each and the box corner takes
    // three.
    EXPECT_EQ(host.length, c.host.size());
  }
}

TEST_F(PosixFilesTest, LookupIgnoringCase) {
  struct Case {
    std::string name;
    Failure failure;
    std::string host;
  };
  // The byte-wise rule makes the choice independent of the order in which the host lists entries.
  // For "cAsE.tXt" the candidates are case.txt, CASE.txt and Case.TXT; 'A' (0x41) sorts before 'a'
  // (0x61), so CASE.txt wins. Doubled and trailing separators vanish from the result, and a file
  // used as a directory counts as a missing path.
  const Case kCases[] = {
      {"lower.txt", Failure::none, "lower.txt"},
      {"LOWER.TXT", Failure::none, "lower.txt"},
      {"mixed.TXT", Failure::none, "Mixed.Txt"},
      // Several case-variants and no exact one: the byte-wise smallest.
      {"CASE.TXT", Failure::none, "CASE.txt"},
      {"cAsE.tXt", Failure::none, "CASE.txt"},
      // The exact name wins over its variants.
      {"Both.txt", Failure::none, "Both.txt"},
      {"BOTH.TXT", Failure::none, "BOTH.TXT"},
      {"both.txt", Failure::none, "BOTH.TXT"},
      {"SUB\\INNER.TXT", Failure::none, "sub/inner.txt"},
      {"sub/INNER.txt", Failure::none, "sub/inner.txt"},
      {"sub\\\\inner.txt", Failure::none, "sub/inner.txt"},
      {".\\SUB\\..\\LOWER.TXT", Failure::none, "./sub/../lower.txt"},
      {"TEXTS\\", Failure::none, "Texts"},
      {"TEXTS\\A.ANS", Failure::none, "Texts/a.ans"},
      {"", Failure::none, "."},
      // Missing: the host path keeps the last part as written.
      {"missing.txt", Failure::file_not_found, "missing.txt"},
      {"SUB\\New.Ans", Failure::file_not_found, "sub/New.Ans"},
      {"NODIR\\X.TXT", Failure::path_not_found, ""},
      {"LOWER.TXT\\X", Failure::path_not_found, ""},
      {"lower.txt\\x", Failure::path_not_found, ""},
      {"missing\\", Failure::path_not_found, ""},
      {"LOWER.TXT\\", Failure::path_not_found, ""},
  };
  // The names are relative and have no drive, so they are looked up from the process's current
  // directory.
  scratch::WorkingDirectory here(dir_.path());
  for (const Case& c : kCases) {
    platform::posix::HostPath host;
    EXPECT_EQ(platform::posix::find_ignoring_case(dos_name(c.name), &host), c.failure) << c.name;
    // An empty `host` marks a case where a directory is missing; there the failure alone is
    // checked, not the path.
    if (!c.host.empty()) {
      EXPECT_EQ(std::string(host.path), c.host) << c.name;
    }
  }
}

// The scratch directory named from the root, every letter a capital: every
// directory of the path is found ignoring case.
TEST_F(PosixFilesTest, DirectoriesFromTheRootIgnoringCase) {
  std::string upper = dir_.path() + "/SUB/INNER.TXT";
  // The cast to unsigned char keeps toupper defined for bytes above 0x7F, which may be negative as
  // plain char.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::string backslashed = upper;
  for (char& c : backslashed) c = c == '/' ? '\\' : c;
  for (const std::string& name : {upper, backslashed}) {
    platform::posix::HostPath host;
    EXPECT_EQ(platform::posix::find_ignoring_case(dos_name(name, true), &host), Failure::none);
    EXPECT_EQ(std::string(host.path), dir_.at("sub/inner.txt"));
  }
}

TEST_F(PosixFilesTest, TheExactNameCostsOneOpenAndNoDirectoryListing) {
  scratch::WorkingDirectory here(dir_.path());
  platform::Handle handle;
  // Starts as the opposite of the expected answer, so the check below also proves that the open
  // set it.
  bool device = true;
  ASSERT_EQ(platform::open_for_reading(dos_name("lower.txt"), &handle, &device), Failure::none);
  EXPECT_FALSE(device);
  EXPECT_EQ(fault::calls(fault::Op::open), 1);
  EXPECT_EQ(fault::calls(fault::Op::stat), 1);  // the fstat that refuses a directory
  // A listing is needed just for the search ignoring case, which an exact match must not start.
  EXPECT_EQ(fault::calls(fault::Op::dir), 0);
  EXPECT_EQ(platform::close_file(handle), Failure::none);
}

TEST_F(PosixFilesTest, AnotherCaseListsTheDirectoryOnce) {
  scratch::WorkingDirectory here(dir_.path());
  platform::Handle handle;
  bool device = true;
  ASSERT_EQ(platform::open_for_reading(dos_name("LOWER.TXT"), &handle, &device), Failure::none);
  EXPECT_EQ(fault::calls(fault::Op::open), 2);  // as written, then as found
  // The number of calls grows with the entries in the directory, so it is not pinned to an exact
  // value.
  EXPECT_GT(fault::calls(fault::Op::dir), 0);
  char byte = 0;
  std::size_t got = 0;
  EXPECT_EQ(platform::read_block(handle, &byte, 1, &got), Failure::none);
  EXPECT_EQ(got, 1u);
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(platform::close_file(handle), Failure::none);
}

TEST_F(PosixFilesTest, AFailingDirectoryListingIsReported) {
  scratch::WorkingDirectory here(dir_.path());
  platform::posix::HostPath host;
  // Opening the directory is the first counted call. readdir returns null both at the end and on
  // an error, so a lost error would make LOWER.TXT look merely missing and give file_not_found.
  fault::fail(fault::Op::dir, 2, EIO);  // the first readdir
  EXPECT_EQ(platform::posix::find_ignoring_case(dos_name("LOWER.TXT"), &host),
            Failure::device_fault);
}

TEST_F(PosixFilesTest, ADeviceOpensAsACharacterDevice) {
  platform::Handle handle;
  bool device = false;
  ASSERT_EQ(platform::open_for_reading(dos_name("\\DEV\\NULL", true), &handle, &device),
            Failure::none);
  EXPECT_TRUE(device);
  // Starts nonzero so that the 0 must come from the read: the null device reports its end at once,
  // as success with no bytes.
  std::size_t got = 1;
  char buffer[4];
  EXPECT_EQ(platform::read_block(handle, buffer, sizeof buffer, &got), Failure::none);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(platform::close_file(handle), Failure::none);
}

TEST_F(PosixFilesTest, OnlyDriveCExists) {
  EXPECT_TRUE(platform::drive_exists('C'));
  // With C as the one drive, a resolved name on this host carries either 'C' or 0 as its drive.
  for (char letter : {'A', 'B', 'D', 'Z'}) EXPECT_FALSE(platform::drive_exists(letter));
}

TEST_F(PosixFilesTest, TheErrnoTable) {
  struct Case {
    int error;
    Failure failure;
  };
  // Several error numbers may share one failure. Unlisted ones give `other`, and so does 0, so
  // failure_of never turns a failed call into success here. ENOMEDIUM and EMEDIUMTYPE are Linux
  // error numbers.
  const Case kCases[] = {
      {ENOENT, Failure::file_not_found},
      {ENOTDIR, Failure::path_not_found},
      {EACCES, Failure::access_denied},
      {EISDIR, Failure::access_denied},
      {EAGAIN, Failure::sharing_violation},
      {EMFILE, Failure::too_many_open},
      {ENFILE, Failure::too_many_open},
      {EROFS, Failure::write_protected},
      {ENOSPC, Failure::disk_full},
      {EIO, Failure::device_fault},
      {ENXIO, Failure::no_such_unit},
      {ENOMEDIUM, Failure::not_ready},
      {EMEDIUMTYPE, Failure::media_unrecognised},
      {ENAMETOOLONG, Failure::name_too_long},
      {EBADF, Failure::other},
      {0, Failure::other},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(platform::posix::failure_of(c.error), c.failure) << c.error;
}

}  // namespace
