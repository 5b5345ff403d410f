// Directives: the mark lines that are not menu headers.  They change
// process-wide settings for everything read after them.
#pragma once

// Handles one mark line (the mark at position 0); a line that names no
// directive is ignored.
void parse_directive(const char* line);
