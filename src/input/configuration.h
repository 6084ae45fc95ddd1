#pragma once
// The configuration file VARNOK10.CFG in the current directory: four lines,
// of which lines 2 and 3 give the bulletin file's path.
#include "text/text.h"
#include "text/where.h"

struct Configuration {
  Text lines[4];  // lines 1 to 4, exactly as read
};

// Open VARNOK10.CFG as file number 1, read four lines with no end test
// between them, close it.  Each file operation reports from its own place in
// the configuration reader.  Errors: those of the text line reader; 62 when
// the file ends before its fourth line.
void read_configuration(Configuration& configuration);

// Line 2 immediately followed by line 3: nothing inserted, nothing trimmed.
Text bulletin_file_path(const Configuration& configuration, Where where = Where::current());
