// The Windows layer's files: real files in a scratch directory, and the Win32
// error codes through the failure classification.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/platform.h"
#include "run/failure_classification.h"
#include "support/fault_win32.h"
#include "support/scratch_dir.h"

namespace {

// What the last open_for_writing reported about its handle.
bool written_device = false;

using platform::Failure;

class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { fault::reset(); }

  // The name of `file` in the scratch directory, from its drive's root.
  platform::DosName name_of(const std::string& file) const {
    // Splits the full path into the parts of a DosName: "C:\T\IN.TXT" gives drive 'C' and the path
    // "\T\IN.TXT". This relies on the scratch path starting with a drive letter and a colon; a
    // network path would be cut in the wrong place.
    std::string full = dir_.path() + "\\" + file;
    platform::DosName name;
    name.drive = full[0];
    name.from_root = true;
    std::string rest = full.substr(2);
    name.length = static_cast<std::uint16_t>(rest.size());
    // The extra byte copies the terminating NUL. The size is not checked, so the path behind the
    // drive must stay within 1023 bytes.
    std::memcpy(name.path, rest.c_str(), rest.size() + 1);
    return name;
  }

  scratch::Dir dir_;
};

// Leaves the drive at 0 and `from_root` false, so a text that starts at a root needs `from_root`
// set by the caller, as dos_name does. The text must fit in 1023 bytes.
platform::DosName device(const char* text) {
  platform::DosName name;
  name.length = static_cast<std::uint16_t>(std::strlen(text));
  std::memcpy(name.path, text, name.length + 1);
  return name;
}

TEST_F(Win32FilesTest, ReadsAFileInBlocks) {
  // 700 bytes make one full block of 512, a short one of 188, and then a read of 0 bytes with
  // success, which is how the end of the file is reported. The open spells the name in small
  // letters because Windows ignores case.
  dir_.write("IN.TXT", std::string(700, 'a'));
  platform::Handle handle;
  bool character_device = true;
  ASSERT_EQ(platform::open_for_reading(name_of("in.txt"), &handle, &character_device),
            Failure::none);
  EXPECT_FALSE(character_device);
  char buffer[512];
  std::size_t got = 0;
  EXPECT_EQ(platform::read_block(handle, buffer, 512, &got), Failure::none);
  EXPECT_EQ(got, 512u);
  EXPECT_EQ(platform::read_block(handle, buffer, 512, &got), Failure::none);
  EXPECT_EQ(got, 188u);
  EXPECT_EQ(platform::read_block(handle, buffer, 512, &got), Failure::none);
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(platform::close_file(handle), Failure::none);
}

