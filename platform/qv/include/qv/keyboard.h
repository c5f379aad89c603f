// Keyboard polls on standard input. None of them blocks.
#pragma once

// True when a key was typed (the key is consumed). False when nothing is
// waiting, and also once standard input has ended.
bool DtPollBlockingInputChar();

// The next typed line without its end of line, or null when no whole line is
// waiting. At end of input a last unterminated line is still returned once.
// The text stays valid until the next poll.
const char* DtPollBlockingInputLine();

// True once standard input has reached its end or cannot be read (closed,
// redirected from an empty file). Lets a wait for a key give up instead of
// spinning forever.
bool DtInputEnded();

// True when a line that was already read from standard input waits to be
// handed out: a program that blocks on standard input's descriptor between
// polls must poll again first, since that descriptor no longer shows it.
bool DtInputLineWaiting();

// The keyboard poller of the example programs: a typed line that begins with
// q or Q asks to quit.
class DtSimpleKeyboard {
public:
  DtSimpleKeyboard() {}
  // -1 when the line typed asks to quit; 0 for any other line, and when no
  // whole line is waiting (end of input included). Never waits.
  int keybrdTick();
};
