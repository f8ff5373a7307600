#pragma once
// The instrument's numbered memories on the line: the request of one memory,
// the two receive loops (the load's and the save's) that gather its text in
// the reply buffer, the clear commands, and the names of the numbered files.
#include <string>
#include <string_view>

#include "link/serial_link.h"

namespace rfv {

inline constexpr int kMemoryBlock = 256;       // bytes asked for by one read
inline constexpr int kLoadReadsForParam = 7;   // reads the load waits for "PARAM"
inline constexpr int kLoadBlockWaitMs = 500;   // between two blocks of a load
inline constexpr int kSaveBlockWaitMs = 1000;  // between two blocks of a save
inline constexpr int kMemoryPoints = 250;      // a memory holds a 251-point trace

// How a memory's text arrived.
enum class MemoryReply {
    Complete,  // a parameter block and a whole trace
    Refused,   // the instrument answered "ERR"
    NoParam,   // something arrived, but no parameter block
    Nothing,   // not a byte arrived
    Partial,   // the text stopped short, did not fit, or never stopped
};

// "SRS%02d\r\n".
std::string memoryRequestText(int number);
// Writes the request; false when the write failed (the reply buffer then
// holds "Write error").
bool requestMemory(SerialLink& link, int number);

// Gather a memory's text in the reply buffer, NUL-terminated after every read
// and never past the buffer's end; the closing CR LF, when it is there, is cut.
// The load waits up to seven reads for "PARAM"; the save reads on while full
// blocks arrive, waiting longer between them. Both stop when the buffer is full.
MemoryReply receiveMemoryToLoad(SerialLink& link);
MemoryReply receiveMemoryToSave(SerialLink& link);

// A complete memory text holds "PARAM" and a trace of at least 251 points.
bool isCompleteMemoryText(std::string_view text);

// The clear commands carry the memory number plus one.
enum class MemoryPart { Param, Trace };
std::string clearCommandText(MemoryPart part, int number);
std::string clearAllCommandText(MemoryPart part);

// The chosen path with the number put before its last four characters:
// mem.dat and 5 give mem05.dat.
std::string numberedFileName(std::string_view path, int number);

// "Please wait... %2d%%" for number n of start..end; a single number is 100 %.
std::string deleteProgressText(int n, int start, int end);

}  // namespace rfv
