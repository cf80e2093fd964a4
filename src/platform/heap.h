#pragma once

// Called once, first thing at start-up.
//
// Windows read whole lists into memory and open them again and again. By
// default the C library hands large freed blocks back to the system and then
// faults every page in again on the next open, which costs more than reading
// the rows: freed memory stays in the process for reuse.
//
// The heap also grows in steps of 16 MiB, the first of them backed by huge
// pages where the system gives them on request. On a virtual machine the
// first touch of each 4 KiB page costs some 10 µs, and the main window's
// picture alone is over 600 pages: in 2 MiB pages the start-up's fresh memory
// faults in a few times instead of a thousand.
void tuneHeap();
