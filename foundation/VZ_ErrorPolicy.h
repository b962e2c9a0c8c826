// How this code base reports errors. Every library follows it; there is nothing to call here.
//
// 1. Programmer errors (a broken invariant, a null the contract forbids, an index the caller
//    computed wrong) are `assert`ed. They are bugs to fix, not states to survive, and they
//    cost nothing in release builds.
//
// 2. Anything from outside the program (files, course and model data, archives, the
//    registry store, network peers, the command line and environment, the operating system
//    and its devices) can be wrong at any time. Code that takes it:
//      - returns a result (a bool, a small result enum, or an HRESULT where a D3D9-shaped
//        interface demands one) and leaves its own state as it was on failure;
//      - writes one log line saying what was refused and why (LogMessage; never a secret,
//        and rate-limited where a peer could repeat it);
//      - never asserts, exits, aborts or throws past its caller. No exception crosses a
//        library boundary.
//    Every reader of outside bytes bounds each count by the bytes it has, and has a fuzz
//    target or a table of bad inputs.
//
// 3. There is one fatal path: a start-up step that fails returns false to the application's
//    VInitialise, which records the text the user must see; the program entry shows it in a
//    message box (standard error when headless), shuts down what was started and exits with
//    kExitStartupFailed. Nothing else ends the program on an error; a lost device the
//    framework cannot restore ends the frame loop with the framework's own code.
//
// 4. Failures the user must see during play or editing are shown in a message box of the UI
//    framework with a text from the language tables, after the log line.
#pragma once
