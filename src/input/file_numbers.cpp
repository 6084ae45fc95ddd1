#include "input/file_numbers.h"

// Nothing can be open yet: the reader and the bulletin writer register their
// files here as they arrive.
void close_all_files() {}
