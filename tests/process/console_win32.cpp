// The program in a pseudo console (see console_win32.h).
#include "process/console_win32.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

namespace proc {
namespace {

// The launcher's part is told by these environment variables.
constexpr char kLaunchVariable[] = "VARNOK10_CONSOLE_LAUNCH";  // the report file
constexpr char kDirectoryVariable[] = "VARNOK10_CONSOLE_DIRECTORY";
constexpr char kOutputVariable[] = "VARNOK10_CONSOLE_OUTPUT";  // a file, or empty
constexpr char kInputVariable[] = "VARNOK10_CONSOLE_INPUT";    // "null", or empty
constexpr SHORT kColumns = 80;
// Before the program starts; 0x81 is no letter in it.
constexpr UINT kCodePageBefore = 1252;
constexpr SHORT kRows = 25;
constexpr WORD kMarkAttribute =
    FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_BLUE;  // yellow on blue

// Seconds on a steady clock, so that a change of the system time cannot stretch or cut short the
// deadlines computed from it.
double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// An unset variable, an empty one and one of 1024 bytes or more all give an empty string: for a
// value that does not fit, the call returns the size needed, which fails the length test.
std::string variable(const char* name) {
  char value[1024];
  DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

// The security attributes make the handle inheritable; without that the program could not use it
// as a standard handle, even though it is started with handle inheritance on.
HANDLE open_inheritable(const char* name, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Inside the pseudo console: marks on the screen, code page 1252, the program
// with the console as its standard handles, then the report.
[[noreturn]] void launch(const std::string& report) {
  // Opened by name because the launcher is started without standard handles. Read access is needed
  // as well, since the screen is read back through this handle after the run.
  HANDLE screen = open_inheritable("CONOUT$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  HANDLE keyboard = open_inheritable("CONIN$", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
  SetConsoleOutputCP(kCodePageBefore);
  DWORD done;
  // One fill of 80 * 25 = 2000 cells runs on from row to row and covers the whole screen, so any
  // cell the program leaves alone still shows its mark.
  FillConsoleOutputCharacterA(screen, '#', kColumns * kRows, COORD{0, 0}, &done);
  FillConsoleOutputAttribute(screen, kMarkAttribute, kColumns * kRows, COORD{0, 0}, &done);
  SetConsoleTextAttribute(screen, kMarkAttribute);
  // COORD is column first: this is column 10, row 5. A program that never moves the cursor is
  // reported as "5 10", because the report puts the row first.
  SetConsoleCursorPosition(screen, COORD{10, 5});

  std::string output = variable(kOutputVariable);
  HANDLE out =
      output.empty() ? screen : open_inheritable(output.c_str(), GENERIC_WRITE, CREATE_ALWAYS);
  HANDLE in = variable(kInputVariable) == "null"
                  ? open_inheritable("NUL", GENERIC_READ, OPEN_EXISTING)
                  : keyboard;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  // Standard error stays on the screen even when output goes to a file, so anything written there
  // shows up in the rows read back.
  startup.hStdError = screen;
  std::string program = binary();
  std::string command_line = "\"" + program + "\"";
  std::string directory = variable(kDirectoryVariable);
  PROCESS_INFORMATION process{};
  // This status stands if the program cannot be started; otherwise the program's own exit code
  // replaces it. Either way it goes into the report and becomes the launcher's exit code.
  DWORD status = 255;
  if (CreateProcessA(program.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                     directory.c_str(), &startup, &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &status);
  }

  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(screen, &info);
  std::FILE* file = std::fopen(report.c_str(), "wb");
  // The layout must match read_report: status, code page, cursor row and column, then one line per
  // screen row as attribute, bar and text.
  std::fprintf(file, "%lu\n%u\n%d %d\n", status, GetConsoleOutputCP(), info.dwCursorPosition.Y,
               info.dwCursorPosition.X);
  for (SHORT row = 0; row < kRows; ++row) {
    wchar_t cells[kColumns];
    // Four bytes per cell is ample: one UTF-16 unit takes at most three bytes in UTF-8.
    char text[kColumns * 4];
    WORD attribute = 0;
    DWORD got = 0;
    ReadConsoleOutputCharacterW(screen, cells, kColumns, COORD{0, row}, &got);
    ReadConsoleOutputAttribute(screen, &attribute, 1, COORD{0, row}, &done);
    int length = WideCharToMultiByte(CP_UTF8, 0, cells, static_cast<int>(got), text, sizeof text,
                                     nullptr, nullptr);
    std::fprintf(file, "%u|", attribute);
    std::fwrite(text, 1, static_cast<std::size_t>(length), file);
    std::fputc('\n', file);
  }
  // The report must be closed before the process ends, because the waiting test reads it as soon
  // as the launcher's handle is signalled.
  std::fclose(file);
  ExitProcess(status);
}

// The test program started as the launcher does nothing else.
const bool kLauncher = [] {
  // This initializer runs before main, so in the launcher process launch takes over and exits
  // before any test can start. In an ordinary test run the variable is unset and nothing happens.
  std::string report = variable(kLaunchVariable);
  if (!report.empty()) launch(report);
  return false;
}();

// What a rendering shows, without its escape sequences and without spaces
// (the console draws a space as a move of the cursor).
std::string visible_letters(const std::string& rendering) {
  std::string letters;
  for (std::size_t i = 0; i < rendering.size(); ++i) {
    char c = rendering[i];
    if (c == '\x1b' && i + 1 < rendering.size() && rendering[i + 1] == '[') {
      // Skips the parameters up to the final byte, which lies between '@' and '~'; the loop's own
      // increment then passes that byte. "\x1b[2;5HA b" thus becomes "Ab". Escape sequences that
      // do not begin with ESC [ are kept as they are.
      i += 2;
      while (i < rendering.size() && !(rendering[i] >= '@' && rendering[i] <= '~')) ++i;
      continue;
    }
    if (c != ' ' && c != '\r' && c != '\n') letters += c;
  }
  return letters;
}

Screen read_report(const std::string& path) {
  Screen screen;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // Without a readable report the defaults remain, so the caller sees status -1.
  if (!std::getline(in, line)) return screen;
  screen.status = std::stoi(line);
  std::getline(in, line);
  screen.code_page = static_cast<unsigned>(std::stoul(line));
  std::getline(in, line);
  std::istringstream(line) >> screen.cursor_row >> screen.cursor_column;
  while (std::getline(in, line)) {
    // The first bar is the separator, since only digits precede it; further bars belong to the
    // screen text.
    std::size_t bar = line.find('|');
    screen.row_attributes.push_back(static_cast<unsigned>(std::stoul(line.substr(0, bar))));
    screen.rows.push_back(line.substr(bar + 1));
  }
  return screen;
}

}  // namespace

Console::Console(const Options& options) {
  HANDLE input_read = nullptr;
  HANDLE output_write = nullptr;
  if (!CreatePipe(&input_read, &input_, nullptr, 0) ||
      !CreatePipe(&output_, &output_write, nullptr, 0)) {
    throw std::runtime_error("CreatePipe");
  }
  if (FAILED(CreatePseudoConsole(COORD{kColumns, kRows}, input_read, output_write, 0, &console_))) {
    throw std::runtime_error("CreatePseudoConsole");
  }
  // The pseudo console holds its own duplicates of these two ends, so this process keeps only the
  // ends it types into and reads from.
  CloseHandle(input_read);
  CloseHandle(output_write);

  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, sizeof self);
  report_path_ = options.directory + "\\console-report.txt";
  // The launcher inherits this process's environment, so all four variables must be set before it
  // is created. An empty value reads back as "not redirected".
  SetEnvironmentVariableA(kLaunchVariable, report_path_.c_str());
  SetEnvironmentVariableA(kDirectoryVariable, options.directory.c_str());
  SetEnvironmentVariableA(kOutputVariable,
                          options.output == Stdout::file ? options.output_file.c_str() : "");
  SetEnvironmentVariableA(kInputVariable, options.redirect_input_to_null ? "null" : "");

  SIZE_T size = 0;
  // This first call is expected to fail; it only reports how many bytes the list needs. The buffer
  // must then outlive both the process creation and the deletion of the list.
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> list_bytes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(list_bytes.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  // The attribute takes the pseudo console handle itself as its value, not a pointer to it.
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_, sizeof console_,
                            nullptr, nullptr);
  STARTUPINFOEXA startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;  // none: the launcher opens the console
  startup.lpAttributeList = list;
  std::string command_line = std::string("\"") + self + "\"";
  PROCESS_INFORMATION process{};
  BOOL started = CreateProcessA(self, command_line.data(), nullptr, nullptr, FALSE,
                                EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                                &startup.StartupInfo, &process);
  // Cleared at once, whether or not the start succeeded; otherwise a later copy of the test
  // program started from here would act as a launcher too.
  SetEnvironmentVariableA(kLaunchVariable, nullptr);
  DeleteProcThreadAttributeList(list);
  if (!started) throw std::runtime_error("cannot start the launcher");
  CloseHandle(process.hThread);
  launcher_ = process.hProcess;
}

Console::~Console() {
  // Also reached when wait_exit ran out of time, as ended_ is still false then. Terminating the
  // launcher does not by itself end the program it started.
  if (!ended_) {
    TerminateProcess(launcher_, 255);
    WaitForSingleObject(launcher_, INFINITE);
  }
  CloseHandle(launcher_);
  ClosePseudoConsole(console_);
  CloseHandle(input_);
  CloseHandle(output_);
}

void Console::drain(double seconds) {
  double until = now() + seconds;
  char buffer[4096];
  do {
    DWORD available = 0;
    // Peeking first keeps the read from blocking on an empty pipe, which would defeat the time
    // limit. After a read, continue goes to the loop condition, so the pause is skipped but the
    // deadline still holds.
    if (PeekNamedPipe(output_, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      DWORD got = 0;
      if (ReadFile(output_, buffer, sizeof buffer, &got, nullptr)) rendering_.append(buffer, got);
      continue;
    }
    Sleep(10);
  } while (now() < until);
}

std::string Console::visible() const { return visible_letters(rendering_); }

bool Console::wait_for(const std::string& text, double seconds) {
  double until = now() + seconds;
  // The wanted text is reduced in the same way as the rendering, so "a key" is searched as "akey".
  // The search covers everything since the start, so text that appeared before the call counts
  // too.
  std::string wanted = visible_letters(text);
  while (visible_letters(rendering_).find(wanted) == std::string::npos) {
    if (now() >= until) return false;
    drain(0.05);
  }
  return true;
}

void Console::type(const std::string& keys) {
  DWORD written = 0;
  if (!WriteFile(input_, keys.data(), static_cast<DWORD>(keys.size()), &written, nullptr)) {
    ADD_FAILURE() << "cannot type";
  }
}

// Watches the launcher, which lives slightly longer than the program because it writes the report
// afterwards. Draining meanwhile keeps the output pipe from filling up.
bool Console::still_running_after(double seconds) {
  double until = now() + seconds;
  while (now() < until) {
    drain(0.05);
    if (WaitForSingleObject(launcher_, 0) == WAIT_OBJECT_0) {
      // Remembered so that a following wait_exit goes straight to the report and the destructor
      // terminates nothing.
      ended_ = true;
      return false;
    }
  }
  return true;
}

Screen Console::wait_exit(double seconds) {
  double until = now() + seconds;
  while (!ended_ && now() < until) {
    drain(0.05);
    if (WaitForSingleObject(launcher_, 0) == WAIT_OBJECT_0) ended_ = true;
  }
  // On a timeout the report may be absent or half written, so it is not read; the default status
  // -1 tells the caller.
  if (!ended_) return Screen{};
  return read_report(report_path_);
}

}  // namespace proc