TEST_F(Win32FilesTest, RefusedOpensOfRealFiles) {
  dir_.write("RO.TXT", "old");
  ASSERT_TRUE(SetFileAttributesA((dir_.path() + "\\RO.TXT").c_str(), FILE_ATTRIBUTE_READONLY));
  dir_.make_dir("SUB");
  dir_.write("HELD.TXT", "held");
  // Share mode 0 excludes other opens while this handle lives, for reading as well as for writing,
  // which is what the two HELD.TXT cases meet.
  HANDLE held = CreateFileA((dir_.path() + "\\HELD.TXT").c_str(), GENERIC_READ, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  struct Case {
    const char* file;
    bool writing;
    Failure failure;
  };
  // The same obstacle must give the same failure in both directions. RO.TXT appears for writing
  // alone, since the read-only attribute does not stop a reader.
  const Case kCases[] = {
      {"MISSING.TXT", false, Failure::file_not_found},
      {"MISSING.TXT", true, Failure::file_not_found},
      {"NOWHERE\\X.TXT", false, Failure::path_not_found},
      {"NOWHERE\\X.TXT", true, Failure::path_not_found},
      {"RO.TXT", true, Failure::access_denied},
      {"SUB", false, Failure::access_denied},
      {"SUB", true, Failure::access_denied},
      {"HELD.TXT", false, Failure::sharing_violation},
      {"HELD.TXT", true, Failure::sharing_violation},
  };
  for (const Case& c : kCases) {
    platform::Handle handle = 0;
    bool character_device;
    Failure failure = c.writing
                          ? platform::open_for_writing(name_of(c.file), &handle, &written_device)
                          : platform::open_for_reading(name_of(c.file), &handle, &character_device);
    EXPECT_EQ(failure, c.failure) << c.file << " writing " << c.writing;
    // Closes a handle from an open that should have failed, so that one wrong case does not leave
    // a file open for the cases after it.
    if (failure == Failure::none) platform::close_file(handle);
  }
  // The exclusive handle has to outlive the loop, or the sharing violations would not occur.
  CloseHandle(held);
}

TEST_F(Win32FilesTest, CreateWriteAndCut) {
  // create_file closes what it makes and returns no handle, so writing needs an open of its own.
  // The order is the one a caller follows for a missing file: create, open, write, close.
  ASSERT_EQ(platform::create_file(name_of("New.Txt")), Failure::none);
  DWORD attributes = GetFileAttributesA((dir_.path() + "\\New.Txt").c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_FALSE(attributes & FILE_ATTRIBUTE_READONLY);
  platform::Handle handle;
  ASSERT_EQ(platform::open_for_writing(name_of("NEW.TXT"), &handle, &written_device),
            Failure::none);
  EXPECT_FALSE(written_device);
  std::size_t stored = 0;
  EXPECT_EQ(platform::write_block(handle, "hello", 5, &stored), Failure::none);
  EXPECT_EQ(stored, 5u);
  EXPECT_EQ(platform::close_file(handle), Failure::none);
  // An existing file keeps its content until it is cut.
  ASSERT_EQ(platform::open_for_writing(name_of("new.txt"), &handle, &written_device),
            Failure::none);
  // Opening does not truncate, so without the cut "ab" would overwrite just the start of "hello"
  // and leave "abllo", 5 bytes instead of the 2 checked below.
  EXPECT_EQ(platform::truncate_file(handle), Failure::none);
  EXPECT_EQ(platform::write_block(handle, "ab", 2, &stored), Failure::none);
  EXPECT_EQ(platform::close_file(handle), Failure::none);
  WIN32_FILE_ATTRIBUTE_DATA data;
  // The size is asked by name after the close, so it is that of the finished file.
  ASSERT_TRUE(
      GetFileAttributesExA((dir_.path() + "\\New.Txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 2u);
}

TEST_F(Win32FilesTest, TheNullDeviceIsACharacterDevice) {
  for (const char* text : {"NUL", "nul", "\\NUL"}) {
    platform::DosName name = device(text);
    name.from_root = text[0] == '\\';
    platform::Handle handle;
    ASSERT_EQ(platform::open_for_writing(name, &handle, &written_device), Failure::none) << text;
    EXPECT_TRUE(written_device) << text;
    // A device that is no terminal has no mode to change, so raw mode must succeed on it without
    // effect.
    EXPECT_EQ(platform::set_raw_mode(handle), Failure::none) << text;
    std::size_t stored = 0;
    // The null device discards the byte but reports it as taken; a count of 0 here would look to a
    // caller like a medium that is full.
    EXPECT_EQ(platform::write_block(handle, "x", 1, &stored), Failure::none) << text;
    EXPECT_EQ(stored, 1u) << text;
    EXPECT_EQ(platform::close_file(handle), Failure::none) << text;
  }
}

TEST_F(Win32FilesTest, DeviceNamesWithTheirColon) {
  struct Case {
    const char* text;
    Failure failure;
  };
  const Case kCases[] = {
      {"KYBD:", Failure::no_such_unit},
      {"pipe:", Failure::no_such_unit},
      {"Kybd:anything", Failure::no_such_unit},
      // The console device, and this test has no console.
      {"SCRN:", Failure::no_such_unit},
      {"cons:", Failure::no_such_unit},
  };
  // Creating must fail just as opening does; otherwise a caller that creates what it could not
  // open might end up with a file named after the device.
  for (const Case& c : kCases) {
    platform::Handle handle = 0;
    bool character_device;
    EXPECT_EQ(platform::open_for_writing(device(c.text), &handle, &written_device), c.failure)
        << c.text;
    EXPECT_EQ(platform::create_file(device(c.text)), c.failure) << c.text;
    EXPECT_EQ(platform::open_for_reading(device(c.text), &handle, &character_device), c.failure)
        << c.text;
  }
  // Asked for nothing when the device does not exist here.
  fault::reset();
  platform::Handle handle;
  platform::open_for_writing(device("KYBD:"), &handle, &written_device);
  // The refusal comes from the name alone, before Win32 is asked to open anything.
  EXPECT_EQ(fault::calls(fault::Op::open), 0);
  // A name that only looks alike is a file name.
  dir_.write("KYBDX", "x");
  // Without the colon the letters KYBD mean nothing special, so this opens the file just written.
  EXPECT_EQ(platform::open_for_writing(name_of("KYBDX"), &handle, &written_device), Failure::none);
  platform::close_file(handle);
}

// Takes the drive apart from the text, so `text` must not begin with "X:". Pass 0 for a name
// without a drive. A first character that is either separator marks the name as rooted.
platform::DosName dos_name(char drive, const char* text) {
  platform::DosName name = device(text);
  name.drive = drive;
  name.from_root = text[0] == '\\' || text[0] == '/';
  return name;
}

// The full path each name is handed to Win32 as, from the current directory
// the host reports (a drive path or a network path).
TEST_F(Win32FilesTest, NamesAreJoinedToTheRealCurrentDirectory) {
  struct Case {
    const wchar_t* current;
    char drive;
    const char* name;
    const wchar_t* opened;
  };
  // A relative name is appended to the current directory, and ".." removes its last part. A rooted
  // name without a drive keeps just the drive or the share: from \\server\share\door, "\BBS\X.ANS"
  // becomes \\server\share\BBS\X.ANS. A name that brings its own server and share replaces both,
  // and a drive letter overrides a network directory. Slashes become backslashes.
  const Case kCases[] = {
      {L"\\\\server\\share\\door", 0, "VARNOK10.CFG", L"\\\\server\\share\\door\\VARNOK10.CFG"},
      {L"\\\\server\\share\\door", 0, "out/News.Ans", L"\\\\server\\share\\door\\out\\News.Ans"},
      {L"\\\\server\\share\\door", 0, "..\\X.ANS", L"\\\\server\\share\\X.ANS"},
      {L"\\\\server\\share\\door", 0, "\\BBS\\X.ANS", L"\\\\server\\share\\BBS\\X.ANS"},
      {L"\\\\server\\share\\door", 0, "\\\\other\\disk\\X.ANS", L"\\\\other\\disk\\X.ANS"},
      {L"\\\\server\\share\\door", 'C', "\\BBS\\X.ANS", L"C:\\BBS\\X.ANS"},
      {L"C:\\BBS\\DOOR", 0, "X.ANS", L"C:\\BBS\\DOOR\\X.ANS"},
      {L"C:\\BBS\\DOOR", 'C', "X.ANS", L"C:\\BBS\\DOOR\\X.ANS"},
      {L"C:\\BBS\\DOOR", 0, "/TOP/X.ANS", L"C:\\TOP\\X.ANS"},
      {L"C:\\", 0, "X.ANS", L"C:\\X.ANS"},
      {L"D:\\BBS", 0, "X.ANS", L"D:\\BBS\\X.ANS"},
      {L"D:\\BBS", 0, "\\X.ANS", L"D:\\X.ANS"},
      {L"\\\\?\\UNC\\server\\share\\door", 0, "\\X.ANS", L"\\\\?\\UNC\\server\\share\\X.ANS"},
      // Code page 437 bytes as the characters they are.
      {L"C:\\BBS", 0,
       "GR\x9a\xe1"
       "E-\x81.ANS",
       L"C:\\BBS\\GR\u00dc\u00df"
       "E-\u00fc.ANS"},
  };
  for (const Case& c : kCases) {
    fault::reset();
    fault::pretend_current_directory(c.current);
    // Bit 0 stands for A in a Win32 drive mask, so bits 2 and 3 make C and D exist, whatever
    // drives the machine really has.
    fault::pretend_drives((1u << 2) | (1u << 3));
    platform::Handle handle;
    bool character_device;
    platform::DosName name = dos_name(c.drive, c.name);
    // Whether the open succeeds does not matter, as most of these places need not exist. What
    // counts is the name that reached Win32, which is recorded either way; a success just has to
    // be closed.
    if (platform::open_for_reading(name, &handle, &character_device) == Failure::none) {
      platform::close_file(handle);
    }
    EXPECT_EQ(fault::last_file_name(), c.opened) << c.name;
  }
}

// A drive named with its letter and no root is relative to that drive's
// current directory, whatever the process's is.
TEST_F(Win32FilesTest, ADriveOfItsOwnKeepsItsCurrentDirectory) {
  fault::pretend_current_directory(L"\\\\server\\share\\door");
  platform::Handle handle;
  bool character_device;
  platform::open_for_reading(dos_name('C', "X.ANS"), &handle, &character_device);
  const std::wstring& opened = fault::last_file_name();
  // The real current directory of C differs between machines, so just the two ends are compared:
  // the first 3 characters, and the last 6, which hold "\X.ANS".
  EXPECT_EQ(opened.substr(0, 3), L"C:\\") << std::string(opened.begin(), opened.end());
  EXPECT_EQ(opened.substr(opened.size() - 6), L"\\X.ANS");
}

// Windows' device names without a colon name their device in any directory,
// with any extension; one that the machine does not have is no such unit.
TEST_F(Win32FilesTest, DeviceNamesWithoutTheirColon) {
  struct Case {
    char drive;
    const char* name;
    const wchar_t* opened;
  };
  // The directory, the extension and the drive fall away and the letters become capitals, so
  // "\BBS\Lpt9.TXT" on C opens as \\.\LPT9. The test expects no_such_unit, so it needs a machine
  // without these ports.
  const Case kCases[] = {
      {0, "PRN", L"\\\\.\\PRN"},
      {0, "prn.ans", L"\\\\.\\PRN"},
      {0, "LPT1", L"\\\\.\\LPT1"},
      {0, "LPT1.ANS", L"\\\\.\\LPT1"},
      {'C', "\\BBS\\Lpt9.TXT", L"\\\\.\\LPT9"},
      {0, "out\\COM9", L"\\\\.\\COM9"},
  };
  for (const Case& c : kCases) {
    fault::reset();
    platform::Handle handle;
    EXPECT_EQ(platform::open_for_writing(dos_name(c.drive, c.name), &handle, &written_device),
              Failure::no_such_unit)
        << c.name;
    // Read before the calls below, which may hand over names of their own and replace the recorded
    // one.
    EXPECT_EQ(fault::last_file_name(), c.opened) << c.name;
    EXPECT_EQ(platform::create_file(dos_name(c.drive, c.name)), Failure::no_such_unit) << c.name;
    bool character_device;
    EXPECT_EQ(platform::open_for_reading(dos_name(c.drive, c.name), &handle, &character_device),
              Failure::no_such_unit)
        << c.name;
  }
  // AUX is a port too, wherever the machine has it.
  platform::Handle handle;
  // A machine may or may not have this port, so the result is left unchecked and only the name
  // handed over is compared.
  if (platform::open_for_writing(dos_name(0, "aux.txt"), &handle, &written_device) ==
      Failure::none) {
    platform::close_file(handle);
  }
  EXPECT_EQ(fault::last_file_name(), L"\\\\.\\AUX");
}

// NUL is the null device in any directory, also one that does not exist.
TEST_F(Win32FilesTest, TheNullDeviceInDirectoriesThatDoNotExist) {
  for (const char* text : {"\\ANY\\DIR\\NUL", "\\ANY\\DIR\\nul.ans"}) {
    fault::reset();
    platform::Handle handle;
    ASSERT_EQ(platform::open_for_writing(dos_name('C', text), &handle, &written_device),
              Failure::none)
        << text;
    EXPECT_TRUE(written_device) << text;
    // The device path carries no directory, which is why a missing one cannot make the open fail.
    EXPECT_EQ(fault::last_file_name(), L"\\\\.\\NUL") << text;
    EXPECT_EQ(platform::close_file(handle), Failure::none) << text;
  }
}

// From MAX_PATH characters on, the full path goes over in the form that has
// no such limit.
TEST_F(Win32FilesTest, LongPathsTakeTheirLongForm) {
  const std::string part(100, 'p');
  const std::string name = part + "\\" + part + "\\" + part;  // 302 characters
  const std::wstring wide(part.begin(), part.end());
  const std::wstring tail = wide + L"\\" + wide + L"\\" + wide;
  struct Case {
    const wchar_t* current;
    std::wstring opened;
  };
  const Case kCases[] = {
      {L"C:\\BBS", L"\\\\?\\C:\\BBS\\" + tail},
      {L"\\\\server\\share", L"\\\\?\\UNC\\server\\share\\" + tail},
  };
  for (const Case& c : kCases) {
    fault::reset();
    fault::pretend_current_directory(c.current);
    platform::Handle handle;
    platform::open_for_writing(dos_name(0, name.c_str()), &handle, &written_device);
    EXPECT_EQ(fault::last_file_name(), c.opened);
  }
  // Just below the limit, the usual form.
  fault::reset();
  fault::pretend_current_directory(L"C:\\BBS");
  // Fills the path up to exactly one character below MAX_PATH (260). "C:\BBS\" takes 7 and the two
  // parts with their separators 202, so 259 - 7 - 202 = 50 letters remain for the last part.
  std::string shorter = part + "\\" + part + "\\" + std::string(MAX_PATH - 1 - 7 - 202, 'q');
  platform::Handle handle;
  platform::open_for_writing(dos_name(0, shorter.c_str()), &handle, &written_device);
  EXPECT_EQ(fault::last_file_name().size(), MAX_PATH - 1u);
  EXPECT_EQ(fault::last_file_name().substr(0, 7), L"C:\\BBS\\");
}

// The Win32 error codes, each as the host reports it on the operation, and the
// error number the run then reports.
TEST_F(Win32FilesTest, Win32ErrorsGiveTheirErrorNumbers) {
  dir_.write("F.TXT", "data");
  // A code is injected into one particular call, because the number depends on the operation as
  // well as on the code.
  enum class Step { open_read, open_write, create, read, write, close };
  struct Case {
    Step step;
    DWORD error;
    int number;
  };
  // The same code can give different numbers: ERROR_TOO_MANY_OPEN_FILES is 67 when opening for
  // writing but 53 when opening for reading. Different codes can also meet in one number, as the
  // two disk-full codes do in 61.
  const Case kCases[] = {
      {Step::open_read, ERROR_FILE_NOT_FOUND, 53},
      {Step::open_read, ERROR_PATH_NOT_FOUND, 76},
      {Step::open_write, ERROR_PATH_NOT_FOUND, 76},
      {Step::open_read, ERROR_SHARING_VIOLATION, 70},
      {Step::open_write, ERROR_SHARING_VIOLATION, 70},
      {Step::open_read, ERROR_LOCK_VIOLATION, 70},
      {Step::read, ERROR_LOCK_VIOLATION, 70},
      {Step::open_write, ERROR_WRITE_PROTECT, 70},
      {Step::write, ERROR_WRITE_PROTECT, 70},
      {Step::open_read, ERROR_ACCESS_DENIED, 75},
      {Step::open_write, ERROR_ACCESS_DENIED, 75},
      {Step::create, ERROR_ACCESS_DENIED, 75},
      {Step::open_read, ERROR_NOT_READY, 71},
      {Step::read, ERROR_NOT_READY, 71},
      {Step::open_read, ERROR_UNRECOGNIZED_MEDIA, 72},
      {Step::open_read, ERROR_BAD_UNIT, 68},
      {Step::open_write, ERROR_INVALID_DRIVE, 68},
      {Step::write, ERROR_HANDLE_DISK_FULL, 61},
      {Step::write, ERROR_DISK_FULL, 61},
      {Step::open_write, ERROR_TOO_MANY_OPEN_FILES, 67},
      {Step::open_read, ERROR_TOO_MANY_OPEN_FILES, 53},
      {Step::create, ERROR_CANNOT_MAKE, 67},
      {Step::create, ERROR_FILE_NOT_FOUND, 53},
      {Step::write, ERROR_OUT_OF_PAPER, 27},
      {Step::write, ERROR_WRITE_FAULT, 25},
      {Step::read, ERROR_READ_FAULT, 57},
      {Step::read, ERROR_CRC, 57},
      {Step::read, ERROR_GEN_FAILURE, 57},
      {Step::read, ERROR_INVALID_PARAMETER, 75},  // any other failure on a disk file
      {Step::close, ERROR_INVALID_PARAMETER, 75},
      {Step::open_write, ERROR_INVALID_HANDLE, 68},  // CON without a console
      {Step::open_read, ERROR_INVALID_NAME, 76},
      {Step::open_write, ERROR_INVALID_NAME, 76},
      {Step::create, ERROR_INVALID_NAME, 76},
      {Step::open_read, ERROR_BAD_PATHNAME, 76},
      {Step::open_read, ERROR_FILENAME_EXCED_RANGE, 64},
      {Step::open_write, ERROR_FILENAME_EXCED_RANGE, 64},
      {Step::create, ERROR_FILENAME_EXCED_RANGE, 64},
      {Step::open_read, ERROR_REM_NOT_LIST, 76},
      {Step::open_write, ERROR_NETWORK_ACCESS_DENIED, 75},
      {Step::open_read, ERROR_DELETE_PENDING, 75},
      {Step::open_read, ERROR_PIPE_BUSY, 70},
      {Step::write, 1295, 61},  // ERROR_DISK_QUOTA_EXCEEDED
  };
  for (const Case& c : kCases) {
    fault::reset();
    platform::Handle handle = 0;
    bool character_device = false;
    Failure failure = Failure::none;
    // Stands as it is for the read step, the one step that does not set its operation below.
    FileOperation operation = FileOperation::read;
    char buffer[16];
    std::size_t count = 0;
    switch (c.step) {
      case Step::open_read:
        operation = FileOperation::open_for_reading;
        fault::fail_with_win32_error(fault::Op::open, 1, c.error);
        failure = platform::open_for_reading(name_of("F.TXT"), &handle, &character_device);
        break;
      case Step::open_write:
        operation = FileOperation::open_for_writing;
        fault::fail_with_win32_error(fault::Op::open, 1, c.error);
        failure = platform::open_for_writing(name_of("F.TXT"), &handle, &written_device);
        break;
      case Step::create:
        operation = FileOperation::create;
        fault::fail_with_win32_error(fault::Op::create, 1, c.error);
        failure = platform::create_file(name_of("NEW.TXT"));
        break;
      case Step::read:
      case Step::close:
        // Reading and closing need a handle from a successful open, so the error is set up only
        // after it. ASSERT ends the test here, since the steps below would otherwise use a handle
        // that was never opened.
        ASSERT_EQ(platform::open_for_reading(name_of("F.TXT"), &handle, &character_device),
                  Failure::none);
        if (c.step == Step::read) {
          fault::fail_with_win32_error(fault::Op::read, 1, c.error);
          failure = platform::read_block(handle, buffer, sizeof buffer, &count);
          platform::close_file(handle);
        } else {
          operation = FileOperation::close;
          fault::fail_with_win32_error(fault::Op::close, 1, c.error);
          // No second close follows: the handle is gone even though the close reports a failure.
          failure = platform::close_file(handle);
        }
        break;
      case Step::write:
        operation = FileOperation::write;
        // Read cases earlier in the table have opened this same file, and a file read in a run is
        // refused for writing, so this open depends on that memory being cleared between cases.
        ASSERT_EQ(platform::open_for_writing(name_of("F.TXT"), &handle, &written_device),
                  Failure::none);
        fault::fail_with_win32_error(fault::Op::write, 1, c.error);
        failure = platform::write_block(handle, "x", 1, &count);
        platform::close_file(handle);
        break;
    }
    EXPECT_NE(failure, Failure::none) << c.error;
    // Follows the whole chain from Win32 code to Failure to error number. `character_device` is
    // false for F.TXT, so the numbers are those for a disk file; a write that meets
    // ERROR_DISK_FULL, for example, must end as 61.
    EXPECT_EQ(number_of(error_number_for(operation, failure, character_device)), c.number)
        << c.error;
  }
}

TEST_F(Win32FilesTest, NotReadyOnADeviceIs24) {
  // Set up before the open, but it waits for the first write, so the open below still succeeds.
  fault::fail_with_win32_error(fault::Op::write, 1, ERROR_NOT_READY);
  platform::Handle handle;
  platform::DosName name = device("NUL");
  ASSERT_EQ(platform::open_for_writing(name, &handle, &written_device), Failure::none);
  bool character_device = written_device;
  std::size_t stored;
  Failure failure = platform::write_block(handle, "x", 1, &stored);
  platform::close_file(handle);
  EXPECT_TRUE(character_device);
  // The device flag decides here: on a disk file the table above expects 71 for the same code.
  EXPECT_EQ(number_of(error_number_for(FileOperation::write, failure, character_device)), 24);
}

// What a handle is (GetFileType, then GetFileInformationByHandle for a disk
// file) must be known: a question that fails ends the open, and the handle
// is closed.
TEST_F(Win32FilesTest, AFailingQuestionAboutTheHandleEndsTheOpen) {
  dir_.write("F.TXT", "data");
  for (bool writing : {false, true}) {
    // The first question is GetFileType and the second GetFileInformationByHandle, so both are
    // made to fail in turn, for each direction of opening.
    for (int nth : {1, 2}) {
      fault::reset();
      fault::fail(fault::Op::stat, nth, EIO);
      platform::Handle handle;
      bool character_device = false;
      Failure failure =
          writing ? platform::open_for_writing(name_of("F.TXT"), &handle, &written_device)
                  : platform::open_for_reading(name_of("F.TXT"), &handle, &character_device);
      EXPECT_EQ(failure, Failure::device_fault) << writing << nth;
      // The failed open has to close its own handle, exactly once; the test gets none to close.
      EXPECT_EQ(fault::calls(fault::Op::close), 1) << writing << nth;
    }
  }
}

// A file opened for reading is refused for writing under any name.
TEST_F(Win32FilesTest, AFileReadIsNeverOpenedForWriting) {
  dir_.write("IN.TXT", "data");
  platform::Handle handle;
  bool character_device = false;
  ASSERT_EQ(platform::open_for_reading(name_of("IN.TXT"), &handle, &character_device),
            Failure::none);
  // Closing does not lift the refusal: the file stays remembered for the rest of the run.
  platform::close_file(handle);
  // The last spelling leads to the same file through a "." part, so comparing names as text would
  // not be enough to recognise it.
  for (const char* name : {"IN.TXT", "in.txt", ".\\IN.TXT"}) {
    EXPECT_EQ(platform::open_for_writing(name_of(name), &handle, &written_device),
              Failure::access_denied)
        << name;
  }
  // Starts a new run as far as the memory of files goes; the same open that was refused above must
  // now succeed.
  platform::forget_run_files();
  ASSERT_EQ(platform::open_for_writing(name_of("IN.TXT"), &handle, &written_device), Failure::none);
  platform::close_file(handle);
}

TEST_F(Win32FilesTest, TheTestsErrnoValuesMeanTheSameOnWindows) {
  dir_.write("F.TXT", "data");
  struct Case {
    int error;
    Failure failure;
  };
  // The fault helper takes errno values on Windows too. Each must come out as the same Failure
  // that the POSIX table gives it: EAGAIN as a sharing violation, for instance, and ENOTDIR as a
  // missing path.
  const Case kCases[] = {
      {ENOENT, Failure::file_not_found}, {ENOTDIR, Failure::path_not_found},
      {EACCES, Failure::access_denied},  {EAGAIN, Failure::sharing_violation},
      {EROFS, Failure::write_protected}, {EMFILE, Failure::too_many_open},
      {ENXIO, Failure::no_such_unit},    {EIO, Failure::device_fault},
  };
  for (const Case& c : kCases) {
    fault::reset();
    fault::fail(fault::Op::open, 1, c.error);
    platform::Handle handle;
    bool character_device;
    EXPECT_EQ(platform::open_for_reading(name_of("F.TXT"), &handle, &character_device), c.failure)
        << c.error;
  }
}

}  // namespace
