// The whole run in this process, in a directory of real files, with host
// failures injected: every failing step, what the console shows, the exit
// status, and the bytes left in the bulletin file and the input files.
#include "run/bulletin_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/file_numbers.h"
#include "run/location.h"
#include "run/message_table.h"
#include "support/exit_status.h"
#include "support/open_handles.h"
#include "support/scratch_dir.h"
#include "text/text.h"
#include "text/text_store.h"

namespace {

using fault::Op;

const std::string kConfiguration = "Box\r\nout\\\r\nBULL.ANS\r\n(unused)\r\n";
const std::string kBulletin = "out/BULL.ANS";
const std::string kOld = "an old bulletin, longer than nothing";

std::string winners_file() {
  const char* kNames[] = {"Anna",  "Bert", "Carla", "Dieter", "Eva",
                          "Fritz", "Gabi", "Hans",  "Ilse",   "J\x94rg"};
  const char* kPoints[] = {"200", "150", "120", "99", "75", "50", "20", "10", "5", "0"};
  std::string file;
  for (int i = 0; i < 10; ++i) file += std::string(kPoints[i]) + "\r\n" + kNames[i] + "\r\n";
  return file;
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

bool exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

void remove_file(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Standard output after a report: a line break, the report line with its
// location, a line break, and nothing else (no prompt: not interactive).
::testing::AssertionResult is_report(const std::string& output, int number) {
  return ::is_report(output, std::string(message_text(static_cast<ErrorNumber>(number))));
}

std::string location_in(const std::string& output) {
  return output.size() >= 11 ? output.substr(output.size() - 11, 9) : "";
}

// Texts that leave exactly `room` bytes (an even number) of the store free.
std::vector<Text> fill_store_leaving(std::size_t room) {
  std::vector<Text> fillers;
  while (text_store::room_left() > room) {
    std::size_t need = text_store::room_left() - room;
    std::size_t charge = need < 32768 ? need : 32768;
    if (need - charge == 2) charge -= 2;  // no text is charged 2
    fillers.push_back(make_text(charge - 2));
  }
  return fillers;
}

struct Outcome {
  int status = -1;
  std::string console;
  bool bulletin_exists = false;
  std::string bulletin;
};

class BulletinRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fault::reset();
    dir_.make_dir("out");
    reference_ = run_once(nullptr).bulletin;
  }

  // Fresh input files, and the bulletin as `old` says (nullptr: none).
  void prepare(const char* old) {
    dir_.write("VARNOK10.CFG", kConfiguration);
    dir_.write("WINNERS.ZRV", winners_file());
    remove_file(dir_.at(kBulletin));
    if (old != nullptr) dir_.write(kBulletin, old);
  }

  // One run after `arm` (which may inject faults), with the checks that hold
  // for every run: nothing stays open, the store is as before, the input
  // files are unchanged.
  template <class Arm>
  Outcome run_with(const char* old, Arm&& arm) {
    prepare(old);
    fault::reset();
    arm();
    const std::string configuration = contents(dir_.at("VARNOK10.CFG"));
    const std::string winners = contents(dir_.at("WINNERS.ZRV"));
    std::size_t total = text_store::live_total();
    int handles = scratch::open_handles();
    Outcome outcome;
    {
      scratch::WorkingDirectory here(dir_.path());
      outcome.status = exit_status_of([] { run_bulletin(); });
    }
    outcome.console = fault::console_output();
    EXPECT_EQ(text_store::live_total(), total) << "the run's texts are all freed";
    EXPECT_EQ(scratch::open_handles(), handles) << "nothing stays open";
    EXPECT_EQ(file_mode(1), FileMode::free);
    EXPECT_EQ(contents(dir_.at("VARNOK10.CFG")), configuration) << "read, never written";
    EXPECT_EQ(contents(dir_.at("WINNERS.ZRV")), winners) << "read, never written";
    outcome.bulletin_exists = exists(dir_.at(kBulletin));
    outcome.bulletin = contents(dir_.at(kBulletin));
    return outcome;
  }

  Outcome run_once(const char* old) {
    return run_with(old, [] {});
  }

  scratch::Dir dir_;
  std::string reference_;
};

TEST_F(BulletinRunTest, ACompleteRun) {
  Outcome outcome = run_once(kOld.c_str());
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.console, "That's All - folks!\r\n");
  EXPECT_EQ(outcome.bulletin, reference_);
  // The bulletin text and one CR LF at its very end.
  ASSERT_GT(reference_.size(), 2000u);
  EXPECT_EQ(reference_.substr(reference_.size() - 2), "\r\n");
  EXPECT_EQ(reference_.find_first_of("\r\n"), reference_.size() - 2);
  EXPECT_EQ(reference_.find('\x1a'), std::string::npos);
  // floor((n - 1) / 512) writes while the line is written, one at close.
  EXPECT_EQ(fault::calls(Op::write), static_cast<int>((reference_.size() - 1) / 512) + 1);
  EXPECT_EQ(fault::calls(Op::truncate), 1);
}

