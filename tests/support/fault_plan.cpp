/*
 * Counts host calls per kind and decides which of them fail or store short. The state is global
 * and unguarded; clear wipes it, arm and short_write set faults relative to the current counts,
 * and failure advances a count and then compares.
 */
#include "support/fault_plan.h"

namespace fault {
namespace plan {
namespace {

struct Armed {
  int nth = 0;  // 0: nothing armed
  Error error = 0;
  bool persistent = false;
};

constexpr int kOps = static_cast<int>(Op::count_);
int counts[kOps];
Armed armed[kOps];
int short_write_nth = 0;
std::size_t short_write_stored = 0;
bool any_fired = false;

}  // namespace

std::string captured;
bool stdin_terminal = false;
bool stdout_terminal = false;

void clear() {
  for (auto& c : counts) c = 0;
  for (auto& a : armed) a = Armed{};
  short_write_nth = 0;
  short_write_stored = 0;
  any_fired = false;
  captured.clear();
  stdin_terminal = false;
  stdout_terminal = false;
}

void arm(Op op, int nth, Error error, bool persistent) {
  // Turns the relative nth into an absolute call number: after 3 reads, nth 2 arms call 5. An
  // earlier fault of the same kind is replaced.
  armed[static_cast<int>(op)] = Armed{counts[static_cast<int>(op)] + nth, error, persistent};
}

std::optional<Error> failure(Op op) {
  int index = static_cast<int>(op);
  int call = ++counts[index];
  const Armed& a = armed[index];
  if (a.nth == 0 || (call != a.nth && !(a.persistent && call > a.nth))) return std::nullopt;
  any_fired = true;
  return a.error;
}

std::optional<std::size_t> short_write_stores(std::size_t count) {
  // The caller has already counted this write, so the count is at least 1 and the unarmed value 0
  // cannot match.
  if (counts[static_cast<int>(Op::write)] != short_write_nth) return std::nullopt;
  any_fired = true;
  return short_write_stored < count ? short_write_stored : count;
}

}  // namespace plan

void short_write(int nth, std::size_t stored) {
  plan::short_write_nth = plan::counts[static_cast<int>(Op::write)] + nth;
  plan::short_write_stored = stored;
}

int calls(Op op) { return plan::counts[static_cast<int>(op)]; }
bool fired() { return plan::any_fired; }
std::string& console_output() { return plan::captured; }

}  // namespace fault
