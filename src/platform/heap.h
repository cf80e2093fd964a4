#pragma once

// Windows read whole lists into memory and open them again and again. By
// default the C library hands large freed blocks back to the system and then
// faults every page in again on the next open, which costs more than reading
// the rows. Called once at start-up, this keeps freed memory in the process
// for reuse.
void keepFreedMemory();
