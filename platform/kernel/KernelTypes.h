// Basic types and status codes of the kernel layer. Error values keep the
// old platform's negative numbering so that callers comparing against them
// behave as they did there.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using uchar = unsigned char;

using status_t = int32;
using bigtime_t = int64;
using thread_id = int32;
using team_id = int32;
using port_id = int32;
using sem_id = int32;
using image_id = int32;

using thread_func = int32 (*)(void*);

constexpr status_t B_OK = 0;
// The same value as B_OK, so the two cannot both be case labels of one switch.
constexpr status_t B_NO_ERROR = 0;
constexpr status_t B_ERROR = -1;

// The bases start at the lowest int32 and count up towards zero, so every code built on them is
// negative: B_TIMED_OUT has the bit pattern 0x80000009. B_ERROR, at -1, lies outside all these
// ranges.
constexpr status_t B_GENERAL_ERROR_BASE = INT32_MIN;
constexpr status_t B_OS_ERROR_BASE = B_GENERAL_ERROR_BASE + 0x1000;
constexpr status_t B_APP_ERROR_BASE = B_GENERAL_ERROR_BASE + 0x2000;
constexpr status_t B_INTERFACE_ERROR_BASE = B_GENERAL_ERROR_BASE + 0x3000;
constexpr status_t B_MEDIA_ERROR_BASE = B_GENERAL_ERROR_BASE + 0x4000;
// The bases are 0x1000 apart up to media, then skip 0x5000; an offset must stay below 0x1000 to
// keep out of the next range.
constexpr status_t B_STORAGE_ERROR_BASE = B_GENERAL_ERROR_BASE + 0x6000;

// Equal to INT32_MIN itself, which has no positive counterpart in int32, so a status must not be
// negated to get a positive error number.
constexpr status_t B_NO_MEMORY = B_GENERAL_ERROR_BASE + 0;
constexpr status_t B_IO_ERROR = B_GENERAL_ERROR_BASE + 1;
constexpr status_t B_PERMISSION_DENIED = B_GENERAL_ERROR_BASE + 2;
constexpr status_t B_BAD_INDEX = B_GENERAL_ERROR_BASE + 3;
constexpr status_t B_BAD_TYPE = B_GENERAL_ERROR_BASE + 4;
constexpr status_t B_BAD_VALUE = B_GENERAL_ERROR_BASE + 5;
constexpr status_t B_MISMATCHED_VALUES = B_GENERAL_ERROR_BASE + 6;
constexpr status_t B_NAME_NOT_FOUND = B_GENERAL_ERROR_BASE + 7;
constexpr status_t B_NAME_IN_USE = B_GENERAL_ERROR_BASE + 8;
constexpr status_t B_TIMED_OUT = B_GENERAL_ERROR_BASE + 9;
constexpr status_t B_INTERRUPTED = B_GENERAL_ERROR_BASE + 10;
constexpr status_t B_WOULD_BLOCK = B_GENERAL_ERROR_BASE + 11;
// Offset 12 is left out. The numbers are fixed by value, so closing the gap would change the codes
// after it.
constexpr status_t B_NO_INIT = B_GENERAL_ERROR_BASE + 13;
constexpr status_t B_BUSY = B_GENERAL_ERROR_BASE + 14;
constexpr status_t B_NOT_ALLOWED = B_GENERAL_ERROR_BASE + 15;

// Each kind of kernel object has its own block of 0x100 offsets here: semaphores from 0, threads
// from 0x100, ports from 0x200, images from 0x300.
constexpr status_t B_BAD_SEM_ID = B_OS_ERROR_BASE + 0;
constexpr status_t B_NO_MORE_SEMS = B_OS_ERROR_BASE + 1;
constexpr status_t B_BAD_THREAD_ID = B_OS_ERROR_BASE + 0x100;
constexpr status_t B_NO_MORE_THREADS = B_OS_ERROR_BASE + 0x101;
constexpr status_t B_BAD_THREAD_STATE = B_OS_ERROR_BASE + 0x102;
constexpr status_t B_BAD_PORT_ID = B_OS_ERROR_BASE + 0x200;
constexpr status_t B_NO_MORE_PORTS = B_OS_ERROR_BASE + 0x201;
constexpr status_t B_BAD_IMAGE_ID = B_OS_ERROR_BASE + 0x300;
constexpr status_t B_NOT_AN_EXECUTABLE = B_OS_ERROR_BASE + 0x302;
constexpr status_t B_MISSING_SYMBOL = B_OS_ERROR_BASE + 0x304;

constexpr status_t B_BAD_HANDLER = B_APP_ERROR_BASE + 4;
constexpr status_t B_BAD_MESSAGE = B_APP_ERROR_BASE + 0x0A;

constexpr status_t B_FILE_ERROR = B_STORAGE_ERROR_BASE + 0;
constexpr status_t B_ENTRY_NOT_FOUND = B_STORAGE_ERROR_BASE + 3;
constexpr status_t B_NAME_TOO_LONG = B_STORAGE_ERROR_BASE + 4;
constexpr status_t B_NOT_A_DIRECTORY = B_STORAGE_ERROR_BASE + 5;
constexpr status_t B_IS_A_DIRECTORY = B_STORAGE_ERROR_BASE + 9;
constexpr status_t B_LINK_LIMIT = B_STORAGE_ERROR_BASE + 12;

// Flags of the *_etc calls.
constexpr uint32 B_TIMEOUT = 8;
// The same bit as B_TIMEOUT, so either name asks for a relative time-out.
constexpr uint32 B_RELATIVE_TIMEOUT = 8;
constexpr uint32 B_ABSOLUTE_TIMEOUT = 16;
// A time-out this large (or larger than about 31 years) waits forever.
constexpr bigtime_t B_INFINITE_TIMEOUT = INT64_MAX;
// Flag of release_sem_etc; accepted and ignored here.
constexpr uint32 B_DO_NOT_RESCHEDULE = 2;

constexpr int32 B_LOW_PRIORITY = 5;
constexpr int32 B_NORMAL_PRIORITY = 10;
constexpr int32 B_DISPLAY_PRIORITY = 15;
constexpr int32 B_URGENT_DISPLAY_PRIORITY = 20;
constexpr int32 B_REAL_TIME_DISPLAY_PRIORITY = 100;
constexpr int32 B_URGENT_PRIORITY = 110;
constexpr int32 B_REAL_TIME_PRIORITY = 120;

// Counts the terminating null: a port name keeps at most 31 characters.
constexpr int32 B_OS_NAME_LENGTH = 32;
// get_image_symbol accepts a symbol type but ignores it, so the look-up goes by name alone
// whichever of these is passed.
constexpr int32 B_SYMBOL_TYPE_DATA = 1;
constexpr int32 B_SYMBOL_TYPE_TEXT = 2;
constexpr int32 B_SYMBOL_TYPE_ANY = 5;
