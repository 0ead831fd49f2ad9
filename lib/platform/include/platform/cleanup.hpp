#pragma once
// What a run leaves behind when it is interrupted: nothing of its own.
//
// On SIGINT, SIGTERM and SIGHUP (Ctrl-C, Ctrl-Break and closing the console
// window on Windows) the handler ends the helper program this run started,
// removes every file registered here (the temporary files the run made and
// an offsets.tmp that it created), says on standard error what the run
// leaves (SayWhenInterrupted), and ends the process with 128 + the signal's
// number (130 for Ctrl-C). User files are never registered, so they
// stay as they were.
//
// The handler runs at any moment, so everything it needs is stored ahead:
// the names are copied when they are registered, the line it prints is
// made when it is set, and it only unlinks, signals, waits and writes
// (calls that are safe in a signal handler), then _exit.
#include <cstddef>
#include <string>

namespace toolkit::platform {

// Installs the handlers once; a signal that was ignored when the program
// started (nohup) stays ignored.
void InstallCleanupHandlers();

// `path` is removed if the run is interrupted. Names are compared as given.
void RegisterTemporary(const std::string& path);
// The file was renamed into place or removed: it is no longer the run's.
void UnregisterTemporary(const std::string& path);

// What an interrupted run says it leaves: "Interrupted: <what>" on
// standard error, on a line of its own (a line that the screen left open is
// ended first). The line is made here, ahead of any signal; a run that never
// says what it leaves (a helper, ended by its parent) prints nothing. To
// change it together with what it describes, hold the signals (SignalsHeld)
// around both.
void SayWhenInterrupted(const std::string& what);
// Whether the screen's last line written to `fd` is open (it does not end
// with a new line): the handler then ends it. -1 when none is.
void SetOpenLine(int fd);

// The helper being run (a process id on POSIX, a process handle on
// Windows): ended and waited for by the handler. 0 when none runs.
void SetRunningHelper(long long helper);

// A file mapped for reading, which another program could cut short
// meanwhile: a read of its pages past the new end raises SIGBUS. While it is
// watched, that ends the run as a fatal stop does: the helper ended, the
// run's temporary files removed, "<message>" on standard error, status 1.
// Nothing on Windows, where a mapped file cannot be cut short.
void WatchMapping(const void* begin, std::size_t size, const std::string& message);
void UnwatchMapping(const void* begin);

// For a thread that does side work beside the run's own: SIGINT, SIGTERM
// and SIGHUP are never handled on it. They then always reach the run's
// thread, where SignalsHeld holds them for the whole process.
void KeepSignalsOffThisThread();

// Holds SIGINT, SIGTERM and SIGHUP while it lives: one that comes in the
// meantime is handled when the last holder ends. For steps that must not be
// cut in two (putting a file and its registration in place, replacing a
// track's three files). The hold is the holding thread's: on a side thread,
// which keeps the signals off anyway, it changes nothing.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace toolkit::platform

#ifndef _WIN32
namespace toolkit::platform {
// In a child between fork and exec, with the signals held: puts the
// default handlers back and the signal mask as it was before the hold, so
// that the child never runs the parent's clean-up.
void PrepareChildAfterFork();
}  // namespace toolkit::platform
#endif
