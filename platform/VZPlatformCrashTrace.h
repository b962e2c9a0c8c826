// The crash trace: a program that dies of a fatal signal (a bad address, a bus error, an illegal
// instruction, an arithmetic fault, an abort) first writes to stderr which signal, the faulting
// address and the stack of the thread that took it, then dies of that signal as it would have.
// A crash seen once in a log thus names its place; the exit status is unchanged.
//
// The stack lines are the C library's (binary(function+offset) [address]); a program linked with
// its symbols exported names its own functions, and the offsets of the others go to addr2line.
// Builds under a sanitizer install nothing: the sanitizer's own report says more.
#pragma once

namespace VZR::Platform {

// Installs the trace for the program (and an alternate stack for the calling thread, so that a
// stack overflow there is still reported). A signal that already has a handler keeps it.
// Returns false when nothing was installed (a sanitized build). Safe to call more than once.
bool InstallCrashTrace();

}  // namespace VZR::Platform
