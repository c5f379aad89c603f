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

// The toolkit's keyboard poller for the programs' quit test: keys typed since
// the last poll are taken one by one (on a terminal without waiting for the
// end of the line); q or Q asks to quit.
class DtSimpleKeyboard {
public:
  DtSimpleKeyboard() {}
  // -1 when q or Q was typed since the last call, otherwise 0 (also when
  // nothing was typed or standard input has ended). Never blocks.
  int keybrdTick();
  // The last key taken by keybrdTick(), or 0.
  char lastKey() const { return lastKey_; }

private:
  char lastKey_ = 0;
};
