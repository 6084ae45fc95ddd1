// The Windows build of the process harness: the program is started with
// CreateProcess, detached from any console, with standard output to a pipe or
// a file.  proc::Terminal has no Windows build: a test file that needs a
// terminal, another user or a file size limit is built for POSIX only (see
// tests/CMakeLists.txt).
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "process/process.h"

namespace proc {
namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The build names the program with a host path; Wine shows the host's root
// as drive Z:.
std::string windows_path(std::string path) {
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

// One argument as the C runtime of the program splits it again.
void append_quoted(std::string* line, const std::string& argument) {
  if (!line->empty()) *line += ' ';
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) {
    *line += argument;
    return;
  }
  *line += '"';
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    if (c == '"') backslashes = backslashes * 2 + 1;
    line->append(backslashes, '\\');
    backslashes = 0;
    *line += c;
  }
  line->append(backslashes * 2, '\\');
  *line += '"';
}

// The environment of this process with the extra entries behind it, as the
// block CreateProcess takes.
std::string environment_block(const std::vector<std::string>& extra) {
  std::string block;
  char* strings = GetEnvironmentStringsA();
  for (const char* at = strings; *at != '\0'; at += std::strlen(at) + 1) {
    block.append(at, std::strlen(at) + 1);
  }
  FreeEnvironmentStringsA(strings);
  for (const std::string& entry : extra) block.append(entry.c_str(), entry.size() + 1);
  block += '\0';
  return block;
}

HANDLE inheritable(HANDLE handle) {
  SetHandleInformation(handle, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  return handle;
}

HANDLE open_inheritable(const std::string& path, DWORD access, DWORD disposition) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                     &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Once in a long while Wine itself fails to start a program: CreateProcess
// fails with ERROR_INTERNAL_ERROR before the program ran.  Only that start is
// made again (at most twice more), and each retry is logged on standard error
// and in the file VARNOK10_WINE_RETRY_LOG names (a host path), as
// tools/wine-run logs the retries of a whole test program.
void log_wine_retry(const std::string& program, int attempt) {
  std::string note = "wine-run: Wine failed to start " + program +
                     " (ERROR_INTERNAL_ERROR); start " + std::to_string(attempt + 1) + " of 3";
  std::fprintf(stderr, "%s\n", note.c_str());
  const char* log = std::getenv("VARNOK10_WINE_RETRY_LOG");
  if (log == nullptr || log[0] != '/') return;
  std::string path = std::string("Z:") + log;  // Wine's drive Z: is the host's root
  for (char& c : path) c = c == '/' ? '\\' : c;
  std::ofstream(path, std::ios::app) << note << '\n';
}

BOOL start_program(const std::string& program, std::string& command_line, DWORD flags,
                   std::string& environment, const std::string& directory, STARTUPINFOA* startup,
                   PROCESS_INFORMATION* process) {
  for (int attempt = 1;; ++attempt) {
    BOOL started = CreateProcessA(
        program.c_str(), command_line.data(), nullptr, nullptr, TRUE, flags, environment.data(),
        directory.empty() ? nullptr : directory.c_str(), startup, process);
    if (started || GetLastError() != ERROR_INTERNAL_ERROR || attempt == 3) return started;
    log_wine_retry(program, attempt);
  }
}

}  // namespace

std::string binary() { return windows_path(VARNOK10_BINARY); }

Result run(const Options& options) {
  Result result;
  if (options.as_nobody || options.file_size_limit >= 0) {
    ADD_FAILURE() << "the Windows harness cannot change the user or limit file sizes";
    return result;
  }
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) throw std::runtime_error("CreatePipe");
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);

  HANDLE input = nullptr;  // a closed standard input: no handle at all
  if (options.input == Stdin::null) input = open_inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
  HANDLE output = write_end;
  HANDLE file = nullptr;
  if (options.output == Stdout::file) {
    file = open_inheritable(options.output_file, GENERIC_WRITE, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE)
      throw std::runtime_error("cannot open " + options.output_file);
    output = file;
  }
  HANDLE error_output = inheritable(GetStdHandle(STD_ERROR_HANDLE));

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = output;
  startup.hStdError = error_output;

  std::string program = binary();
  std::string command_line;
  append_quoted(&command_line, program);
  for (const std::string& a : options.arguments) append_quoted(&command_line, a);
  std::string environment = environment_block(options.environment);
  PROCESS_INFORMATION process{};
  BOOL started = start_program(program, command_line, DETACHED_PROCESS, environment,
                               options.directory, &startup, &process);
  CloseHandle(write_end);
  if (input != nullptr && input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (file != nullptr) CloseHandle(file);
  if (!started) {
    CloseHandle(read_end);
    ADD_FAILURE() << "cannot start " << program << ": error " << GetLastError();
    return result;
  }
  CloseHandle(process.hThread);
  if (options.output == Stdout::closed_pipe) {
    CloseHandle(read_end);
    read_end = nullptr;
  }

  // Read what arrives until the program has ended and the pipe is empty, at
  // most a minute (a bound for a hung program: under load Wine can take many
  // seconds to start one).
  double until = now() + 60;
  char buffer[4096];
  bool ended = false;
  for (;;) {
    DWORD available = 0;
    if (read_end != nullptr && PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) &&
        available > 0) {
      DWORD got = 0;
      if (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        result.output.append(buffer, got);
        continue;
      }
    }
    if (ended) break;
    if (WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0) {
      ended = true;  // one more look at the pipe
      continue;
    }
    if (now() > until) {
      TerminateProcess(process.hProcess, 255);
      WaitForSingleObject(process.hProcess, INFINITE);
      ADD_FAILURE() << "the program did not finish";
      break;
    }
  }
  if (read_end != nullptr) CloseHandle(read_end);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  result.status = static_cast<int>(code);
  return result;
}

}  // namespace proc