TEST_F(BulletinRunTest, TwoRunsWriteTheSameBytes) {
  Outcome first = run_once(nullptr);
  Outcome second = run_once(kOld.c_str());
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(second.status, 0);
  EXPECT_EQ(first.bulletin, second.bulletin);
  EXPECT_EQ(first.bulletin, reference_);
}

TEST_F(BulletinRunTest, EmptyLinesTwoAndThreeAre52) {
  Outcome outcome =
      run_with(kOld.c_str(), [this] { dir_.write("VARNOK10.CFG", "a\r\n\r\n\r\nd\r\n"); });
  EXPECT_EQ(outcome.status, 52);
  EXPECT_TRUE(is_report(outcome.console, 52));
  EXPECT_EQ(outcome.bulletin, kOld);
}

// The failing steps of a run, and what each leaves.  Host calls in a run
// with an existing bulletin file: opens 1 the console (/dev/tty, or CONOUT$
// on Windows: refused in the test build), 2 VARNOK10.CFG, 3 WINNERS.ZRV, 4 the bulletin; reads 1
// the configuration, 2 and 3 the winners; closes 1, 2 and 3 in the same order; writes 1 to 6 the
// bulletin's blocks, the 6th at close.
TEST_F(BulletinRunTest, FailuresStepByStep) {
  enum class Left { untouched, empty, blocks, full };
  struct Case {
    const char* what;
    bool existing;  // the bulletin file exists before the run
    Op op;          // Op::count_: a short write
    int nth;
    int error;  // or the bytes a short write stores
    int number;
    Left left;
    std::size_t kept = 0;  // with Left::blocks
  };
  const Case kCases[] = {
      {"configuration: open refused", true, Op::open, 2, EACCES, 75, Left::untouched},
      {"configuration: read fails", true, Op::read, 1, EIO, 57, Left::untouched},
      {"configuration: read refused", true, Op::read, 1, EBADF, 75, Left::untouched},
      {"winners: open refused", true, Op::open, 3, EACCES, 75, Left::untouched},
      {"winners: locked", true, Op::open, 3, EAGAIN, 70, Left::untouched},
      {"winners: read fails", false, Op::read, 2, EIO, 57, Left::untouched},
      {"winners: close fails", true, Op::close, 2, EIO, 57, Left::untouched},
      {"bulletin: open refused", true, Op::open, 4, EACCES, 75, Left::untouched},
      {"bulletin: read-only medium", true, Op::open, 4, EROFS, 70, Left::untouched},
      {"bulletin: no free handle", true, Op::open, 4, EMFILE, 67, Left::untouched},
      {"bulletin: no such device", true, Op::open, 4, ENXIO, 68, Left::untouched},
#ifndef _WIN32
      // The POSIX layer looks at the bulletin file's status before it opens
      // or creates it, so its 4th open is the one after the create; Windows
      // tries the open first and needs no status but the file type.
      {"bulletin: status refused", true, Op::stat, 3, EACCES, 75, Left::untouched},
      {"bulletin: reopen after create", false, Op::open, 4, EMFILE, 67, Left::empty},
#endif
      {"bulletin: create refused", false, Op::create, 1, EACCES, 75, Left::untouched},
      {"bulletin: directory full", false, Op::create, 1, ENOSPC, 67, Left::untouched},
      {"bulletin: cut fails", true, Op::truncate, 1, EIO, 57, Left::untouched},
      {"bulletin: first write, disk full", true, Op::write, 1, ENOSPC, 61, Left::empty},
      {"bulletin: third write fails", true, Op::write, 3, EIO, 57, Left::blocks, 1024},
      {"bulletin: third write refused", true, Op::write, 3, EBADF, 75, Left::blocks, 1024},
      {"bulletin: file too large", false, Op::write, 2, EFBIG, 61, Left::blocks, 512},
      {"bulletin: second write short", true, Op::count_, 2, 300, 61, Left::blocks, 812},
      {"bulletin: last write short", true, Op::count_, 6, 10, 61, Left::blocks, 2570},
      {"bulletin: close fails", true, Op::close, 3, EIO, 57, Left::full},
      {"bulletin: close refused", true, Op::close, 3, EBADF, 75, Left::full},
  };
  ASSERT_GT(reference_.size(), 2570u);
  ASSERT_EQ((reference_.size() - 1) / 512, 5u) << "six writes, as the cases assume";
  for (const Case& c : kCases) {
    Outcome outcome = run_with(c.existing ? kOld.c_str() : nullptr, [&] {
      if (c.op == Op::count_) {
        fault::short_write(c.nth, static_cast<std::size_t>(c.error));
      } else {
        fault::fail(c.op, c.nth, c.error);
      }
    });
    EXPECT_TRUE(fault::fired()) << c.what;
    EXPECT_EQ(outcome.status, c.number) << c.what;
    EXPECT_TRUE(is_report(outcome.console, c.number)) << c.what;
    switch (c.left) {
      case Left::untouched:
        EXPECT_EQ(outcome.bulletin_exists, c.existing) << c.what;
        if (c.existing) {
          EXPECT_EQ(outcome.bulletin, kOld) << c.what;
        }
        break;
      case Left::empty:
        EXPECT_TRUE(outcome.bulletin_exists) << c.what;
        EXPECT_EQ(outcome.bulletin, "") << c.what;
        break;
      case Left::blocks: EXPECT_EQ(outcome.bulletin, reference_.substr(0, c.kept)) << c.what; break;
      case Left::full: EXPECT_EQ(outcome.bulletin, reference_) << c.what; break;
    }
  }
}

