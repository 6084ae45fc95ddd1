#pragma once
// Windows only: the program in a console of its own, a pseudo console whose
// screen the test reads back at the end.  Standard input and output are that
// console unless the options redirect them (Stdout::file, Stdin::null with
// `redirect_input_to_null`).
//
// A small launcher runs inside the pseudo console first (the test program
// itself, started again): it fills the screen with marks in yellow on blue,
// sets the output code page to 1252, starts the program with the console as
// its standard handles, and after the program's end writes down the exit
// status, the code page, the cursor and the 25 rows of the screen.
#include <windows.h>

#include <string>
#include <vector>

#include "process/process.h"

namespace proc {

struct Screen {
  int status = -1;
  unsigned code_page = 0;  // the console's output code page after the run
  int cursor_row = -1;     // from 0
  int cursor_column = -1;
  std::vector<std::string> rows;         // 25 rows of 80 characters, as UTF-8
  std::vector<unsigned> row_attributes;  // the attribute of each row's first cell
};

class Console {
 public:
  explicit Console(const Options& options);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // The waits below are bounds, not timings: on a loaded machine Wine can take
  // many seconds to bring up a console program, and a run that needs more
  // than a minute has hung.
  //
  // Reads the console's rendering until `text` has appeared (true) or
  // `seconds` passed; escape sequences and spaces do not count.
  bool wait_for(const std::string& text, double seconds = 60);
  // Keys, as typed on the keyboard.
  void type(const std::string& keys);
  // Whether the program is still running after `seconds`.
  bool still_running_after(double seconds);
  // Waits for the end (at most `seconds`); the screen as the program left it.
  Screen wait_exit(double seconds = 60);
  const std::string& rendering() const { return rendering_; }
  // The rendering without escape sequences and spaces, as wait_for sees it.
  std::string visible() const;

 private:
  void drain(double seconds);
  HPCON console_ = nullptr;
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  HANDLE launcher_ = nullptr;
  std::string report_path_;
  std::string rendering_;
  bool ended_ = false;
};

}  // namespace proc