TEST_F(BulletinRunTest, MissingInputFilesAre53) {
  for (const char* missing : {"VARNOK10.CFG", "WINNERS.ZRV"}) {
    Outcome outcome = run_with(kOld.c_str(), [&] { remove_file(dir_.at(missing)); });
    EXPECT_EQ(outcome.status, 53) << missing;
    EXPECT_TRUE(is_report(outcome.console, 53)) << missing;
    EXPECT_EQ(outcome.bulletin, kOld) << missing;
    prepare(nullptr);
  }
}

// The store running out of room at every point of the run, from no room at
// all to enough: the failures come in the order of the steps, and each
// leaves the bulletin file as its step says.
//   reading the input files       14, or 7 for a file record; untouched
//   winner rows, segments         14, the bulletin untouched
//   the bulletin file path        14, the bulletin untouched
//   the bulletin's file record    7, an existing bulletin unchanged
//   joining the segments          14, the bulletin empty
//   enough                        the complete run
// Every call site reports its own address: the readers theirs, the row
// fields theirs in winner_row.cpp, the segments and the joins theirs in
// screen_layout.cpp, the path and the open two of the driver's.  (A rank
// lookup never finds the store full: the row before it freed more room than
// a title takes.)  The room grows in steps of 2 bytes, but a stretch of
// rooms with one outcome is crossed in longer strides and its end found by
// halving.  Only the row fields come back to an outcome seen before (the name
// field of row 2 fails where that of row 1 did): there every step is made.
TEST_F(BulletinRunTest, TheStoreRunningOutOfRoomAtEveryStep) {
  struct Seen {
    int status;
    std::string location;
    bool untouched;
    bool operator==(const Seen& other) const {
      return status == other.status && location == other.location && untouched == other.untouched;
    }
  };
  auto base_of = [](const char* file) {
    char text[9];
    format_location({code_base(file), 0}, text);
    return std::string(text, 4);
  };
  const std::string driver = base_of("bulletin_run.cpp");
  const std::string rows = base_of("winner_row.cpp");
  const std::string layout = base_of("screen_layout.cpp");
  auto outcome_at = [&](std::size_t room) {
    std::vector<Text> fillers;
    Outcome outcome = run_with(kOld.c_str(), [&] { fillers = fill_store_leaving(room); });
    if (outcome.status == 0) {
      EXPECT_EQ(outcome.bulletin, reference_) << room;
      return Seen{0, "", false};
    }
    EXPECT_TRUE(outcome.status == 7 || outcome.status == 14) << room;
    EXPECT_TRUE(is_report(outcome.console, outcome.status)) << room;
    bool untouched = outcome.bulletin == kOld;
    if (!untouched) {
      EXPECT_EQ(outcome.bulletin, "") << room;
    }
    return Seen{outcome.status, location_in(outcome.console), untouched};
  };
  std::vector<Seen> seen;  // each outcome, in the order of growing room
  std::size_t room = 0;
  Seen current = outcome_at(room);
  while (current.status != 0) {
    seen.push_back(current);
    // The first room, in steps of 2, with another outcome.
    std::size_t same = room;
    const std::size_t longest = current.location.substr(0, 4) == rows ? 2 : 32;
    std::size_t stride = 2;
    std::size_t other = same + stride;
    Seen at_other = outcome_at(other);
    while (at_other == current) {
      ASSERT_LE(other, text_store::kCapacity) << "the run never completes";
      same = other;
      stride = std::min<std::size_t>(stride * 2, longest);
      other = same + stride;
      at_other = outcome_at(other);
    }
    while (other - same > 2) {
      std::size_t middle = same + (other - same) / 4 * 2;
      Seen at_middle = outcome_at(middle);
      if (at_middle == current) {
        same = middle;
      } else {
        other = middle;
        at_other = at_middle;
      }
    }
    room = other;
    current = at_other;
  }
  std::string all;
  for (const Seen& s : seen) all += std::to_string(s.status) + " " + s.location + "\n";
  SCOPED_TRACE(all);
  // The joins at the end: 14, each its own address, the file left empty.
  std::set<std::string> joins;
  while (!seen.empty() && !seen.back().untouched) {
    EXPECT_EQ(seen.back().status, 14);
    EXPECT_EQ(seen.back().location.substr(0, 4), layout) << "a join of the segments";
    joins.insert(seen.back().location);
    seen.pop_back();
  }
  EXPECT_GE(joins.size(), 2u) << "each join its own address";
  ASSERT_GE(seen.size(), 6u);
  const std::size_t last = seen.size();  // the joins, now gone
  // The file record, the path.
  EXPECT_EQ(seen[last - 1].status, 7);
  EXPECT_TRUE(seen[last - 1].untouched);
  EXPECT_EQ(seen[last - 1].location.substr(0, 4), driver) << "the open";
  EXPECT_EQ(seen[last - 2].status, 14);
  EXPECT_EQ(seen[last - 2].location.substr(0, 4), driver) << "the path";
  EXPECT_NE(seen[last - 2].location, seen[last - 1].location) << "path and open: two call sites";
  // Before them the readers, then the row fields, then the segments.
  enum Phase { readers, row_fields, segments };
  Phase phase = readers;
  std::set<std::string> in_rows, in_segments;
  bool reader_record = false;
  for (std::size_t i = 0; i < last - 2; ++i) {
    EXPECT_TRUE(seen[i].untouched) << seen[i].location;
    const std::string base = seen[i].location.substr(0, 4);
    Phase now = base == rows ? row_fields : base == layout ? segments : readers;
    EXPECT_NE(base, driver) << seen[i].location << ": the steps report their own call sites";
    EXPECT_GE(now, phase) << seen[i].location << " out of order";
    phase = now;
    if (now == readers) reader_record = reader_record || seen[i].status == 7;
    if (now != readers) {
      EXPECT_EQ(seen[i].status, 14) << seen[i].location;
    }
    if (now == row_fields) in_rows.insert(seen[i].location);
    if (now == segments) in_segments.insert(seen[i].location);
  }
  // (Only the rank field, the longest, ever finds the store full: the fields
  // before it fit into what the row before freed.)
  EXPECT_EQ(in_rows.size(), 1u) << "the row fields report their own line";
  EXPECT_GE(in_segments.size(), 2u) << "each segment its own address";
  EXPECT_TRUE(reader_record) << "an input file's record that does not fit";
  EXPECT_EQ(seen[0].location.substr(0, 4) == rows || seen[0].location.substr(0, 4) == layout, false)
      << "the readers first";
}

// The way SQLite tests every failing OS call: the Nth call of each kind of
// host operation fails, once or from then on, for N = 1, 2, 3 ... until no
// fault fires.  Every run either completes with the right bulletin or ends
// with a report of a known number, and leaves the bulletin file unchanged,
// empty, or holding a beginning of the bulletin.
struct Sweep {
  Op op;
  int error;
};

class BulletinRunSweepTest : public BulletinRunTest, public ::testing::WithParamInterface<Sweep> {};

void expect_sane(const Outcome& outcome, bool existed, const std::string& reference,
                 const std::string& what) {
  if (outcome.status == 0) {
    EXPECT_EQ(outcome.console, "That's All - folks!\r\n") << what;
    EXPECT_EQ(outcome.bulletin, reference) << what;
    return;
  }
  EXPECT_TRUE(has_message(static_cast<ErrorNumber>(outcome.status))) << what;
  EXPECT_TRUE(is_report(outcome.console, outcome.status)) << what;
  if (!outcome.bulletin_exists) {
    EXPECT_FALSE(existed) << what << ": an existing bulletin is never removed";
    return;
  }
  bool unchanged = existed && outcome.bulletin == kOld;
  bool beginning = reference.compare(0, outcome.bulletin.size(), outcome.bulletin) == 0 &&
                   outcome.bulletin.size() <= reference.size();
  EXPECT_TRUE(unchanged || beginning) << what << ": " << outcome.bulletin.size() << " bytes";
}

TEST_P(BulletinRunSweepTest, EveryCallFailsOnceAndFromThenOn) {
  const Sweep sweep = GetParam();
  // A run makes far fewer calls of one kind than this; a sweep that gets
  // here never saw a run without the fault.
  constexpr int kMostCalls = 1000;
  int fired_runs = 0;
  for (bool existed : {true, false}) {
    for (bool persistent : {false, true}) {
      bool ended_without_fault = false;
      for (int nth = 1; nth <= kMostCalls && !ended_without_fault; ++nth) {
        Outcome outcome = run_with(existed ? kOld.c_str() : nullptr,
                                   [&] { fault::fail(sweep.op, nth, sweep.error, persistent); });
        std::string what = "call " + std::to_string(nth) + (persistent ? " on" : " once") +
                           (existed ? ", bulletin existed" : ", no bulletin before");
        if (!fault::fired()) {
          ended_without_fault = true;
          EXPECT_EQ(outcome.status, 0) << what;
          EXPECT_EQ(outcome.bulletin, reference_) << what;
          continue;
        }
        ++fired_runs;
        expect_sane(outcome, existed, reference_, what);
      }
      EXPECT_TRUE(ended_without_fault)
          << "call " << kMostCalls << " still failed" << (persistent ? " (from then on)" : "")
          << (existed ? ", bulletin existed" : ", no bulletin before");
    }
  }
  EXPECT_GT(fired_runs, 0) << "the run makes such calls";
}

TEST_F(BulletinRunTest, EveryWriteStoresOnlyPart) {
  for (std::size_t stored : {std::size_t{0}, std::size_t{1}, std::size_t{511}}) {
    for (int nth = 1;; ++nth) {
      Outcome outcome = run_with(kOld.c_str(), [&] { fault::short_write(nth, stored); });
      if (!fault::fired()) {
        EXPECT_EQ(outcome.status, 0);
        break;
      }
      std::size_t before = static_cast<std::size_t>(nth - 1) * 512;
      std::size_t block = std::min<std::size_t>(512, reference_.size() - before);
      if (stored >= block) {  // the last block is short anyway: all of it is stored
        EXPECT_EQ(outcome.status, 0) << nth;
        EXPECT_EQ(outcome.bulletin, reference_) << nth;
        continue;
      }
      EXPECT_EQ(outcome.status, 61) << nth;
      EXPECT_TRUE(is_report(outcome.console, 61)) << nth;
      EXPECT_EQ(outcome.bulletin, reference_.substr(0, before + stored)) << nth;
    }
  }
}

const Sweep kSweeps[] = {
    {Op::open, EACCES},
    {Op::open, EMFILE},
    {Op::create, ENOSPC},
    {Op::read, EIO},
    {Op::write, EIO},
    {Op::write, ENOSPC},
    {Op::truncate, EIO},
    {Op::close, EIO},
    {Op::stat, EACCES},
    {Op::stat, EIO},
#ifndef _WIN32
    // The lock test and the directory check are calls of the POSIX layer alone.
    {Op::lock_test, EINVAL},
    {Op::dir, EIO},
#endif
    {Op::terminal, EIO},
};

INSTANTIATE_TEST_SUITE_P(HostOperations, BulletinRunSweepTest, ::testing::ValuesIn(kSweeps),
                         [](const ::testing::TestParamInfo<Sweep>& info) {
                           std::string op;
                           switch (info.param.op) {
                             case Op::open: op = "open"; break;
                             case Op::create: op = "create"; break;
                             case Op::read: op = "read"; break;
                             case Op::write: op = "write"; break;
                             case Op::close: op = "close"; break;
                             case Op::truncate: op = "truncate"; break;
                             case Op::stat: op = "stat"; break;
                             case Op::lock_test: op = "lock_test"; break;
                             case Op::dir: op = "dir"; break;
                             case Op::terminal: op = "terminal"; break;
                             default: op = "other"; break;
                           }
                           return op + "_" + std::to_string(info.param.error);
                         });

}  // namespace
